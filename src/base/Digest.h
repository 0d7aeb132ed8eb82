#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qm {

class MD5 {
public:
    explicit MD5(std::string_view bytes);

    const std::array<unsigned char, 16>& getDigest() const { return digest_; }
    // 32 lowercase hexadecimal characters.
    std::string toStr() const;

private:
    std::array<unsigned char, 16> digest_{};
};

// The CRC-32 of IEEE 802.3.
unsigned crc32(std::string_view bytes);

// Standard Base64, padded, on one line.
std::string base64(std::string_view bytes);

}  // namespace qm
