/*
 * Plays the phonics product as a pupil would, from the map of categories through the six steps of
 * one category to its pass, with video, speech and clips supplied by a scripted host. The fixture
 * prepares the user and the lesson on the service, opens the map, the category and a step in that
 * order, and has one helper for playing each kind of step. Edits to the service come before the
 * app loads the data they change. Results are read from the screen, from the clips played, from
 * tracked events and from the rounds that the service holds. The later tests cover early leaving,
 * failed speech evaluation, stroke drawing, broken lessons and damaged or refused downloads.
 */
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include "base/Text.h"
#include "data/files/FileServer.h"
#include "data/player/Player.h"
#include "engine/audio/Audio.h"
#include "engine/io/Files.h"
#include "engine/render/Sprite.h"
#include "platform/AudioManager.h"
#include "products/phonics/PdPassPanel.h"
#include "products/phonics/PdStageScene.h"
#include "products/phonics/PdStepScene.h"
#include "products/phonics/steps/PdResultPanel.h"
#include "products/phonics/write/Stroke.h"
#include "tests/support/Road.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;

// The ids are consecutive and in the order in which the steps unlock; finishStepsBefore counts
// through them.
constexpr int kLook = 4101, kWrite = 4102, kReadLetter = 4103, kReadWord = 4104, kSelect = 4105, kJump = 4106;
constexpr Color kInk{255, 139, 26, 255};

