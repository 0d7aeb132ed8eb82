#include "rewards/award/AwardComeInPanel.h"

#include "services/screen/ScreenKit.h"

namespace qm {

AwardComeInPanel::AwardComeInPanel(RefPtr<Node> icon, const std::string& text) {
    setSize({400, 300});
    setAnchor(anchor::kCenter);
    putSprite("award_panel_bg.png").centeredIn(this);
    put(std::move(icon)).at(iconPosition()).scaled(0).named("award").z(4).in(this);
    tip_ = putParagraph(text, 40, 280, TextAlign::Left).at(center() - Vec2{54, 0}).named("tip").in(this);
}

void AwardComeInPanel::comeIn() {
    runAction(sequence(ease(Ease::ElasticOut, moveBy(0.8f, {-400, 0})), delay(2.4f),
                       parallel(moveBy(0.2f, {400, 0}), scaleTo(0.2f, 1, 0.5f)), hide()));
    if (auto* icon = child("award"))
        icon->runAction(sequence(delay(0.1f), swell(0.2f, 0.4f), delay(2.5f), scaleTo(0.2f, 0)));
    runAction(after(0.1f, [this] { addBang(this, iconPosition(), {}); }));
}

void AwardComeInPanel::changeString(const std::string& text) {
    tip_->setString(text);
}

void AwardComeInPanel::addBang(Node* parent, Vec2 at, const Bang& bang) {
    putBurst("explode.plist", {.particles = 1000, .speed = 600, .life = 0.2f})
        .at(at)
        .scaled(bang.sparkScale)
        .z(bang.sparkZ)
        .in(parent);
    putExplosion().at(at).scaled(bang.flashScale).z(bang.flashZ).in(parent);
}

}  // namespace qm
