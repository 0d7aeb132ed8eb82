/*
 * Draws a training's progress as a strip of five slots and opens a box once the record grants it.
 * The constructor lays out the strip from the number of questions. setStatus can then be called
 * repeatedly with the current record, and compares its logs with the marks already in the slots.
 * The slots belong to the layout row; slots_ only points at them.
 */
#include "exercise/review/TrainHeadPanel.h"

#include "exercise/review/TreasureBox.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/AHeadStarExplodeIn.h"

namespace qm {
namespace {

constexpr int kRightsForBox = 3;

RefPtr<Node> makeRightCap() {
    auto cap = Node::create();
    // The mirroring goes on an inner sprite, so the cap itself keeps a plain scale and the
    // picture's size for the row to lay out.
    if (auto* picture = putSprite("ts_fl.png").scaled(-1, 1).in(cap)) {
        cap->setSize(picture->size());
        picture->setPosition(cap->center());
    }
    return cap;
}

Placement<AHeadStarExplodeIn> putMark(bool right) {
    return right ? put(AHeadStarExplodeIn::create("ts_right.png", "explode.plist")).named("right")
                 : put(AHeadStarExplodeIn::create("ts_wrong.png")).named("wrong");
}

}  // namespace

TrainHeadPanel::TrainHeadPanel(const Json& record) {
    setSize({kScreenWidth, 120});
    setAnchor(anchor::kCenter);
    const int questions = record["total_no"].asInt();
    addStrip(questions);
    box_ = putSprite("ts_box1.png").at(1346, 110).visible(questions >= kRightsForBox).named("box").in(this);
}

void TrainHeadPanel::addStrip(int questions) {
    auto* row = put(VRowLayout::create()).at(kMiddleX, 60).named("layout").in(this);
    const auto append = [row](RefPtr<Node> piece) { row->addChild(std::move(piece), 0.5f, -4); };

    row->addChild(putSprite("ts_fl.png").node());
    // The strip has five slots whatever the training's length: with three questions, 0 to 2 take
    // ts_fm.png, and 3 and 4 take ts_fe.png.
    for (int i = 0; i < kSlots; ++i) {
        if (i > 0) append(putSprite("ts_fs.png").node());
        // Above the pieces beside it, which would cut its mark's burst.
        const auto slot = putSprite(i < questions ? "ts_fm.png" : "ts_fe.png").z(1).node();
        append(slot);
        slots_[i] = slot;
    }
    append(makeRightCap());
}

void TrainHeadPanel::setStatus(const Json& record) {
    const auto logs = record["logs"].elements();
    int rights = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Node* slot = slots_[i];
        if (!slot) continue;
        if (i >= logs.size()) {
            slot->removeAllChildren();
            continue;
        }
        const bool right = logs[i]["is_right"].asInt() == 1;
        if (right) ++rights;
        // A slot that has a mark keeps it, so its effect does not play again. After an answer is
        // taken back, this method must run before the next one is logged, or the old mark stays.
        if (slot->children().empty()) putMark(right).centeredIn(slot);
    }
    if (rights >= kRightsForBox && record["box"].asInt() == 1) openBox();
}

void TrainHeadPanel::openBox() {
    if (box_) box_->runAction(shakeBoxOpen("ts_box%d.png", 0, 0.5f));
    scheduleOnce("headExplode", 0.68f, [this] { addBoxBurst(this, {1346, 66}, 0.5f); });
}

}  // namespace qm
