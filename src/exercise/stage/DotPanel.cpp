/*
 * Draws the stage's task bits as dots and animates only the changes. The constructor lights what
 * is already done without effects; later records go through setStatus, which compares them with
 * the bits kept in tasks_.
 */
#include "exercise/stage/DotPanel.h"

#include "data/player/rules/StageRules.h"
#include "services/screen/ScreenKit.h"

namespace qm {

DotPanel::DotPanel(const Json& record) : tasks_(record["tasks"].asInt()) {
    setSize({240, 80});
    setAnchor(anchor::kCenter);
    // The callback is looked up at the tap, so it may be set after construction.
    put(VButton::create(size())).centeredIn(this)->clickCallback = [this] {
        if (clickCallback) clickCallback();
    };

    for (int i = 0; i < 3; ++i) {
        const Vec2 position{57 + 64 * i, 40};
        putSprite("e_point_bg.png").at(position).in(this);
        dots_[i] = putSprite("e_point.png")
                       .at(position)
                       .scaled(tasks_ & taskBit(i) ? 1 : 0)
                       .named(format("dot%d", i))
                       .z(2)
                       .in(this);
    }
}

void DotPanel::setStatus(const Json& record) {
    // The old bits are kept for comparison, so a repeated record doesn't replay the burst and
    // sound of a lit dot.
    const int before = std::exchange(tasks_, record["tasks"].asInt());
    for (int i = 0; i < 3 && dots_[i]; ++i) {
        Node* dot = dots_[i];
        if (!(tasks_ & taskBit(i))) {
            // A swell still running would otherwise scale the dot up again.
            dot->stopAllActions();
            dot->setScale(0);
        } else if (!(before & taskBit(i))) {
            dot->runAction(swell(0.1f, 0.3f));
            explore(dot->position());
            AudioManager::getInstance()->playEffect(format("dot_point%d.mp3", i));
        }
    }
}

void DotPanel::explore(Vec2 position) {
    putBurst("explode.plist", {.life = 0.5f}).at(position).scaled(0.2f).z(5).in(this);
    putBurst("explode1.plist", {.particles = 200, .life = 0.3f}).at(position).scaled(0.5f).z(5).in(this);
    putExplosion(0.16f).at(position).scaled(0.67f).z(6).in(this);
}

}  // namespace qm
