#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Budgets.h"
#include "engine/io/Files.h"
#include "engine/render/Movie.h"
#include "engine/render/decode/GifMovie.h"
#include "engine/render/decode/WebpMovie.h"
#include "tests/support/Measuring.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestPictures.h"

namespace qm::test {
namespace {

class MovieTest : public Sandbox {
protected:
    // Runs one of the tools that make animations.
    static void make(const std::string& command) {
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    }

    // Three frames of 64 x 48, red, green and blue, each shown for a tenth of a second, as img2webp makes them.
    std::string writeWebp(const std::string& name, const std::string& options) {
        std::string frames;
        for (const Color color : {kRed, kGreen, kBlue}) {
            const std::string frame = dataPath(name + std::to_string(frames.size()) + ".png");
            paintImage(64, 48, [&](int, int) { return color; }).saveToFile(frame);
            frames += " " + frame;
        }
        make("img2webp -loop 0 -d 100 " + options + frames + " -o " + dataPath(name));
        return dataPath(name);
    }

    static Color centreOf(const Movie& movie) {
        Image& canvas = movie.getTexture()->edit(0, 0);
        return canvas.pixelAt(canvas.getWidth() / 2, canvas.getHeight() / 2);
    }
};

// An animated WebP plays as libwebp's own decoder composes it, its frames kept or, past the allowance, decoded ahead
// by a worker, lossless or lossy.
TEST_F(MovieTest, AnimatedWebpPlaysItsFramesInTurn) {
    for (const char* options : {"-lossless", "-lossy -q 90"}) {
        const std::string path = writeWebp("colours.webp", options);
        const auto fileBytes = static_cast<std::int64_t>(files::read(path)->size());
        // The canvas, the decoder's two and the file, and nothing for the frames.
        const std::int64_t decoding = 64 * 48 * 12 + fileBytes;
        for (const std::int64_t allowance : {budget::kAnimationBytes, decoding}) {
            auto movie = WebpMovie::load(path, allowance);
            ASSERT_TRUE(movie) << options << " " << allowance;
            EXPECT_EQ(movie->decodesAhead(), allowance == decoding);
            ASSERT_EQ(movie->getFrameCount(), 3);
            const Color expected[] = {kRed, kGreen, kBlue};
            for (int step = 0; step < 7; ++step) {
                EXPECT_TRUE(looksLike(centreOf(*movie), expected[movie->getFrameIndex()], 12))
                    << options << " frame " << movie->getFrameIndex();
                EXPECT_EQ(movie->getFrameIndex(), step % 3) << options << " " << allowance;
                // A worker decodes the next while this one shows; its turn comes when it is ready.
                const int before = movie->getFrameIndex();
                for (int tries = 0; tries < 2000 && movie->getFrameIndex() == before; ++tries) {
                    movie->play(0.1f);
                    if (movie->getFrameIndex() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            EXPECT_FALSE(movie->takeChanges().isEmpty());
        }
        // Not even the decoder's canvases fit.
        EXPECT_FALSE(WebpMovie::load(path, decoding - 1)) << options;
    }
}

// A still WebP is a picture for the still decoders; a cut animation, or one whose canvas would take more than the
// budget, plays nothing, and is refused before its canvas is taken.
TEST_F(MovieTest, WebpThatIsNoAnimationThatPlaysIsRefused) {
    const std::string animated = *files::read(writeWebp("colours.webp", "-lossless"));
    make("cwebp -quiet " + dataPath("colours.webp0.png") + " -o " + dataPath("still.webp"));
    files::writeAtomically(dataPath("cut.webp"), animated.substr(0, animated.size() / 2));
    // The canvas's sides, less one, in three bytes each, after the extended header's flags.
    std::string huge = animated;
    huge.replace(24, 6, "\xFF\x3F\x00\xFF\x3F\x00", 6);
    files::writeAtomically(dataPath("huge.webp"), huge);
    for (const char* name : {"still.webp", "cut.webp", "huge.webp"}) {
        const std::size_t grown = peakMemoryOf([&] { EXPECT_FALSE(Movie::load(dataPath(name))) << name; });
        EXPECT_LT(grown, 4 * kMiB) << name;
    }
    EXPECT_TRUE(Movie::isAnimationFile(dataPath("colours.webp")));
    EXPECT_FALSE(Movie::isAnimationFile(dataPath("still.webp")));
}

// A frame costs what decoding it produces. An animation of a real tool keeps all the frames that fit; a canvas of one
// pixel under interlaced frames of 16384 x 3072, which show a pixel each and decode 50 M, keeps no more of them than
// that budget decodes, and has the others decoded ahead, one at a time, as they come.
TEST_F(MovieTest, FramesAreKeptAsFarAsTheirDecodingIsBudgeted) {
    make("ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=1138x640:rate=25 -frames:v 62 -y " + dataPath("long.gif"));
    const auto real = GifMovie::load(dataPath("long.gif"));
    ASSERT_TRUE(real);
    EXPECT_EQ(real->getFrameCount(), 62);
    EXPECT_FALSE(real->decodesAhead());

    writeOversizedFrames(dataPath("oversized.gif"), 60, 16384, 3072);
    std::unique_ptr<GifMovie> hostile;
    const double loading = leastProcessorTime([&] { hostile = GifMovie::load(dataPath("oversized.gif")); }, 1);
    ASSERT_TRUE(hostile);
    EXPECT_EQ(hostile->getFrameCount(), 60);
    EXPECT_TRUE(hostile->decodesAhead());
    // All 60 frames, 3 G pixels, took 5.4 s here; the budget's worth, one frame, some 0.1 s.
    if (!isSanitized()) {
        EXPECT_LT(loading, 1000);
    }
    for (int frame = 1; frame <= 3; ++frame) {
        hostile->advance();
        EXPECT_EQ(hostile->getFrameIndex(), frame);
        EXPECT_EQ(hostile->getCanvas().pixelAt(0, 0).r, frame % 2 ? 255 : 0);
    }
    // Let go as a screen leaves, while its worker decodes the next frame ahead, some 0.1 s of work: it stops within
    // a block of the file rather than holding the main thread until the frame is done.
    hostile->advance();
    const auto leaving = std::chrono::steady_clock::now();
    hostile.reset();
    if (!isSanitized()) {
        EXPECT_LT(std::chrono::steady_clock::now() - leaving, std::chrono::milliseconds(20));
    }
}

}  // namespace
}  // namespace qm::test
