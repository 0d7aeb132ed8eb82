#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace qm {

// Base of the reference-counted objects. Main thread only; hold one through RefPtr.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    int referenceCount() const { return references_; }

private:
    template <class>
    friend class RefPtr;

    void retain() const { ++references_; }
    void release() const;

    // Starts at one, the reference that makeRef hands out, so a constructor may share `this`.
    mutable int references_ = 1;
};

// Shares ownership of a Ref. The count lives in the object, so any raw pointer can be held again.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) static_cast<const Ref*>(object_)->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    requires std::convertible_to<U*, T*> RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() {
        if (object_) static_cast<const Ref*>(object_)->release();
    }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    // Takes over the first reference of an object fresh from `new`.
    static RefPtr adopt(T* object) {
        RefPtr held;
        held.object_ = object;
        return held;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    void reset() { *this = nullptr; }

    // A named RefPtr passes as a raw pointer; a temporary one does not, since the pointer would dangle.
    operator T*() const& { return object_; }
    operator T*() const&& = delete;
    explicit operator bool() const& { return object_ != nullptr; }
    explicit operator bool() const&& { return object_ != nullptr; }
    bool operator==(std::nullptr_t) const { return object_ == nullptr; }

private:
    T* object_ = nullptr;
};

template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

// Constructs a T and runs its `init(args...)`; null when that fails.
template <class T, class... Args>
RefPtr<T> makeInitialised(Args&&... args) {
    auto object = makeRef<T>();
    if (!object->init(std::forward<Args>(args)...)) return nullptr;
    return object;
}

}  // namespace qm
