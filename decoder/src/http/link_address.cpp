#include "http/link_address.h"

#include <curl/curl.h>
#include <strings.h>

namespace xa {

std::optional<std::string> ResolveLink(const std::string& base, const std::string& link) {
    CURLU* url = curl_url();
    if (!url) return std::nullopt;
    std::optional<std::string> out;
    // Setting a relative reference on a handle holding the base resolves it
    // as RFC 3986 says; an absolute one replaces the base.
    if (curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_URL, link.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        char* full = nullptr;
        if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0) &&
            curl_url_get(url, CURLUPART_URL, &full, 0) == CURLUE_OK) {
            out = full;
        }
        curl_free(scheme);
        curl_free(full);
    }
    curl_url_cleanup(url);
    return out;
}

}  // namespace xa
