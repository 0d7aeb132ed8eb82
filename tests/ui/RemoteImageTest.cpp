#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "engine/render/GifSprite.h"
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

    std::string cachedFile = FileServer::getInstance()->getGroupPath("") + FileServer::urlToFilename(kUrl);
    int loads = 0;
};

TEST_F(RemoteImageTest, CachedPictureShowsAtOnceAtItsOwnSizeOrStretched) {
    Image(120, 60).saveToFile(cachedFile);
    auto* natural = put(makeImage(kUrl)).in(stage());
    EXPECT_NEAR(natural->width() / natural->height(), 2, 0.001f);

    auto* fitted = put(makeImage(kUrl)).sized(100, 300).in(stage());
    ASSERT_EQ(fitted->children().size(), 1u);
    EXPECT_NEAR(fitted->children()[0]->bounds().width, 100, 0.01f);
    EXPECT_NEAR(fitted->children()[0]->bounds().height, 300, 0.01f);
    EXPECT_EQ(loads, 2);
}

TEST_F(RemoteImageTest, GifPlaysWhateverItsName) {
    files::writeAtomically(cachedFile, kBlinkingGif);
    auto* image = put(makeImage(kUrl)).in(stage());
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
        EXPECT_EQ(image->children().size(), 1u);
        EXPECT_EQ(image->size(), Size(50, 50));
        // Left in the cache, it would be shown at every showing, and never fetched again.
        EXPECT_EQ(files::isFile(cachedFile), *url == 0);
    }
    EXPECT_EQ(loads, 0);
}

TEST_F(RemoteImageTest, DeferredPictureWaitsUntilItIsNearTheScreen) {
    Image(8, 8).saveToFile(cachedFile);
    auto* image = put(makeImage(kUrl, VImage::kDeferOffScreen)).sized(100, 100).at(2360, 500).in(stage());
    advance(0.5f);
    EXPECT_EQ(loads, 0);
    image->setX(2350);
    advance(0.5f);
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace qm::test
