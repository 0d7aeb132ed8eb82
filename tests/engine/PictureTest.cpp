#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/render/Animate.h"
#include "engine/render/GifMovie.h"
#include "engine/render/GifSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuickPng.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"

namespace qm::test {
namespace {

class PictureTest : public ScreenTest {
protected:
    PictureTest() { FileUtils::getInstance()->addSearchPath(dataPath(), true); }

    void writePicture(const std::string& name) {
        paintImage(40, 20, [](int x, int) { return x < 20 ? kRed : kBlue; }).saveToFile(dataPath(name));
    }
    void writePlist(const std::string& name, const std::string& members) {
        files::writeAtomically(dataPath(name), "<plist><dict>" + members + "</dict></plist>");
    }
    // One frame, "half": the left or right half of the picture.
    void writeSheet(const std::string& name, int x) {
        writePicture(name + ".png");
        writePlist(name + ".plist",
                   "<key>scale</key><real>0.1</real><key>frames</key><dict><key>half</key><dict>"
                   "<key>x</key><integer>" +
                       std::to_string(x) +
                       "</integer><key>y</key><integer>0</integer>"
                       "<key>width</key><integer>20</integer><key>height</key><integer>20</integer></dict></dict>");
    }

    SpriteFrameCache& frames = *SpriteFrameCache::getInstance();
};

TEST_F(PictureTest, TheQuickDecoderUndoesEveryKindOfRowFilter) {
    // The encoder picks a filter for each row; noise, ramps and curves make it use them all.
    const Image original = paintImage(61, 200, [](int x, int y) {
        const int values[] = {Random::integer(0, 255), x * 5 + y * y, x * x * 7, x * y / 3,
                              (x + y) * 9 + Random::integer(0, 9)};
        const int value = values[y / 40];
        return Color(value & 255, value * 3 & 255, y, x % 7 ? 255 : 90);
    });
    original.saveToFile(dataPath("rows.png"));
    const std::string text = *files::read(dataPath("rows.png"));
    const std::vector<std::uint8_t> file(text.begin(), text.end());

    const auto decoded = decodeQuickPng(file, 200);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(std::ranges::equal(decoded->bytes, std::span(original.row(0), 61 * 200 * 4)));
    EXPECT_FALSE(decodeQuickPng(file, 199));
    for (std::size_t size = 0; size < file.size() - 20; size += 11)
        EXPECT_FALSE(decodeQuickPng({file.data(), size}, 200));
}

TEST_F(PictureTest, PicturesAreToldByContentAndBadOnesRefused) {
    writePicture("photo.jpg");
    writePicture("whole.png");
    files::rename(dataPath("photo.jpg"), dataPath("photo.png"));
    Image image;
    ASSERT_TRUE(image.initWithFile(dataPath("photo.png")));
    EXPECT_TRUE(looksLike(image.pixelAt(35, 10), kBlue));

    Image(Image::kMaxSide + 1, 1).saveToFile(dataPath("huge.png"));
    Image(Image::kMaxSide + 1, 1).saveToFile(dataPath("huge.jpg"));
    files::writeAtomically(dataPath("cut.png"), files::read(dataPath("whole.png"))->substr(0, 60));
    files::writeAtomically(dataPath("page.png"), "<html>404</html>");
    files::writeAtomically(dataPath("empty.png"), "");
    writeGif(dataPath("moving.png"), 4, 4, {{0, 0, 4, 4, kRed}});
    for (const char* name : {"huge.png", "huge.jpg", "cut.png", "page.png", "empty.png", "moving.png", "absent.png"}) {
        EXPECT_FALSE(image.initWithFile(dataPath(name))) << name;
    }
}

TEST_F(PictureTest, OnlyRequiredPicturesAreReportedMissing) {
    EXPECT_EQ(Sprite::tryFrameName("optional"), nullptr);
    EXPECT_EQ(Sprite::tryFile("optional.png"), nullptr);
    EXPECT_EQ(Sprite::createWithFrameName(""), nullptr);
    EXPECT_EQ(Sprite::createWithFrameName("frame"), nullptr);
    EXPECT_EQ(Sprite::createWithFile("file.png"), nullptr);
    EXPECT_EQ(ParticleSystem::create("sparks.plist"), nullptr);
    EXPECT_EQ(std::exchange(missingResources, {}), (std::set<std::string>{"frame", "file.png", "sparks.plist"}));
}

TEST_F(PictureTest, SizesFollowTheSheetsScaleOrTheContentScale) {
    Stage::getInstance()->setContentScale(0.5f);
    writeSheet("sheet", 0);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(Sprite::createWithFrameName("half")->size(), Size(200, 200));
    EXPECT_EQ(Sprite::createWithFile("sheet.png")->size(), Size(80, 40));
}

TEST_F(PictureTest, UnloadingASheetSparesOtherSheetsAndLiveSprites) {
    writeSheet("red", 0);
    writeSheet("blue", 20);
    frames.addSpriteFramesWithFile("red.plist");
    frames.addSpriteFramesWithFile("blue.plist");
    put(Sprite::createWithFrameName("half")).at(200, 200).in(stage());
    frames.removeSpriteFramesFromFile("blue.plist");
    put(Sprite::createWithFrameName("half")).at(600, 200).in(stage());
    frames.removeSpriteFramesFromFile("red.plist");
    TextureCache::getInstance()->removeAllTextures();

    EXPECT_EQ(frames.findFrame("half"), nullptr);
    // Right at the edges, where the neighbour on the sheet would bleed in.
    EXPECT_TRUE(looksLike(pupil.colorAt({102, 200}), kBlue));
    EXPECT_TRUE(looksLike(pupil.colorAt({698, 200}), kRed));
}

// The figure that the memory budget is measured by: a texture counts while it lives.
TEST_F(PictureTest, TheBytesOfTexturesHeldFollowTheirLives) {
    const std::size_t before = Texture::bytesHeld();
    auto still = Texture::create(Image(40, 10));
    auto smooth = Texture::create(Image(64, 64), Texture::Usage::Mipmapped);
    EXPECT_EQ(Texture::bytesHeld() - before, 40 * 10 * 4 + 64 * 64 * 4 * 4 / 3);
    smooth = nullptr;
    EXPECT_EQ(Texture::bytesHeld() - before, 40 * 10 * 4);
    still = nullptr;
    EXPECT_EQ(Texture::bytesHeld(), before);
}

TEST_F(PictureTest, FrameAnimationPlaysBothWaysAndRestores) {
    for (const char* name : {"rest", "run1", "run2", "run3"}) addFrame(name, Image(2, 2));
    auto* sprite = put(Sprite::createWithFrameName("rest")).in(stage());
    const auto shownBy = [&](const ActionPtr& action) {
        sprite->runAction(action);
        std::string shown;
        for (int i = 0; i < 4; ++i) {
            advance(i == 0 ? 0.1f : 0.2f);
            shown += sprite->getFrameName() + " ";
        }
        return shown;
    };
    EXPECT_EQ(shownBy(animate(frameRun("run%d", 1, 9), 0.2f, true)), "run1 run2 run3 rest ");
    EXPECT_EQ(shownBy(animate(frameRun("run%d", 1, 9), 0.2f)->reverse()), "run3 run2 run1 run1 ");
}

TEST_F(PictureTest, GifFramesAreDisposedOfAsTheySay) {
    constexpr int kToBackground = 2, kToPrevious = 3;
    writeGif(dataPath("a.gif"), 3, 1,
             {{0, 0, 3, 1, kRed},
              {0, 0, 1, 1, kGreen, kToPrevious},
              {1, 0, 1, 1, kBlue, kToBackground},
              {2, 0, 9, 9, kGreen}});
    const auto movie = GifMovie::load(dataPath("a.gif"));
    ASSERT_TRUE(movie);
    const std::array<Color, 3> expected[] = {{kRed, kRed, kRed},
                                             {kGreen, kRed, kRed},
                                             {kRed, kBlue, kRed},
                                             {kRed, kTransparent, kGreen},
                                             {kRed, kRed, kRed}};
    for (const auto& row : expected) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(movie->getCanvas().pixelAt(x, 0), row[x]) << movie->getFrameIndex();
        movie->advance();
    }

