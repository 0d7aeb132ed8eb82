/*
 * Walks a pupil through the arithmetic adventure, from the map of stages into rounds of exercises
 * and back. The fixture's helpers prepare the service's content and the pupil's progress, open the
 * map and start rounds; the tests then act on nodes by name and compare the screen with what the
 * service and the host recorded. Starting a round costs 3 of 30 energy, so exact readings such as
 * 27/30 depend on none coming back meanwhile.
 */
#include "base/Text.h"
#include "data/player/Player.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Stage.h"
#include "products/arithmetic/KsExerciseScene.h"
#include "products/arithmetic/KsStageScene.h"
#include "tests/support/Answering.h"
#include "tests/support/Road.h"
#include "tests/support/TestPictures.h"
#include "ui/buttons/VButton.h"

namespace qm::test {
namespace {

class ArithmeticJourney : public Road {
protected:
    // No energy comes back during a test.
    ArithmeticJourney() {
        editAdventure([](Json& adventure) { adventure.at("energy").at("tick_interval") = 100000000; });
    }

    void editAdventure(const std::function<void(Json&)>& edit) { service.editContent("arithmetic/adventure", edit); }

    void openMap() {
        startSignedIn();
        openProduct("口算冒险");
        awaitScene<KsStageScene>();
    }

    // With the story behind the pupil, and the rest of the progress as given.
    void openMapWith(const char* progress) {
        // The given progress replaces the whole record, so the story is set after it and the text
        // must be a JSON object. Energy may be left out: with "{}" the pupil starts from 30, as
        // the 27/30 after one round shows.
        service.editUser([&](Json& user) {
            user.at("arithmetic") = Json::parse(progress);
            user.at("arithmetic").at("story") = 10;
        });
        openMap();
    }

    // Each tap moves on by one line, so `lines` must be the exact number still unread: with too
    // few the dialog stays open and the last wait fails.
    void readLines(int lines) {
        pupil.waitFor("dialog > text");
        for (int line = 0; line < lines; ++line) pupil.tapAt({960, 600});
        pupil.waitUntilGone("dialog");
    }

    void startRound(int stageId) {
        pupil.tap(format("stage-%d", stageId));
        awaitScene<KsExerciseScene>();
    }

