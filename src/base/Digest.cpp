/*
 * Wraps OpenSSL and zlib so that callers hand over a view of bytes and get a finished digest,
 * checksum or text.
 */
#include "base/Digest.h"

#include <openssl/evp.h>
#include <zlib.h>

namespace qm {

MD5::MD5(std::string_view bytes) {
    EVP_Digest(bytes.data(), bytes.size(), digest_.data(), nullptr, EVP_md5(), nullptr);
}

std::string MD5::toStr() const {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : digest_) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

unsigned crc32(std::string_view bytes) {
    return static_cast<unsigned>(::crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string base64(std::string_view bytes) {
    // Four characters for each started group of 3 bytes: 4 bytes give (4 + 2) / 3 * 4 = 8. The
    // zero that EVP_EncodeBlock adds lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return text;
}

}  // namespace qm
