#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "framework/PictureLoader.h"
#include "products/arithmetic/AdventureParts.h"
#include "products/phonics/steps/PdScriptScene.h"
#include "tests/support/JpegFiles.h"
#include "tests/support/Measuring.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"

namespace qm::test {
namespace {

// A photo of a phone's camera, 12 MP, as a pack may well hold.
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
// What the main thread may spend placing one: less than a frame.
constexpr double kFrameMs = 1000.0 / 60;
// What a frame in which a picture reaches the GPU may take, at 30 frames a second.
constexpr double kSlowFrameMs = 1000.0 / 30;

struct Placer {
    const char* name;
    std::function<RefPtr<Node>(const std::string& file)> place;
};

const Placer kPlacers[]{
    {"phonics", [](const std::string& file) { return putDownloaded(file).node(); }},
    {"adventure", [](const std::string& file) { return adventure::putLocalPicture(file).node(); }},
};

void PrintTo(const Placer& placer, std::ostream* out) {
    *out << placer.name;
}

class PackPicturesTest : public ScreenTest, public testing::WithParamInterface<Placer> {
protected:
    PackPicturesTest() { files::makeDirectories(folder()); }

    static std::string folder() { return FileServer::getInstance()->getGroupPath(""); }

    static const Texture* textureOf(const RefPtr<Node>& node) {
        const auto* sprite = dynamic_cast<const Sprite*>(node.get());
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getTexture() : nullptr;
    }

    // Places the file as a screen does: within a frame of the main thread the node takes the size of `width` x
    // `height` pixels, as they stand upright, and those pixels arrive later from a worker.
    RefPtr<Node> placeFromAWorker(const std::string& file, int width, int height) {
        RefPtr<Node> placed;
        const double spent = leastProcessorTime([&] { placed = GetParam().place(file); }, 1);
        const Texture* texture = placed ? textureOf(placed) : nullptr;
        if (!texture) {
            ADD_FAILURE() << file << " is not placed as a picture";
            return nullptr;
        }
        EXPECT_LT(spent, kFrameMs) << "ms of the main thread";
        const float scale = Stage::getInstance()->contentScale();
        EXPECT_EQ(placed->size(), Size(width / scale, height / scale));
        EXPECT_FALSE(texture->hasArrived());
        awaitLoader();
        EXPECT_TRUE(texture->hasArrived());
        EXPECT_EQ(texture->getPixelsWide(), width);
        EXPECT_EQ(texture->getPixelsHigh(), height);
        return placed;
    }