    const std::string bytes = *files::read(dataPath("a.gif"));
    files::writeAtomically(dataPath("cut.gif"), bytes.substr(0, bytes.size() - 8));
    EXPECT_EQ(GifSprite::create("cut.gif")->getFrameCount(), 3);
    writePicture("still.png");
    EXPECT_EQ(GifSprite::create("still.png"), nullptr);
}

TEST_F(PictureTest, ABurstEmitsItsTotalAndThenRemovesItself) {
    writePlist("burst.plist", "<key>totalParticles</key><integer>10</integer><key>duration</key><real>0.1</real>");
    auto* burst = put(ParticleSystem::create("burst.plist")).in(stage());
    burst->setTotalParticles(300);
    burst->setLife(0.5f);
    burst->setAutoRemoveOnFinish(true);
    advance(0.3f);
    EXPECT_NEAR(burst->getParticleCount(), 300, 1);
    advance(0.5f);
    EXPECT_TRUE(stage()->children().empty());
}

TEST_F(PictureTest, ParticlesStayWhereTheyWereBornAndStartOnceAllowed) {
    writePlist("flame.plist",
               "<key>totalParticles</key><integer>0</integer><key>speed</key><real>0</real>"
               "<key>startColor</key><string>0 1 0 1</string><key>endColor</key><string>0 1 0 1</string>");
    auto* flame = put(ParticleSystem::create("flame.plist")).at(300, 300).in(stage());
    advance(2);
    EXPECT_EQ(flame->getParticleCount(), 0);
    flame->setTotalParticles(100);
    advance(0.2f);
    EXPECT_NEAR(flame->getParticleCount(), 20, 1);
    flame->setPosition(900, 300);
    EXPECT_TRUE(looksLike(pupil.colorAt({300, 300}), kGreen));
}

}  // namespace
}  // namespace qm::test
