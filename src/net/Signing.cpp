/*
 * Signs request parameters in steps, each over the list as the earlier ones left it, so the order
 * of the appends is part of the signature.
 */
#include "net/Signing.h"

#include "base/Deployment.h"
#include "base/Text.h"
#include "platform/System.h"

namespace qm {

int codeSign(std::string_view text) {
    const std::string& key = Deployment::current().appKey;
    if (key.empty()) return 0;
    uint32_t sum = 0;
    size_t position = 0;
    for (const char byte : text.substr(0, text.find('\0'))) {
        // The key repeats over the text: with key "ab", "abc" gives 0 + 0 + 2 = 2.
        sum += static_cast<unsigned char>(byte ^ key[position++ % key.size()]);
    }
    return static_cast<int>(sum);
}

void appendSignature(RequestParams& params, RequestParamData time) {
    constexpr int kNonceLength = 32;
    params.push_back(std::move(time));
    std::vector<std::string> pairs;
    // Parameters a=1 and t=5 are summed as "a-1&t-5".
    for (const auto& param : params) pairs.push_back(param.name + "-" + param.value);
    params.emplace_back("signcs", codeSign(join(pairs, "&")));
    params.emplace_back("noncestring", System::noncestr(kNonceLength));
    params.emplace_back("signstring", System::sign(params));
}

}  // namespace qm
