#include "base/UrlEncode.h"

#include <curl/curl.h>

#include <memory>

namespace qm {

std::string urlencode(std::string_view text) {
    // To curl a length of 0 means a NUL-terminated text.
    if (text.empty()) return {};
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
    return escaped ? escaped.get() : "";
}

}  // namespace qm
