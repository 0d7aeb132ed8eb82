#include "demo/service/Signatures.h"

#include <openssl/evp.h>

#include "base/Text.h"

namespace qm::demo {

std::string md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < length; ++i) hex += format("%02x", digest[i]);
    return hex;
}

int checksum(std::string_view text, std::string_view key) {
    int sum = 0;
    for (size_t i = 0; i < text.size() && !key.empty(); ++i) sum += (text[i] & 0xFF) ^ (key[i % key.size()] & 0xFF);
    return sum;
}

bool isSigned(const Request& request, std::string_view key) {
    const auto& params = request.params;
    const size_t count = params.size();
    if (count < 4) return false;
    const auto &time = params[count - 4], &sum = params[count - 3], &nonce = params[count - 2],
               &signature = params[count - 1];
    const auto textOfFirst = [&params](size_t number) {
        std::string text;
        for (size_t i = 0; i < number; ++i) text += (i > 0 ? "&" : "") + params[i].first + "-" + params[i].second;
        return text;
    };
    return (time.first == "t" || time.first == "timestamp") && sum.first == "signcs" && nonce.first == "noncestring" &&
           signature.first == "signstring" && nonce.second.size() == 32 &&
           sum.second == std::to_string(checksum(textOfFirst(count - 3), key)) &&
           signature.second == md5Hex(textOfFirst(count - 1) + "&appkey-" + std::string(key));
}

bool isSigned(const Json& record, int userId, std::string_view key) {
    const std::string text =
        format("data=%s&unique_id=%s&user_id=%d", record["data"].dump(), record["unique_id"].asString(), userId);
    return record["cs"] == checksum(text, key);
}

}  // namespace qm::demo
