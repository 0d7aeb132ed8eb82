// The board's class tab.

#include "community/board/BoardPanel.h"
#include "community/board/BoardParts.h"
#include "community/board/ClassGroups.h"
#include "community/board/RankingRow.h"
#include "community/classes/BanjiApplyListPanel.h"
#include "community/classes/JoinClassPanel.h"
#include "services/screen/ScreenKit.h"
#include "ui/buttons/VLabelButton.h"
#include "ui/buttons/VTabView.h"

namespace qm {
namespace {

std::string nameInClass(const Json& group) {
    const Json& profile = Player::me()->getProfile();
    // The group's name is used only if the profile has no "realname" key at all. A key with an
    // empty text does not fall back to the group but leads straight to the nickname.
    const std::string realName = (profile.has("realname") ? profile : group)["realname"].asString();
    return realName.empty() ? profile["nickname"].asString() : realName;
}

void addMembershipButtons(Node* card) {
    putTextButton("加入班级", "bm", [] { openPanel<JoinClassPanel>(); })
        .at(1425, 131)
        .scaled(0.8f)
        .named("join_class")
        .in(card);
    put(VLabelButton::create(putLabel("我的班级申请>", 32, {254, 252, 0}).node()))
        .with([](VButton& link) { link.clickCallback = [] { openPanel<BanjiApplyListPanel>(); }; })
        .sized(200, 60)
        .at(1425, 47)
        .named("applications")
        .in(card);
}

RefPtr<VButton> makeGroupTab(const Json& group) {
    constexpr Color kResting{138, 120, 45};
    const auto tab = putButton("cp_tab", {}).node();
    auto* caption = putBoldLabel(group["name"].asString(), 40, kResting).centeredIn(tab);
    // A disabled tab shows the green caption and an enabled one the resting colour. The caption is
    // a child of the tab, so the plain pointer stays valid as long as the tab keeps it.
    tab->enabledChangedCallback = [=](bool enabled) { caption->setTextColor(enabled ? kResting : kBoardGreen); };
    return tab;
}

}  // namespace

void BoardPanel::renderClass(int index) {
    auto* inner = beginTab("class", "cp_title_class.png");
    setInstanceData("last_class_index", index);
    // The groups hold pointers into this list, so the local copy has to live until the end of the
    // method. Passing the call's result straight to tabbedGroups could leave them dangling.
    const Json classes = Player::me()->getBanji();
    const auto groups = tabbedGroups(classes);
    // The range check also covers a pupil without groups, where index 0 is already out of range.
    // The null Json below then stands in, so the card can be filled by the same code.
    const bool hasGroup = index >= 0 && index < std::ssize(groups);
    const Json& group = hasGroup ? *groups[index].group : Json::null();

    // Without a group the figures read "-", which differs from a true count of 0.
    const auto figure = [&](const char* name) { return hasGroup ? std::to_string(group[name].asInt()) : "-"; };
    auto* card = addStandingCard(inner, {.name = nameInClass(group),
                                         .stars = figure("stars"),
                                         .days = figure("days"),
                                         .thumbUps = figure("me_thumbups"),
                                         .ranked = hasGroup,
                                         .rank = group["current_no"].asInt()});
    // Joining and the applications are offered with or without a group, hence before the early
    // return.
    addMembershipButtons(card);
    if (!hasGroup) {
        putSprite("cp_no_banji.png").at(screenCenter()).named("no_class").in(inner);
        return;
    }
    putBoldLabel((*groups[index].banji)["name"].asString(), 40).at(1122, 133).in(card);
    putBoldLabel(format("（ %d人 ）", group["members"].size()), 40).at(1122, 68).in(card);
    addGroupTabs(inner, groups, index);
    addMemberList(inner, group["members"], Ranking::Class, 554);
}

void BoardPanel::addGroupTabs(Node* inner, const std::vector<ClassGroup>& groups, int index) {
    auto* tabs = put(VTabView::create()).named("groups").in(inner);
    for (int i = 0; i < std::ssize(groups); ++i) {
        // Tabs stand 200 apart from 270 on, so the third is at 670. Each is named by its index,
        // which the callback turns back into a number.
        tabs->addMenu(put(makeGroupTab(*groups[i].group)).at(200.f * i + 270, middleY() + 143).node(),
                      std::to_string(i));
    }
    tabs->switchTo(std::to_string(index));
    // Set only after switchTo: marking the current tab must not call renderClass, which would draw
    // this tab again from within itself.
    tabs->switchCallback = [this](const std::string& tab) { renderClass(toInt(tab)); };
}

}  // namespace qm
