/*
 * Shows the applications as a scrolling table, one coloured row for each. willLoad requests the
 * "banji_apply" data, which willEnter then reads from the player, so the rows rest on the preload
 * being done. A row's status decides its look and whether it has a button; that button opens
 * ConfirmExitPanel, which does the leaving.
 */
#include "community/classes/BanjiApplyListPanel.h"

#include "community/board/BoardParts.h"
#include "community/classes/ConfirmExitPanel.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

constexpr float kRowWidth = 1550;
constexpr int kWaiting = 0;
constexpr int kMember = 1;

// A status other than waiting or member falls through to the grey look, so an unknown value still
// gives a readable row.
std::pair<const char*, Color> lookOf(int status) {
    if (status == kWaiting) return {"cp_bbgy_s9.png", kBoardBrown};
    if (status == kMember) return {"cp_bbgg_s9.png", {103, 118, 0}};
    return {"cp_bbgw_s9.png", {136, 136, 136}};
}

// The columns are lined up by hand with those of makeRow, for example 535 here and 533 there for
// the class, so a column has to be moved in both.
RefPtr<Node> makeHeader() {
    const auto header = Node::create({kRowWidth, 60});
    putLabel("学校", 36).anchored(anchor::kLeft).at(50, 30).in(header);
    putLabel("班级", 36).anchored(anchor::kLeft).at(535, 30).in(header);
    putLabel("班号", 36).at(990, 30).in(header);
    putLabel("状态", 36).at(1185, 30).in(header);
    return header;
}

RefPtr<Node> makeRow(const Json& application) {
    const int status = application["status"].asInt();
    const auto [frame, color] = lookOf(status);
    const std::string school = application["school_name"].asString();
    const std::string name = application["name"].asString();

    const auto row = putNineSlice(frame, kRowWidth, 108).node();
    putLabel(UTF8Utils::ellipsis(school, 16), 36, color).anchored(anchor::kLeft).at(50, 50).in(row);
    putLabel(UTF8Utils::ellipsis(name, 14), 36, color).anchored(anchor::kLeft).at(533, 50).in(row);
    putLabel(application["code"].asString(), 36, color).at(998, 50).in(row);
    putLabel(application["status_string"].asString(), 36, color).at(1190, 50).in(row);
    if (status == kMember) {
        // The school and the class go in uncut, unlike in the row, so that the question can show
        // them in full.
        const Json intent{{"banji_name", name}, {"school_name", school}, {"banji_id", application["banji_id"].asInt()}};
        // The lambda keeps its own copy of the intent, as `application` is only a reference within
        // willEnter's loop and a tap comes later.
        putButton("cp_banji_exit", [intent] { openPanel<ConfirmExitPanel>(intent); })
            .at(1420, 50)
            .named("leave")
            .in(row);
    }
    return row;
}

}  // namespace

void BanjiApplyListPanel::willLoad() {
    setLoading(LoadingPanel::create(false, true, true));
    setBackground(kDimmed);
    addDependSheet("board");
    preloadBeforeEnter(this, {{"type", "banji_apply"}});
}

void BanjiApplyListPanel::willEnter() {
    logPageView("/Quillmoor/banji_apply_list.shtml");
    auto* frame = addDialog<TitleBox>(this, "我的班级申请");
    auto* inner = putNineSlice("g_inner_box_s9.png", 1630, 800).at(kMiddleX, middleY() - 35).in(frame);

    const auto applications = Player::me()->getData("banji_apply").elements();
    const auto table = VLinearLayout::create();
    table->addChild(makeHeader(), 10);
    for (const Json& application : applications) table->addChild(makeRow(application), 10);
    putScrollColumn(table, {1630, 763}, 0, 30).at(0, 26).named("table").in(inner);
    // The header stays when there are no rows; the picture goes on the frame, outside the
    // scrolling column.
    if (applications.empty()) putSprite("cp_no_banji.png").at(kMiddleX, middleY() + 50).named("no_class").in(frame);
}

}  // namespace qm
