/*
 * Starts a Java virtual machine inside the process, has it load the library by a first call to the
 * helper class, and answers questions through static methods of that class. On the way out the
 * host is removed before the machine goes, as it relies on it.
 */
#include "tests/journeys/support/JavaMachine.h"

#include <stdexcept>

#include "hosts/desktop/BuildPaths.h"
#include "hosts/jni/JavaText.h"
#include "platform/host/HostMethods.h"

namespace qm::test {

JavaMachine::JavaMachine() {
    std::vector<std::string> flags{"-Djava.class.path=" + buildPaths::binary() + "/java-classes",
                                   "-Djava.library.path=" + buildPaths::binary() + "/lib",
                                   "-Xcheck:jni",
                                   "-Xmx32m",
                                   "-XX:+UseSerialGC",
                                   "-XX:-UsePerfData"};
    std::vector<JavaVMOption> options;
    // The options point into the strings of flags, which must therefore stay unchanged until the
    // machine is created.
    for (std::string& flag : flags) options.push_back({flag.data(), nullptr});
    JavaVMInitArgs arguments{JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &arguments) != JNI_OK) {
        throw std::runtime_error("the Java virtual machine does not start");
    }
    ask("report");  // Initialises the class that loads the library.
}

JavaMachine::~JavaMachine() {
    Host::install(nullptr);
    vm_->DestroyJavaVM();
}

std::string JavaMachine::ask(const char* method) const {
    // A failed lookup leaves an exception pending, with which no further lookup or call may be
    // made; the nulls skip them down to the one check.
    jclass helper = env_->FindClass(host::system::kClass);
    jmethodID id = helper ? env_->GetStaticMethodID(helper, method, "()Ljava/lang/String;") : nullptr;
    jobject result = id ? env_->CallStaticObjectMethod(helper, id) : nullptr;
    if (hasPendingException()) {
        env_->ExceptionDescribe();
        throw std::runtime_error(std::string("Java could not answer ") + method);
    }
    return jni::fromJava(env_, static_cast<jstring>(result));
}

}  // namespace qm::test