class PhonicsJourney : public Road {
protected:
    // The video checks depend on this length: 12 seconds in, it is still running, and leaving
    // after 8.2 seconds gives 8.2 / 16, about 51%.
    PhonicsJourney() { host.video.durationMs = 16'000; }

    void openMap() {
        startSignedIn();
        openProduct("自然拼读");
        awaitScene<PdStageScene>();
    }
    void openCategory() {
        pupil.tap("category_41");
        awaitScene<PdStepScene>();
    }
    void openStep(int stage) { pupil.wait(0.7f).scrollTo(format("step_%d", stage)).tap(format("step_%d", stage)); }
    // For a pupil who has done the steps before it.
    void goStraightTo(int stage) {
        // The user is edited on the service before the app signs in, so the app starts with those
        // steps already done.
        finishStepsBefore(stage);
        openMap();
        openCategory();
        openStep(stage);
    }
    void finishStepsBefore(int stage) {
        service.editUser([&](Json& user) {
            // For kReadWord this marks 4101, 4102 and 4103, and leaves 4104 itself open.
            for (int done = kLook; done < stage; ++done) user.at("phonics").at(std::to_string(done)) = true;
        });
    }
    void editCategory(const std::function<void(Json&)>& edit) { service.editContent("phonics/letter_a", edit); }
    void editStage(int stage, const std::function<void(Json&)>& edit) {
        // Stages are keyed by their id as text. Call this before the category is opened, or the
        // app may already hold the old lesson.
        editCategory([&](Json& category) { edit(category.at("stages").at(std::to_string(stage))); });
    }

    // The points and arrows of a stroke, on the screen.
    std::vector<Vec2> strokeOf(const char* letter, int index) {
        // Reads the lesson from the player's data, so the category must be loaded; the writing
        // scene must be open too, as its word_wrap node turns the marks into world positions.
        const Json& stage = Player::me()->getData("pd_category-401-41")["stages"][std::to_string(kWrite)];
        std::vector<Vec2> points;
        for (const auto& mark : marksOfStroke(stage["letter_strokes"][letter]["strokes"][index]))
            points.push_back(pupil.look("word_wrap")->toWorld(mark.position));
        return points;
    }
    // A finger carries on a little past the end.
    void write(const char* letter, int index) {
        pupil.waitFor("start");
        auto points = strokeOf(letter, index);
        // Adds a point 40 units beyond the last one, in the direction of the final segment: after
        // (100, 0) and (110, 0) comes (150, 0). The stroke needs at least two points for that
        // direction.
        points.push_back(points.back() + (points.back() - points[points.size() - 2]).normalized() * 40);
        pupil.trace(points);
    }
    void pick(const std::string& word) {
        pupil.waitFor("container > " + word).wait(1.2f);
        pupil.tapAt(pupil.look("container > " + word)->worldBounds().center());
    }
    void leaveResult() {
        awaitPanel<PdResultPanel>();
        // The pause lets the panel settle before its button is tapped; the step list has to be
        // back before a caller looks for cards.
        pupil.wait(1).tap("continue");
        awaitScene<PdStepScene>();
    }
    void expectLockToDrop(int stage) {
        const std::string lock = format("card_%d > lock", stage);
        // The lock must be seen before it goes, so a card that was open from the start does not
        // pass for one that has just been unlocked.
        pupil.waitFor(lock).waitUntilGone(lock, 2);
    }

    // Each round that the service holds, as its stage id: negative when it was not completed.
    std::vector<int> rounds() {
        // Rounds still waiting to be synced would be missing from the service's records, so the
        // queue has to empty first.
        pupil.waitUntil([] { return !Player::me()->hasSyncData(); });
        std::vector<int> stages;
        for (const Json& record : service.records("pd_round"))
            stages.push_back(record["data"]["stage_id"].asInt() * (record["data"]["completed"] == 1 ? 1 : -1));
        return stages;
    }
    // Counts the requests for the pack, whether or not they succeeded.
    int downloads() const { return static_cast<int>(service.requests("letter_a.zip").size()); }
    int clipsOf(const std::string& file) const {
        return static_cast<int>(
            std::ranges::count_if(host.clips.played(), [&](const auto& clip) { return clip.path.ends_with(file); }));
    }

    void watchTheVideo() {
        // At 12 of 16 seconds the closing message must not show yet. Once it has appeared, the
        // scene returns to the step list without a tap.
        pupil.waitUntil([&] { return host.video.isPlaying(); }).wait(12);
        EXPECT_FALSE(pupil.sees("看完视频"));
        pupil.waitFor("看完视频").wait(1.2f).picture("phonics-look");
        awaitScene<PdStepScene>();
    }

    void traceTheLetters() {
        write("upper_a", 0);
        write("upper_a", 1);
        const auto left = strokeOf("upper_a", 0);
        const auto bar = strokeOf("upper_a", 2);
        // The finger stays down halfway along the crossbar, so that the ink of an unfinished
        // stroke can be examined.
        pupil.wait(1).press(bar[0]).moveTo(bar[2], 0.3f).wait(1).picture("phonics-write");
        const Vec2 onBar = bar[0] + Vec2{110, -42};
        // The first sample lies on the inked part of the bar; 25 units lower is outside the letter
        // and must keep its own colour.
        EXPECT_EQ(pupil.colorAt(onBar), kInk);
        EXPECT_NE(pupil.colorAt(onBar - Vec2{0, 25}), kInk) << "the ink stays within the letter";

        // Lifting early discards the ink of the bar but keeps that of the finished left stroke, so
        // the bar is then written in full.
        pupil.release().wait(1);
        EXPECT_NE(pupil.colorAt(onBar), kInk);
        EXPECT_EQ(pupil.colorAt(left[2]), kInk);
        write("upper_a", 2);

        pupil.waitFor("2/2").waitFor("start").wait(1).picture("phonics-write-guide");
        write("lower_a", 0);
        write("lower_a", 1);
        awaitPanel<PdResultPanel>();
        pupil.wait(1.5f).picture("phonics-result");
    }

    void readTheWords() {
        // Scores are queued in the order of the words: 3.25 shows as 80分 and 2 as 63分. The third
        // word has none queued and gets the host's own answer, shown as 100分.
        host.speech.willScore(3.25);
        host.speech.willScore(2);
        pupil.waitUntil([&] { return host.speech.isListening(); }).wait(0.6f).picture("phonics-read");
        // A tap on the main button ends the listening at once, without waiting for the host.
        pupil.tap("main");
        EXPECT_FALSE(host.speech.isListening());
        pupil.waitFor("80分").waitUntilGone("80分").waitFor("63分").waitFor("100分").wait(0.5f).picture(
            "phonics-score");
        EXPECT_EQ(timesPlayed("pd_great.mp3"), 1);
        EXPECT_EQ(timesPlayed("axe.mp3"), 1) << "a word's own effect takes the place of its clip";
    }

    void selectTheWords() {
        // The word is a label inside its card, so the position to compare is that of the label's
        // parent. It is noted before the card is touched.
        const Vec2 place = pupil.waitFor("container > dog").look("container > dog")->parent()->position();
        pick("dog");
        EXPECT_EQ(timesPlayed("pd_error.mp3"), 1);
        // Heard or not, a wrong card shakes its head, and is back in its place.
        const auto wrongCard = [&] { return pupil.look("container > dog")->parent(); };
        // Two frames into the shake the card is more than 4 units aside; 0.3 seconds later it must
        // be exactly where it was.
        pupil.step(2);
        EXPECT_GT(std::abs(wrongCard()->x() - place.x), 4);
        pupil.wait(0.3f);
        EXPECT_EQ(wrongCard()->position(), place);
        pick("apple");
        pick("ant");
        // The second ant does not stand in for a missing word: the round stays open until axe is
        // picked as well.
        pick("ant");
        pupil.wait(4).picture("phonics-select");
        EXPECT_FALSE(pupil.sees("continue"));
        expectThePickedWordClearOfTheOwl();
        pick("axe");
    }

    // Seen without the picked card, the place where it lands shows the ground, not the owl behind it.
    void expectThePickedWordClearOfTheOwl() {
        // Relies on the order of children: the owl is the first child of the cards' parent, and
        // the tile the first child of the card. A change in how the scene is put together breaks
        // this lookup.
        Node* card = pupil.look("ant")->parent();
        Node* owl = card->parent()->children().front().get();
        const Rect tile = card->children().front()->worldBounds();
        // The card is hidden for both samples, so the only difference between them is the owl.
        // Equal colours mean that no part of the owl shows in the tile's area. Both nodes are
        // shown again, since the game goes on with them.
        card->setVisible(false);
        const auto withOwl = pupil.step().colorsIn(tile);
        owl->setVisible(false);
        const auto withoutOwl = pupil.step().colorsIn(tile);
        owl->setVisible(true);
        card->setVisible(true);
        EXPECT_EQ(withOwl, withoutOwl) << "the picked word stands over the owl";
    }

    void jumpToTheFlag() {
        pick("hen");
        pupil.picture("phonics-jump");
        pick("ant");
        pick("add");
        pick("apple");
        // The role has reached the goal after the eighth jump sound; the extra 0.9 seconds let it
        // come to rest before its place above the last brick is measured.
        pupil.waitUntil([&] { return timesPlayed("pd_jump.mp3") == 8; }).wait(0.9f).picture("phonics-jump-goal");
        const Vec2 standing = pupil.look("role")->position() - pupil.look("final_brick")->position();
        EXPECT_LT(standing.distanceTo({0, 226}), 1);
    }
};

TEST_F(PhonicsJourney, AWholeCategoryFromItsDownloadToItsPass) {
    openMap();
    pupil.wait(1).tap("category_42").picture("phonics-categories");
    EXPECT_TRUE(pupil.sees("category_42 > lock"));
    openCategory();
    EXPECT_EQ(downloads(), 1);
    // This step is still locked, so the tap must leave the pupil in the step list.
    pupil.wait(1).tap("step_4102").wait(0.5f);
    awaitScene<PdStepScene>();

    openStep(kLook);
    watchTheVideo();
    expectLockToDrop(kWrite);
    pupil.picture("phonics-steps");

    openStep(kWrite);
    traceTheLetters();
    leaveResult();
    expectLockToDrop(kReadLetter);

    openStep(kReadLetter);
    // The two letters are expected to show 70分 for 2.5 and 80分 for 0, so the shown score is not
    // simply proportional to the queued one.
    host.speech.willScore(2.5);
    host.speech.willScore(0);
    pupil.waitFor("70分").wait(0.5f).picture("phonics-read-letter");
    pupil.waitFor("80分");
    leaveResult();
    expectLockToDrop(kReadWord);

    openStep(kReadWord);
    readTheWords();
    awaitPanel<PdResultPanel>();
    pupil.wait(1.5f).picture("phonics-read-result");
    EXPECT_FALSE(pupil.sees("100分")) << "the last word's score goes as the result comes over it";
    leaveResult();
    expectLockToDrop(kSelect);
    // Five texts in all: the two letters and then the three words, none of them evaluated twice.
    EXPECT_THAT(host.speech.texts(), ElementsAre("A", "a", "apple", "ant", "axe"));

    openStep(kSelect);
    selectTheWords();
    leaveResult();
    expectLockToDrop(kJump);

    openStep(kJump);
    jumpToTheFlag();
    leaveResult();
    awaitPanel<PdPassPanel>();
    pupil.wait(2.6f).picture("phonics-pass");
    pupil.tap("continue");

    awaitScene<PdStageScene>();
    pupil.waitFor("category_41 > pass").wait(1).picture("phonics-categories-passed");
    EXPECT_FALSE(pupil.sees("category_42 > lock"));
    // All six ids are positive and appear once, so every step was recorded as completed, in
    // playing order.
    EXPECT_THAT(rounds(), ElementsAre(kLook, kWrite, kReadLetter, kReadWord, kSelect, kJump));
    EXPECT_EQ(downloads(), 1);
    // Back on the map, a lookup by bare name no longer finds a sound that the jump step plays; the
    // result is an empty path.
    EXPECT_EQ(FileServer::getInstance()->getFileByName("prompts.mp3"), "");
    for (const char* event : {"pd_video_out", "pd_write_out", "pd_gamego_out"})
        EXPECT_EQ(host.tracked(event).at(0)["finished"], 1) << event;

    pupil.tap("category_42").waitFor("step_4201");
}

TEST_F(PhonicsJourney, TheWordGamesFillATallWindow) {
    // Marking everything before the last step opens both kSelect and kJump, so the loop can enter
    // them without playing.
    finishStepsBefore(kJump);
    startSignedIn();
    // A fatal failure inside a helper ends that helper alone; this macro also ends the test, which
    // would otherwise go on in a window of the wrong shape.
    ASSERT_NO_FATAL_FAILURE(relaunchInATallWindow());
    awaitNavigation();
    openProduct("自然拼读");
    awaitScene<PdStageScene>();
    openCategory();
    for (const int stage : {kSelect, kJump}) {
        openStep(stage);
        pupil.waitFor("no_label").wait(1.5f);
        EXPECT_EQ(bareHeights(), std::vector<int>{}) << stage;
        pupil.tap("close");
        awaitScene<PdStepScene>();
    }
}

TEST_F(PhonicsJourney, LeavingEarlyCompletesNothing) {
    goStraightTo(kReadWord);
    pupil.waitFor("2/3").tap("close");
    awaitScene<PdStepScene>();
    EXPECT_FALSE(host.clips.isPlaying());
    // Leaving at the second of three words is reported as 2 / 3, cut to 66, and as not finished.
    EXPECT_EQ(host.tracked("pd_read_out").at(0)["frate"], 66);
    EXPECT_EQ(host.tracked("pd_read_out").at(0)["finished"], 0);
    pupil.wait(5).scrollTo("step_4105");
    EXPECT_TRUE(pupil.sees("card_4105 > lock"));

    openStep(kLook);
    pupil.waitUntil([&] { return host.video.isPlaying(); }).wait(8.2f).back();
    EXPECT_NEAR(host.tracked("pd_video_out").at(0)["video_rate"].asInt(), 50, 3);
    EXPECT_EQ(host.tracked("pd_video_out").at(0)["speedup"], 0) << "watched at its own pace";
    // The abandoned reading is recorded as a negative round, while leaving the video halfway adds
    // no round at all.
    EXPECT_THAT(rounds(), ElementsAre(-kReadWord));

    // Half the video reached within a second or two: most of it was skipped.
    openStep(kLook);
    pupil.waitUntil([&] { return host.video.isPlaying(); }).wait(1);
    // The position jumps to 8 seconds after about 1 second of playing. With the half second that
    // follows, some 1.5 of 8 seconds were watched, so about 80% was skipped, in the middle of the
    // accepted range.
    host.video.current()->positionMs = host.video.current()->durationMs / 2;
    pupil.wait(0.5f).back();
    const int skipped = host.tracked("pd_video_out").at(1)["speedup"].asInt();
    EXPECT_TRUE(skipped >= 70 && skipped <= 90) << skipped;
}

TEST_F(PhonicsJourney, AFailedEvaluationIsNeverScored) {
    // One failure for each of the three words, queued before the step opens. An empty message and
    // a truncated answer both show the general text, while a message from the service is shown as
    // it is.
    host.speech.willFail("");
    host.speech.willFail("没有听到声音");
    host.speech.willAnswer("<xml_result><read_word total_score='5'");
    goStraightTo(kReadWord);
    for (const char* message : {"语音评测失败", "没有听到声音", "语音评测失败"}) {
        pupil.waitFor(message).wait(0.5f);
        EXPECT_FALSE(pupil.sees("score"));
        EXPECT_EQ(pupil.look<Sprite>("logo")->getFrameName(), "notify_message_error.png");
        pupil.waitUntilGone(message);
    }
    awaitPanel<PdResultPanel>();
    // The result still appears when no word could be scored, but without either of these two
    // sounds.
    EXPECT_EQ(timesPlayed("pd_keeptrying.mp3") + timesPlayed("pd_perfect.mp3"), 0);
}

TEST_F(PhonicsJourney, SoundsWaitWhileThePupilReadsAloud) {
    // SDL picks its audio driver when audio is initialised, so the variable is set first and the
    // existing Audio instance is dropped.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::destroyInstance();
    watchResources();
    host.speech.willScore(5);
    goStraightTo(kReadWord);
    pupil.waitFor("2/3");
    AudioManager::getInstance()->playEffect("bgm.mp3");  // still sounding when the reading starts
    pupil.waitUntil([&] { return host.speech.isListening(); });
    // With -1, Mix_Paused returns the number of paused channels, so 1 or more means that a sound
    // is being held, and 0 that none is.
    EXPECT_GE(Mix_Paused(-1), 1);
    pupil.waitUntil([] { return Mix_Paused(-1) == 0; }, "the sounds to go on");
    EXPECT_EQ(VDirector::getInstance()->getCurrentScene()->instanceData["total_score"].asDouble(), 5);
}

TEST_F(PhonicsJourney, AStrokeDrawnAsAFingerDrawsItIsTakenAndARefusedOneShowsWhereToStart) {
    goStraightTo(kWrite);
    const auto strokeIndex = [] { return VDirector::getInstance()->getCurrentScene()->instanceData["stroke_index"]; };
    // Down to the end dot and no further, swaying and trembling on the way.
    for (const int index : {0, 1}) {
        pupil.waitFor("start").wait(0.5f);
        // Uses the bare points of the stroke, without the 40 units that write adds past the end.
        pupil.drawAlong(strokeOf("upper_a", index));
        EXPECT_EQ(strokeIndex(), index + 1) << "stroke " << index;
    }
    EXPECT_EQ(pupil.colorAt(strokeOf("upper_a", 1)[5]), kInk);
    // The ink keeps to the letter: the hole between the legs, above the bar, shows what lies under it.
    const Vec2 apex = strokeOf("upper_a", 0)[0], barStart = strokeOf("upper_a", 2)[0];
    // Straight below the apex, 77% of the way down to the height of the bar: with the apex at 900
    // and the bar at 500 that is 900 - 400 * 0.77 = 592.
    const Vec2 inTheHole{apex.x, apex.y + (barStart.y - apex.y) * 0.77f};
    EXPECT_NE(pupil.colorAt(inTheHole), kInk);

    // Lifted halfway along the bar: the same stroke again, and its start shows itself.
    const auto bar = strokeOf("upper_a", 2);
    pupil.waitFor("start").wait(0.5f);
    EXPECT_FALSE(pupil.sees("start_again"));
    pupil.drawAlong({bar[0], bar[1]});
    // The refused stroke leaves the index at 2, and the hint is centred within 5 units of where
    // the bar begins.
    EXPECT_EQ(strokeIndex(), 2);
    const Node* hint = pupil.look("start_again");
    EXPECT_LT(hint->worldBounds().center().distanceTo(bar[0]), 5);
    pupil.wait(0.4f).picture("phonics-write-again");
    pupil.drawAlong({bar[0], bar[2], bar[4]});
    pupil.waitFor("2/2");
    EXPECT_FALSE(pupil.sees("start_again"));
}

TEST_F(PhonicsJourney, TheRedrawKeepsFinishedStrokesApart) {
    // The way from the end of the first stroke to the start of the second leads along the crossbar.
    editStage(kWrite, [](Json& stage) {
        stage.at("letter_strokes").at("upper_a").at("strokes") = Json::parse(R"([
            {"path": [{"x": 0.5, "y": 0.1}, {"x": 0.3, "y": 0.62}]}, {"path": [{"x": 0.7, "y": 0.62}, {"x": 0.78, "y": 0.84}]},
            {"path": [{"x": 0.22, "y": 0.84}, {"x": 0.3, "y": 0.62}]}])");
    });
    goStraightTo(kWrite);
    write("upper_a", 0);
    write("upper_a", 1);
    // A tap is too short to count as the third stroke, so the finished ones are redrawn. There
    // must be ink where the second begins and none on the way to it from the first.
    pupil.tapAt(strokeOf("upper_a", 2)[0]).wait(1.5f);
    const Vec2 secondStart = strokeOf("upper_a", 1)[0];
    EXPECT_EQ(pupil.colorAt(secondStart), kInk);
    EXPECT_NE(pupil.colorAt({960, secondStart.y}), kInk);
}

