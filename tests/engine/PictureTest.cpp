#include <gif_lib.h>
#include <malloc.h>
// clang-format off
#include <cstdio>  // before the JPEG library, which uses it
// clang-format on
#include <unistd.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Files.h"
#include "engine/render/Animate.h"
#include "engine/render/MovieSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QuickPng.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/decode/GifMovie.h"
#include "engine/scene/Put.h"
#include "engine/scene/Stage.h"
#include "engine/shell/Window.h"
#include "tests/support/JpegFiles.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TestPictures.h"

namespace qm::test {
namespace {

std::string littleEndian(std::uint32_t number, int size) {
    std::string bytes;
    for (int index = 0; index < size; ++index) bytes += static_cast<char>(number >> 8 * index);
    return bytes;
}

std::string bigEndian(std::uint32_t number) {
    std::string bytes = littleEndian(number, 4);
    return {bytes.rbegin(), bytes.rend()};
}

// A BMP with the common 40-byte header and a palette of red and blue.
std::string bmp(std::int32_t width, std::int32_t height, int bits, int compression, const std::string& pixels) {
    const std::string palette = bits <= 8 ? std::string("\0\0\xFF\0\xFF\0\0\0", 8) : "";
    const std::uint32_t offset = 54 + palette.size();
    return "BM" + littleEndian(offset + pixels.size(), 4) + littleEndian(0, 4) + littleEndian(offset, 4) +
           littleEndian(40, 4) + littleEndian(width, 4) + littleEndian(height, 4) + littleEndian(1, 2) +
           littleEndian(bits, 2) + littleEndian(compression, 4) + littleEndian(pixels.size(), 4) +
           std::string(8, '\0') + littleEndian(palette.size() / 4, 4) + littleEndian(0, 4) + palette + pixels;
}

std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto sum = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
    return bigEndian(data.size()) + body + bigEndian(sum);
}

// With checksums that hold, so that only the sizes are wrong.
std::string png(std::uint32_t width, std::uint32_t height, int colorType, const std::string& data) {
    const std::string header =
        bigEndian(width) + bigEndian(height) + '\x08' + static_cast<char>(colorType) + std::string(3, '\0');
    return "\x89PNG\r\n\x1A\n" + pngChunk("IHDR", header) + (data.empty() ? "" : pngChunk("IDAT", data)) +
           pngChunk("IEND", "");
}

std::string webp(const Image& image, bool lossless = true) {
    std::uint8_t* output = nullptr;
    const int width = image.getWidth(), height = image.getHeight();
    const std::size_t size = lossless ? WebPEncodeLosslessRGBA(image.row(0), width, height, width * 4, &output)
                                      : WebPEncodeRGBA(image.row(0), width, height, width * 4, 90, &output);
    std::string bytes(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return bytes;
}

std::string jpeg(const Image& image, const std::string& path) {
    image.saveToFile(path);
    return files::read(path).value();
}

// A PNG of one grey, zlib's own stream for its rows.
std::string greyPng(std::uint32_t width, std::uint32_t height) {
    const std::string rows(static_cast<std::size_t>(width + 1) * height, '\0');
    std::string data(compressBound(rows.size()), '\0');
    uLongf size = data.size();
    compress2(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size(),
              9);
    data.resize(size);
    return png(width, height, 0, data);
}

// The sides of the picture in the lossless kind's header, or in the lossy kind's frame header.
std::string withSides(std::string webp, int width, int height) {
    if (webp.compare(12, 4, "VP8L") == 0) return webp.replace(21, 4, littleEndian((width - 1) | (height - 1) << 14, 4));
    return webp.replace(26, 4, littleEndian(width, 2) + littleEndian(height, 2));
}

std::span<const std::uint8_t> spanOf(const std::string& file) {
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

bool samePixels(const Image& one, const Image& other) {
    return one.getWidth() == other.getWidth() && one.getHeight() == other.getHeight() &&
           std::equal(one.row(0), one.row(0) + std::size_t{4} * one.getWidth() * one.getHeight(), other.row(0));
}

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

    // Longer than any texture, and no less a picture for that.
    for (const char* name : {"long.png", "long.jpg"}) {
        paintImage(20000, 8, [](int x, int) { return x < 10000 ? kRed : kBlue; }).saveToFile(dataPath(name));
        ASSERT_TRUE(image.initWithFile(dataPath(name), {.longestSide = INT_MAX})) << name;
        EXPECT_EQ(image.getWidth(), 20000) << name;
        EXPECT_TRUE(looksLike(image.pixelAt(15000, 4), kBlue)) << name;
    }
    files::writeAtomically(dataPath("cut.png"), files::read(dataPath("whole.png"))->substr(0, 60));
    files::writeAtomically(dataPath("page.png"), "<html>404</html>");
    files::writeAtomically(dataPath("empty.png"), "");
    writeGif(dataPath("moving.png"), 4, 4, {{0, 0, 4, 4, kRed}});
    for (const char* name : {"cut.png", "page.png", "empty.png", "moving.png", "absent.png"}) {
        EXPECT_FALSE(image.initWithFile(dataPath(name))) << name;
    }
}

TEST_F(PictureTest, BmpAndWebpAreReadLikeTheOthers) {
    const Image painted = paintImage(2, 2, [](int x, int y) { return x == y ? kRed : kBlue; });
    // Bottom row first; each row padded to four bytes.
    const std::string rows = std::string("\xFF\0\0\0\0\xFF\0\0", 8) + std::string("\0\0\xFF\xFF\0\0\0\0", 8);
    // A run of one blue, a run of one red, the end of the line, the same the other way round, the end.
    const std::string runs("\1\1\1\0\0\0\1\0\1\1\0\1", 12);
    for (const std::string& file : {bmp(2, 2, 24, 0, rows), bmp(2, 2, 8, 1, runs), webp(painted)}) {
        Image image;
        ASSERT_TRUE(image.initWithData({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}));
        EXPECT_TRUE(looksLike(image.pixelAt(0, 0), kRed));
        EXPECT_TRUE(looksLike(image.pixelAt(1, 0), kBlue));
        EXPECT_TRUE(looksLike(image.pixelAt(1, 1), kRed));
    }
    // The lossy kind keeps colours near enough, not exactly, and blurs the edges of single pixels.
    const std::string lossy = webp(paintImage(16, 16, [](int, int) { return kRed; }), false);
    Image image;
    ASSERT_TRUE(image.initWithData({reinterpret_cast<const std::uint8_t*>(lossy.data()), lossy.size()}));
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_TRUE(looksLike(image.pixelAt(8, 8), kRed));

    // A picture of the largest size that one texture takes.
    const std::string largest = withSides(webp(paintImage(16, 16, [](int, int) { return kBlue; })),
                                          budget::kMaxTextureSide, budget::kMaxDecodedPixels / budget::kMaxTextureSide);
    ASSERT_TRUE(image.initWithData({reinterpret_cast<const std::uint8_t*>(largest.data()), largest.size()}));
    EXPECT_EQ(image.getHeight(), 3072);
    EXPECT_TRUE(looksLike(image.pixelAt(4095, 3071), kBlue));
}

// Each declares a picture far larger than its data, or one larger than any picture may be.
TEST_F(PictureTest, APictureIsMeasuredBeforeItIsDecoded) {
    std::string cutWebp = webp(paintImage(4, 4, [](int, int) { return kRed; }));
    // Fourteen bits less one for each side, after the signature of the lossless kind.
    cutWebp.replace(21, 4, littleEndian(0x0FFFFFFF, 4));
    cutWebp.resize(41);
    std::string bigJpeg = jpeg(paintImage(64, 64, [](int x, int) { return x < 32 ? kRed : kBlue; }), dataPath("a.jpg"));
    const std::size_t frame = bigJpeg.find("\xFF\xC0");
    bigJpeg.replace(frame + 5, 4, std::string("\x08\0\x10\0", 4));
    // An encoder writes a picture of one colour in a few bytes, whatever its size.
    const std::string red = webp(paintImage(16, 16, [](int, int) { return kRed; }));
    const std::string lossyRed = webp(paintImage(16, 16, [](int, int) { return kRed; }), false);
    const std::pair<const char*, std::string> cases[] = {
        // Every pixel of the first colour, then the end of the picture.
        {"bmp of 12000 x 12000 in 70 bytes", bmp(12000, 12000, 8, 1, std::string("\0\1\0\0\0\0\0\0", 8))},
        {"bmp of an absurd width", bmp(0x40000000, 1, 24, 0, std::string(16, '\0'))},
        {"bmp of an absurd height", bmp(1, INT32_MIN, 24, 0, std::string(16, '\0'))},
        {"run-length bmp of an absurd width", bmp(0x7FFFFFFF, 2, 8, 1, std::string("\0\1\0\0\0\0\0\0", 8))},
        {"webp canvas of an absurd size", "RIFF" + littleEndian(30, 4) + "WEBPVP8X" + littleEndian(10, 4) +
                                              std::string(4, '\0') + std::string(6, '\xFF') + std::string(8, '\0')},
        {"bmp of 4096 x 2048 without its rows", bmp(4096, 2048, 24, 0, std::string(16, '\0'))},
        {"bmp with the oldest header of 4096 x 2048 without its rows",
         "BM" + littleEndian(42, 4) + littleEndian(0, 4) + littleEndian(26, 4) + littleEndian(12, 4) +
             littleEndian(4096, 2) + littleEndian(2048, 2) + littleEndian(1, 2) + littleEndian(24, 2) +
             std::string(16, '\0')},
        {"run-length bmp of 4096 x 2048 in 70 bytes", bmp(4096, 2048, 8, 1, std::string("\0\1\0\0\0\0\0\0", 8))},
        {"run-length bmp of 4096 x 2048, each row ended at once", bmp(4096, 2048, 8, 1, std::string(2 * 2048, '\0'))},
        {"webp of 16384 x 16384 in 41 bytes", cutWebp},
        {"lossless webp of 8192 x 8192 of one colour", withSides(red, 8192, 8192)},
        {"lossy webp of 4096 x 2048 with the data of 16 x 16", withSides(lossyRed, 4096, 2048)},
        {"png of 4096 x 2048 without data", png(4096, 2048, 6, "")},
        {"grey png of 4096 x 2048 with little data", png(4096, 2048, 0, std::string("\x78\x9C\x03\0\0\0\0\1", 8))},
        {"png of 65535 x 65535", png(65535, 65535, 6, std::string("\x78\x9C\x03\0\0\0\0\1", 8))},
        {"bmp of 65535 x 65535", bmp(65535, 65535, 24, 0, std::string(16, '\0'))},
        // 70 bytes that say a JPEG or a PNG of 4000 x 4000 follows.
        {"bmp of 4000 x 4000 carrying a jpeg", bmp(4000, 4000, 32, 4, std::string(16, '\0'))},
        {"bmp of 4000 x 4000 carrying a png", bmp(4000, 4000, 32, 5, std::string(16, '\0'))},
        {"jpeg of 4096 x 2048 with the data of 64 x 64", bigJpeg},
    };
    for (const auto& [name, file] : cases) {
        bool decoded = true;
        const auto start = std::chrono::steady_clock::now();
        const std::size_t peak = peakMemoryOf([&] {
            decoded = Image().initWithData({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
        });
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::cout << name << ": " << (decoded ? "decoded" : "refused") << ", " << file.size() << " bytes, peak "
                  << peak / double(kMiB) << " MiB, " << took.count() << " ms\n";
        EXPECT_FALSE(decoded) << name;
        EXPECT_LT(peak, 16 * kMiB) << name;
    }
}

// Red on the left half, blue on the right, and a green band along the top tenth, to tell the sides apart.
Image markedPicture(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x, row += 4) {
            const Color color = y < height / 10 ? kGreen : x < width / 2 ? kRed : kBlue;
            row[0] = color.r, row[1] = color.g, row[2] = color.b, row[3] = 255;
        }
    }
    return image;
}

// Photos of phones' cameras, a shop's long pictures and a large one of one colour: each shows, decoded no larger
// than it is shown, in no more memory than a few rows of it take beside what it is shown at.
TEST_F(PictureTest, EveryRealPictureShowsAtTheSizeItIsShownAt) {
    const auto bytesOf = [](const std::string& file) {
        return std::span{reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
    };
    const struct {
        const char* name;
        int width, height;
        const char* kind;
    } cases[] = {
        {"12 MP photo in 16:9", 4608, 2592, "jpg"},
        {"13 MP photo", 4160, 3120, "jpg"},
        {"24 MP photo", 4000, 6000, "jpg"},
        {"50 MP photo", 8160, 6120, "jpg"},
        {"long product picture", 750, 5000, "png"},
        {"longest product picture", 750, 16384, "png"},
        {"24 MP lossy webp", 6000, 4000, "webp"},
        {"12 MP lossless webp", 4000, 3000, "lossless webp"},
        // A WebP's sides are at most 16383, so a scrolling screenshot is cut there.
        {"longest lossless screenshot", 1080, 16383, "lossless webp"},
    };
    for (const auto& each : cases) {
        const Image painted = markedPicture(each.width, each.height);
        const std::string kind = each.kind;
        const bool lossless = kind == "lossless webp";
        const std::string path = dataPath("photo." + kind);
        if (!kind.ends_with("webp")) painted.saveToFile(path);
        const std::string file = kind.ends_with("webp") ? webp(painted, lossless) : files::read(path).value();
        const struct {
            Image::Shown shown;
            int longest;
        } sizes[] = {
            {{130, 130}, 130 * std::max(each.width, each.height) / std::min(each.width, each.height)},
            {{}, std::min(budget::kMaxTextureSide, std::max(each.width, each.height))},
            {{.width = 400, .height = 400, .longestSide = INT_MAX},
             400 * std::max(each.width, each.height) / std::min(each.width, each.height)},
        };
        for (const auto& [shown, longest] : sizes) {
            Image image;
            const auto start = std::chrono::steady_clock::now();
            const std::size_t peak = peakMemoryOf([&] { image.initWithData(bytesOf(file), shown); });
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            std::cout << each.name << " at " << image.getWidth() << " x " << image.getHeight() << ": peak "
                      << peak / double(kMiB) << " MiB, " << took.count() << " ms\n";
            ASSERT_FALSE(image.isEmpty()) << each.name;
            EXPECT_EQ(image.sourceWidth(), each.width);
            EXPECT_EQ(image.sourceHeight(), each.height);
            EXPECT_NEAR(std::max(image.getWidth(), image.getHeight()), longest, 2) << each.name;
            EXPECT_NEAR(double(image.getWidth()) / image.getHeight(), double(each.width) / each.height, 0.02);
            const int width = image.getWidth(), height = image.getHeight();
            EXPECT_TRUE(looksLike(image.pixelAt(width / 4, height / 2), kRed)) << each.name;
            EXPECT_TRUE(looksLike(image.pixelAt(width * 3 / 4, height * 3 / 4), kBlue)) << each.name;
            EXPECT_TRUE(looksLike(image.pixelAt(width / 2, height / 50), kGreen)) << each.name;
            const std::size_t kept = std::size_t{4} * width * height;
            // The lossless kind's decoder keeps the whole picture until it ends.
            const std::size_t rows = std::size_t{4} * each.width * (lossless ? each.height : 64);
            EXPECT_LT(peak, kept + rows + 4 * kMiB) << each.name << " " << width << " x " << height;
        }
    }
    // One of one colour, which takes a few kilobytes of file.
    const std::string grey = greyPng(8192, 6144);
    Image image;
    const auto start = std::chrono::steady_clock::now();
    const std::size_t peak = peakMemoryOf([&] { image.initWithData(bytesOf(grey), {240, 240}); });
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::cout << "grey png of 8192 x 6144 in " << grey.size() << " bytes: peak " << peak / double(kMiB) << " MiB, "
              << took.count() << " ms\n";
    EXPECT_EQ(image.getWidth(), 320);
    EXPECT_LT(peak, 2 * kMiB);
}

// A progressive JPEG keeps its coefficients and a lossless WebP its picture until the end: each is decoded while
// that fits what one decode may hold, and refused, before it takes anything, when it does not. What the loader counts
// for it covers what it takes.
TEST_F(PictureTest, DecodersThatKeepTheWholePictureKeepToTheirBudget) {
    const std::string red = webp(paintImage(16, 16, [](int, int) { return kRed; }));
    const struct {
        const char* name;
        std::string file;
        bool decoded;
    } cases[] = {
        {"progressive jpeg of 50 MP", makeJpeg({.width = 8160, .height = 6120, .progressive = true, .grain = false}),
         true},
        {"progressive jpeg of 24 MP in full colour",
         makeJpeg({.width = 6000, .height = 4000, .progressive = true, .fullColour = true, .grain = false}), true},
        {"progressive jpeg of 36 MP in full colour",
         makeJpeg({.width = 7200, .height = 5000, .progressive = true, .fullColour = true, .grain = false}), false},
        {"lossless webp of 48 MP", withSides(red, 8000, 6000), true},
        {"lossless webp of 8192 x 6144", withSides(red, 8192, 6144), false},
    };
    for (const auto& each : cases) {
        Image image;
        const auto bytes = std::span{reinterpret_cast<const std::uint8_t*>(each.file.data()), each.file.size()};
        const std::size_t peak = peakMemoryOf([&] { image.initWithData(bytes, {240, 240}); });
        std::cout << each.name << ": " << (image.isEmpty() ? "refused" : "decoded") << ", peak " << peak / double(kMiB)
                  << " MiB\n";
        EXPECT_EQ(!image.isEmpty(), each.decoded) << each.name;
        EXPECT_EQ(image.refusal(), each.decoded ? Image::Refusal::None : Image::Refusal::OverBudget) << each.name;
        EXPECT_LT(peak, static_cast<std::size_t>(budget::kMostDecodingBytes) + 8 * kMiB) << each.name;
        const auto cost = Image::decodingBytes(bytes, {240, 240});
        ASSERT_TRUE(cost) << each.name;
        if (each.decoded) {
            EXPECT_GE(static_cast<std::size_t>(*cost) + 4 * kMiB, peak) << each.name;
        } else {
            EXPECT_EQ(*cost, 0) << each.name;
        }
    }
}

// What a decode costs bounds it, not the picture's sides: a phone's largest photos show, at an avatar's size in a few
// MiB, as does a scrolling screenshot longer than any texture; what no budget can decode is refused before anything
// is allocated, and said to be refused for its cost.
TEST_F(PictureTest, PhonesLargestPhotosShowAndOnlyWhatNoBudgetHoldsIsRefused) {
    const struct {
        const char* name;
        std::string file;
        Image::Refusal refusal;
    } cases[] = {
        {"baseline jpeg of 200 MP", makeJpeg({.width = 16320, .height = 12240, .grain = false}), Image::Refusal::None},
        {"baseline jpeg of 108 MP", makeJpeg({.width = 12000, .height = 9000, .grain = false}), Image::Refusal::None},
        {"png screenshot of 1080 x 20000", greyPng(1080, 20000), Image::Refusal::None},
        {"progressive jpeg of 108 MP", makeJpeg({.width = 12000, .height = 9000, .progressive = true, .grain = false}),
         Image::Refusal::OverBudget},
        {"png of 65535 x 65535", png(65535, 65535, 0, std::string("\x78\x9C\x03\0\0\0\0\1", 8)),
         Image::Refusal::OverBudget},
    };
    for (const auto& each : cases) {
        Image image;
        const std::size_t peak = peakMemoryOf([&] { image.initWithData(spanOf(each.file), {240, 240}); });
        std::cout << each.name << ": " << each.file.size() << " bytes, " << (image.isEmpty() ? "refused" : "decoded")
                  << ", peak " << peak / double(kMiB) << " MiB\n";
        EXPECT_EQ(image.refusal(), each.refusal) << each.name;
        EXPECT_EQ(image.isEmpty(), each.refusal != Image::Refusal::None) << each.name;
        EXPECT_LT(peak, 16 * kMiB) << each.name;
    }
}

// Red at the top left, green at the top right, blue at the bottom left and white at the bottom right of the stored
// picture, as a camera stores it, with the orientation that exiftool writes as a camera does; each shows upright,
// at the size asked for as it is shown.
TEST_F(PictureTest, APhotoShowsUprightAsItsCameraSays) {
    constexpr Color kWhite{255, 255, 255};
    const Image stored =
        paintImage(64, 48, [](int x, int y) { return y < 24 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite); });
    const struct {
        int orientation;
        Color topLeft, topRight, bottomLeft;
    } cases[] = {
        {1, kRed, kGreen, kBlue}, {2, kGreen, kRed, kWhite}, {3, kWhite, kBlue, kGreen}, {4, kBlue, kWhite, kRed},
        {5, kRed, kBlue, kGreen}, {6, kBlue, kRed, kWhite},  {7, kWhite, kGreen, kBlue}, {8, kGreen, kWhite, kRed},
    };
    for (const auto& each : cases) {
        const std::string path = dataPath("turned" + std::to_string(each.orientation) + ".jpg");
        stored.saveToFile(path);
        const std::string command =
            "exiftool -q -n -overwrite_original -Orientation=" + std::to_string(each.orientation) + " '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const bool sideways = each.orientation >= 5;
        EXPECT_EQ(Image::declaredSizeOfFile(path), sideways ? std::pair(48, 64) : std::pair(64, 48));
        // A quarter of its sides, as it is shown.
        Image image;
        ASSERT_TRUE(image.initWithFile(path, {sideways ? 12 : 16, sideways ? 16 : 12})) << each.orientation;
        EXPECT_EQ(image.getWidth(), sideways ? 12 : 16) << each.orientation;
        EXPECT_EQ(image.getHeight(), sideways ? 16 : 12) << each.orientation;
        const int right = image.getWidth() - 2, bottom = image.getHeight() - 2;
        EXPECT_TRUE(looksLike(image.pixelAt(1, 1), each.topLeft)) << each.orientation;
        EXPECT_TRUE(looksLike(image.pixelAt(right, 1), each.topRight)) << each.orientation;
        EXPECT_TRUE(looksLike(image.pixelAt(1, bottom), each.bottomLeft)) << each.orientation;
    }
}

// Scans that code nothing but runs of empty blocks make the decoder walk every block for a few bytes each: such a
// file is stopped after what its bytes allow, while a real progressive photo of many scans shows. A decode that is
// no longer wanted stops when told.
TEST_F(PictureTest, AJpegDecodeCostsWhatItsBytesAllowAndStopsWhenCancelled) {
    for (const std::size_t bytes : {std::size_t{187'000}, std::size_t{1'000'000}}) {
        const std::string scans = emptyScansJpeg(4096, 4096, bytes);
        Image image;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(image.initWithData(spanOf(scans), {240, 240})) << bytes;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::cout << bytes << " bytes of empty scans refused in " << took.count() << " s\n";
        EXPECT_EQ(image.refusal(), Image::Refusal::OverBudget) << bytes;
        EXPECT_LT(took.count(), isSanitized() ? 10 : 1) << bytes;
    }
    const std::string photo = makeJpeg({.width = 3000, .height = 2000, .progressive = true});
    Image image;
    EXPECT_TRUE(image.initWithData(spanOf(photo), {240, 240}));

    // The largest photo, stopped a moment after it started, against the same decoded to its end.
    const std::string large = makeJpeg({.width = 16320, .height = 12240, .grain = false});
    const auto decodeFor = [&](std::atomic<bool>& cancelled, Image& into) {
        const auto start = std::chrono::steady_clock::now();
        into.initWithData(spanOf(large), {240, 240}, &cancelled);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::atomic<bool> never = false;
    Image whole;
    const double wholeTime = decodeFor(never, whole);
    ASSERT_FALSE(whole.isEmpty());
    std::atomic<bool> cancelled = false;
    Image stopped;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(wholeTime / 10));
        cancelled = true;
    });
    const double stoppedTime = decodeFor(cancelled, stopped);
    canceller.join();
    std::cout << "the 200 MP photo decoded in " << wholeTime << " s, stopped after " << stoppedTime << " s\n";
    EXPECT_TRUE(stopped.isEmpty());
    EXPECT_EQ(stopped.refusal(), Image::Refusal::Cancelled);
    EXPECT_LT(stoppedTime, wholeTime / 2);
}

// A PNG is shown whatever its file holds besides its picture, and whatever the file weighs: a photo saved as PNG
// takes megabytes, a camera's metadata some hundred KB, an editor's history megabytes, and text may inflate a
// thousand times. Every PNG file over 1 MiB shown smaller than itself was refused before.
TEST_F(PictureTest, APngShowsWhateverItsFileHoldsBesideThePicture) {
    paintPhoto(1600, 1200, 1).saveToFile(dataPath("photo.png"));
    const std::string photo = *files::read(dataPath("photo.png"));
    ASSERT_GT(photo.size(), 4u << 20);
    const std::string picture = greyPng(1024, 1024);
    // After the signature and the header, where a camera or an editor writes its text.
    const auto withText = [&](const std::string& chunks) {
        return picture.substr(0, 33) + chunks + picture.substr(33);
    };
    const auto deflated = [](std::size_t bytes) {
        const std::string text(bytes, 'x');
        std::string data(compressBound(text.size()), '\0');
        uLongf size = data.size();
        compress2(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  text.size(), 9);
        data.resize(size);
        return data;
    };
    std::string manyInflating;
    for (int i = 0; i < 64; ++i) manyInflating += pngChunk("zTXt", std::string("Comment\0\0", 9) + deflated(4 << 20));
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"photo of 1600 x 1200 saved as PNG", photo},
        {"picture with 200 KB of metadata",
         withText(pngChunk("iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + std::string(200 << 10, 'x')))},
        {"picture with 3 MiB of an editor's history",
         withText(pngChunk("tEXt", "History\0" + std::string(3 << 20, 'x')))},
        {"picture with 64 texts that inflate to 4 MiB each", withText(manyInflating)},
    };
    for (const auto& each : cases) {
        Image image;
        const auto bytes = std::span{reinterpret_cast<const std::uint8_t*>(each.file.data()), each.file.size()};
        const std::size_t peak = peakMemoryOf([&] { image.initWithData(bytes, {240, 240}); });
        std::cout << each.name << ": " << each.file.size() << " bytes, peak " << peak / double(kMiB) << " MiB\n";
        EXPECT_EQ(image.getHeight(), 240) << each.name;
        EXPECT_LT(peak, 4 * kMiB) << each.name;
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

long residentBytes() {
    long pages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> pages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

// As the desktop host asks: blocks up to the size of a sheet are kept in the heap when freed.
void keepSheetSizedBlocks() {
    mallopt(M_MMAP_THRESHOLD, 12 << 20);
    mallopt(M_TRIM_THRESHOLD, 24 << 20);
}

// Pictures are made on workers and let go on the main thread once the GPU has them. None of their pixels may stay
// behind in the heap of the worker.
TEST_F(PictureTest, PixelsMadeOnAWorkerGoBackToTheSystemWhenLetGo) {
    keepSheetSizedBlocks();
    std::vector<Image> pictures(8);
    std::thread([&] {
        for (Image& picture : pictures) picture = Image(512, 512);
    }).join();
    const long held = residentBytes();
    pictures.clear();
    EXPECT_GT(held - residentBytes(), static_cast<long>(7 * kMiB));
}

// The software GL driver that tests draw with keeps its copies of the textures in the heap. When the pictures of a
// screen go, so do the pages that their copies took.
TEST_F(PictureTest, TheDriversCopiesOfPicturesGoBackToTheSystemWithThem) {
    if (isSanitized()) GTEST_SKIP() << "a sanitizer's heap holds freed blocks back";
    keepSheetSizedBlocks();
    // Frames drawn, then shown on the window and then left as they are: the driver has made all it needs for them.
    const auto drawFrames = [] {
        Window::getInstance()->capture();
        for (int frame = 0; frame < 2; ++frame) Window::getInstance()->present();
    };
    std::vector<RefPtr<Sprite>> shown;
    for (int i = 0; i < 6; ++i) {
        Image picture(1024, 512);
        std::fill_n(picture.row(0), 1024 * 512 * 4, 0xFF);
        shown.push_back(Sprite::createWithFrame(SpriteFrame::create(Texture::create(std::move(picture)))));
        put(shown.back()).at(100 + i * 50, 300).in(stage());
    }
    drawFrames();
    const long held = residentBytes();
    for (const auto& sprite : shown) sprite->removeFromParent();
    shown.clear();
    pupil.step();
    // The frame drawn without them lets them go, and the first with nothing new to show gives their copies back.
    drawFrames();
    EXPECT_GT(held - residentBytes(), static_cast<long>(6 * kMiB));
}

// The figure that the memory budget is measured by: a texture counts while it lives.
TEST_F(PictureTest, TheBytesOfTexturesHeldFollowTheirLives) {
    const std::size_t before = Texture::bytesHeld();
    auto still = Texture::create(Image(40, 10));
    auto smooth = Texture::create(Image(64, 64), Texture::Usage::Mipmapped);
    auto coverage = Texture::createPatched(32, 8, Texture::Format::Alpha);
    EXPECT_EQ(Texture::bytesHeld() - before, 40 * 10 * 4 + 64 * 64 * 4 * 4 / 3 + 32 * 8);
    smooth = coverage = nullptr;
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
    const std::array<Color, 3> expected[] = {{kRed, kRed, kRed},
                                             {kGreen, kRed, kRed},
                                             {kRed, kBlue, kRed},
                                             {kRed, kTransparent, kGreen},
                                             {kRed, kRed, kRed}};
    // What a frame restores is kept, or, beyond the allowance, painted again from the frames before it.
    for (const std::int64_t allowance : {budget::kAnimationBytes, std::int64_t{3 * 4}}) {
        const auto movie = GifMovie::load(dataPath("a.gif"), allowance);
        ASSERT_TRUE(movie);
        for (const auto& row : expected) {
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(movie->getCanvas().pixelAt(x, 0), row[x]) << movie->getFrameIndex() << " " << allowance;
            movie->advance();
        }
    }

    const std::string bytes = *files::read(dataPath("a.gif"));
    files::writeAtomically(dataPath("cut.gif"), bytes.substr(0, bytes.size() - 8));
    EXPECT_EQ(MovieSprite::create("cut.gif")->getFrameCount(), 3);
    writePicture("still.png");
    EXPECT_EQ(MovieSprite::create("still.png"), nullptr);
}

// A frame of `bits` colour bits, interlaced or not, whose indices follow `index`. The library's own reading of it.
std::vector<GifByteType> writeFrame(const std::string& path, int width, int height, int bits, bool interlaced,
                                    const std::function<int(int, int)>& index, std::vector<Color>& palette) {
    std::vector<GifColorType> colors(std::size_t{1} << bits);
    palette.clear();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = {static_cast<GifByteType>(i * 37), static_cast<GifByteType>(255 - i),
                     static_cast<GifByteType>(i * 11)};
        palette.push_back({colors[i].Red, colors[i].Green, colors[i].Blue, 255});
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, nullptr);
    EGifPutScreenDesc(gif, width, height, bits, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr);
    std::vector<GifPixelType> line(width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) line[x] = static_cast<GifPixelType>(index(x, y));
        EGifPutLine(gif, line.data(), width);
    }
    EGifCloseFile(gif, nullptr);
    GifFreeMapObject(map);

    GifFileType* read = DGifOpenFileName(path.c_str(), nullptr);
    DGifSlurp(read);
    std::vector<GifByteType> raster(read->SavedImages[0].RasterBits, read->SavedImages[0].RasterBits + width * height);
    DGifCloseFile(read, nullptr);
    return raster;
}

// The frames are decoded as the library decodes them: interlaced or not, of few colours or many, plain, so that the
// strings of codes grow long, or noisy, so that the table fills and starts again. Kept decoded and from the file.
TEST_F(PictureTest, GifFramesDecodeAsTheLibraryReadsThem) {
    std::mt19937 noise(7);
    constexpr int kWidth = 301, kHeight = 203;
    for (const bool interlaced : {false, true}) {
        for (const int bits : {1, 2, 8}) {
            for (const bool noisy : {false, true}) {
                const auto index = [&](int x, int y) {
                    return static_cast<int>((noisy ? noise() : x / 50 + y / 40) % (1u << bits));
                };
                std::vector<Color> palette;
                const auto raster =
                    writeFrame(dataPath("frame.gif"), kWidth, kHeight, bits, interlaced, index, palette);
                for (const std::int64_t allowance : {budget::kAnimationBytes, std::int64_t{kWidth * kHeight * 4}}) {
                    const auto movie = GifMovie::load(dataPath("frame.gif"), allowance);
                    ASSERT_TRUE(movie);
                    int wrong = 0;
                    for (int y = 0; y < kHeight; ++y) {
                        for (int x = 0; x < kWidth; ++x)
                            wrong += movie->getCanvas().pixelAt(x, y) != palette[raster[y * kWidth + x]];
                    }
                    EXPECT_EQ(wrong, 0) << interlaced << " " << bits << " " << noisy << " " << allowance;
                }
            }
        }
    }
}

// Each frame's picture, the frames shown one by one from the first.
std::vector<Image> picturesFrameByFrame(const std::string& path) {
    const auto movie = GifMovie::load(path);
    std::vector<Image> pictures;
    for (int index = 0; index < movie->getFrameCount(); ++index, movie->advance())
        pictures.push_back(movie->getCanvas());
    return pictures;
}

// Time that passes over many frames at once shows the picture that showing each of them would have left. The small
// animation catches up with the time to the frame; the large one may paint at each step no more than its canvas,
// and so falls behind.
TEST_F(PictureTest, AGifThatFallsBehindShowsWhatShowingEachFrameWouldHave) {
    constexpr int kKeep = 1, kToBackground = 2, kToPrevious = 3;
    const Color yellow = Color::hex(0xFFFF00), grey = Color::hex(0x808080);
    const std::vector<GifPatch> small = {
        {1, 1, 5, 3, kRed, kKeep, true, 2},          {0, 0, 8, 6, kBlue, kKeep, true, 2},
        {1, 1, 4, 3, kGreen, kToPrevious, true, 2},  {2, 0, 5, 5, yellow, kToBackground, false, 2},
        {0, 2, 8, 2, grey, kKeep, true, 2},          {5, 3, 6, 6, kGreen, kKeep, false, 2},
        {0, 0, 8, 6, kRed, kToBackground, false, 2}, {4, 2, 1, 1, kGreen, kKeep, false, 2},
        {3, 1, 3, 3, kBlue, kToPrevious, false, 2},  {1, 4, 2, 2, yellow, kKeep, true, 2},
        {0, 4, 3, 2, grey, kToPrevious, false, 2},
    };
    writeGif(dataPath("small.gif"), 8, 6, small);
    const std::vector<GifPatch> large = {
        {0, 0, 640, 480, kBlue, kKeep, false, 2},
        {0, 0, 640, 480, kRed, kToPrevious, true, 2},
        {100, 100, 400, 300, kGreen, kToBackground, true, 2},
        {0, 0, 640, 480, yellow, kKeep, true, 2},
        {0, 0, 640, 480, grey, kKeep, false, 2},
        {50, 0, 500, 480, kRed, kToBackground, true, 2},
    };
    writeGif(dataPath("large.gif"), 640, 480, large);

    // In fiftieths of a second, the frames' delay.
    const int steps[] = {1, 2, 3, 5, 7, 9, 10, 11, 13, 17, 1, 4, 25, 6, 8};
    for (const auto& [name, canvasBytes] :
         {std::pair<std::string, int>{"small.gif", 8 * 6 * 4}, {"large.gif", 640 * 480 * 4}}) {
        const std::vector<Image> pictures = picturesFrameByFrame(dataPath(name));
        // With the frames kept decoded and what a frame restores kept, and with both decoded or painted again.
        for (const std::int64_t allowance : {budget::kAnimationBytes, std::int64_t{canvasBytes}}) {
            const auto movie = GifMovie::load(dataPath(name), allowance);
            // Half way through the first frame, so that the sums of delays fall nowhere near an edge.
            movie->play(0.01f);
            int due = 0;
            for (const int count : steps) {
                movie->play(count * 0.02f);
                due = name == "small.gif" ? (due + count) % movie->getFrameCount() : movie->getFrameIndex();
                EXPECT_EQ(movie->getFrameIndex(), due) << name << " after " << count;
                EXPECT_TRUE(samePixels(movie->getCanvas(), pictures[movie->getFrameIndex()]))
                    << name << " after " << count << " at frame " << movie->getFrameIndex() << ", " << allowance;
            }
        }
    }
}

// However many delays pass in one step, the step paints about as much as showing one frame does.
TEST_F(PictureTest, AGifCatchesUpWithoutPaintingEveryFrameOnTheWay) {
    writeGif(dataPath("big.gif"), 1024, 1024,
             {{0, 0, 1024, 1024, kRed, 1, false, 2},
              {0, 0, 1024, 1024, kGreen, 1, false, 2},
              {0, 0, 1024, 1024, kBlue, 1, false, 2}});
    const auto sprite = MovieSprite::create("big.gif");
    ASSERT_TRUE(sprite);
    const auto timeOf = [&](float seconds) {
        const auto start = std::chrono::steady_clock::now();
        sprite->update(seconds);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The fastest of a few, so that a moment lost to another process does not count.
    double oneFrame = timeOf(0.02f);
    for (int i = 0; i < 2; ++i) oneFrame = std::min(oneFrame, timeOf(0.02f));
    // A hundred delays, and a little over.
    const double manyFrames = timeOf(2.01f);
    std::cout << "one frame " << oneFrame * 1000 << " ms, a hundred " << manyFrames * 1000 << " ms\n";
    EXPECT_LT(manyFrames, oneFrame * 8);
    EXPECT_EQ(sprite->getFrameIndex(), (3 + 100) % 3);
}

// An animation holds its canvas and what a frame restores, never its frames: every GIF whose canvas is no larger than
// the largest decoded picture plays through within the animation budget, and only a larger canvas is refused. The
// largest canvas has more to restore than the budget keeps beside it, and paints it again from the frame before.
TEST_F(PictureTest, EveryGifOfACanvasUpToTheLargestPicturePlaysThrough) {
    constexpr int kKeep = 1, kToPrevious = 3;
    const struct {
        const char* name;
        int width, height, frames, disposal;
        bool shown;
    } cases[] = {
        {"a page of 2048 x 1536, 8 frames", 2048, 1536, 8, kKeep, true},
        {"62 frames of 1138 x 640", 1138, 640, 62, kKeep, true},
        {"2048 x 1536, 4 frames that restore", 2048, 1536, 4, kToPrevious, true},
        {"the largest canvas, 3 frames that restore", 4096, 3072, 3, kToPrevious, true},
        {"4096 x 4096, a canvas larger than the largest decoded picture", 4096, 4096, 2, kKeep, false},
    };
    for (const auto& each : cases) {
        // The first frame stays, and those after it cover it until they end.
        std::vector<GifPatch> frames;
        for (int i = 0; i < each.frames; ++i)
            frames.push_back(
                {0, 0, each.width, each.height, Color::hex(0x102030 + i * 0x0810), i ? each.disposal : kKeep});
        writeGif(dataPath("many.gif"), each.width, each.height, frames);
        std::string shown;
        const std::size_t peak = peakMemoryOf([&] {
            const auto movie = GifMovie::load(dataPath("many.gif"));
            if (!movie) return;
            for (int i = 0; i <= each.frames; ++i, movie->advance()) {
                const Color color = movie->getCanvas().pixelAt(each.width / 2, each.height - 1);
                if (color == frames[i % each.frames].color) shown += std::to_string(i % each.frames) + " ";
            }
        });
        std::cout << each.name << ": " << (shown.empty() ? "refused" : "shown") << ", peak " << peak / double(kMiB)
                  << " MiB\n";
        std::string expected;
        for (int i = 0; each.shown && i <= each.frames; ++i) expected += std::to_string(i % each.frames) + " ";
        EXPECT_EQ(shown, expected) << each.name;
        EXPECT_LT(peak, static_cast<std::size_t>(budget::kAnimationBytes)) << each.name;
    }
}

// The frames as painting each onto the canvas and then disposing of it as it says leaves it, the canvas clear at first.
std::vector<Image> picturesPainted(int width, int height, const std::vector<GifPatch>& frames) {
    constexpr int kToBackground = 2, kToPrevious = 3;
    Image canvas(width, height);
    std::vector<Image> pictures;
    for (const GifPatch& frame : frames) {
        const Image before = canvas;
        for (int y = frame.top; y < frame.top + frame.height; ++y) {
            for (int x = frame.left; x < frame.left + frame.width; ++x) {
                if (frame.dotted && (x - frame.left + y - frame.top) % 2) continue;
                const std::uint8_t color[4] = {frame.color.r, frame.color.g, frame.color.b, 255};
                std::copy_n(color, 4, canvas.row(y) + x * 4);
            }
        }
        pictures.push_back(canvas);
        if (frame.disposal == kToBackground) {
            for (int y = frame.top; y < frame.top + frame.height; ++y)
                std::fill_n(canvas.row(y) + frame.left * 4, frame.width * 4, 0);
        }
        if (frame.disposal == kToPrevious) canvas = before;
    }
    return pictures;
}

// A movie whose frames do not all fit beside its canvas has the next of them decoded ahead by a worker. It shows every
// frame as painting them one by one does, whether what a frame restores is kept or painted again, and whether a frame
// paints over what the one before leaves or not; played, it moves on a frame at a time, once that is decoded.
TEST_F(PictureTest, AGifDecodedAheadShowsEveryFrameWhole) {
    constexpr int kKeep = 1, kToBackground = 2, kToPrevious = 3, kWidth = 64, kHeight = 48;
    const Color yellow = Color::hex(0xFFFF00), grey = Color::hex(0x808080);
    const std::vector<GifPatch> frames = {
        {0, 0, 64, 48, kBlue, kKeep},
        {8, 8, 32, 24, kRed, kToPrevious},
        {8, 8, 32, 24, kGreen, kToPrevious},
        {0, 0, 64, 48, yellow, kToPrevious},
        {16, 8, 32, 32, grey, kToBackground, true},
        {0, 0, 64, 48, kRed, kToPrevious, true},
        {10, 10, 20, 20, kGreen, kKeep},
        {0, 0, 64, 48, kBlue, kToBackground},
        {4, 4, 8, 8, yellow, kToPrevious, true},
    };
    writeGif(dataPath("ahead.gif"), kWidth, kHeight, frames);
    const std::vector<Image> pictures = picturesPainted(kWidth, kHeight, frames);
    const int count = static_cast<int>(frames.size());
    constexpr std::int64_t kCanvas = kWidth * kHeight * 4, kFrame = kWidth * kHeight + 256 * 4;
    // Painted again, kept, kept with a few frames kept too; all kept.
    for (const std::int64_t allowance :
         {kCanvas + kFrame, 2 * kCanvas + kFrame, 2 * kCanvas + 3 * kFrame, std::int64_t{budget::kAnimationBytes}}) {
        const auto movie = GifMovie::load(dataPath("ahead.gif"), allowance);
        ASSERT_TRUE(movie);
        const bool ahead = allowance != budget::kAnimationBytes;
        EXPECT_EQ(movie->decodesAhead(), ahead) << allowance;
        for (int i = 0; i < 2 * count; ++i, movie->advance())
            EXPECT_TRUE(samePixels(movie->getCanvas(), pictures[i % count])) << "frame " << i << ", " << allowance;

        int moves = 0;
        for (int tries = 0; tries < 2000 && moves < 2 * count; ++tries) {
            const int before = movie->getFrameIndex();
            // Three delays.
            movie->play(0.3f);
            const int now = movie->getFrameIndex();
            if (ahead) {
                EXPECT_TRUE(now == before || now == (before + 1) % count) << before << " to " << now;
            }
            EXPECT_TRUE(samePixels(movie->getCanvas(), pictures[now])) << "played to " << now << ", " << allowance;
            if (now == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            moves += now != before;
        }
        EXPECT_EQ(moves, 2 * count) << allowance;
    }
    // One that goes while its next frame is being decoded.
    GifMovie::load(dataPath("ahead.gif"), kCanvas + kFrame).reset();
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
