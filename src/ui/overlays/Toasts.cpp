#include "ui/overlays/Toasts.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "framework/VDirector.h"
#include "ui/screen/Pictures.h"
#include "ui/screen/ScreenSpace.h"
#include "ui/screen/Texts.h"

namespace qm {
namespace {

constexpr const char* kBoxFrame = "notify_message_bg_s9.png";
constexpr int kStartOpacity = 100;
constexpr float kFadeOutTime = 1.2f;
// The longest plain line that leaves room for the icon in the widest box.
constexpr float kMaxPlainWidth = 1000;

// Rich text when the text is markup, else a label.
RefPtr<Node> makeContent(const std::string& text, float width) {
    if (auto rich = VHtml::create(text, width, true); !rich->hasError()) return rich;
    auto label = putBoldLabel(text, 48).node();
    if (const float limit = std::min(width, kMaxPlainWidth); label->width() > limit) label->setDimensions(limit);
    return label;
}

// Plain text stands this far right of the box's centre, and its icon's centre this far left of where the text would
// start at the centre.
constexpr float kPlainShift = 40;
constexpr float kIconGap = 20;

// The box's widths are chosen for content that stands at its centre.
Size boxSizeFor(Size content) {
    const float width = content.width > 960 ? 1200 : content.width > 771 ? 1000 : 811;
    return {width, std::max(content.height + 40, 186.f)};
}

// The icon and the shifted text are a row that reaches further on one side of the centre than on the other. Its box
// keeps at least this much on either side, clear of the rounded corners, where centred content of width w keeps 20.
constexpr float kPlainMargin = 32;

Size plainBoxSizeFor(Size line, Size icon) {
    const float reach = line.width / 2 + std::max(kPlainShift, kIconGap + icon.width / 2);
    return boxSizeFor({2 * (reach + kPlainMargin) - 40, std::max(line.height, icon.height)});
}

ActionPtr showThen(ActionPtr leave) {
    return sequence(fadeIn(0.3f), delay(2), std::move(leave));
}

}  // namespace

RefPtr<Node> makeToast(const std::string& text, int type) {
    const auto content = makeContent(text, 1160);
    const bool plain = dynamic_cast<Label*>(content.get()) != nullptr;
    const auto icon =
        plain ? putSprite(type == kToastError ? "notify_message_error.png" : "notify_message_success.png").node()
              : nullptr;
    const Size size = icon ? plainBoxSizeFor(content->size(), icon->size()) : boxSizeFor(content->size());
    const auto box = NineSlice::create(kBoxFrame, size);
    if (!box) return nullptr;

    put(content).opacity(kStartOpacity).running(showThen(fadeOut(kFadeOutTime))).centeredIn(box);
    if (plain) content->setX(content->x() + kPlainShift);
    if (icon) {
        put(icon)
            .at(box->center() - Vec2{content->width() / 2 + kIconGap, 0})
            .named("logo")
            .running(showThen(fadeOut(kFadeOutTime)))
            .in(box);
    }
    const auto floatAway = sequence(parallel(moveBy(kFadeOutTime, {0, 150}), fadeOut(kFadeOutTime)), removeSelf());
    return put(box).at(kMiddleX, middleY() + 290).opacity(kStartOpacity).running(showThen(floatAway)).node();
}

RefPtr<Node> makeTitledToast(const std::string& title, const std::string& content, float seconds) {
    const auto fadeLater = [seconds] { return sequence(delay(seconds), fadeOut(0.3f)); };
    const auto box = NineSlice::create(kBoxFrame, {1030, 270});
    put(makeContent(title, 950)).at(515, 185).running(fadeLater()).in(box);
    put(makeContent(content, 950)).at(515, 85).running(fadeLater()).in(box);
    return put(box).at(kMiddleX, middleY() + 40).running(sequence(fadeLater(), removeSelf())).node();
}

}  // namespace qm
