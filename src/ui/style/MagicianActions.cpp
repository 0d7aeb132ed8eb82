#include <algorithm>
#include <cstdint>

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

// An action with the number of simple actions that one run of it runs. A run of a long action may fall into one
// frame, since nothing is skipped, so this number is what a frame may cost.
struct Built {
    ActionPtr action;
    std::int64_t runs = 0;
};

// `runsLeft` is what the build may still run, and each action built takes its share. `repeated`: the action runs more
// than once, where a "RepeatForever" builds nothing, since every round would start one more copy that never ends.
Built buildAction(const Magician& style, const Json& spec, std::int64_t& runsLeft, bool repeated = false) {
    const std::string_view type = spec["type"].view();
    const Json& inner = spec["value"];
    if (type == "Sequence" || type == "Spwan") {
        std::vector<ActionPtr> parts;
        std::int64_t runs = 0;
        for (const Json& element : inner.elements()) {
            auto [part, partRuns] = buildAction(style, element, runsLeft, repeated);
            if (!part) continue;
            parts.push_back(part);
            runs += partRuns;
        }
        if (parts.empty()) return {};
        return {type == "Sequence" ? sequence(parts) : parallel(parts), runs};
    }
    if (type == "Repeat") {
        const auto [part, runs] = buildAction(style, inner, runsLeft, repeated || spec["times"].asInt() > 1);
        if (!part) return {};
        // The part's first round is paid for already.
        const std::int64_t times =
            std::clamp<std::int64_t>(spec["times"].asInt(), 0, 1 + runsLeft / std::max<std::int64_t>(runs, 1));
        runsLeft -= runs * std::max<std::int64_t>(times - 1, 0);
        return {repeat(part, static_cast<int>(times)), runs * times};
    }
    if (type == "RepeatForever") {
        if (repeated) return {};
        auto built = buildAction(style, inner, runsLeft, true);
        return {forever(built.action), built.runs};
    }
    for (const auto& [name, curve] : kEasings) {
        if (type != name) continue;
        auto built = buildAction(style, inner, runsLeft, repeated);
        return {ease(curve, built.action, spec["rate"].asFloat(kDefaultEaseRate)), built.runs};
    }
    if (runsLeft <= 0) return {};
    ActionPtr action = buildSimpleAction(style, type, spec);
    if (!action) return {};
    --runsLeft;
    return {action, 1};
}

}  // namespace

RefPtr<Action> Magician::getAction(const Json& spec) const {
    const BuildScope build(*this);
    return buildAction(*this, resolve(spec), budget_.actionRuns).action;
}

}  // namespace qm
