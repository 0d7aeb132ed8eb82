#include <algorithm>

#include "engine/actions/Actions.h"
#include "ui/style/Magician.h"

namespace qm {
namespace {

constexpr float kDefaultEaseRate = 0.5f;

constexpr std::pair<std::string_view, Ease> kEasings[] = {
    {"EaseIn", Ease::In},
    {"EaseOut", Ease::Out},
    {"EaseInOut", Ease::InOut},
    {"EaseSineIn", Ease::SineIn},
    {"EaseSineOut", Ease::SineOut},
    {"EaseSineInOut", Ease::SineInOut},
    {"EaseBackIn", Ease::BackIn},
    {"EaseBackOut", Ease::BackOut},
    {"EaseBackInOut", Ease::BackInOut},
    {"EaseElasticIn", Ease::ElasticIn},
    {"EaseElasticOut", Ease::ElasticOut},
    {"EaseElasticInOut", Ease::ElasticInOut},
    {"EaseBounceIn", Ease::BounceIn},
    {"EaseBounceOut", Ease::BounceOut},
    {"EaseBounceInOut", Ease::BounceInOut},
};

ActionPtr buildSimpleAction(const Magician& style, std::string_view type, const Json& spec) {
    const float duration = spec["duration"].asFloat();
    const float scaleX = spec["scaleX"].asFloat();
    const float scaleY = spec["scaleY"].asFloat(scaleX);
    if (type == "DelayTime") return delay(duration);
    if (type == "MoveTo") return moveTo(duration, style.parsePos(spec["pos"]));
    if (type == "MoveBy") return moveBy(duration, style.parsePos(spec["pos"]));
    if (type == "ScaleTo") return scaleTo(duration, scaleX, scaleY);
    if (type == "ScaleBy") return scaleBy(duration, scaleX, scaleY);
    if (type == "RotateTo") return rotateTo(duration, spec["angle"].asFloat());
    if (type == "RotateBy") return rotateBy(duration, spec["angle"].asFloat());
    if (type == "FadeTo") return fadeTo(duration, static_cast<int>(std::clamp(spec["opacity"].asFloat(), 0.f, 255.f)));
    if (type == "Place") return place(style.parsePos(spec["pos"]));
    if (type == "Hide") return hide();
    if (type == "RemoveSelf") return removeSelf();
    return nullptr;
}

ActionPtr buildAction(const Magician& style, const Json& spec) {
    const std::string_view type = spec["type"].view();
    const Json& inner = spec["value"];
    if (type == "Sequence" || type == "Spwan") {
        std::vector<ActionPtr> parts;
        for (const Json& element : inner.elements()) {
            if (auto part = buildAction(style, element)) parts.push_back(part);
        }
        if (parts.empty()) return nullptr;
        return type == "Sequence" ? sequence(parts) : parallel(parts);
    }
    if (type == "Repeat") return repeat(buildAction(style, inner), spec["times"].asInt());
    if (type == "RepeatForever") return forever(buildAction(style, inner));
    for (const auto& [name, curve] : kEasings) {
        if (type == name) return ease(curve, buildAction(style, inner), spec["rate"].asFloat(kDefaultEaseRate));
    }
    return buildSimpleAction(style, type, spec);
}

}  // namespace

RefPtr<Action> Magician::getAction(const Json& spec) const {
    return buildAction(*this, resolve(spec));
}

}  // namespace qm
