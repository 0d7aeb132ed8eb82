/*
 * Shows help pictures a page at a time under two tabs, with the number of pages and their
 * addresses taken from the "help" setting. willLoad requests the pictures of both tabs ahead, and
 * willEnter lays out two named groups that switchTo empties and refills for the chosen tab. Both
 * ways go through pageUrl, so a picture is shown from the same address from which it was
 * requested.
 */
#include "navigation/grade/HelpPanel.h"

#include "data/files/FileServer.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

using Menus = HelpPanel::Menus;

constexpr Menus kTabs[] = {Menus::Basic, Menus::Advance};
constexpr int kMaxPages = 99;  // their numbers have two digits
constexpr Size kPageSize{1275, 793};

const char* nameOf(Menus tab) {
    return tab == Menus::Basic ? "basic" : "advance";
}

// The setting is forced into range: -1 becomes 0 and 120 becomes 99.
int pageCount(Menus tab) {
    return std::clamp(Settings::getInstance()->get("help")[nameOf(tab)].asInt(), 0, kMaxPages);
}

// Pages count from 1 and are padded to two digits, so page 3 of the basic tab ends in
// "basic_03.png".
std::string pageUrl(Menus tab, int page) {
    return format("%s%s_%02d.png", Settings::getInstance()->get("help")["root_url"].asString(), nameOf(tab), page);
}

}  // namespace

void HelpPanel::willLoad() {
    setBackground({0, 0, 0, 175});
    for (const Menus tab : kTabs) {
        for (int page = 1; page <= pageCount(tab); ++page)
            FileServer::getInstance()->download(pageUrl(tab, page), {}, this);
    }
}

void HelpPanel::willEnter() {
    auto* container = putGroup(windowSize()).anchored(anchor::kCenter).at(screenCenter()).named("container").in(root);
    putGroup().named("menu_container").in(container);
    putSprite("cbox_bg.png").at(965, middleY() + 4).in(container);
    putGroup().named("content_container").in(container);
    putCloseButton(this).at(1640, middleY() + 410).in(container);
    // Both groups must be in place by now, as showTabs and showPages find them by name under root.
    switchTo(Menus::Basic);
    popIn(container);
}

void HelpPanel::switchTo(Menus tab) {
    logPageView(format("/Quillmoor/help.shtml?tab=%s", nameOf(tab)));
    showTabs(tab);
    showPages(tab);
}

void HelpPanel::showTabs(Menus selected) {
    auto* bar = root->find("menu_container");
    bar->removeAllChildren();
    const float y = middleY() + 465;
    for (const Menus tab : kTabs) {
        // The enumerator's value is the tab's position, so values must run on from 0. With Basic
        // selected it stands at 480 and Advance at 700; with Advance selected, Basic stands at 465
        // and Advance at 685.
        const float x = 465 + 205 * static_cast<int>(tab);
        if (tab == selected) {
            // The selected tab is a plain picture, so tapping it does not build the pages again.
            putSprite(format("help_%s_selected.png", nameOf(tab))).at(x + 15, y).in(bar);
            continue;
        }
        const std::string face = format("help_%s.png", nameOf(tab));
        putButton(face, face, "", [this, tab] { switchTo(tab); })
            .at(selected < tab ? x + 30 : x, y)
            .named(nameOf(tab))
            .in(bar);
    }
}

void HelpPanel::showPages(Menus tab) {
    auto* content = root->find("content_container");
    content->removeAllChildren();
    // The pager counts from 0 and the picture files from 1.
    const auto makePage = [tab](int index) { return putRemoteImage(pageUrl(tab, index + 1)).named("picture").node(); };
    auto* pager =
        putPagedGrid({.pageSize = kPageSize, .firstTile = kPageSize.center(), .spacing = {}}, pageCount(tab), makePage)
            .at(323, middleY() - 394)
            .named("page_layout")
            .in(content);
    // A single page, or none, needs neither dots nor arrows.
    if (pager->getPages() < 2) return;

    const auto dots = VDotPageNo::create();
    dots->setSep(35);
    dots->setImage("g_c_dot.png", "g_c_dot_selected.png");
    putPageDots(pager, dots).at(kMiddleX, middleY() - 345).in(content);
    addPageArrows(content, pager, "g_page_next", 280, 1645);
}

}  // namespace qm