    std::string shownFrame(const std::string& what) { return pupil.look<Sprite>(what)->getFrameName(); }
};

TEST_F(ArithmeticJourney, APupilFailsARoundPassesTheNextAndWinsAGadget) {
    openMap();
    // The tap moves on to the second line and "prev" goes back to the first, so all three lines
    // are still to be read afterwards.
    pupil.waitFor("一阵大风").tapAt({960, 600}).wait(1.3f).picture("arithmetic-story");
    pupil.tap("prev").waitFor("一阵大风");
    readLines(3);
    EXPECT_EQ(pupil.read("energy"), "30/30");
    pupil.picture("arithmetic-stages");
    pupil.tap("stage-4022").waitFor("先集齐指南针的碎片，才能继续前进");
    // The picture waits for the locked stage's message to go, or it would lie over the energy box.
    pupil.tap("energy").waitUntilGone("先集齐").wait(0.5f).picture("arithmetic-energy");
    pupil.tap("box > close");

    pupil.tap("stage-4021").wait(0.4f).picture("arithmetic-start");
    // Read before the exercise scene is awaited: the map itself already shows the 3 energy as
    // spent.
    EXPECT_EQ(pupil.read("energy"), "27/30");
    awaitScene<KsExerciseScene>();
    EXPECT_EQ(pupil.read("time_label"), "02:00");
    answerRightly(pupil);
    // A wrong answer does not move on to the next question, so "current" stays at 2 until the
    // third miss ends the round. One right answer out of four gives the rate of 25%.
    for (int miss = 0; miss < 3; ++miss) {
        EXPECT_EQ(pupil.read("current"), "2");
        answerWrongly(pupil);
    }
    pupil.wait(2.5f).picture("arithmetic-failed");
    EXPECT_EQ(shownFrame("verdict"), "ks_word_fail.png");
    EXPECT_EQ(pupil.read("rate"), "25%");

    // Taken between the two rounds, so that the 100 coins checked later are those of the passed
    // round alone.
    const int coinsBefore = Player::me()->getProfile()["coins"].asInt();
    pupil.tap("btn_2").waitUntilGone("verdict");
    for (int answered = 1; answered <= 10; ++answered) {
        answerRightly(pupil);
        if (answered % 3 == 0) pupil.wait(0.7f).picture(format("arithmetic-combo%d", answered / 3));
    }
    EXPECT_EQ(timesPlayed("combo_01.mp3"), 4);
    EXPECT_EQ(timesPlayed("combo_08.mp3"), 1);
    pupil.wait(3.2f).picture("arithmetic-passed");
    EXPECT_EQ(shownFrame("verdict"), "ks_word_perfet.png");
    EXPECT_EQ(pupil.read("container > coins"), "*100");

    pupil.tap("btn_1");
    awaitScene<KsStageScene>();
    // Index 0 is the failed round, index 1 the one just passed.
    const Json out = host.tracked("ks_exercise_out").at(1);
    EXPECT_EQ(out["dones_rate"].GetContentString(), "100");
    EXPECT_EQ(out["corrects_rate"].GetContentString(), "100");
    // The map comes back with the old count and only then moves to 1/1, so the old one has to be
    // read before anything waits. Energy is at 24 because the retry cost another 3.
    EXPECT_EQ(pupil.read("stage-4021 > round_label"), "0/1");
    pupil.waitFor("stage-4021 > 1/1");
    EXPECT_EQ(pupil.read("energy"), "24/30");
    EXPECT_EQ(service.user()["profile"]["coins"], coinsBefore + 100);

    pupil.tap("stage-4021 > get_clip").waitFor("flying_chip").wait(0.4f).picture("arithmetic-claim");
    pupil.waitFor("指南针").wait(1.6f).picture("arithmetic-gadget");
    // Two opposite corners inside the board mean that the whole gadget is inside it.
    const Rect board = pupil.look("gadget_board")->worldBounds(), gadget = pupil.look("gadget_card")->worldBounds();
    EXPECT_TRUE(board.contains(gadget.origin()) && board.contains({gadget.right(), gadget.top()})) << "on its board";
    pupil.tap("confirm").waitFor("指南针转起来了");
    readLines(2);
    EXPECT_FALSE(pupil.sees("stage-4022 > lock"));
    EXPECT_FALSE(pupil.look<VButton>("stage-4022 > get_clip")->isEnabled());
    // A claim that cannot be made yet is no button: at either end of it the card shows through.
    const Rect claim = pupil.look("stage-4022 > get_clip")->worldBounds();
    // The card's own colour, taken just above the claim, is what both ends of the claim are
    // compared with.
    const Color card = pupil.colorAt({claim.center().x, claim.top() + 12});
    for (const float across : {0.04f, 0.96f})
        EXPECT_TRUE(looksLike(pupil.colorAt({claim.x + claim.width * across, claim.center().y}), card)) << across;
    pupil.picture("arithmetic-unlocked");

    pupil.tap("map").wait(0.3f).picture("arithmetic-map");
    EXPECT_GE(pupil.look("gadgets_backing")->worldBounds().height, windowSize().height) << "the whole column";
    EXPECT_EQ(pupil.findAll("owned").size(), 1);
    EXPECT_FALSE(pupil.look<VButton>("flag_3")->isEnabled());
    pupil.tap("flag_2");
    readLines(2);
    // Three dialogs have been read by now, at the opening, after the gadget and from the flag, but
    // two records are expected.
    EXPECT_EQ(service.records("ks_read_scenario").size(), 2);

    restart();
    openProduct("口算冒险");
    // The two seconds give a story that wrongly counts as unread the time to open its dialog
    // again.
    pupil.waitFor("stage-4021 > 已领取").wait(2);
    EXPECT_FALSE(pupil.sees("dialog"));
}

TEST_F(ArithmeticJourney, AClaimUnlocksTheCardOnTheNextPage) {
    // Stage 4023 has the rounds it needs for a claim. Claiming it must open 4024, which is seen
    // only after the drag, and leave 4025 locked.
    openMapWith(R"({"stages": {"4022": {"opened": 1}, "4023": {"opened": 1, "rounds": 2}}})");
    pupil.tap("stage-4023 > get_clip").tap("confirm").drag("stages", {-800, 0});
    pupil.waitFor("stage-4024 > get_clip").wait(0.5f);
    EXPECT_FALSE(pupil.sees("stage-4024 > lock"));
    EXPECT_TRUE(pupil.sees("stage-4025 > lock"));
}

TEST_F(ArithmeticJourney, TheLastStageTakesUnreducedFractionsAndHasNoClock) {
    openMapWith(R"({"stages": {"4026": {"opened": 1}}})");
    // Holding the answer to the request keeps the connection notice up long enough to be seen;
    // clearing the faults lets the round begin.
    service.addFault(demo::Fault::hold().on("ks_exercise"));
    pupil.tap("stage-4026").waitFor("connection_quest");
    service.clearFaults();
    awaitScene<KsExerciseScene>();
    EXPECT_FALSE(pupil.sees("time_label"));
    // Two quarters is given as it stands, not as one half, and moving on to question 2 shows that
    // it was accepted.
    giveAnswer(pupil, Json::parse(R"([["2", "4"]])"));
    EXPECT_EQ(pupil.read("current"), "2");
    pressKeys(pupil, "3");
    pupil.waitUntilGone("消耗3点体力").picture("arithmetic-fractions");

    pupil.tap("back").waitFor("stage-4026");
    // The record may reach the service after the map is back, so it is waited for rather than read
    // at once.
    pupil.waitUntil([&] { return !service.records("ks_exercise").empty(); });
    EXPECT_EQ(host.tracked("ks_exercise_out").at(0)["action"], "close");
}

TEST_F(ArithmeticJourney, TheClockEndsARoundAndTheDailyLimitCostsNoEnergy) {
    editAdventure([](Json& adventure) {
        adventure.at("max_rounds_day") = 1;
        adventure.at("stages").elements()[0].at("time_limit") = 5;
    });
    openMapWith("{}");
    startRound(4021);
    answerRightly(pupil);
    // After one right answer the pupil does nothing more, so it is the five-second clock that
    // brings the verdict.
    pupil.waitFor("verdict");
    EXPECT_EQ(pupil.read("time_label"), "00:00");

    pupil.tap("btn_2").waitFor("超过今日答题次数，明天再来吧");
    awaitScene<KsStageScene>();
    // The first refusal's message must be gone before the stage is tapped, or the wait would be
    // met by the old one. Neither refusal costs energy: 30 less the single round's 3 is still 27.
    pupil.waitUntilGone("超过今日答题次数").tap("stage-4021").waitFor("超过今日答题次数，明天再来吧");
    EXPECT_EQ(service.actions("ks_exercise").size(), 1);
    EXPECT_EQ(pupil.read("energy"), "27/30");
}

// The service spent the energy when the round began, so turning back at once keeps it spent; but the line that said
// the adventure goes on does not follow the pupil out.
TEST_F(ArithmeticJourney, TurningBackAtOnceLeavesTheEnergySpentAndItsLineBehind) {
    constexpr const char* kSpent = "消耗3点体力，冒险继续";
    openMapWith("{}");
    startRound(4021);
    ASSERT_TRUE(pupil.sees(kSpent));
    pupil.tap("back");
    awaitScene<KsStageScene>();
    EXPECT_FALSE(pupil.sees(kSpent));
    pupil.wait(1.3f).picture("arithmetic-turned-back");
    EXPECT_EQ(pupil.read("energy"), "27/30");
    EXPECT_EQ(service.actions("ks_exercise").size(), 1);
}

TEST_F(ArithmeticJourney, WithoutEnergyTheServiceRefuses) {
    // One energy short of the 3 that a round costs: nothing is taken and the pupil stays on the
    // map.
    openMapWith(R"({"energy": {"current": 2}})");
    pupil.tap("stage-4021").waitFor("体力不足");
    EXPECT_EQ(pupil.read("energy"), "2/30");
    EXPECT_TRUE(awaitScene<KsStageScene>()->isInForground());
}

TEST_F(ArithmeticJourney, DueSlideSetsFollowEachOtherButNoneRepeatsItself) {
    // Set 1 leads to set 2, which names itself as the next and would go round for ever if
    // followed. The slide with only an avatar takes no tap, so one tap leads from the first text
    // to the second.
    service.editContent("arithmetic/story", [](Json& story) {
        story = Json::parse(R"([{"no": 1, "next_no": 2, "slides": [{"avatar": "lily.png"}, {"text": "第一幕"}]},
                                {"no": 2, "next_no": 2, "slides": [{"text": "第二幕"}]}])");
    });
    // Opened without `openMapWith`, which would put the story behind the pupil and leave no set
    // due.
    openMap();
    pupil.waitFor("第一幕").tapAt({960, 600}).waitFor("第二幕").tapAt({960, 600}).wait(3);
    EXPECT_FALSE(pupil.sees("dialog"));
}

TEST_F(ArithmeticJourney, PicturesThatCannotBeHadOrAnUnsafeGroupCloseTheMap) {
    startSignedIn();
    service.addFault(demo::Fault::status(503).on("island.zip"));
    openProduct("口算冒险");
    pupil.waitFor("资源文件加载失败");
    awaitNavigation();

    // The name that leads out of the folder is put both in the service's content and in the data
    // the player keeps, so either source gives it.
    editAdventure([](Json& adventure) { adventure.at("resource_dir_name") = "../outside"; });
    Player::me()->editData("ks_stages-402").at("resource_dir_name") = "../outside";
    const auto downloads = service.requests("island.zip").size();
    openProduct("口算冒险");
    pupil.waitFor("资源文件加载失败");
    awaitNavigation();
    // The 503 fault is still in force and shows the same message, so only the unchanged number of
    // requests proves that the name was refused before any download.
    EXPECT_EQ(service.requests("island.zip").size(), downloads);
}

}  // namespace
}  // namespace qm::test
