#pragma once

#include <jni.h>

#include <string>

namespace qm::jni {

// Text crosses as UTF-16, because JNI's own "UTF" functions use a modified UTF-8 that mangles emoji.
// Malformed input becomes U+FFFD in both directions.

/// A new local reference; null, with an exception pending, when memory runs out.
jstring toJava(JNIEnv* env, const std::string& utf8);
/// The empty text for null.
std::string fromJava(JNIEnv* env, jstring text);

}  // namespace qm::jni
