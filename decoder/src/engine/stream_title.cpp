/*
 * Takes the first non-empty title tag in any letter case before falling back on the name; a path
 * ending in a slash gives an empty title.
 */
#include "engine/stream_title.h"

#include <strings.h>

namespace xa {

std::string StreamTitle(const Properties& tags, const std::string& name) {
    for (const auto& [key, value] : tags)
        if (strcasecmp(key.c_str(), "title") == 0 && !value.empty()) return value;
    if (name.find("://") != std::string::npos) return name;
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace xa
