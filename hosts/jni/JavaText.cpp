/*
 * Converts between UTF-8 and Java strings by way of UTF-16 units, since JNI's own UTF functions
 * use a modified form that writes characters above U+FFFF differently.
 */
#include "hosts/jni/JavaText.h"

#include <vector>

#include "engine/text/Utf8.h"

namespace qm::jni {
namespace {

constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kSurrogateBits = 0x3FF;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t unit, char32_t kind) {
    // Clearing the ten payload bits leaves the kind: 0xD83D becomes 0xD800.
    return (unit & ~kSurrogateBits) == kind;
}

void appendUtf8(std::string& text, char32_t code) {
    // Counts the bytes after the lead. U+20AC has two and becomes E2 82 AC.
    const int following = code < 0x80 ? 0 : code < 0x800 ? 1 : code < kFirstPaired ? 2 : 3;
    constexpr char32_t kLeads[] = {0x00, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(kLeads[following] | code >> (6 * following));
    for (int i = following - 1; i >= 0; --i) {
        text += static_cast<char>(0x80 | (code >> (6 * i) & 0x3F));
    }
}

}  // namespace

jstring toJava(JNIEnv* env, const std::string& utf8) {
    std::u16string units;
    for (const char32_t code : decodeUtf8(utf8)) {
        if (code < kFirstPaired) {
            units += static_cast<char16_t>(code);
        } else {
            // U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00. The low half needs
            // no subtraction, since 0x10000 has no bits there.
            units += static_cast<char16_t>(kHighSurrogate + ((code - kFirstPaired) >> 10));
            units += static_cast<char16_t>(kLowSurrogate + (code & kSurrogateBits));
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    // A closing zero, so that every unit has a next one.
    std::vector<jchar> units(length + 1);
    env->GetStringRegion(text, 0, length, units.data());

    std::string utf8;
    for (jsize i = 0; i < length; ++i) {
        char32_t code = units[i];
        if (isSurrogate(code, kHighSurrogate) && isSurrogate(units[i + 1], kLowSurrogate)) {
            // The increment consumes the second half of the pair, so the loop does not meet it
            // again.
            code = kFirstPaired + ((code & kSurrogateBits) << 10 | (units[++i] & kSurrogateBits));
        } else if (isSurrogate(code, kHighSurrogate) || isSurrogate(code, kLowSurrogate)) {
            // Half a pair has no valid UTF-8 form.
            code = kReplacement;
        }
        appendUtf8(utf8, code);
    }
    return utf8;
}

}  // namespace qm::jni
