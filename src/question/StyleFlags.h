#pragma once

namespace qm::object {

// How an element and its labels are set. Elements hand them down to their children.
using StyleFlags = unsigned;

inline constexpr StyleFlags kScriptLevelMask = 0x0F;  // 0 is normal text, 1 a superscript or subscript, and so on
inline constexpr StyleFlags kLargeScale = 0x10;       // operators and braces; implies the symbol font
inline constexpr StyleFlags kSymbolFont = 0x20;

// The same flags, one script level deeper.
constexpr StyleFlags raised(StyleFlags flags) {
    return (flags & kScriptLevelMask) < kScriptLevelMask ? flags + 1 : flags;
}

}  // namespace qm::object
