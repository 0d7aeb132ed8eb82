#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <thread>

#include "data/files/FileServer.h"
#include "engine/actions/Actions.h"
#include "engine/core/Budgets.h"
#include "engine/io/Files.h"
#include "engine/render/MovieSprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Stage.h"
#include "framework/PictureLoader.h"
#include "tests/support/JpegFiles.h"
#include "tests/support/Measuring.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestPictures.h"
#include "tests/ui/CachedPicturesTest.h"
#include "ui/images/VImage.h"

namespace qm::test {
namespace {

using namespace std::string_view_literals;

constexpr char kUrl[] = "http://127.0.0.1:1/picture.png";

// One pixel, red and then blue for a tenth of a second each.
constexpr auto kBlinkingGif =
    "GIF89a\1\0\1\0\x80\0\0\xFF\0\0\0\0\xFF"
    "\x21\xF9\4\0\x0A\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x44\1\0"
    "\x21\xF9\4\0\x0A\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x4C\1\0\x3B"sv;

// Pictures that are in the download cache already; the journeys cover the downloading.
class RemoteImageTest : public CachedPicturesTest {
protected:
    RefPtr<VImage> makeImage(const std::string& url, int flags = 0) {
        auto image = VImage::create(url, flags);
        image->setDefaultImage("default.png");
        image->loadedCallback = [this] { ++loads; };
        return image;
    }

    // The textures that show a VImage's picture, one or several.
    static std::vector<const Texture*> texturesOf(const VImage& image) {
        std::vector<const Texture*> textures;
        const auto add = [&](const Node& node) {
            if (const auto* sprite = dynamic_cast<const Sprite*>(&node); sprite && sprite->getSpriteFrame())
                textures.push_back(sprite->getSpriteFrame()->getTexture());
        };
        for (const auto& child : image.children()) {
            add(*child);
            for (const auto& tile : child->children()) add(*tile);
        }
        return textures;
    }

    // A picture written by its encoder, as a file.
    std::string makeFile(const Image& picture, const std::string& name) {
        const std::string path = FileServer::getInstance()->getGroupPath("") + name;
        picture.saveToFile(path);
        return path;
    }

