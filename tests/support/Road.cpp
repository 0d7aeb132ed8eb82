/*
 * Drives the app through its screens with a simulated pupil, so that journeys can start from a
 * known place and move on by taps. The two starts both end in a restart, which launches the app
 * again and waits for the navigation screen. From there the helpers lead from board to chapter,
 * stage and answer; each expects the screen that the step before it leaves. Steps that change
 * scenes wait for the new one, since a tap sent earlier would meet the old screen.
 */
#include "tests/support/Road.h"

#include "base/Text.h"
#include "data/player/Player.h"
#include "exercise/stage/ExerciseScene.h"
#include "navigation/grade/NavigationScene.h"
#include "navigation/home/HomeScene.h"
#include "navigation/home/SelectGradePanel.h"
#include "navigation/stages/CategoryScene.h"
#include "navigation/stages/KnowledgeScene.h"
#include "navigation/stages/StageScene.h"
#include "tests/support/Answering.h"
#include "tests/support/Keypad.h"
#include "ui/buttons/VButtonBase.h"
#include "ui/containers/VPageLayout.h"

namespace qm::test {
namespace {

// Removes "auto_display" from items of type "pocket" and leaves replies without data or items as
// they are.
void keepEnvelopeShut(const demo::Request&, Json& reply) {
    Json* data = reply.find("data");
    Json* items = data ? data->find("items") : nullptr;
    if (!items) return;
    for (Json& item : items->elements()) {
        if (item["type"] == "pocket") item.at("data").RemoveMember("auto_display");
    }
}

}  // namespace

void Road::startSignedIn() {
    // Set before the launch, so that the app's very first replies pass through it too.
    service.rewriteReplies(keepEnvelopeShut);
    launchWithoutScenes();
    logIn();
    restart();
}

void Road::startAsNewcomer(const std::string& phone) {
    service.rewriteReplies(keepEnvelopeShut);
    launch();
    awaitScene<HomeScene>();
    pupil.tap("login");
    dial(pupil, phone).tap("register").waitFor("接收短信");
    pupil.tap("ident_btn").waitFor("resend");
    // The code is taken from the service itself, which has one for this number after the tap on
    // "ident_btn".
    dial(pupil, service.smsCode(phone)).tap("confirm").waitFor("设置密码");
    dial(pupil, "2468024624680246").tap("confirm");
    awaitPanel<SelectGradePanel>();
    pupil.tap("sel_grade_10");
    awaitNavigation();
    restart();
}

void Road::restart() {
    quit();
    launch();
    awaitNavigation();
}

void Road::awaitNavigation() {
    const auto* scene = awaitScene<NavigationScene>();
    // The scene's own "comein_animate" value reaches 0 when the entrance is over; taps before that
    // could miss boards still on the move.
    pupil.waitUntil([scene] { return scene->instanceData["comein_animate"] == 0; }, "the boards to settle").step(2);
}

void Road::openProduct(const std::string& board) {
    pupil.scrollTo(board).tap(board);
}

void Road::openChapter(const std::string& name) {
    awaitScene<CategoryScene>();
    pupil.wait(0.7f);
    auto* pager = pupil.look<VPageLayout>("chapters");
    // Looks at the current page alone, because a tile of that name on another page cannot be
    // tapped yet.
    const auto isOnPage = [&] {
        return pager->getPageNode(pager->getCurrentPage())->findIf([&](const Node& node) {
            return node.visibleText() == name;
        });
    };
    // Four pages allow at most three drags. They go one way, so the chapter must be on the current
    // page or a later one. If it is not found, the tap below is still tried and has to report the
    // failure.
    for (int turns = 1; turns < pager->getPages() && !isOnPage(); ++turns)
        pupil.drag(Vec2{1400, 500}, {500, 500}).wait(0.6f);
    pupil.tap(name);
    awaitScene<StageScene>();
}

void Road::openStage(int stageId) {
    const std::string item = format("stage_%d", stageId);
    pupil.waitFor("scroll").wait(1.2f).scrollTo(item).tap(item);
}

void Road::startStage(int stageId) {
    openStage(stageId);
    pupil.tap("开始闯关");
    // The player's stage data decides the route: a stage with a video passes through the knowledge
    // scene, one without goes straight to the exercise.
    if (!Player::me()->getStage(stageId)["video"].view().empty()) {
        awaitScene<KnowledgeScene>();
        pupil.tap("exercise");
    }
    awaitScene<ExerciseScene>();
}

void Road::submitAnswer(bool rightly) {
    // A self-marked question has no answer to enter: the pupil completes it and then says whether
    // it was right, which takes the place of submitting.
    if (questionOnScreen(pupil)->type() == object::kSelfMarkedQuestion) {
        tapWhenEnabled("e_complete");
        pupil.tap(rightly ? "e_right" : "e_wrong");
        return;
    }
    rightly ? answerRightly(pupil) : answerWrongly(pupil);
    pupil.waitUntilGone("keyboard");
    tapWhenEnabled("submit");
}

void Road::tapWhenEnabled(const std::string& button) {
    // The button is looked up afresh on each try, so one that is replaced during the wait leaves
    // no stale pointer.
    pupil.waitUntil([&] { return pupil.look<VButtonBase>(button)->isEnabled(); }, "\"" + button + "\" to take taps");
    pupil.tap(button);
}

void Road::openMenuEntry(const std::string& entry) {
    if (!pupil.sees("menu_container")) pupil.tap("menu");
    // Three entries sit in the menu's own row and the others behind "more". For "mail" the taps
    // are "menu", "menu_container > more" and "extra_menu_container > mail".
    const bool isInRow = entry == "mypocket" || entry == "mall" || entry == "set";
    if (!isInRow) pupil.tap("menu_container > more");
    pupil.tap((isInRow ? "menu_container > " : "extra_menu_container > ") + entry);
}

}  // namespace qm::test
