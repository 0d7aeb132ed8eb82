/*
 * Builds a side menu with a head that opens the grade panel and a scrolling list of groups that
 * switch the place. Entering reads the place from the intent, then builds the list before the
 * arrows, which need its scroll position. Scrolling by hand or by arrow ends in snapScroll, which
 * settles on a whole row and then updates the arrows. The scroll offset goes into the session on
 * exit and is restored by the next menu for the same grade.
 */
#include "navigation/grade/family/NavMenuFrag.h"

#include "engine/io/UserDefaults.h"
#include "exercise/review/MistakePanel.h"
#include "navigation/grade/NavHelper.h"
#include "navigation/grade/family/NavGradePanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

// An integer on purpose: snapScroll relies on whole-number division by it.
constexpr int kRowHeight = 120;
constexpr Size kListSize{300, 6 * kRowHeight};
constexpr Color kStrongText{174, 101, 41};
constexpr Color kFaintText{199, 133, 46};
constexpr const char* kTipSeen = "is_show_sgrade_tip";

// The pair of ropes that a sign hangs from.
void addLinks(Node* parent, const char* frame, float y) {
    for (const float x : {70, 230}) putSprite(frame).at(x, y).in(parent);
}

}  // namespace

NavMenuFrag* NavMenuFrag::addTo(VScene* host, int z, bool showMistake) {
    const auto menu = makeRef<NavMenuFrag>();
    // The place is copied into the menu's own intent before the menu is added, since willEnter
    // reads it from there.
    FamilyPlace::of(host->intent).writeTo(menu->intent);
    if (showMistake) menu->setIntent("show_mistake", 1);
    host->addFragment(menu, z);
    return menu;
}

void NavMenuFrag::willEnter() {
    if (!getParentScene()->isReturning()) NavHelper::openNotices(getParentScene());
    place_ = FamilyPlace::of(intent);
    // The notices above are opened even without a family. From here on scroll_ stays null, which
    // willExit allows for.
    if (place_.familyData().isNull()) return;

    addHead(root, [this] { openGradePanel(); });
    addList();
    addArrows();
    if (!UserDefaults::getInstance()->getBool(kTipSeen)) addGradeTip();
    if (intent.has("show_mistake")) addMistakeButton();
}

void NavMenuFrag::willExit() {
    if (scroll_) Player::me()->setSession(offsetMemory(), static_cast<int>(scroll_->getScrollTop()));
    scroll_ = nullptr;
}

std::string NavMenuFrag::offsetMemory() const {
    // The group is left out, so picking another group of the same grade keeps the list where it
    // was.
    return format("nav_menu.%d.%s.%s", place_.section, place_.family, place_.grade);
}

void NavMenuFrag::addHead(Node* parent, std::function<void()> onTap) {
    auto* head = putGroup({300, 300}).anchored(anchor::kTopLeft).at(-25, screenHeight() - 20).z(1).in(parent);
    putButton("nm_gitem.png", "", "", std::move(onTap)).at(150, 250).named("grade").in(head);
    putSprite("nm_leaf.png").at(150, 275).in(head);
    addLinks(head, "nm_t_link.png", 170);
    const auto* label = putLabel(place_.gradeData()["grade_name"].asString(), 32, kStrongText).at(135, 250).in(head);
    // Follows the caption's width: a label 80 wide at 135 puts the arrow at 180.
    putSprite("nm_gup.png").anchored(anchor::kLeft).at(label->x() + label->width() / 2 + 5, label->y()).in(head);
}

void NavMenuFrag::addList() {
    const auto rows = VLinearLayout::create();
    // Stays empty when no row matches the current group, and then nothing is revealed.
    std::optional<int> currentRow;
    int row = 0;
    for (const auto& [groupName, group] : place_.gradeData()["groups"].members()) {
        if (groupName == place_.group) currentRow = row;
        rows->addChild(makeRow(groupName.asString(), group, row++ == 0));
    }
    scroll_ = putScrollColumn(rows, kListSize)
                  .anchored(anchor::kTopLeft)
                  .at(-24, screenHeight() - 180)
                  .named("scroll")
                  .in(root);
    scroll_->releaseCallback = [this] { snapScroll(scroll_->getScrollTop()); };

    const float offset = Player::me()->getSession(offsetMemory()).asFloat();
    // Must come before revealRow, which measures from the scroll position.
    if (offset > 0) scroll_->jumpToVertical(offset);
    if (currentRow) revealRow(*currentRow, offset);
}

