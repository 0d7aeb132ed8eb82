#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace qm {

// The colour indices of one GIF frame from its compressed stream, a row at a time. The table keeps for each code the
// length and the first index of its string, so that every pixel costs a step or two however long the strings grow.
class GifCodes {
public:
    // Takes a row of `width` indices, and answers whether more rows are wanted.
    using Row = std::function<bool(const std::uint8_t* indices)>;

    // `minimumSize` is the code size that the frame declares, 1 to 8.
    GifCodes(int minimumSize, int width, Row row);

    // Takes the next bytes of the stream. False once no more are wanted: the rows wanted have come, the stream has
    // ended, or it names a code that it has not defined.
    bool feed(std::span<const std::uint8_t> bytes);

private:
    static constexpr int kCodes = 4096;

    void restart();
    bool take(int code);
    bool emit(int code);

    int minimumSize_;
    int width_;
    Row row_;
    int clear_;
    int size_ = 0;
    int next_ = 0;
    int previous_ = -1;
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    bool over_ = false;
    std::array<std::uint16_t, kCodes> prefix_{};
    std::array<std::uint16_t, kCodes> length_{};
    std::array<std::uint8_t, kCodes> suffix_{};
    std::array<std::uint8_t, kCodes> first_{};
    std::array<std::uint8_t, kCodes> string_{};
    std::vector<std::uint8_t> line_;
    int filled_ = 0;
};

// Where the `index`th row of a stream of `height` rows goes in an interlaced picture.
int interlacedRow(int index, int height);

}  // namespace qm
