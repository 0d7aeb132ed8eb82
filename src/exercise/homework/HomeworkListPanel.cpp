/*
 * Lists the pupil's homework in a scrolling column, with a header wherever the month changes.
 * willLoad requests the list, and willEnter builds the rows from Player's copy. Each row's button
 * opens the detail panel for its id.
 */
#include "exercise/homework/HomeworkListPanel.h"

#include "exercise/homework/HomeworkDetailPanel.h"
#include "exercise/homework/HomeworkSteps.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

struct RowStyle {
    Color title;
    Color details;
    const char* button;
};

// Text colours and button picture change together, so a row picks one whole style.
constexpr RowStyle kOpenRow{{160, 130, 68}, {198, 169, 107}, "hw_do"};
constexpr RowStyle kClosedRow{{153, 96, 28}, {185, 128, 61}, "hw_detail"};

RefPtr<Node> makeMonthHeader(const std::string& month) {
    auto header = Node::create();
    // The header takes its size from the sign, and without a sign it stays an empty node.
    if (auto* sign = putSprite("hw_month_bg.png").in(header)) {
        header->setSize(sign->size());
        sign->setPosition(25, sign->height() / 2);
        putBitmapText("hw_month_font", month).at(72, 32).in(sign);
    }
    return header;
}

RefPtr<Node> makeRow(const Json& entry) {
    const int id = entry["id"].asInt();
    // Two tests are at work here: the background follows the status Open, while text colours and
    // button follow isClosed.
    const bool isOpen = homework::statusOf(entry) == homework::Status::Open;
    const RowStyle& style = homework::isClosed(entry) ? kClosedRow : kOpenRow;

    const auto row = putSprite(isOpen ? "hw_undo_bg.png" : "hw_done_bg.png").named(format("homework_%d", id)).node();
    if (entry["is_new"].asInt() > 0) putSprite("hw_logo_new.png").at(50, 84).named("new").in(row);

    const auto addText = [&](const char* member, float size, Color color, Vec2 position) {
        putLabel(entry[member].asString(), size, color).anchored(anchor::kLeft).at(position).in(row);
    };
    addText("title", 42, style.title, {74, 81});
    addText("banji_name", 32, style.details, {75, 32});
    addText("deadline_desc", 32, style.details, {825, 80});
    addText("submit_time_desc", 32, style.details, {825, 30});
    // The handler copies the id rather than keeping a reference to `entry`, since it runs long
    // after this function has returned.
    putButton(style.button, [id] { openPanel<HomeworkDetailPanel>({{"homework_id", id}}); }).at(1390, 57).in(row);
    return row;
}

RefPtr<Node> makeList(const Json& homeworks) {
    auto list = VLinearLayout::create(VLinearLayout::Align::LEFT);
    std::string month;
    for (const Json& entry : homeworks.elements()) {
        // Compares with the previous entry only, so entries of one month must be adjacent. Groups
        // A, A, B give two headers, but A, B, A would give three.
        if (entry["group"].view() != month) {
            month = entry["group"].asString();
            list->addChild(makeMonthHeader(month), 20.f);
        }
        list->addChild(makeRow(entry), 5.f);
    }
    return list;
}

}  // namespace

void HomeworkListPanel::willLoad() {
    // Counted once per opening: coming back to the panel is not tracked again.
    if (!isReturning()) trackEvent("homework", {{"from", intent.has("from") ? intent["from"].asString() : "unknow"}});
    addDependSheet("homework");
    setLoading(blockingSpinner());
    // Unlike the detail panel, this one calls the preload on a return as well, with only the last
    // argument changed.
    preloadBeforeEnter(this, {{"type", "homeworks"}}, !isReturning());
}

void HomeworkListPanel::willEnter() {
    logPageView("/Quillmoor/homework_list.shtml");
    auto* frame = addDialog<TitleBox>(this, "我的作业");
    putScrollColumn(makeList(Player::me()->getHomeworks()), {1700, 730}, 0, 100).at(105, middleY() - 344).in(frame);
    putSprite("hw_remind.png").at(1520, middleY() - 390).in(frame);
}

}  // namespace qm
