#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "base/Text.h"
#include "data/files/FileServer.h"
#include "engine/io/Files.h"
#include "engine/scene/Stage.h"
#include "framework/PictureLoader.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/RealTools.h"
#include "tests/support/TestPictures.h"
#include "tests/ui/CachedPicturesTest.h"
#include "ui/images/VImage.h"
#include "ui/screen/Pictures.h"

namespace qm::test {
namespace {

constexpr const char* kConvert = "/usr/bin/convert";
constexpr Vec2 kMiddle{960, 540};
// The side of the box that a picture is shown in, at its own proportions.
constexpr float kBox = 480;

// "WIDTH x HEIGHT", rounded to a tenth.
std::string sides(Size size) {
    return format("%.1f x %.1f", size.width, size.height);
}

// A picture as a phone, a camera or an editor saves it, in the download cache as a download leaves it, shown where
// the screens show such pictures. Each is made by the tool from one drawing, upright: its top left quarter red, its
// top right green, its lower half blue, which tells every turn and mirror apart.
class RealPicturesTest : public CachedPicturesTest {
protected:
    RealPicturesTest() { files::makeDirectories(made); }

    // Runs the tool's command, which writes `file` in the folder, and caches that file as the picture of a URL.
    std::string cachedFromTool(const std::string& command, const std::string& file) {
        files::remove(made + file);
        EXPECT_TRUE(runTool(made, command));
        const std::string url = "http://127.0.0.1:1/real/" + std::to_string(++made_) + "/" + file;
        files::writeAtomically(cachedFileOf(url), files::read(made + file).value_or(""));
        return url;
    }

    // The drawing at that size, as a PPM file in the folder.
    std::string drawing(int width, int height) const {
        return format("/usr/bin/python3 '%s' ppm %d %d > up.ppm", madeScript(made), width, height);
    }

    // What shows at the middle of the drawing's three parts, in a box of `size` around `middle`.
    ::testing::AssertionResult showsTheDrawing(Vec2 middle, Size size, int tolerance) const {
        const struct {
            Vec2 at;
            Color color;
            const char* part;
        } parts[] = {{{-size.width / 4, size.height / 4}, kRed, "top left"},
                     {{size.width / 4, size.height / 4}, kGreen, "top right"},
                     {{0, -size.height / 4}, kBlue, "bottom"}};
        for (const auto& [at, color, part] : parts) {
            if (auto shown = looksLike(pupil.colorAt(middle + at), color, tolerance); !shown)
                return shown << " at the " << part;
        }
        return ::testing::AssertionSuccess();
    }

    // The box of the drawing's proportions whose long side is kBox.
    static Size boxFor(Size upright) { return upright * (kBox / std::max(upright.width, upright.height)); }

