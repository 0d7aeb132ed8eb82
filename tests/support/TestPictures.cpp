/*
 * Makes pictures for tests, in memory, as sprite frames and as PNG and GIF files, with colours
 * that a test can foretell. Painted images come from a function of the pixel's place. The PNG and
 * the oversized GIF are put together byte by byte, so that large dimensions need neither a large
 * buffer of pixels nor a large file. The ordinary GIF goes through giflib, and a comparison with a
 * tolerance serves for checking colours.
 */
#include "tests/support/TestPictures.h"

#include <gif_lib.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>

#include "engine/render/Quad.h"
#include "engine/render/SpriteFrameCache.h"

namespace qm::test {

Image paintImage(int width, int height, const std::function<Color(int, int)>& colorAt) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Tint tint = Tint::of(colorAt(x, y));
            // A pixel takes four bytes, so column 3 starts at byte 12 of its row.
            std::ranges::copy(std::array{tint.r, tint.g, tint.b, tint.a}, image.row(y) + x * 4);
        }
    }
    return image;
}

// All samples are zero, so the picture is black. The height must be at least 1, because the last
// row is what ends the compressed stream.
std::string greyPngFile(int width, int height) {
    const auto bigEndian = [](std::uint32_t number) {
        return std::string{static_cast<char>(number >> 24), static_cast<char>(number >> 16 & 0xFF),
                           static_cast<char>(number >> 8 & 0xFF), static_cast<char>(number & 0xFF)};
    };
    const auto chunk = [&](const std::string& type, const std::string& data) {
        // The checksum covers the type and the data, while the length counts the data alone.
        const std::string body = type + data;
        return bigEndian(static_cast<std::uint32_t>(data.size())) + body +
               bigEndian(static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // The extra byte at the front of a row is its PNG filter type, 0 for none. One row serves for
    // the whole picture.
    std::string row(static_cast<std::size_t>(width) + 1, '\0'), data, out(1 << 16, '\0');
    for (int y = 0; y < height; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        // A full output buffer may mean that more is waiting, so deflate is called again until it
        // leaves room to spare.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
            data.append(out.data(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    // The length is given because the text holds zero bytes: 8 bits a sample, then colour type 0,
    // which is grey.
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\0\0\0\0", 5);
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", header) + chunk("IDAT", data) + chunk("IEND", "");
}

Image paintPhoto(int width, int height, int seed) {
    return paintImage(width, height, [&](int x, int y) {
        // Unsigned, as the products wrap.
        std::uint32_t hash = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                             static_cast<std::uint32_t>(seed) * 83492791u;
        // Mixes the high bits into the low ones. The same place and seed give the same noise, so
        // the photo is repeatable.
        hash = (hash ^ hash >> 13) * 0x5bd1e995;
        const auto shade = [&](int base, int shift) {
            // Six bits less 32 give noise from -32 to 31. A base of 250 with the bits at 63 makes
            // 281, which is clamped to 255. The shifts of 0, 8 and 16 give each channel bits of
            // its own.
            return static_cast<std::uint8_t>(std::clamp(base + static_cast<int>(hash >> shift & 63) - 32, 0, 255));
        };
        return Color{shade(x * 255 / width, 0), shade(y * 255 / height, 8), shade(96 + seed * 30, 16), 255};
    });
}

void addFrame(const std::string& name, Image image) {
    // The size is read before the image is moved into the texture.
    const Rect whole{0, 0, image.getWidth(), image.getHeight()};
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(Texture::create(std::move(image)), whole, 1),
                                                    name);
}

void writeGif(const std::string& path, int width, int height, const std::vector<GifPatch>& frames) {
    // One colour a frame, the last clear.
    constexpr int kClear = 255;
    GifColorType colors[256] = {};
    // Index 255 is kept for clear pixels, so 255 frames can have colours of their own; frame 255
    // would wrap round to index 0 and replace the first frame's colour.
    for (std::size_t i = 0; i < frames.size(); ++i)
        colors[i % kClear] = {frames[i].color.r, frames[i].color.g, frames[i].color.b};
    const ColorMapObject palette{256, 8, false, colors};

    GifFileType* gif = EGifOpenFileName(path.c_str(), false, nullptr);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, &palette);
    int frame = 0;
    for (const GifPatch& patch : frames) {
        const GraphicsControlBlock control{patch.disposal, false, patch.delay,
                                           patch.dotted ? kClear : NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, EGifGCBToExtension(&control, extension), extension);
        // With no colour table of its own, the frame uses the palette of the screen.
        EGifPutImageDesc(gif, patch.left, patch.top, patch.width, patch.height, false, nullptr);
        // The index wraps as in the palette above, so that the two stay in step.
        std::vector<GifPixelType> pixels(static_cast<std::size_t>(patch.width) * patch.height, frame++ % kClear);
        if (patch.dotted) {
            for (std::size_t at = 0; at < pixels.size(); ++at) {
                // Column plus row, when odd, is clear, which makes a chequerboard. In a patch 3
                // wide, pixel 3 is column 0 of row 1 and clear, and pixel 4 is column 1 and keeps
                // its colour.
                if ((at % patch.width + at / patch.width) % 2) pixels[at] = kClear;
            }
        }
        // The count is in pixels, not rows, so the whole patch goes in one call.
        EGifPutLine(gif, pixels.data(), static_cast<int>(pixels.size()));
    }
    EGifCloseFile(gif, nullptr);
}

namespace {

// Codes of growing width, least significant bit first, as a GIF packs them, in blocks of up to 255 bytes.
class CodeWriter {
public:
    void put(int code, int size) {
        // New bits go above those still waiting, of which there are at most 7. Codes 4, 0 and 6 of
        // 3 bits make 0x184: the byte 0x84 goes out and one bit stays.
        bits_ |= std::uint32_t(code) << count_;
        count_ += size;
        for (; count_ >= 8; count_ -= 8, bits_ >>= 8) bytes_.push_back(static_cast<char>(bits_ & 0xFF));
    }
    // Pads the last byte with zero bits and leaves the state as it is, so it is to be called once.
    // 300 bytes become blocks of 255 and 45, then the empty block that ends the data.
    std::string blocks() {
        if (count_ > 0) bytes_.push_back(static_cast<char>(bits_ & 0xFF));
        std::string out;
        for (std::size_t at = 0; at < bytes_.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, bytes_.size() - at);
            out += static_cast<char>(length);
            out.append(bytes_, at, length);
        }
        return out + '\0';
    }

private:
    std::string bytes_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

// Two bytes, low one first: 300 is 0x012C and gives 2C 01. Higher bits are dropped.
std::string littleEndian(int value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

}  // namespace

void writeOversizedFrames(const std::string& path, int frames, int width, int height) {
    // The screen is 1 by 1 whatever the size of the frames, and there is no global colour table.
    std::string file = "GIF89a" + littleEndian(1) + littleEndian(1) + std::string("\0\0\0", 3);
    for (int frame = 0; frame < frames; ++frame) {
        // Shown for a tenth of a second, in a colour of its own from a table of its own of two colours.
        file += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
        // 0xC0 says that a local table of two colours follows and that the rows are interlaced,
        // which makes no difference in a frame of one colour.
        file += '\x2C' + littleEndian(0) + littleEndian(0) + littleEndian(width) + littleEndian(height) + '\xC0';
        // The first colour is the one used: frame 3 has 255, 120, 255. The second is black.
        file += {static_cast<char>(frame % 2 ? 255 : 0), static_cast<char>(frame * 40 % 256), '\xFF', 0, 0, 0};
        // With two colours the codes start at 3 bits: 4 clears, 5 ends, 6 is the first to be defined. Each code
        // defined next stands for one pixel more than the one before; once the table is full, its last code is
        // sent again and again.
        CodeWriter codes;
        const int clear = 4;
        int size = 3, next = clear + 2;
        codes.put(clear, size);
        codes.put(0, size);
        std::int64_t pixels = 1, length = 1;
        // Widened before the product, as 65535 by 65535 does not fit in 32 bits.
        const std::int64_t wanted = std::int64_t{width} * height;
        while (pixels < wanted) {
            if (next < 4096) {
                codes.put(next, size);
                pixels += ++length;
                // Codes 0, 6 and 7 stand for 1, 2 and 3 pixels, 6 in all. Then `next` is 8, which
                // needs a fourth bit, and the decoder widens at the same point. Twelve bits is the
                // most that GIF allows.
                if (++next == 1 << size && size < 12) ++size;
            } else {
                // Code 4095 stands for 4091 pixels, so 12 bits cover that many and the file stays
                // small. The last code may run past the pixels wanted.
                codes.put(4095, size);
                pixels += length;
            }
        }
        codes.put(clear + 1, size);
        file += '\x02' + codes.blocks();
    }
    file += '\x3B';
    std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
}

::testing::AssertionResult looksLike(Color actual, Color expected, int tolerance) {
    // The largest difference in a channel counts, not the sum: 250, 10, 0 is 10 away from 255, 0,
    // 0. Alpha is left out.
    const int distance =
        std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (distance <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the colour is " << +actual.r << ", " << +actual.g << ", " << +actual.b;
}

}  // namespace qm::test
