/*
 * Steps through the lines of a story and shows one at a time with its portrait. Taps and the back
 * button both move through `step`, which passes over lines without a text. When no line is left
 * ahead, the dialog fades out, runs `endCallback` and removes itself; `fading_` blocks further
 * steps meanwhile.
 */
#include "products/arithmetic/Dialog.h"

#include "products/arithmetic/AdventureParts.h"
#include "services/screen/ScreenKit.h"

namespace qm {

namespace {

constexpr float kFadeSeconds = 1.2f;

}  // namespace

// Anything but an array becomes an empty one, with which `startPlay` just removes the dialog.
Dialog::Dialog(Json lines) : lines_(lines.isArray() ? std::move(lines) : Json::array()) {
    putNineSlice("g_cover_bg.png", width(), height()).z(-1).centeredIn(this);
    putSprite("dia_box.png").at(kMiddleX, 115).named("box").in(this);
    putSprite("dia_point.png").at(1380, 35).z(1).named("dot").in(this);
    putButton("dia_point.png", "", "", [this] { toPrev(); })
        .sized(120, 120)
        .at(550, 35)
        .scaled(-1, 1)
        .z(1)
        .named("prev")
        .in(this);

    auto* listener = addTouchListener(true);
    listener->onBegan = [](Touch&) { return true; };
    listener->onEnded = [this](Touch&) {
        toNext();
        AudioManager::getInstance()->playEffect("click.mp3");
    };
}

void Dialog::startPlay() {
    if (lines_.empty()) return removeFromParent();
    if (startCallback) startCallback();
    // If no line has a text, the fade-out is already under way and must not be mixed with a
    // fade-in. The first line has to be in place before the loop, so that it fades in too.
    if (!toNext()) return;
    for (const auto& part : children()) {
        part->setOpacity(0);
        part->runAction(fadeIn(kFadeSeconds));
    }
}

bool Dialog::toNext() {
    // Keeps a tap during the fade from starting a second one, which would run `endCallback` twice.
    if (fading_) return false;
    if (step(1)) return true;
    fadeAway();
    return false;
}

void Dialog::toPrev() {
    if (!fading_) step(-1);
}

bool Dialog::step(int direction) {
    for (int line = current_ + direction; line >= 0 && line < lines_.size(); line += direction) {
        if (!lines_[line].has("text")) continue;
        current_ = line;
        playCurrent();
        return true;
    }
    return false;
}

void Dialog::playCurrent() {
    removeChildByName("text");
    removeChildByName("avatar");

    const Json& line = lines_[current_];
    const auto portrait = adventure::putLocalPicture(line["avatar"].asString()).named("avatar").node();
    const bool onRight = line["align"] == "right";
    const std::string words = format(R"(<div color="#905a2f" fontSize="42" lineHeight="64" textAlign="left">%s</div>)",
                                     line["text"].asString());
    auto* text = putRichText(words, portrait ? 1050 : 1200).anchored(anchor::kTopLeft).named("text").in(this);
    // The text moves right to clear a portrait on the left, and a tall one starts 30 units higher.
    text->setPosition(portrait && !onRight ? 520 : 370, text->height() > 150 ? 235 : 205);
    put(portrait).at(onRight ? 1673 : 245, 177).in(this);
}

void Dialog::fadeAway() {
    fading_ = true;
    for (const auto& part : children()) {
        // A fade-in still running would work against the fade-out.
        part->stopAllActions();
        part->runAction(ease(Ease::In, fadeOut(kFadeSeconds)));
    }
    runAction(after(kFadeSeconds, [this] {
        if (endCallback) endCallback();
        removeFromParent();
    }));
}

}  // namespace qm