    const std::string made = temporary.path("made/");
    int made_ = 0;
};

TEST_F(RealPicturesTest, EveryStillPictureOfTheRealToolsShowsUprightAtItsOwnProportions) {
    const std::string small = drawing(160, 240);
    const std::string phone = small + " && cjpeg -quality 92 -sample 2x2 up.ppm > shot.jpg && jpegtran -perfect ";
    // A phone writes the orientation rather than turning the pixels: the stored picture is the upright one turned
    // back, as each orientation undoes it.
    const auto turned = [&](int orientation, const char* undone) {
        return phone + undone +
               format(
                   " shot.jpg > out.jpg && exiftool -q -overwrite_original -Make=Quill -Model=Phone "
                   "'-DateTimeOriginal=2024:05:01 12:00:00' -Orientation=%d -n out.jpg",
                   orientation);
    };
    const std::string png = small + format(" && %s up.ppm up.png", kConvert);
    // Colours are judged within 24 of the drawing's, which every lossy format here keeps to.
    const struct {
        const char* what;
        std::string command;
        const char* file;
        Size upright = {160, 240};
    } cases[] = {
        {"baseline JPEG, 4:2:0", small + " && cjpeg -quality 90 -sample 2x2 up.ppm > out.jpg", "out.jpg"},
        {"baseline JPEG, 4:4:4", small + " && cjpeg -quality 90 -sample 1x1 up.ppm > out.jpg", "out.jpg"},
        {"progressive JPEG, 4:2:0", small + " && cjpeg -progressive -sample 2x2 up.ppm > out.jpg", "out.jpg"},
        {"progressive JPEG, 4:4:4", small + " && cjpeg -progressive -sample 1x1 up.ppm > out.jpg", "out.jpg"},
        {"a phone's photo, orientation 1", turned(1, "-copy all"), "out.jpg"},
        {"a phone's photo, orientation 2, mirrored", turned(2, "-flip horizontal"), "out.jpg"},
        {"a phone's photo, orientation 3, upside down", turned(3, "-rotate 180"), "out.jpg"},
        {"a phone's photo, orientation 4, flipped", turned(4, "-flip vertical"), "out.jpg"},
        {"a phone's photo, orientation 5", turned(5, "-transpose"), "out.jpg"},
        {"a phone's portrait, orientation 6", turned(6, "-rotate 270"), "out.jpg"},
        {"a phone's photo, orientation 7", turned(7, "-transverse"), "out.jpg"},
        {"a phone's portrait, orientation 8", turned(8, "-rotate 90"), "out.jpg"},
        {"a 108 MP photo",
         format("/usr/bin/python3 '%s' ppm 12000 9000 | cjpeg -quality 85 > out.jpg", madeScript(made)),
         "out.jpg",
         {12000, 9000}},
        {"a 1080 x 20000 screenshot",
         format("/usr/bin/python3 '%s' png 1080 20000 out.png", madeScript(made)),
         "out.png",
         {1080, 20000}},
        {"a 1080 x 20000 screenshot as a JPEG",
         format("/usr/bin/python3 '%s' ppm 1080 20000 | cjpeg -quality 85 > out.jpg", madeScript(made)),
         "out.jpg",
         {1080, 20000}},
        {"PNG of 16 bits", small + format(" && %s up.ppm -depth 16 PNG48:out.png", kConvert), "out.png"},
        {"PNG with a palette", small + format(" && %s up.ppm PNG8:out.png", kConvert), "out.png"},
        {"PNG with an alpha channel, as screenshots are",
         small + format(" && %s up.ppm -alpha set PNG32:out.png", kConvert), "out.png"},
        {"interlaced PNG", small + format(" && %s up.ppm -interlace PNG PNG24:out.png", kConvert), "out.png"},
        {"a still GIF", small + format(" && %s up.ppm out.gif", kConvert), "out.gif"},
        {"WebP with an alpha channel",
         small +
             format(" && %s up.ppm -alpha set PNG32:up.png && cwebp -quiet -q 90 -exact up.png -o out.webp", kConvert),
         "out.webp"},
        {"lossy WebP", png + " && cwebp -quiet -q 80 up.png -o out.webp", "out.webp"},
        {"lossless WebP", png + " && cwebp -quiet -lossless up.png -o out.webp", "out.webp"},
        {"BMP of 24 bits", small + format(" && %s up.ppm BMP3:out.bmp", kConvert), "out.bmp"},
        {"BMP with a version 5 header", small + format(" && %s up.ppm -alpha on BMP:out.bmp", kConvert), "out.bmp"},
    };
    const float contentScale = Stage::getInstance()->contentScale();
    for (const auto& [what, command, file, upright] : cases) {
        SCOPED_TRACE(what);
        const std::string url = cachedFromTool(command, file);
        const Size box = boxFor(upright);
        auto* natural = put(VImage::create(url)).at(kMiddle).in(stage());
        auto* boxed = put(VImage::create(url)).sized(box).at(kMiddle).in(stage());
        natural->setVisible(false);
        int loads = 0;
        for (VImage* image : {natural, boxed}) {
            image->setDefaultImage("default.png");
            image->loadedCallback = [&loads] { ++loads; };
        }
        awaitPictures();
        EXPECT_EQ(loads, 2);
        EXPECT_EQ(sides(natural->size()), sides(upright / contentScale));
        EXPECT_TRUE(showsTheDrawing(kMiddle, box, 24));
        EXPECT_TRUE(files::isFile(cachedFileOf(url))) << "the cached picture stays";
        natural->removeFromParent();
        boxed->removeFromParent();
        advance(1 / 60.f);
    }
}

// Red for a fifth of a second, then blue, as each tool writes an animation of two frames.
TEST_F(RealPicturesTest, EveryAnimationOfTheRealToolsPlays) {
    const std::string frames =
        format("%1$s -size 64x64 xc:red frame1.png && %1$s -size 64x64 xc:blue frame2.png", kConvert);
    const struct {
        const char* what;
        std::string command;
        const char* file;
        int tolerance;
    } cases[] = {
        {"ffmpeg's GIF", frames + " && ffmpeg -loglevel error -y -framerate 5 -start_number 1 -i frame%d.png out.gif",
         "out.gif", 40},
        {"ImageMagick's GIF", frames + format(" && %s -delay 20 -loop 0 frame1.png frame2.png out.gif", kConvert),
         "out.gif", 6},
        {"gifsicle's GIF",
         frames + format(" && %1$s frame1.png one.gif && %1$s frame2.png two.gif && gifsicle --delay 20 "
                         "--loopcount=forever one.gif two.gif > out.gif",
                         kConvert),
         "out.gif", 6},
        {"img2webp's lossless WebP", frames + " && img2webp -loop 0 -d 200 -lossless frame1.png frame2.png -o out.webp",
         "out.webp", 6},
        {"img2webp's lossy WebP", frames + " && img2webp -loop 0 -d 200 -lossy frame1.png frame2.png -o out.webp",
         "out.webp", 24},
    };
    for (const auto& [what, command, file, tolerance] : cases) {
        SCOPED_TRACE(what);
        const std::string url = cachedFromTool(command, file);
        auto* image = put(VImage::create(url)).sized(200, 200).at(kMiddle).in(stage());
        image->setDefaultImage("default.png");
        int loads = 0;
        image->loadedCallback = [&loads] { ++loads; };
        awaitPictures();
        EXPECT_EQ(loads, 1);
        EXPECT_TRUE(looksLike(pupil.colorAt(kMiddle), kRed, tolerance)) << "the first frame";
        advance(0.25f);
        EXPECT_TRUE(looksLike(pupil.colorAt(kMiddle), kBlue, tolerance)) << "the second frame";
        advance(0.2f);
        EXPECT_TRUE(looksLike(pupil.colorAt(kMiddle), kRed, tolerance)) << "the first frame again";
        EXPECT_TRUE(files::isFile(cachedFileOf(url))) << "the cached animation stays";
        image->removeFromParent();
        advance(1 / 60.f);
    }
}

// A pupil's portrait taken with a phone, as the avatar shows it everywhere.
TEST_F(RealPicturesTest, APhonesPortraitIsAnUprightAvatar) {
    loadStartUpSheets();
    const std::string phone =
        drawing(160, 240) + " && cjpeg -quality 92 -sample 2x2 up.ppm > shot.jpg && jpegtran -perfect ";
    const struct {
        int orientation;
        const char* undone;
    } cases[] = {{6, "-rotate 270"}, {8, "-rotate 90"}};
    for (const auto& [orientation, undone] : cases) {
        SCOPED_TRACE(orientation);
        const std::string url = cachedFromTool(
            phone + undone +
                format(" shot.jpg > out.jpg && exiftool -q -overwrite_original -Orientation=%d -n out.jpg",
                       orientation),
            "out.jpg");
        auto* avatar = putAvatar(url).at(kMiddle).in(stage());
        awaitPictures();
        // Well inside the avatar's round cut, whose box is 130 units a side.
        EXPECT_TRUE(showsTheDrawing(kMiddle, {110, 110}, 24));
        avatar->removeFromParent();
        advance(1 / 60.f);
    }
}

// The pictures of a downloaded pack that a screen places at once: each takes its upright size at once, and its
// pixels arrive from a worker, however far into the file its header lies.
TEST_F(RealPicturesTest, APacksPicturesArePlacedUprightAndDecodedAway) {
    const std::string small = drawing(160, 240);
    const std::string script = "/usr/bin/python3 " + madeScript(made);
    const struct {
        const char* what;
        std::string command;
    } cases[] = {
        {"as the camera saved it", small + " && cjpeg -quality 90 up.ppm > out.jpg"},
        {"a phone's portrait, orientation 6",
         small + " && cjpeg -quality 90 up.ppm > shot.jpg && jpegtran -perfect -rotate 270 shot.jpg > out.jpg && "
                 "exiftool -q -overwrite_original -Orientation=6 -n out.jpg"},
        {"as an editor saves it, with a print profile, a thumbnail and XMP before the header",
         small + " && cjpeg -quality 90 up.ppm > out.jpg && " + script + " icc 187000 print.icc && " + kConvert +
             " up.ppm -resize 40x60 thumb.jpg && exiftool -q "
             "-overwrite_original '-ICC_Profile<=print.icc' '-ThumbnailImage<=thumb.jpg' "
             "'-XMP-dc:Description=A lesson picture' out.jpg"},
    };
    const float contentScale = Stage::getInstance()->contentScale();
    for (const auto& [what, command] : cases) {
        SCOPED_TRACE(what);
        const std::string path = temporary.path(format("pack%d.jpg", ++made_));
        files::remove(made + "out.jpg");
        ASSERT_TRUE(runTool(made, command));
        files::writeAtomically(path, files::read(made + "out.jpg").value_or(""));
        const auto sprite = PictureLoader::getInstance()->placeNow(path);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sides(sprite->size()), sides(Size(160, 240) / contentScale));
        EXPECT_FALSE(sprite->getSpriteFrame()->getTexture()->hasArrived()) << "decoded on the main thread";
        put(sprite).at(kMiddle).in(stage());
        awaitPictures();
        EXPECT_TRUE(showsTheDrawing(kMiddle, sprite->size(), 24));
        sprite->removeFromParent();
        advance(1 / 60.f);
    }
}

// A picture takes the opacity of its node however late it arrives, as when a list fades out before its pictures come;
// a long one shown in several textures too.
TEST_F(RealPicturesTest, APictureArrivingWhileItsImageFadesTakesItsOpacity) {
    const struct {
        const char* what;
        std::string command;
        Size box;  // empty for the picture's own size
    } cases[] = {
        {"a photo", drawing(160, 240) + " && cjpeg -quality 90 up.ppm > out.jpg", boxFor({160, 240})},
        {"a long picture in several textures",
         format("/usr/bin/python3 '%s' png 750 5000 out.png", madeScript(made)),
         {}},
    };
    // In the top left quarter of the picture, around the middle of the screen.
    const Vec2 onRed = kMiddle + Vec2{-60, 60};
    const Color background = pupil.colorAt(onRed);
    for (const auto& [what, command, box] : cases) {
        const std::string url = cachedFromTool(command, command.ends_with(".png") ? "out.png" : "out.jpg");
        for (const int opacity : {0, 128}) {
            SCOPED_TRACE(format("%s at opacity %d", what, opacity));
            auto* image = put(VImage::create(url)).sized(box).at(kMiddle).in(stage());
            image->setOpacity(opacity);
            awaitPictures();
            const float share = opacity / 255.f;
            const auto mixed = [&](std::uint8_t shown, std::uint8_t behind) {
                return static_cast<std::uint8_t>(std::lround(shown * share + behind * (1 - share)));
            };
            EXPECT_TRUE(looksLike(pupil.colorAt(onRed),
                                  {mixed(255, background.r), mixed(0, background.g), mixed(0, background.b)}, 12));
            image->removeFromParent();
            advance(1 / 60.f);
        }
    }
}

// A screen recording that a pupil shares, as ffmpeg makes a GIF of it: it arrives and plays while every frame of the
// screen keeps its time, since a frame that takes longer than two of the display's is one that a pupil sees stutter.
TEST_F(RealPicturesTest, AScreenRecordingArrivesAndPlaysWithoutHoldingUpAFrame) {
    if (isSanitized()) GTEST_SKIP() << "times of the optimised build";
    constexpr auto kLongestFrame = std::chrono::milliseconds(50);
    const std::string url = cachedFromTool(
        "ffmpeg -loglevel error -y -f lavfi -i testsrc=duration=20:size=1280x720:rate=10 -vf "
        "'split[a][b];[a]palettegen=max_colors=64[p];[b][p]paletteuse=dither=none' recording.gif",
        "recording.gif");
    auto* image = put(VImage::create(url)).sized(640, 360).at(kMiddle).in(stage());
    int loads = 0;
    image->loadedCallback = [&loads] { ++loads; };
    std::chrono::steady_clock::duration longest{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Until it has arrived, and then for two seconds of playing.
    for (int played = 0; played < 120 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto started = std::chrono::steady_clock::now();
        advance(1 / 60.f);
        longest = std::max(longest, std::chrono::steady_clock::now() - started);
        if (loads > 0) ++played;
    }
    EXPECT_EQ(loads, 1);
    std::cout << "the longest frame while a recording of 200 frames of 1280 x 720 arrives and plays: "
              << std::chrono::duration<double, std::milli>(longest).count() << " ms\n";
    EXPECT_LT(longest, kLongestFrame);
}

}  // namespace
}  // namespace qm::test
