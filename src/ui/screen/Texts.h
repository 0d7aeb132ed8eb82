#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "base/Text.h"
#include "engine/scene/Put.h"
#include "engine/text/Label.h"
#include "ui/text/VBitmapLabel.h"
#include "ui/text/VHtml.h"

/// Text in one expression: `putLabel(title, 42, kBrown).anchored(anchor::kLeft).at(74, 81).in(row)`.
namespace qm {

inline constexpr const char* kRegularFont = "Arial";
inline constexpr const char* kBoldFont = "Arial-BoldMT";

Placement<Label> putLabel(const std::string& text, float size, Color color = kWhite);
Placement<Label> putBoldLabel(const std::string& text, float size, Color color = kWhite);
/// A label that wraps at `width` and is that wide.
Placement<Label> putParagraph(const std::string& text, float size, float width, TextAlign align = TextAlign::Center,
                              Color color = kWhite, const char* font = kRegularFont);

/// Text in a bitmap font whose frames are named by code point (UTF-8 mode).
Placement<VBitmapLabel> putBitmapText(const std::string& font, const std::string& text, float spacing = 0);
/// Text in a bitmap font whose frames are named by byte.
Placement<VBitmapLabel> putBitmapDigits(const std::string& font, const std::string& text, float spacing = 0);

Placement<VHtml> putRichText(const std::string& markup, float width, bool shrinkToFit = false);

/// `format` for markup: every text argument is escaped, so a name from the service cannot break or change it.
///     markup("<p>你好，<span color=\"#FF0\">%s</span></p>", nickname)
template <class... Args>
std::string markup(const char* pattern, const Args&... args) {
    const auto safe = []<class T>(const T& value) {
        if constexpr (std::is_convertible_v<T, std::string_view>) {
            return VHtml::escape(value);
        } else {
            return value;
        }
    };
    return format(pattern, safe(args)...);
}

/// "03:07". The minutes may pass 59, and a negative time reads as zero.
std::string formatClock(int seconds);
/// "12.50"
std::string formatMoney(double yuan);

}  // namespace qm