TEST_F(PhonicsJourney, SevenOptionsShowFiveAndTheAnswerSilencesThePrompt) {
    editStage(kJump, [](Json& stage) {
        Json& options = stage.at("sections").at("one").at("options");
        // The words that begin with a are right, arm and art, while cup and fox are wrong.
        for (const char* word : {"cup", "fox", "arm", "art"})
            options.PushBack({{"word", word}, {"right", word[0] == 'a' ? 1 : 0}});
        // The partner script repeats the prompt every 0.5 seconds for as long as the main section
        // runs.
        stage.at("script_main") = Json::parse(R"({"type": "company", "main": {"type": "section", "section_name": "one"},
            "partner": {"type": "repeat", "interval": 0.5, "repeater": {"type": "play_track", "track_name": "find"}}})");
    });
    goStraightTo(kJump);
    pupil.wait(2);
    // Climbs from the label to the node that holds all the bricks. The outer two of the five lie
    // 560 units either side of 960.
    const auto& bricks = pupil.look("container > ant")->parent()->parent()->parent()->children();
    ASSERT_EQ(bricks.size(), 5);
    EXPECT_EQ(bricks.front()->x(), 400);
    EXPECT_EQ(bricks.back()->x(), 1520);

    pick("ant");
    pupil.wait(0.3f);
    // Counted 0.3 seconds after the answer and again once the result is up: an equal number shows
    // that the repeating prompt ended with the answer.
    const int prompts = clipsOf("prompts.mp3");
    EXPECT_GT(prompts, 4);
    awaitPanel<PdResultPanel>();
    EXPECT_EQ(clipsOf("prompts.mp3"), prompts);
}

