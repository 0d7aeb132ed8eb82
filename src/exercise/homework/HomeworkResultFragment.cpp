/*
 * Builds the whole result from the homework's record in Player, then, unless "resume" asks for it
 * at once, sets it back to a small, partly hidden state and animates it in. The builders must run
 * first, because they put the nodes that will move into parts_, and playEntrance and the three
 * stages after it work from those lists alone. The pointers in parts_ are plain ones to nodes
 * placed under the container.
 */
#include "exercise/homework/HomeworkResultFragment.h"

#include <cmath>

#include "exercise/common/ResultParts.h"
#include "exercise/homework/HomeworkParts.h"
#include "exercise/homework/HomeworkSteps.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/RotateLight.h"

namespace qm {
namespace {

using namespace homework;

constexpr Color kRowColor{255, 239, 136};

// Lowers each glyph by 10 for every place between it and the middle. Five glyphs have their middle
// at 2 and drop by 20, 10, 0, 10 and 20; four have it at 1.5 and drop by 15, 5, 5 and 15. The drop
// is taken from the present height, so a second call would bend the label further.
void bendIntoArch(Node& label) {
    const float middle = (label.children().size() - 1.f) / 2;
    int index = 0;
    for (const auto& glyph : label.children()) glyph->setY(glyph->y() - 10 * std::abs(index++ - middle));
}

MarkStyle markStyle(Answer answer) {
    if (answer == Answer::Right) return {"hw_ts_right.png", "hw_t_done_font"};
    if (answer == Answer::Wrong) return {"hw_ts_wrong.png", "hw_t_wrong_font"};
    // None ends here, and so does a status number outside the enum, since answerOf casts without a
    // check.
    return {"hw_ts_undo.png", "hw_t_undo_font"};
}

RefPtr<Node> makeSectionRow(const Section& section) {
    auto row = Node::create({kScreenWidth, 40});
    row->setCascadeOpacity(true);
    putLabel(UTF8Utils::ellipsis(section.name, 11), 28, kRowColor).anchored(anchor::kLeft).at(560, 20).in(row);
    putLabel(section.countText(), 28, kRowColor).anchored(anchor::kRight).at(1060, 20).in(row);
    // Counts anew in each section, unlike the step bar, which numbers the questions through the
    // whole homework. The discs stand 50 apart: number 1 at x 1130, number 2 at 1180.
    int number = 0;
    for (const Answer answer : section.answers) {
        ++number;
        putMark(markStyle(answer), number).scaled(0.5f).at(1080 + 50 * number, 20).in(row);
    }
    return row;
}

}  // namespace

void HomeworkResultFragment::willEnter() {
    const int homeworkId = intent["homework_id"].asInt();
    const Json& record = Player::me()->getHomework(homeworkId);

    put(VPopupLayer::create(kDimmed)).named("background").in(root);
    // Empties the lists before the builders append to them, so that no pointer from an earlier
    // entry is animated.
    parts_ = {};
    parts_.container = putGroup({kScreenWidth, 1000}).anchored(anchor::kCenter).named("container").centeredIn(root);
    addLight("ep_success_rotate2.png", 16, 1);
    addLight("ep_success_rotate1.png", 8, -1);
    addScorePlate(record);
    addBanner(record);
    addSections(record["steps"]);
    addButtons(homeworkId);
    if (intent["resume"].asInt() < 1) playEntrance();
}

void HomeworkResultFragment::addLight(const char* frame, int rays, int direction) {
    if (auto* light = put(RotateLight::create(frame, rays)).at(kMiddleX, 780).scaled(0.5f).in(parts_.container)) {
        light->startRotate(30, direction);
        parts_.lights.push_back(light);
    }
}

void HomeworkResultFragment::addScorePlate(const Json& record) {
    parts_.score = addScore(putSprite("hw_s_bg.png").at(kMiddleX, 773).in(parts_.container), record);
    putSprite("hw_ba_lama.png").at(767, 733).in(parts_.container);
    putSprite("hw_ba_lama.png").at(1150, 733).scaled(-1, 1).in(parts_.container);
}

void HomeworkResultFragment::addBanner(const Json& record) {
    auto* banner = putSprite("ep_success_banner.png").at(kMiddleX, 542).in(parts_.container);
    putBitmapText("hw_bafont", format("%s完成", record["name"].asString()), -25)
        .at(537, 290)
        .with(bendIntoArch)
        .in(banner);
    // The rate is printed as it stands, not multiplied by 100: 87.6 becomes "88%".
    addRateAndTime(parts_.container, {750, 490}, format("%.0f%%", record["correct_rate"].asDouble()),
                   record["duration"].asInt());
}

void HomeworkResultFragment::addSections(const Json& steps) {
    putSprite("hw_r_board.png").at(kMiddleX, 304).in(parts_.container);
    auto rows = VLinearLayout::create();
    for (const Section& section : sectionsOf(steps)) {
        const auto row = makeSectionRow(section);
        rows->addChild(row);
        parts_.rows.push_back(row);
    }
    putScrollColumn(rows, {kScreenWidth, 240}, 20, 20).at(0, 184).named("sections").in(parts_.container);
}

void HomeworkResultFragment::addButtons(int homeworkId) {
    parts_.buttons = {
        putButton("hw_rback", [this] { getParentScene()->finish(); }).at(700, 100).in(parts_.container),
        putButton("hw_rdetail", [homeworkId] { openExplanations(homeworkId); }).at(1220, 100).in(parts_.container)};
}

void HomeworkResultFragment::playEntrance() {
    AudioManager::getInstance()->playEffect("h_success.mp3");
    parts_.container->setScale(0.3f);
    for (RotateLight* light : parts_.lights) light->setOpacityAll(0);
    for (Node* button : parts_.buttons) button->setScale(0);
    // Only the row itself is made transparent; its labels and discs vanish with it because
    // makeSectionRow turned on cascading opacity.
    for (Node* row : parts_.rows) row->setOpacity(0);

    // The stages run one after another, so their waits add up: the container has grown after 0.3
    // s, the lights start at 0.5 s, the rows at 0.9 s and the buttons at 1.5 s.
    parts_.container->runAction(sequence(ease(Ease::BounceOut, scaleTo(0.3f, 1)), after(0.2f, [this] { shine(); }),
                                         after(0.4f, [this] { revealRows(); }),
                                         after(0.6f, [this] { revealButtons(); })));
}

void HomeworkResultFragment::shine() {
    for (RotateLight* light : parts_.lights) light->fadeTo(1.2f, 255);
    if (parts_.score) parts_.score->runAction(sequence(scaleTo(0.2f, 1.5f), scaleTo(0.2f, 1)));
}

void HomeworkResultFragment::revealRows() {
    int index = 0;
    // Each row waits 0.2 s longer than the one before: the first starts at once, the third after
    // 0.4 s.
    for (Node* row : parts_.rows) row->runAction(sequence(delay(0.2f * index++), fadeIn(0.2f)));
}

void HomeworkResultFragment::revealButtons() {
    int index = 0;
    for (Node* button : parts_.buttons) button->runAction(revealButton(0.2f * index++, 0.2f));
}

}  // namespace qm
