// The native methods of the Java side. Each only converts its arguments; Java must call them on the
// thread of the frame loop.

#include "hosts/jni/JavaText.h"
#include "hosts/jni/JniHost.h"
#include "platform/host/HostCallbacks.h"
#include "services/logs/UmengUtils.h"

using namespace qm;
using jni::fromJava;

namespace {

// The payment callbacks of several Java helpers meet here. The code is cast as it stands, so Java
// has to send the numbers of PayResult.
void forwardPayResult(JNIEnv* env, jint errCode, jint type, jstring extra) {
    host::onPayResult(static_cast<PayResult>(errCode), type, fromJava(env, extra));
}

}  // namespace

extern "C" {

// The VM calls this when the library is loaded, before Java can call the other exports, so the
// host is in place for them. It receives the VM rather than a JNIEnv, which is valid on one thread
// only. The returned version is the JNI level the library asks for.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    Host::install(std::make_shared<JniHost>(vm));
    return JNI_VERSION_1_4;
}

// The VM finds an export by its name, which spells out package, class and method: here
// nativeOnSystemEvent of org.stagekit.cpp.SystemHelper. Renaming or moving the Java side means
// renaming the function too. The jclass parameter goes with a static Java method.
JNIEXPORT void JNICALL Java_org_stagekit_cpp_SystemHelper_nativeOnSystemEvent(JNIEnv*, jclass, jint code) {
    host::onSystemEvent(static_cast<SystemEventCode>(code));
}

JNIEXPORT void JNICALL Java_org_stagekit_cpp_SystemHelper_nativeDispatchMessage(JNIEnv* env, jclass, jstring name,
                                                                                jstring json) {
    // fromJava() turns a null string into an empty one, so the receiver cannot tell the two apart.
    host::dispatchMessage(fromJava(env, name), fromJava(env, json));
}

JNIEXPORT void JNICALL Java_org_stagekit_cpp_AppActivity_nativeOnNewIntent(JNIEnv*, jclass) {
    host::onNewIntent();
}

JNIEXPORT void JNICALL Java_org_stagekit_cpp_WeixinHelper_nativeExecuteCallback(JNIEnv* env, jclass, jint errCode,
                                                                                jint type, jstring extra,
                                                                                jstring content) {
    // The error code stays a plain number, while the type must be one of WeixinResultType. The
    // desktop host reports through the same callback, with 0 for done, -1 for failed and -2 for
    // cancelled.
    host::onWeixinResult(errCode, static_cast<WeixinResultType>(type), fromJava(env, extra), fromJava(env, content));
}

JNIEXPORT void JNICALL Java_org_stagekit_cpp_WeixinHelper_nativeExecutePayCallback(JNIEnv* env, jclass, jint errCode,
                                                                                   jint type, jstring extra) {
    forwardPayResult(env, errCode, type, extra);
}

JNIEXPORT void JNICALL Java_org_stagekit_cpp_MipayHelper_nativeExecuteCallback(JNIEnv* env, jclass, jint errCode,
                                                                               jint type, jstring extra) {
    forwardPayResult(env, errCode, type, extra);
}

JNIEXPORT void JNICALL Java_org_stagekit_cpp_IFlyHelper_nativeExecuteCallback(JNIEnv* env, jclass, jint errCode,
                                                                              jint type, jstring extra) {
    // This callback carries a payment result too, so its code is read as a PayResult.
    forwardPayResult(env, errCode, type, extra);
}

JNIEXPORT void JNICALL Java_com_vantorix_Quillmoor_ThirdPayHelper_nativeExecuteCallback(JNIEnv* env, jclass,
                                                                                        jint errCode, jint type,
                                                                                        jstring extra) {
    forwardPayResult(env, errCode, type, extra);
}

JNIEXPORT void JNICALL Java_com_vantorix_Quillmoor_QuillOpenHelper_nativeExecutePayCallback(JNIEnv* env, jclass,
                                                                                            jint error,
                                                                                            jstring result) {
    // The error is not a PayResult here. The desktop host sends 0 for both a paid and a cancelled
    // payment and puts the difference into the result's JSON, so both values have to be passed on.
    host::onPartnerPayResult(error, fromJava(env, result));
}

JNIEXPORT void JNICALL Java_com_vantorix_Quillmoor_QuillOpenHelper_nativeExecuteLoginCallback(JNIEnv* env, jclass,
                                                                                              jint error, jstring from,
                                                                                              jstring result) {
    host::onPartnerLoginResult(error, fromJava(env, from), fromJava(env, result));
}

JNIEXPORT void JNICALL Java_com_vantorix_Quillmoor_QuillUtilsHelper_nativeCallback(JNIEnv* env, jclass, jint type,
                                                                                   jint code, jstring extra) {
    constexpr jint kPictureChosen = 1;
    // One Java callback serves several kinds of event by type. Types other than 1 are dropped
    // without a word, so a new kind needs its own branch here.
    if (type == kPictureChosen) {
        host::onPictureChosen(code, fromJava(env, extra));
    }
}

JNIEXPORT void JNICALL Java_org_stagekit_cpp_VVideoHelper_nativeExecuteVideoCallback(JNIEnv*, jclass, jint viewId,
                                                                                     jint event) {
    host::onVideoEvent(viewId, event);
}

JNIEXPORT void JNICALL Java_org_stagekit_lib_StagekitUMengHelper_checkUpdateCallback(JNIEnv* env, jclass,
                                                                                     jboolean available, jstring first,
                                                                                     jstring second) {
    // Goes straight to UmengUtils instead of through the host callbacks. A jboolean is a byte, and
    // only the value 1 counts as true.
    UmengUtils::getInstance()->checkUpdateCallback(available == JNI_TRUE, fromJava(env, first), fromJava(env, second));
}

}  // extern "C"
