/*
 * Splits a URL with curl's parser into the lower-case scheme, host and port by which transfers
 * compare where they lead.
 */
#include "net/Origin.h"

#include <curl/curl.h>

#include <memory>

#include "base/Text.h"

namespace qm {

Origin originOf(const std::string& url) {
    using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
    const Url parsed(curl_url(), curl_url_cleanup);
    // A part that cannot be read also empties the whole result, so no half-filled origin is
    // compared.
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    Origin origin;
    for (const auto& [part, text] :
         {std::pair{CURLUPART_SCHEME, &origin.scheme}, std::pair{CURLUPART_HOST, &origin.host},
          std::pair{CURLUPART_PORT, &origin.port}}) {
        char* value = nullptr;
        // An https URL without a port yields 443, and so equals one that spells it out.
        if (curl_url_get(parsed.get(), part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) return {};
        *text = lowered(value);
        curl_free(value);
    }
    return origin;
}

}  // namespace qm