RefPtr<Node> NavMenuFrag::makeRow(const std::string& groupName, const Json& group, bool isFirst) {
    // A row that leads to another family keeps the current grade and group, if that family has them.
    FamilyPlace target = place_;
    if (group["type"] == "family") {
        // Only the family changes here; for an ordinary row only the group does.
        target.family = group["family"].asString();
    } else {
        target.group = groupName;
    }

    const bool isCurrent = groupName == place_.group;
    auto row = putGroup({kListSize.width, kRowHeight}).named(isCurrent ? "current_group" : "group").node();
    putButton(isCurrent ? "nm_citem_selected.png" : "nm_citem.png", "", "", [target] { NavHelper::switchTo(target); })
        .centeredIn(row)
        ->setEnabled(!isCurrent);
    if (!isFirst) addLinks(row, "nm_link.png", 125);
    putLabel(groupName, isCurrent ? 36 : 32, isCurrent ? kStrongText : kFaintText).centeredIn(row);
    return row;
}

// A row at an edge of the list moves one row further into view, so that its neighbour shows.
void NavMenuFrag::revealRow(int row, float offset) {
    constexpr float kMargin = 1.5f * kRowHeight;
    // The distance from the top of the list to the row's middle, which should lie between 180 and
    // 540. Row 5 in an unscrolled list is at 660, so the list moves by 120 and row 6 comes into
    // view.
    const float belowTop = (row + 0.5f) * kRowHeight - scroll_->getScrollTop();
    if (belowTop >= kMargin && belowTop <= kListSize.height - kMargin) return;
    const float target = offset + (belowTop < kMargin ? -kRowHeight : kRowHeight);
    // Without a restored offset the list jumps, so the arrows added next see its final position.
    // Otherwise it glides, and the arrows are updated after the 0.6 seconds that takes.
    if (offset <= 0) return scroll_->jumpToVertical(target);

    scroll_->scrollToVertical(target, 0.6f);
    scroll_->scheduleOnce("more_reset", 0.7f, [this] { resetArrows(); });
}

void NavMenuFrag::addArrows() {
    const auto arrow = [this](const char* frame, int rows) {
        // Two rows from wherever the list is now: at 240, the lower arrow aims for 480.
        return putButton(frame, "", "", [this, rows] { snapScroll(scroll_->getScrollTop() + rows * kRowHeight); }).z(1);
    };
    arrow("nm_up.png", -2).at(125, screenHeight() - 200).named("up").in(root);
    arrow("nm_down.png", 2).at(125, screenHeight() - 870).named("down").in(root);
    resetArrows();
}

void NavMenuFrag::resetArrows() {
    // The slack of 10 hides an arrow when the list is as good as at its end.
    root->child("up")->setVisible(scroll_->getScrollTop() > 10);
    root->child("down")->setVisible(scroll_->getScrollBottom() > 10);
}

void NavMenuFrag::snapScroll(float offset) {
    // Adding half a row before the division rounds to the nearest one: 250 becomes 240, and 310
    // becomes 360.
    scroll_->scrollToVertical((static_cast<int>(offset) + kRowHeight / 2) / kRowHeight * kRowHeight, 0.2f);
    // Drops an update still pending from an earlier scroll, so that the arrows wait for this one
    // to end.
    scroll_->unschedule("more_reset");
    scroll_->scheduleOnce("more_reset", 0.3f, [this] { resetArrows(); });
}

void NavMenuFrag::addGradeTip() {
    // Hangs on the scene's root rather than the menu's, to cover the rest of the scene too.
    auto* tip = put(VPopupLayer::create({0, 0, 0, 160})).named("grade_tip").z(2000).in(getParentScene()->root);
    const auto closeGradeTip = [tip] {
        // Set by either way of closing, the head or the close button, so the tip does not come
        // back on a later entry.
        UserDefaults::getInstance()->setBool(kTipSeen, true);
        tip->removeFromParent();
    };
    addHead(tip, [this, closeGradeTip] {
        closeGradeTip();
        openGradePanel();
    });
    // The two moves cancel out, so the pointer does not drift as they repeat.
    const auto point = sequence(moveBy(0.3f, {20, -40}), delay(0.1f), moveBy(0.3f, {-20, 40}));
    putSprite("nm_c_pointer.png").at(160, screenHeight() - 130).z(1).running(forever(point)).in(tip);
    putSprite("nm_c_word.png").at(460, screenHeight() - 150).in(tip);
    putButton("nm_c_close.png", "", "", closeGradeTip).at(730, screenHeight() - 150).named("close").in(tip);
}

void NavMenuFrag::addMistakeButton() {
    const Json& group = place_.groupData();
    // Mistakes are looked up by course, so a group without one gets no button.
    if (!group.has("course_id") || group.has("no_mistake")) return;
    const auto openMistakes = [courseId = group["course_id"].asInt()] {
        // The grade is read at the tap, not when the button is made.
        openPanel<MistakePanel>({{"course_id", courseId}, {"grade_id", Player::me()->getGradeId()}});
    };
    putButton("nm_mistake", openMistakes).at(1867, screenHeight() - 360).named("mistakes").in(root);
}

void NavMenuFrag::openGradePanel() {
    openPanel<NavGradePanel>(place_.toIntent());
}

}  // namespace qm
