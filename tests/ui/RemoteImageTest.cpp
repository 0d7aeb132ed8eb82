#include <chrono>
#include <cmath>
#include <thread>

#include "data/files/FileServer.h"
#include "engine/core/Budgets.h"
#include "engine/io/Files.h"
#include "engine/render/GifSprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Stage.h"
#include "framework/PictureLoader.h"
#include "tests/support/JpegFiles.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestPictures.h"
#include "tests/ui/WidgetTest.h"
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
class RemoteImageTest : public WidgetTest {
protected:
    RemoteImageTest() {
        addFrame("default.png", 50, 50);
        files::makeDirectories(FileServer::getInstance()->getGroupPath(""));
    }

    RefPtr<VImage> makeImage(const std::string& url, int flags = 0) {
        auto image = VImage::create(url, flags);
        image->setDefaultImage("default.png");
        image->loadedCallback = [this] { ++loads; };
        return image;
    }

    static std::string cachedFileOf(const std::string& url) {
        return FileServer::getInstance()->getGroupPath("") + FileServer::urlToFilename(url);
    }

    // Frames go by until the pictures are decoded, which happens on workers, many times slower under a sanitizer.
    void awaitPictures() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(isSanitized() ? 240 : 20);
        const auto busy = [] {
            return PictureLoader::getInstance()->isLoading() || !FileServer::getInstance()->isIdle();
        };
        while (busy() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            advance(1 / 60.f);
        }
        ASSERT_FALSE(busy());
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
    const auto* gif = dynamic_cast<GifSprite*>(image->children().at(0).get());
    ASSERT_TRUE(gif);
    advance(0.15f);
    EXPECT_EQ(gif->getFrameIndex(), 1);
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

}  // namespace
}  // namespace qm::test