    std::string cachedFile = cachedFileOf(kUrl);
    int loads = 0;
};

TEST_F(RemoteImageTest, CachedPictureShowsWithoutTheDefaultAtItsOwnSizeOrStretched) {
    Image(120, 60).saveToFile(cachedFile);
    auto* natural = put(makeImage(kUrl)).in(stage());
    auto* fitted = put(makeImage(kUrl)).sized(100, 300).in(stage());
    EXPECT_TRUE(natural->children().empty());
    EXPECT_TRUE(fitted->children().empty());
    awaitPictures();
    EXPECT_NEAR(natural->width() / natural->height(), 2, 0.001f);

    ASSERT_EQ(fitted->children().size(), 1u);
    EXPECT_NEAR(fitted->children()[0]->bounds().width, 100, 0.01f);
    EXPECT_NEAR(fitted->children()[0]->bounds().height, 300, 0.01f);
    EXPECT_EQ(loads, 2);
}

TEST_F(RemoteImageTest, GifPlaysWhateverItsName) {
    files::writeAtomically(cachedFile, kBlinkingGif);
    auto* image = put(makeImage(kUrl)).in(stage());
    awaitPictures();
    const auto* gif = dynamic_cast<MovieSprite*>(image->children().at(0).get());
    ASSERT_TRUE(gif);
    advance(0.15f);
    EXPECT_EQ(gif->getFrameIndex(), 1);
}

// Animations as the tools that make them write them, and a hostile one: a canvas of one pixel that carries 60
// interlaced frames of 16384 x 3072, 3 G pixels to decode in 1.3 MB. Each is listed and decoded on a worker, so that
// no frame takes more than a little of the main thread while it arrives and plays, and it plays.
TEST_F(RemoteImageTest, AnimationsArriveAndPlayWithoutHoldingUpTheMainThread) {
    const std::string made = dataPath("made/");
    files::makeDirectories(made);
    const auto make = [](const std::string& command) {
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    };
    const std::string ffmpeg = "ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=";
    make(ffmpeg + "1280x720:rate=30 -frames:v 300 -y " + made + "recording.gif");
    make(ffmpeg + "1138x640:rate=25 -frames:v 62 -y " + made + "long.gif");
    make("gifsicle -O3 --colors 64 " + made + "long.gif -o " + made + "gifsicle.gif");
    make(ffmpeg + "640x360:rate=10 -frames:v 30 -loop 0 -y " + made + "ffmpeg.webp");
    writeOversizedFrames(made + "oversized.gif", 60, 16384, 3072);
    // Milliseconds of the main thread's processor time in a step: a frame at 60 Hz, and more than ten times what each
    // takes here.
    constexpr double kLongestStepMs = 16;
    for (const char* name : {"recording.gif", "long.gif", "gifsicle.gif", "ffmpeg.webp", "oversized.gif"}) {
        const std::string url = std::string("http://127.0.0.1:1/") + name;
        files::rename(made + name, cachedFileOf(url));
        auto* image = put(makeImage(url)).in(stage());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(isSanitized() ? 240 : 20);
        const MovieSprite* movie = nullptr;
        double slowest = 0;
        int shownSteps = 0, changes = 0;
        // Until it shows, and half a second of playing after, with time for the workers, until it has moved on: a
        // frame decoded ahead shows once it is decoded, some 0.1 s for one of the hostile file's.
        while ((shownSteps < 30 || changes == 0) && std::chrono::steady_clock::now() < deadline) {
            const int before = movie ? movie->getFrameIndex() : 0;
            slowest = std::max(slowest, leastProcessorTime([&] { advance(1 / 60.f); }, 1));
            if (!movie && !image->children().empty())
                movie = dynamic_cast<const MovieSprite*>(image->children().at(0).get());
            if (movie) {
                ++shownSteps;
                changes += movie->getFrameIndex() != before;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(movie) << name;
        EXPECT_GT(movie->getFrameCount(), 1) << name;
        EXPECT_GT(changes, 0) << name;
        if (!isSanitized()) {
            EXPECT_LT(slowest, kLongestStepMs) << name;
        }
        std::cout << name << ": " << movie->getFrameCount() << " frames, the slowest step " << slowest << " ms\n";
        // Its leaving is no part of the next one's arriving.
        image->removeFromParent();
        advance(1 / 60.f);
    }
    EXPECT_EQ(loads, 5);
}

TEST_F(RemoteImageTest, WithoutAPictureTheDefaultStaysAndTheSpinnerGoes) {
    for (const char* url : {kUrl, ""}) {
        files::writeAtomically(cachedFile, "<html>not a picture</html>");
        const auto image = makeImage(url);
        image->setLoading(Node::create());
        stage()->addChild(image);
        image->removeFromParent();
        stage()->addChild(image);
        awaitPictures();
        EXPECT_EQ(image->children().size(), 1u);
        EXPECT_EQ(image->size(), Size(50, 50));
        // Left in the cache, it would be shown at every showing, and never fetched again.
        EXPECT_EQ(files::isFile(cachedFile), *url == 0);
    }
    EXPECT_EQ(loads, 0);
}

// A picture refused for what decoding it would cost is the same picture at every fetch: it stays in the cache, where
// removing it would fetch it again at every showing, in every row of a list.
TEST_F(RemoteImageTest, APictureRefusedForItsCostStaysCached) {
    std::string huge = files::read(makeFile(Image(64, 64), "small.png")).value();
    huge.replace(16, 8, std::string("\0\0\xFF\xFF\0\0\xFF\xFF", 8));
    const std::pair<const char*, std::string> cases[] = {
        {"png that declares 65535 x 65535", huge},
        {"progressive jpeg of 108 MP", makeJpeg({.width = 12000, .height = 9000, .progressive = true, .grain = false})},
        {"jpeg of 187 KB of scans of empty blocks", emptyScansJpeg(4096, 4096, 187'000)},
    };
    for (const auto& [name, file] : cases) {
        files::writeAtomically(cachedFile, file);
        auto* image = put(makeImage(kUrl)).in(stage());
        awaitPictures();
        EXPECT_EQ(image->size(), Size(50, 50)) << name;
        EXPECT_TRUE(files::isFile(cachedFile)) << name;
        image->removeFromParent();
    }
    EXPECT_EQ(loads, 0);
}

// A picture that leaves the screen before its decode ends lets its worker go at once, rather than after the whole
// decode: in a ranking that scrolls by, the pictures that are shown are not kept waiting.
TEST_F(RemoteImageTest, APictureThatLeavesStopsItsDecode) {
    // Every pixel is made, some 100 MP.
    files::writeAtomically(cachedFile, greyPngFile(10000, 10000));
    const auto timeUntilIdle = [this](bool leaves) {
        auto image = makeImage(kUrl);
        stage()->addChild(image);
        advance(1 / 60.f);
        EXPECT_TRUE(PictureLoader::getInstance()->isLoading());
        const auto start = std::chrono::steady_clock::now();
        if (leaves) {
            image->removeFromParent();
            image.reset();
        }
        awaitPictures();
        if (image) image->removeFromParent();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double whole = timeUntilIdle(false);
    EXPECT_EQ(loads, 1);
    // Decoded anew: a file written again is another picture.
    files::writeAtomically(cachedFile, greyPngFile(10000, 10001));
    const double left = timeUntilIdle(true);
    std::cout << "decoded whole in " << whole << " s, stopped after " << left << " s\n";
    EXPECT_EQ(loads, 1);
    EXPECT_LT(left, whole / 4);
}

// A phone stores a portrait photo as a landscape one and says in its EXIF that it is turned a quarter (exiftool writes
// it as the camera does); it shows upright, at its own size and in a box.
TEST_F(RemoteImageTest, APortraitPhotoShowsUpright) {
    paintImage(400, 300, [](int, int y) { return y < 150 ? kRed : kBlue; }).saveToFile(cachedFile + ".jpg");
    ASSERT_EQ(std::system(("exiftool -q -n -overwrite_original -Orientation=6 '" + cachedFile + ".jpg'").c_str()), 0);
    files::rename(cachedFile + ".jpg", cachedFile);
    auto* natural = put(makeImage(kUrl)).in(stage());
    auto* boxed = put(makeImage(kUrl)).sized(60, 80).in(stage());
    awaitPictures();
    EXPECT_EQ(natural->size(), Size(300, 400) / Stage::getInstance()->contentScale());
    const std::vector<const Texture*> textures = texturesOf(*boxed);
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_LT(textures[0]->getPixelsWide(), textures[0]->getPixelsHigh());
    EXPECT_EQ(loads, 2);
}

TEST_F(RemoteImageTest, DeferredPictureWaitsUntilItIsNearTheScreen) {
    Image(8, 8).saveToFile(cachedFile);
    auto* image = put(makeImage(kUrl, VImage::kDeferOffScreen)).sized(100, 100).at(2360, 500).in(stage());
    advance(0.5f);
    EXPECT_EQ(loads, 0);
    image->setX(2350);
    advance(0.5f);
    awaitPictures();
    EXPECT_EQ(loads, 1);
}

// Photos of phones' cameras and a shop's long pictures, each shown as the screen needs it, in textures no larger
// than one phone's GPU takes; the enlarged preview keeps a long one sharp in several.
TEST_F(RemoteImageTest, EveryRealPictureShowsAtTheSizeItIsShownAt) {
    const struct {
        int width, height;
        Size box;  // empty for the picture's own size
        std::size_t textures;
    } cases[] = {
        // A phone's scrolling screenshot, longer than any one texture, first while the budget of textures is free.
        {1080, 20000, {400, 400}, 2}, {4608, 2592, {130, 130}, 1}, {4160, 3120, {130, 130}, 1},
        {4000, 6000, {240, 240}, 1},  {750, 5000, {400, 400}, 1},  {750, 5000, {}, 2},
        {750, 16384, {}, 4},
    };
    const float pixelsPerUnit = Stage::getInstance()->pixelsPerUnit();
    int index = 0;
    for (const auto& each : cases) {
        const std::string url = "http://127.0.0.1:1/photo" + std::to_string(index++) + ".jpg";
        paintImage(each.width, each.height, [](int x, int) {
            return x % 2 ? kRed : kBlue;
        }).saveToFile(cachedFileOf(url) + ".jpg");
        files::rename(cachedFileOf(url) + ".jpg", cachedFileOf(url));
        auto* image = put(makeImage(url)).sized(each.box).in(stage());
        // Decoding happens elsewhere: the frame in which it enters shows neither the default nor the picture.
        EXPECT_TRUE(image->children().empty());
        awaitPictures();
        const auto textures = texturesOf(*image);
        ASSERT_EQ(textures.size(), each.textures) << each.width << " x " << each.height;
        const Size own = Size(each.width, each.height) / Stage::getInstance()->contentScale();
        EXPECT_EQ(image->size(), each.box.empty() ? own : each.box);
        for (const Texture* texture : textures) {
            EXPECT_LE(std::max(texture->getPixelsWide(), texture->getPixelsHigh()), budget::kMaxTextureSide);
            if (each.box.empty()) continue;
            // Just enough to cover the box, as stretched there.
            const float scale = std::max(each.box.width / own.width, each.box.height / own.height);
            EXPECT_NEAR(texture->getPixelsWide(), own.width * scale * pixelsPerUnit, 2);
        }
        image->removeFromParent();
    }
    EXPECT_EQ(loads, 7);
}

// A picture that arrives while its image fades, or after, takes the image's opacity, in one texture or several, still
// or animated.
TEST_F(RemoteImageTest, AnArrivingPictureTakesTheOpacityOfItsFadingImage) {
    const struct {
        const char* name;
        std::function<void(const std::string& file)> write;
    } pictures[] = {
        {"still", [](const std::string& file) { Image(120, 60).saveToFile(file + ".png"); }},
        {"long",
         [](const std::string& file) {
             paintImage(750, 5000, [](int x, int) { return x % 2 ? kRed : kBlue; }).saveToFile(file + ".jpg");
         }},
        {"animated", [](const std::string& file) { files::writeAtomically(file + ".gif", kBlinkingGif); }},
    };
    int index = 0;
    for (const auto& picture : pictures) {
        for (const bool faded : {false, true}) {
            const std::string url = "http://127.0.0.1:1/fading" + std::to_string(index++);
            picture.write(cachedFileOf(url));
            for (const char* ending : {".png", ".jpg", ".gif"}) {
                if (files::isFile(cachedFileOf(url) + ending))
                    files::rename(cachedFileOf(url) + ending, cachedFileOf(url));
            }
            auto* image = put(makeImage(url)).running(fadeTo(faded ? 0.01f : 10, 0)).in(stage());
            awaitPictures();
            advance(1 / 60.f);
            ASSERT_LT(image->opacity(), 255) << picture.name;
            std::vector<const Node*> drawn;
            for (const auto& child : image->children()) {
                if (child->children().empty()) drawn.push_back(child.get());
                for (const auto& tile : child->children()) drawn.push_back(tile.get());
            }
            ASSERT_FALSE(drawn.empty()) << picture.name;
            for (const Node* each : drawn)
                EXPECT_EQ(each->displayedOpacity(), image->displayedOpacity())
                    << picture.name << (faded ? " after" : "");
            image->removeFromParent();
        }
    }
}

// Two pictures arrive in one frame, and the first one's callback ends the loader or cancels the other image's: the
// other's picture is dropped, and nothing reads what has gone.
TEST_F(RemoteImageTest, AnArrivalMayEndTheLoaderOrCancelTheOther) {
    const struct {
        const char* name;
        std::function<void(RefPtr<VImage>& other)> act;
    } cases[] = {
        {"ends the loader", [](RefPtr<VImage>&) { PictureLoader::destroyInstance(); }},
        {"drops the other image's", [](RefPtr<VImage>& other) { PictureLoader::getInstance()->cancel(other.get()); }},
    };
    int index = 0;
    for (const auto& each : cases) {
        RefPtr<VImage> images[2];
        int arrived = 0;
        for (int which = 0; which < 2; ++which) {
            const std::string url = "http://127.0.0.1:1/pair" + std::to_string(index++) + ".png";
            Image(64, 32).saveToFile(cachedFileOf(url) + ".png");
            files::rename(cachedFileOf(url) + ".png", cachedFileOf(url));
            images[which] = makeImage(url);
            images[which]->loadedCallback = [&, which] {
                ++arrived;
                each.act(images[1 - which]);
            };
            stage()->addChild(images[which]);
        }
        advance(1 / 60.f);  // both decodes start
        std::this_thread::sleep_for(std::chrono::milliseconds(isSanitized() ? 2000 : 300));
        advance(1 / 60.f);  // and both end
        awaitPictures();
        EXPECT_EQ(arrived, 1) << each.name;
        for (auto& image : images) {
            if (image) image->removeFromParent();
        }
    }
}

// One colour, quickly.
Image plainPicture(int width, int height, Color color) {
    Image image(width, height);
    for (int x = 0; x < width; ++x)
        std::ranges::copy(std::array{color.r, color.g, color.b, color.a}, image.row(0) + x * 4);
    for (int y = 1; y < height; ++y) std::copy_n(image.row(0), width * 4, image.row(y));
    return image;
}

// Eight different large pictures at once, each at its own size, and then eight more: what their textures take stays
// within the budget, as the pictures that nothing shows go first and the later ones are made smaller.
TEST_F(RemoteImageTest, DownloadedPicturesKeepToTheirBudget) {
    // Each that arrives with the budget full still takes a quarter of its sides: at its own size, its short side is
    // the screen's long side.
    const Size frame = Stage::getInstance()->frameSize();
    const auto leastShare = static_cast<std::size_t>(std::pow(std::max(frame.width, frame.height) / 4, 2) * 4);
    const std::size_t before = Texture::bytesHeld();
    for (int round = 0; round < 2; ++round) {
        std::vector<VImage*> shown;
        for (int index = 0; index < 8; ++index) {
            const std::string url = "http://127.0.0.1:1/large" + std::to_string(round * 8 + index) + ".png";
            const auto shade = static_cast<std::uint8_t>((round * 8 + index) * 15);
            plainPicture(4096, 3072, {shade, 128, 255, 255}).saveToFile(cachedFileOf(url) + ".png");
            files::rename(cachedFileOf(url) + ".png", cachedFileOf(url));
            shown.push_back(put(makeImage(url)).in(stage()));
        }
        awaitPictures();
        for (VImage* image : shown) EXPECT_EQ(image->size(), Size(4096, 3072) / Stage::getInstance()->contentScale());
        std::cout << "textures of 8 pictures of 4096 x 3072 shown at once: "
                  << (Texture::bytesHeld() - before) / double(1 << 20) << " MiB\n";
        EXPECT_LE(PictureLoader::getInstance()->bytesKept(), budget::kDownloadedTextureBytes + 8 * leastShare);
        EXPECT_LE(Texture::bytesHeld() - before, budget::kDownloadedTextureBytes + 8 * leastShare);
        for (VImage* image : shown) image->removeFromParent();
        advance(1 / 60.f);
    }
    EXPECT_EQ(loads, 16);
}

// A picture that arrived while the shown ones filled the budget was made smaller; shown again once they have gone, it
// is decoded again, sharp.
TEST_F(RemoteImageTest, APictureMadeSmallerForWantOfRoomIsSharpOnceThereIsRoom) {
    const Size box{1000, 1000};
    const float wanted = box.width * Stage::getInstance()->pixelsPerUnit();
    const auto cache = [](const std::string& url, int width, int height) {
        plainPicture(width, height, {40, 90, 200, 255}).saveToFile(cachedFileOf(url) + ".png");
        files::rename(cachedFileOf(url) + ".png", cachedFileOf(url));
    };
    std::vector<VImage*> pressing;
    while (budget::kDownloadedTextureBytes - PictureLoader::getInstance()->bytesKept() >= wanted * wanted * 4) {
        const std::string url = "http://127.0.0.1:1/pressing" + std::to_string(pressing.size()) + ".png";
        cache(url, 4096, 3072);
        pressing.push_back(put(makeImage(url)).in(stage()));
        awaitPictures();
    }
    constexpr char kPhoto[] = "http://127.0.0.1:1/photo.png";
    cache(kPhoto, 2000, 2000);
    auto* pressed = put(makeImage(kPhoto)).sized(box).in(stage());
    awaitPictures();
    ASSERT_EQ(texturesOf(*pressed).size(), 1u);
    ASSERT_LT(texturesOf(*pressed)[0]->getPixelsWide(), wanted / 2);

    for (VImage* image : pressing) image->removeFromParent();
    pressed->removeFromParent();
    advance(1 / 60.f);
    auto* again = put(makeImage(kPhoto)).sized(box).in(stage());
    awaitPictures();
    ASSERT_EQ(texturesOf(*again).size(), 1u);
    EXPECT_NEAR(texturesOf(*again)[0]->getPixelsWide(), wanted, 2);
    EXPECT_LE(PictureLoader::getInstance()->bytesKept(), budget::kDownloadedTextureBytes);
}

}  // namespace
}  // namespace qm::test
