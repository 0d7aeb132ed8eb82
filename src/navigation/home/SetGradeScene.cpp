/*
 * Stacks scenery, a veil and a board of three buttons, then waits for a press. The pressed
 * button's section number goes to the server, and the reply decides whether navigation takes this
 * scene's place or the scene just finishes. Nothing is kept in fields: the number travels inside
 * each button's callback.
 */
#include "navigation/home/SetGradeScene.h"

#include "navigation/grade/NavigationScene.h"
#include "services/screen/ScreenKit.h"
#include "ui/effects/ACloud.h"

namespace qm {

void SetGradeScene::willLoad() {
    name = "set_grade";
    addDependTexture("grade.plist", "grade.png");
    trackEvent("set_grade");
}

void SetGradeScene::willEnter() {
    addScenery();
    // Added after the scenery and before the board, so that it darkens the one and leaves the
    // other bright.
    root->addChild(VPopupLayer::create({0, 0, 0, 204}));
    addChoices();
}

void SetGradeScene::addScenery() {
    const auto* ground = putSprite("gsb_bg_bottom.png").anchored(anchor::kBottom).at(kMiddleX, 0).in(root);
    if (auto* sky = putSprite("gsb_bg_top.png").anchored(anchor::kBottom).in(root); sky && ground) {
        // Taller still when the screen is, so that it reaches the top edge.
        const float bottom = ground->height() - 70;
        // Width and height are scaled separately: art 1500 wide gets 2 across, to span 3000. The
        // sky starts 70 below the ground's top edge, at 530 for a ground 600 high, which leaves no
        // gap between them.
        sky->setScale(3000 / sky->width(), scaleUpToTop(sky->height(), bottom, 1.5f));
        sky->setPosition(kMiddleX, bottom);
    }
    const float top = screenHeight();
    put(ACloud::create("g_cloud_1.png", 7)).at(kScreenWidth - 500, top - 300).in(root);
    put(ACloud::create("g_cloud_2.png", 13)).at(100, top - 400).in(root);
    put(ACloud::create("g_cloud_3.png", 33)).at(-700, top - 200).in(root);
    put(ACloud::create("g_cloud_4.png", 38)).at(600, top - 180).in(root);
}

void SetGradeScene::addChoices() {
    auto* board = put(Layer::create()).z(4).in(root);
    putSprite("set_grade_bg.png").at(kMiddleX, middleY() + 50).in(board);
    putSprite("grade_choose_word.png").at(kMiddleX + 20, middleY() + 130).in(board);

    // The press comes after this method has returned, so the callback holds its own copy of the
    // section.
    const auto addChoice = [&](const char* frame, float x, int section) {
        putButton(frame, frame, "", [this, section] { choose(section); })
            .at(x, middleY() - 10)
            .named(format("section_%d", section))
            .in(board);
    };
    addChoice("sp_primary_off.png", kMiddleX - 300, 10);
    addChoice("sp_mid_off.png", kMiddleX, 20);
    addChoice("sp_high_off.png", kMiddleX + 300, 30);
    popIn(board);
}

void SetGradeScene::choose(int section) {
    trackEvent("sel_grade", {{"grade_id", section}});
    const auto onReply = [this](bool ok, const std::string&, const Json&) {
        // A failed request finishes the scene as well, without a message.
        ok ? openScene<NavigationScene>({}, START_REPLACE) : finish();
    };
    Player::me()->act({{"type", "set_grade"}, {"grade_id", section}}, onReply, this);
}

}  // namespace qm
