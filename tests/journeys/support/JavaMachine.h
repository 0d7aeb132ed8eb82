#pragma once

#include <jni.h>

#include <string>

namespace qm::test {

// A Java virtual machine in this process, with the classes of tests/hosts/java. They load the library, which makes
// Java its host. A process can have only one, once.
class JavaMachine {
public:
    JavaMachine();
    JavaMachine(const JavaMachine&) = delete;
    ~JavaMachine();

    // The result of a method of SystemHelper that takes nothing and gives a text.
    std::string ask(const char* method) const;
    bool hasPendingException() const { return env_->ExceptionCheck(); }

private:
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

}  // namespace qm::test
