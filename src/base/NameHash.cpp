/*
 * Mixes a name into four 64-bit words, eight bytes at a time, and folds them into one hash. The
 * key is drawn on the first call and kept until the process ends, so hashes agree within a run but
 * mean nothing in another.
 */
#include "base/NameHash.h"

#include <bit>
#include <cstring>
#include <random>

namespace qm {
namespace {

// A key drawn afresh by each process, so that nobody outside can choose names that meet in a table: SipHash-1-3.
struct Key {
    std::uint64_t k0;
    std::uint64_t k1;
};

Key processKey() {
    std::random_device source;
    const auto half = [&] { return (std::uint64_t{source()} << 32) | source(); };
    return {half(), half()};
}

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    }
    void take(std::uint64_t word) {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

// Takes at most 8 bytes; those not filled stay zero. Shifting from the last byte down gives the
// same value on any machine: bytes 01 02 become 0x0201.
std::uint64_t littleEndianWord(const char* bytes, std::size_t count) {
    unsigned char word[8] = {};
    std::memcpy(word, bytes, count);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | word[i];
    return value;
}

}  // namespace

std::uint64_t nameHash(std::string_view name) {
    static const Key key = processKey();
    State state{key.k0 ^ 0x736f6d6570736575, key.k1 ^ 0x646f72616e646f6d, key.k0 ^ 0x6c7967656e657261,
                key.k1 ^ 0x7465646279746573};
    const std::size_t whole = name.size() / 8 * 8;
    for (std::size_t at = 0; at < whole; at += 8) state.take(littleEndianWord(name.data() + at, 8));
    // Taken even when no bytes are left over. The tail has at most 7 bytes, which leaves the top
    // byte free for the length modulo 256, so "a" and "a\0" give different words.
    state.take(littleEndianWord(name.data() + whole, name.size() - whole) | (std::uint64_t{name.size()} << 56));
    state.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

}  // namespace qm
