/*
 * Calls static Java methods named by class, name and JNI signature. The signature drives the whole
 * call: its parameter letters choose how arguments become jvalues, and the letter after the
 * closing parenthesis chooses the JNI call and how its result comes back. One local frame spans
 * lookup, conversion and call. A thread the VM does not know must go through attachThread first,
 * or GetEnv fails and call returns nothing.
 */
#include "hosts/jni/JniHost.h"

#include <string_view>

#include "hosts/jni/JavaText.h"

namespace qm {
namespace {

// Releases every local reference made during its life, and any exception left pending.
class CallScope {
public:
    CallScope(JNIEnv* env, jint references) : env_(env), open_(env->PushLocalFrame(references) == JNI_OK) {}
    ~CallScope() {
        env_->ExceptionClear();
        if (open_) {
            env_->PopLocalFrame(nullptr);
        }
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    bool isOpen() const { return open_; }

private:
    JNIEnv* env_;
    bool open_;
};

// One letter a parameter: "(ILjava/lang/String;D)V" gives "ILD".
std::string parameterKinds(std::string_view signature) {
    std::string kinds;
    for (std::size_t i = 1; signature[i] != ')'; ++i) {
        kinds += signature[i];
        if (signature[i] == 'L') {
            // Stops on the semicolon, so the loop's own step lands on the next parameter.
            i = signature.find(';', i);
        }
    }
    return kinds;
}

char resultKind(std::string_view signature) {
    return signature[signature.find(')') + 1];
}

jvalue toJava(JNIEnv* env, char kind, const HostValue& value) {
    switch (kind) {
        case 'I': return {.i = value.asInt()};
        case 'J': return {.j = value.asInt64()};
        case 'D': return {.d = value.asDouble()};
        default: return {.l = jni::toJava(env, value.asString())};
    }
}

HostValue invoke(JNIEnv* env, jclass owner, jmethodID method, char kind, const jvalue* arguments) {
    switch (kind) {
        case 'V': env->CallStaticVoidMethodA(owner, method, arguments); return {};
        case 'I': return env->CallStaticIntMethodA(owner, method, arguments);
        case 'J': return std::int64_t{env->CallStaticLongMethodA(owner, method, arguments)};
        default:
            auto* text = static_cast<jstring>(env->CallStaticObjectMethodA(owner, method, arguments));
            // After a throw the returned reference must not be used, so the exception is checked
            // before the text is read.
            return env->ExceptionCheck() ? std::string() : jni::fromJava(env, text);
    }
}

}  // namespace

std::optional<HostValue> JniHost::call(const HostMethod& method, const HostArguments& arguments) {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
        return std::nullopt;
    }
    // Besides at most one reference for each argument, the frame holds the class and a returned
    // string.
    constexpr jint kClassAndResult = 2;
    const CallScope scope(env, static_cast<jint>(arguments.size()) + kClassAndResult);
    jclass owner = scope.isOpen() ? env->FindClass(method.className) : nullptr;
    jmethodID id = owner ? env->GetStaticMethodID(owner, method.name, method.signature) : nullptr;
    if (!id) {
        return std::nullopt;
    }

    std::vector<jvalue> values;
    for (const char kind : parameterKinds(method.signature)) {
        // The number of values so far is the index of the argument being converted.
        values.push_back(toJava(env, kind, arguments.at(values.size())));
        if (env->ExceptionCheck()) {
            return std::nullopt;
        }
    }
    // The result is a native value by now, so it outlives the frame that scope pops on return.
    HostValue result = invoke(env, owner, id, resultKind(method.signature), values.data());
    if (env->ExceptionCheck()) {
        return std::nullopt;
    }
    return result;
}

void JniHost::attachThread(const char* name) {
    JavaVMAttachArgs arguments{JNI_VERSION_1_4, const_cast<char*>(name), nullptr};
    void* env = nullptr;
    vm_->AttachCurrentThread(&env, &arguments);
}

void JniHost::detachThread() {
    vm_->DetachCurrentThread();
}

}  // namespace qm
