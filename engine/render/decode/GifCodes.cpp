/*
 * Unpacks GIF's LZW stream into rows of colour indices. Bytes are cut into codes in feed, each
 * code extends the table in take, and emit spells out its string into a line that goes to the
 * callback when full. Leftover bits and a part-filled line stay between calls, so codes and rows
 * may straddle blocks.
 */
#include "engine/render/decode/GifCodes.h"

#include <algorithm>
#include <cstring>

namespace qm {

GifCodes::GifCodes(int minimumSize, int width, Row row)
    : minimumSize_(std::clamp(minimumSize, 1, 8)),
      width_(width),
      row_(std::move(row)),
      clear_(1 << minimumSize_),
      line_(static_cast<std::size_t>(std::max(width, 1))) {
    for (int code = 0; code < clear_; ++code) {
        suffix_[code] = first_[code] = static_cast<std::uint8_t>(code);
        length_[code] = 1;
    }
    restart();
}

// Old table entries may stay, since take refuses codes past next_ and overwrites entries before
// they are used again.
void GifCodes::restart() {
    size_ = minimumSize_ + 1;
    next_ = clear_ + 2;
    previous_ = -1;
}

bool GifCodes::feed(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        if (over_) return false;
        // Codes are packed lowest bit first; at most 11 bits are left over here, so 19 fit easily.
        bits_ |= std::uint32_t{byte} << bitCount_;
        bitCount_ += 8;
        while (bitCount_ >= size_) {
            const int code = static_cast<int>(bits_ & ((1u << size_) - 1));
            bits_ >>= size_;
            bitCount_ -= size_;
            if (!take(code)) return !(over_ = true);
        }
    }
    return !over_;
}

bool GifCodes::take(int code) {
    if (code == clear_) {
        restart();
        return true;
    }
    if (code == clear_ + 1) return false;
    if (previous_ < 0) {
        if (code > clear_) return false;
        previous_ = code;
        return emit(code);
    }
    if (code > next_) return false;
    // The string of the code before, and the first index of this one's; a code that is being defined now starts as
    // the one before does.
    if (next_ < kCodes) {
        prefix_[next_] = static_cast<std::uint16_t>(previous_);
        suffix_[next_] = first_[code < next_ ? code : previous_];
        first_[next_] = first_[previous_];
        length_[next_] = static_cast<std::uint16_t>(length_[previous_] + 1);
        // With minimumSize_ 2, codes start at 3 bits and next_ at 6; defining 6 and 7 makes next_
        // 8, so the next code has 4 bits.
        if (++next_ == 1 << size_ && size_ < 12) ++size_;
    }
    previous_ = code;
    return emit(code);
}

bool GifCodes::emit(int code) {
    const int length = length_[code];
    // Prefixes lead from the last index to the first, hence the filling from the end.
    for (int at = length - 1, part = code; at >= 0; --at, part = prefix_[part]) string_[at] = suffix_[part];
    for (int at = 0; at < length;) {
        const int count = std::min(length - at, width_ - filled_);
        std::memcpy(&line_[filled_], &string_[at], count);
        filled_ += count;
        at += count;
        if (filled_ == width_) {
            filled_ = 0;
            if (!row_(line_.data())) return false;
        }
    }
    return true;
}

int interlacedRow(int index, int height) {
    // Every eighth row from the first, every eighth from the fifth, every fourth from the third, every other.
    const int first = (height + 7) / 8, second = (height + 3) / 8, third = (height + 1) / 4;
    // For height 10 the passes hold 2, 1, 2 and 5 rows: index 3 becomes 1, then 0, giving row 2.
    if (index < first) return index * 8;
    if ((index -= first) < second) return 4 + index * 8;
    if ((index -= second) < third) return 2 + index * 4;
    return 1 + (index - third) * 2;
}

}  // namespace qm