TEST_F(PhonicsJourney, BrokenStagesDoNoHarm) {
    // The main script is a number where an object belongs. The step shows its message and returns
    // to the list by itself, whereas the three stages below stay open until the pupil goes back.
    editStage(kJump, [](Json& stage) { stage.at("script_main") = Json{{"type", "company"}, {"main", 7}}; });
    for (const int id : {kWrite, kReadWord, kSelect}) {
        editStage(id, [](Json& stage) {
            for (const char* member : {"letter_strokes", "words", "sections"}) stage.at(member) = "?";
        });
    }
    goStraightTo(kJump);
    pupil.waitFor("课程内容有误");
    for (const int id : {kWrite, kReadWord, kSelect}) {
        awaitScene<PdStepScene>();
        openStep(id);
        pupil.waitFor("no_label").wait(3).back();
    }
    // Each broken stage leaves one round that is not completed, in the order of the visits.
    EXPECT_THAT(rounds(), ElementsAre(-kJump, -kWrite, -kReadWord, -kSelect));
}

TEST_F(PhonicsJourney, FilesThatFailTheCheckAreDownloadedAgain) {
    openMap();
    openCategory();
    // The path is looked up while the category is open, because the damage is done from the map,
    // where the name may no longer be found.
    const std::string letter = FileServer::getInstance()->getFileByName("upper_a.png");
    pupil.back();
    openCategory();
    EXPECT_EQ(downloads(), 1);

    pupil.back();
    // Three bytes in place of the picture: opening the category must notice this and fetch the
    // whole pack again.
    files::writeAtomically(letter, "cut");
    openCategory();
    EXPECT_EQ(downloads(), 2);
    EXPECT_GT(files::size(letter), 1000);

    // Only the refresh behind the cached list shows that the pack has changed.
    pupil.wait(1).back();
    editCategory([](Json& category) { category.at("resource").at("verify").PushBack({{"filename", "new.png"}}); });
    // With the refresh held back, the category opens from its cached list and nothing is fetched.
    // Once the fault is cleared the changed list arrives and causes one download, and the 5
    // seconds after it show that it is not repeated.
    service.addFault(demo::Fault::hold().on("get_data"));
    openCategory();
    EXPECT_EQ(downloads(), 2);
    service.clearFaults();
    pupil.waitUntil([&] { return downloads() == 3; }).wait(5);
    awaitScene<PdStepScene>();
    EXPECT_EQ(downloads(), 3);
}

TEST_F(PhonicsJourney, AFailedDownloadOrAnUnsafeFolderClosesTheList) {
    const auto expectRefusal = [&] {
        // The message has to come and go, and the pupil must still be on the map, before the next
        // attempt starts.
        pupil.tap("category_41").waitFor("资源文件加载失败,请重试").waitUntilGone("资源文件加载失败,请重试");
        awaitScene<PdStageScene>();
    };
    openMap();
    service.addFault(demo::Fault::status(503).on("letter_a.zip"));
    expectRefusal();
    service.clearFaults();

    const int tried = downloads();
    const std::string bystander = FileServer::getInstance()->getGroupPath("") + "kept";
    files::writeAtomically(bystander, "kept");
    // These names lead to the group folder itself or out of it: in a/../.. the first step back
    // cancels a and the second goes above. Each must be refused before any request is sent, with
    // the file beside the packs left in place.
    for (const char* folder : {"", "..", "a/../..", "/"}) {
        Player::me()->editData("pd_category-401-41").at("resource").at("dir_name") = folder;
        expectRefusal();
    }
    EXPECT_TRUE(files::isFile(bystander));
    EXPECT_EQ(downloads(), tried);
}

}  // namespace
}  // namespace qm::test
