/*
 * Shows one homework as a dialog with its score or state, a stamp, a button and a scrolling list
 * of sections. willLoad fetches the record into Player, and willEnter reads it from there and
 * passes it to the helpers. Whether the homework is closed decides what the button does and how
 * much the marks reveal.
 */
#include "exercise/homework/HomeworkDetailPanel.h"

#include "exercise/homework/HomeworkParts.h"
#include "exercise/homework/HomeworkScene.h"
#include "exercise/homework/HomeworkSteps.h"
#include "services/screen/ScreenKit.h"

namespace qm {
namespace {

using namespace homework;

constexpr Size kSectionsView{800, 565};
constexpr Color kCountColor{254, 251, 0};

void addScorePlate(Node* frame, const Json& record) {
    auto* plate = putSprite("hw_s_bg.png").at(500, middleY() + 62).in(frame);
    // Only a finished homework shows a score. An expired one gets its own picture, and any other
    // status shows whether work on it has begun.
    if (statusOf(record) == Status::Finished) {
        addScore(plate, record);
    } else if (statusOf(record) == Status::Expired) {
        putSprite("hw_s_unfinished.png").at(kScorePlace).in(plate);
    } else {
        putSprite(isStarted(record) ? "hw_s_started.png" : "hw_s_unstarted.png").at(kScorePlace).in(plate);
    }
    putLabel("本次作业得分", 42).at(506, middleY() - 113).in(frame);
}

Placement<Sprite> putStamp(const Json& record) {
    if (statusOf(record) == Status::Finished) return putSprite("hw_d_logo_finished.png");
    if (statusOf(record) == Status::Expired) return putSprite("hw_d_logo_expire.png");
    // Only this stamp carries text, the deadline, turned by 32 degrees and added to the stamp
    // before the caller places it.
    return putSprite("hw_d_logo_started.png").with([&](Sprite& stamp) {
        putBitmapText("hw_d_font", record["deadline_desc"].asString(), -5).at(118, 130).rotated(-32).in(&stamp);
    });
}

// Right and wrong are not given away until the homework is closed.
MarkStyle markStyle(Answer answer, bool closed) {
    // Once closed, everything but Right is drawn as wrong, unanswered questions included. Before
    // that, right and wrong answers both look merely done, so an open homework with one of each
    // shows two equal marks.
    if (closed && answer == Answer::Right) return {"hw_ts_right.png", "hw_t_right_font"};
    if (closed) return {"hw_ts_wrong.png", "hw_t_wrong_font"};
    if (answer > Answer::None) return {"hw_ts_done.png", "hw_t_done_font"};
    return {"hw_ts_undo.png", "hw_t_undo_font"};
}

RefPtr<Node> makeSectionRow(const Section& section, bool closed) {
    auto row = Node::create({kSectionsView.width, 130});
    putLabel(section.name, 42).anchored(anchor::kLeft).at(25, 90).in(row);
    putLabel(section.countText(), 32, kCountColor).anchored(anchor::kLeft).at(25, 35).in(row);
    int number = 0;
    for (const Answer answer : section.answers) {
        ++number;
        // Numbers start at 1, so the first mark stands at x 485 and the fifth at 745, in a row 800
        // wide.
        putMark(markStyle(answer, closed), number).scaled(0.6f).at(420 + 65 * number, 35).in(row);
    }
    return row;
}

void addSections(Node* frame, const Json& record) {
    auto rows = VLinearLayout::create();
    for (const Section& section : sectionsOf(record["steps"])) {
        // The height is still 0 only before the first row, so lines appear between rows but not
        // above the first.
        if (rows->height() > 0) rows->addChild(putSprite("hw_d_line.png").node());
        rows->addChild(makeSectionRow(section, isClosed(record)));
    }
    // Four rows of 130 already make 520, so such a list gets the extra 60 below it.
    const float bottomMargin = rows->height() < 515 ? 0 : 60;
    putScrollColumn(rows, kSectionsView, 40, bottomMargin).at(734, middleY() - 275).named("sections").in(frame);
}

}  // namespace

void HomeworkDetailPanel::willLoad() {
    addDependSheet("homework");
    setLoading(LoadingPanel::create(true, false, true));
    // On a return nothing is fetched, and willEnter uses the record Player already holds.
    if (!isReturning()) preloadBeforeEnter(this, {{"type", "homework"}, {"id", homeworkId()}}, true);
}

void HomeworkDetailPanel::willEnter() {
    logPageView(format("/Quillmoor/homework_detail.shtml?id=%d", homeworkId()));
    const Json& record = Player::me()->getHomework(homeworkId());
    auto* frame = addDialog<SmallTitleBox>(this, record["name"].asString());
    addScorePlate(frame, record);
    addActionButton(frame, record);
    putStamp(record).at(467, middleY() + 271).in(frame);
    addSections(frame, record);
}

void HomeworkDetailPanel::addActionButton(Node* frame, const Json& record) {
    // Starting and continuing differ only in the picture: both open the scene with nothing but the
    // homework's id.
    auto button = isClosed(record)
                      ? putButton("hw_d_detail", [this] { openExplanations(homeworkId()); })
                      : putButton(isStarted(record) ? "hw_d_continue" : "hw_d_start", [this] { startHomework(); });
    button.at(kMiddleX, middleY() - 355).z(5).in(frame);
}

void HomeworkDetailPanel::startHomework() {
    finish();
    openScene<HomeworkScene>({{"homework_id", homeworkId()}});
}

}  // namespace qm
