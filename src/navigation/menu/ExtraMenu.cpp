/*
 * Pops a box of buttons in and out by scaling, and passes the pressed entry's name to the owner's
 * callback. The box is built on the first opening and then reused.
 */
#include "navigation/menu/ExtraMenu.h"

#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

struct Entry {
    const char* name;
    const char* art;
    float x;
};

constexpr Entry kEntries[] = {
    {"mail", "m_mail", 105},         {"mistake", "m_ex_mistakes", 227}, {"homework", "m_homework", 366},
    {"feedback", "m_feedback", 499}, {"help", "m_help", 630},
};

// Clears a half-finished animation first, so that a quick open after a close doesn't leave two
// actions pulling at the scale.
void restart(Node& node, float scale, ActionPtr action) {
    node.stopAllActions();
    node.setScale(scale);
    node.runAction(std::move(action));
}

}  // namespace

void ExtraMenu::build() {
    box_ = putSprite("m_extar_box.png").anchored(0.5f, 0.1f).at(660, 148).named("bg").in(this);
    for (const Entry& entry : kEntries) {
        // Capturing the entry by reference works because the table lives as long as the program.
        putButton(entry.art, [this, &entry] { onEntry_(entry.name); }).at(entry.x, 107).named(entry.name).in(box_);
    }
}

void ExtraMenu::open() {
    if (!box_) build();
    // Without a box the menu stays closed, and the next call tries to build it again.
    if (!box_) return;
    open_ = true;
    setVisible(true);
    for (const auto& button : box_->children())
        restart(*button, 0, sequence(delay(0.05f), ease(Ease::BounceOut, scaleTo(0.6f, 1))));
    restart(*box_, 0, sequence(show(), scaleTo(0.2f, 1.1f), ease(Ease::ElasticOut, scaleTo(0.6f, 1))));
}

void ExtraMenu::close() {
    // Also covers a close before the first opening, when there is no box yet.
    if (!std::exchange(open_, false)) return;
    for (const auto& button : box_->children()) restart(*button, 1, scaleTo(0.2f, 0));
    // The box waits 0.1 seconds, so the buttons are seen shrinking first. Its closing hide is why
    // an opening begins with show.
    restart(*box_, 1, sequence(delay(0.1f), scaleTo(0.15f, 0), hide()));
}

void ExtraMenu::closeAtOnce() {
    open_ = false;
    setVisible(false);
}

}  // namespace qm
