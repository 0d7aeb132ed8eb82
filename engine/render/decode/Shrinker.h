#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace qm::decode {

// Averages the rows of a premultiplied picture, as they come, into a smaller one: each pixel of the result is the
// mean of the pixels of the source that fall into it. Of the same size, it copies.
class Shrinker {
public:
    Shrinker(int sourceWidth, int sourceHeight, Image& result);

    // Rows from the top, each of the source's width in RGBA. Any past the source's height are let go.
    void add(const std::uint8_t* row) {
        if (rowsSeen_ == sourceHeight_) return;
        const int target = static_cast<int>(std::int64_t{rowsSeen_++} * result_.getHeight() / sourceHeight_);
        if (same()) {
            std::copy_n(row, sourceWidth_ * 4, result_.row(target));
            return;
        }
        if (target != row_) flush();
        row_ = target;
        ++rowsInSum_;
        for (int x = 0; x < sourceWidth_; ++x) {
            std::uint64_t* sum = &sums_[static_cast<std::size_t>(columnOf_[x]) * 4];
            const std::uint8_t* pixel = row + x * 4;
            sum[0] += pixel[0], sum[1] += pixel[1], sum[2] += pixel[2], sum[3] += pixel[3];
        }
    }

    // Whether every row has come.
    bool finish() {
        if (!same()) flush();
        return rowsSeen_ == sourceHeight_;
    }

private:
    bool same() const { return sourceWidth_ == result_.getWidth() && sourceHeight_ == result_.getHeight(); }

    void flush() {
        if (rowsInSum_ == 0) return;
        std::uint8_t* out = result_.row(row_);
        for (std::size_t column = 0; column < columnCounts_.size(); ++column) {
            const auto count = static_cast<std::uint64_t>(columnCounts_[column]) * rowsInSum_;
            for (int channel = 0; channel < 4; ++channel) {
                std::uint64_t& sum = sums_[column * 4 + channel];
                out[column * 4 + channel] = static_cast<std::uint8_t>((sum + count / 2) / count);
                sum = 0;
            }
        }
        rowsInSum_ = 0;
    }

    int sourceWidth_;
    int sourceHeight_;
    Image& result_;
    std::vector<int> columnOf_;
    std::vector<int> columnCounts_;
    std::vector<std::uint64_t> sums_;
    int row_ = 0;
    int rowsSeen_ = 0;
    int rowsInSum_ = 0;
};

// Premultiplies `count` RGBA pixels in place.
void premultiply(std::uint8_t* pixel, int count);

// The picture that a decoder of `width` x `height` fills row by row, and where its rows go.
struct Target {
    Target(int width, int height, const Image::Shown& shown) {
        const auto [decodedWidth, decodedHeight] = Image::decodedSize(width, height, shown);
        image = Image(decodedWidth, decodedHeight);
    }
    Image image;
};

}  // namespace qm::decode
