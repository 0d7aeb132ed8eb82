#pragma once

#include <utility>

namespace qm {

// Destroys every live singleton, newest first. Afterwards the process can launch the app afresh.
void destroyAllSingletons();

namespace detail {
void rememberSingleton(void (*destroy)());
}

// A service made on first use: `class Settings : public Singleton<Settings>`. Main thread only.
// T needs a public default constructor (or `friend class Singleton<T>`).
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T* getInstance() {
        if (!instance_) {
            instance_ = new T();
            detail::rememberSingleton(&destroyInstance);
        }
        return instance_;
    }

    // Null when there is none. Destructors use it, so that shutting down creates nothing.
    static T* existingInstance() { return instance_; }

    static void destroyInstance() { delete std::exchange(instance_, nullptr); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* instance_ = nullptr;
};

}  // namespace qm