    // Frames go by until the loader is done, the pictures being decoded on workers.
    void awaitLoader() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (PictureLoader::getInstance()->isLoading() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            pupil.wait(1 / 60.f);
        }
        ASSERT_FALSE(PictureLoader::getInstance()->isLoading());
    }
};

TEST_P(PackPicturesTest, LargePictureTakesItsSizeAtOnceAndItsPixelsFromAWorker) {
    paintPhoto(kPhotoWidth, kPhotoHeight, 0).saveToFile(folder() + "photo.jpg");
    const RefPtr<Node> placed = placeFromAWorker("photo.jpg", kPhotoWidth, kPhotoHeight);
    ASSERT_TRUE(placed);
    const Texture* texture = textureOf(placed);
    EXPECT_TRUE(texture->isOpaque());
    const float scale = Stage::getInstance()->contentScale();
    EXPECT_EQ(placed->size(), Size(kPhotoWidth / scale, kPhotoHeight / scale));
    // Placed again, it is the same texture, with nothing left to decode.
    EXPECT_EQ(textureOf(GetParam().place("photo.jpg")), texture);
    EXPECT_FALSE(PictureLoader::getInstance()->isLoading());
}

// Shown on the screen, its pixels reach the GPU over several frames, none of which takes longer than a slow one, and
// it is drawn once they are all there. The slowest frame is the least of a few tries, each with a picture of its own,
// since the copying that it bounds also waits on what the other processes of the machine do with its memory.
TEST_P(PackPicturesTest, LargePictureReachesTheScreenOverFramesThatKeepTheirTime) {
    ASSERT_FALSE(Window::getInstance()->capture().isEmpty()) << Window::getInstance()->getError();
    // Red, green and blue thirds from the top, which show where each row is drawn.
    const Color thirds[] = {kRed, kGreen, kBlue};
    const Image painted =
        paintImage(kPhotoWidth, kPhotoHeight, [&](int, int y) { return thirds[y * 3 / kPhotoHeight]; });
    double slowest = INFINITY;
    for (int tries = 0; tries < 3 && slowest >= kSlowFrameMs; ++tries) {
        stage()->removeAllChildren();
        const std::string file = "thirds-" + std::to_string(tries) + ".jpg";
        painted.saveToFile(folder() + file);
        const RefPtr<Node> placed = GetParam().place(file);
        ASSERT_TRUE(placed);
        put(placed).scaled(800 / placed->height()).at(960, 540).in(stage());
        awaitLoader();
        const Texture* texture = textureOf(placed);
        ASSERT_TRUE(texture->hasArrived());

        double slowestOfTry = 0;
        for (int frame = 0; frame < 20; ++frame) {
            slowestOfTry = std::max(slowestOfTry, leastProcessorTime(
                                                      [] {
                                                          Stage::getInstance()->step(Pupil::kFrame);
                                                          Window::getInstance()->present();
                                                      },
                                                      1));
        }
        slowest = std::min(slowest, slowestOfTry);
        EXPECT_TRUE(texture->canDraw());
        for (int third = 0; third < 3; ++third) {
            const Color shown = pupil.colorAt({960, 540 + 800.f / 3 * (1 - third)});
            EXPECT_NEAR(shown.r, thirds[third].r, 8) << third;
            EXPECT_NEAR(shown.g, thirds[third].g, 8) << third;
            EXPECT_NEAR(shown.b, thirds[third].b, 8) << third;
        }
        // A sanitizer's checks cost more than the copying that this bounds.
        if (isSanitized()) break;
    }
    if (!isSanitized()) {
        EXPECT_LT(slowest, kSlowFrameMs) << "ms of the main thread in one frame";
    }
}

// As an editor saves a phone's portrait photo: a print profile of 187 KB, the camera's EXIF, which says it is turned a
// quarter, and an XMP packet, all before the frame header. Its header is found however far it lies, so that it too
// takes its upright size at once and its pixels from a worker.
TEST_P(PackPicturesTest, AnEditedPhotoIsPlacedUprightAndDecodedOnAWorker) {
    paintPhoto(kPhotoWidth, kPhotoHeight, 0).saveToFile(folder() + "plain.jpg");
    const std::string plain = files::read(folder() + "plain.jpg").value();
    files::writeAtomically(folder() + "edited.jpg",
                           withSegments(plain, profileSegments(187'000) + exifSegment(6) + xmpSegment(8'000)));
    // Turned a quarter, it stands upright.
    EXPECT_TRUE(placeFromAWorker("edited.jpg", kPhotoHeight, kPhotoWidth));
}

TEST_P(PackPicturesTest, WhatIsNoPictureIsRefusedAndABrokenOneStaysBlank) {
    files::writeAtomically(folder() + "notes.png", "not a picture");
    // A picture that claims more pixels than any is shown at: its header alone.
    Image(64, 64).saveToFile(folder() + "huge.png");
    std::string huge = files::read(folder() + "huge.png").value();
    huge[16] = huge[20] = '\x7f';
    files::writeAtomically(folder() + "huge.png", huge);
    EXPECT_FALSE(GetParam().place("missing.png"));
    EXPECT_FALSE(GetParam().place("notes.png"));
    EXPECT_FALSE(GetParam().place("huge.png"));

    // Its header promises what the rest of the file does not hold.
    paintImage(300, 200, [](int x, int y) {
        return Color{static_cast<std::uint8_t>(x * y), 0, 0, 255};
    }).saveToFile(folder() + "broken.png");
    std::string broken = files::read(folder() + "broken.png").value();
    for (std::size_t at = broken.size() / 2; at < broken.size() / 2 + 64; ++at) broken[at] = '\xaa';
    files::writeAtomically(folder() + "broken.png", broken);
    const RefPtr<Node> placed = GetParam().place("broken.png");
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->size(), Size(300, 200) / Stage::getInstance()->contentScale());
    awaitLoader();
    EXPECT_FALSE(textureOf(placed)->hasArrived());
    EXPECT_FALSE(TextureCache::getInstance()->getTextureForKey(folder() + "broken.png"));
}

INSTANTIATE_TEST_SUITE_P(Screens, PackPicturesTest, testing::ValuesIn(kPlacers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::test
