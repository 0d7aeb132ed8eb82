/*
 * Checks how texture sheets and pictures are loaded, held by owners and released, and how many
 * decodes run together. The fixture writes three small sheets into a temporary folder and counts
 * callbacks. Tests that call update themselves watch the manager turn by turn, while finishLoading
 * waits until it is idle. After a release they step the pupil before checking which frames are
 * left.
 */
#include <gmock/gmock.h>

#include <thread>

#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "framework/TextureManager.h"
#include "tests/framework/ProbeScreens.h"
#include "tests/support/PlainSheet.h"

namespace qm::test {
namespace {

class Textures : public ProbeTest {
protected:
    Textures() {
        FileUtils::getInstance()->addSearchPath(temporary.path());
        for (const std::string sheet : {"a", "b", "c"}) writePlainSheet(temporary.path(sheet), sheet + "_frame.png");
        pupil.isWorkPending = [] { return TextureManager::getInstance()->isLoading(); };
    }

    void add(const std::string& sheet, const void* owner) {
        manager()->addFramesWithFile(
            sheet + ".plist", sheet + ".png", [this] { ++calls; }, owner);
    }
    void finishLoading() {
        pupil.waitUntil([] { return !manager()->isLoading(); });
    }
    // Asked for anew at each use, as one test destroys the instance and goes on with the next.
    static TextureManager* manager() { return TextureManager::getInstance(); }
    static bool hasFrame(const std::string& name) { return SpriteFrameCache::getInstance()->findFrame(name); }

    int calls = 0;
    // Just the addresses matter, as they tell one owner's holds from the other's; the values are
    // not read.
    int one = 0, two = 0;  // Owners.
};

TEST_F(Textures, SheetStaysWhileAnyoneHoldsIt) {
    add("a", &one);
    finishLoading();
    add("a", &two);
    EXPECT_EQ(calls, 2) << "a loaded sheet answers at once";

    manager()->removeFrameByTarget(&one);
    pupil.step();
    EXPECT_TRUE(hasFrame("a_frame.png"));
    manager()->removeFrameByTarget(&two);
    pupil.step();
    EXPECT_FALSE(hasFrame("a_frame.png"));
    EXPECT_EQ(TextureCache::getInstance()->size(), 0);
}

TEST_F(Textures, DecodesTwoAtATime) {
    for (const char* sheet : {"a", "b", "c"}) add(sheet, &one);
    manager()->update();
    EXPECT_EQ(calls, 0);
    while (calls == 0) {
        // Gives the decodes time to run. The loop ends at the first update that brings a callback,
        // when c, third in line, must still be without its frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        manager()->update();
    }
    EXPECT_FALSE(hasFrame("c_frame.png"));
    finishLoading();
    EXPECT_EQ(calls, 3);
}

// Each declares an interlaced picture of 4096 x 6000, whose decoder keeps all of it besides the one it makes, more
// than may be decoded at a time, with as much data as could fill it; its checksums are wrong, so it fails at once.
TEST_F(Textures, PicturesLargerThanTheBudgetDecodeOneAtATime) {
    // The length is given because the text contains zero bytes, at the first of which the string
    // would otherwise end.
    const std::string header("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x10\0\0\0\x17\x70\x08\x06\0\0\1", 29);
    std::string data("\0\x02\0\0IDAT", 8);
    // 131,072 bytes of content, then four in place of the chunk's checksum.
    data.append((128 << 10) + 4, '\0');
    for (const char* name : {"big1.png", "big2.png", "big3.png"}) {
        files::writeAtomically(temporary.path(name), header + std::string(4, '\0') + data);
        manager()->addFrame(
            name, [this] { ++calls; }, &one);
    }
    add("a", &one);
    std::vector<int> arrivals;
    // However slowly a sanitized build beside other tests takes the memory of each decode.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Failed pictures are answered as well: four is reached by the three broken ones and the
    // sheet.
    while (calls < 4) {
        const int before = calls;
        manager()->update();
        arrivals.push_back(calls - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    }
    // Each update collects the one decode in flight and starts the next; without the budget two would come at once.
    EXPECT_THAT(arrivals, ::testing::Each(::testing::Le(1)));
}

TEST_F(Textures, AbandonedDecodesDoNotBlockLaterOnes) {
    add("a", &one);
    add("b", &one);
    // Starts both decodes, so that their sole owner lets go while they hold the two places that c
    // needs.
    manager()->update();
    manager()->removeFrameByTarget(&one);
    add("c", &two);
    finishLoading();
    pupil.step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hasFrame("c_frame.png"));
    EXPECT_FALSE(hasFrame("a_frame.png"));
}

TEST_F(Textures, HoldsOutlastTheirCallbacks) {
    add("a", &one);
    // Gives up the callback but not the hold, so the sheet still loads and stays.
    manager()->removeCallback(&one);
    manager()->addFrame("b.png", {}, nullptr);
    // A null owner is not a key to release by: b.png, added without an owner, stays until it is
    // removed by name.
    manager()->removeFrameByTarget(nullptr);
    finishLoading();
    pupil.step();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(hasFrame("a_frame.png") && hasFrame("b.png"));

    manager()->removeFrame("b.png");
    pupil.step();
    EXPECT_FALSE(hasFrame("b.png"));
}

TEST_F(Textures, ScreenEntersDespiteAMissingFileAndUnloadsWhenItFinishes) {
    const auto a = scene("A");
    a->onLoad = [&] { a->addDependSheet("a"), a->addDependImage("absent.png"); };
    director->startScene(a);
    // A has loaded but waits to enter until both requests are settled, the one for the absent file
    // included.
    EXPECT_EQ(story(), "A.load0");
    finishLoading();
    EXPECT_EQ(story(), "A.enter");
    EXPECT_TRUE(hasFrame("a_frame.png"));

    startedScene("B");
    pupil.step();
    EXPECT_FALSE(hasFrame("a_frame.png"));
}

TEST_F(Textures, MayBeDestroyedFromACallbackWithDecodesRunning) {
    // The first answer destroys the manager that gives it, so the answer waiting behind it for the
    // other owner does not come, and the count stays at zero.
    manager()->addFramesWithFile("a.plist", "a.png", TextureManager::destoryInstance, &one);
    add("a", &two);
    add("b", &two);
    manager()->removeFrameByTarget(&two);
    add("a", &two);
    finishLoading();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(hasFrame("a_frame.png"));

    add("a", &two);
    finishLoading();
    EXPECT_TRUE(hasFrame("a_frame.png"));
}

}  // namespace
}  // namespace qm::test
