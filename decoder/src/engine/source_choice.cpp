#include "engine/source_choice.h"

#include <strings.h>

#include "engine/file_source.h"

namespace xa {

bool IsNetworkAddress(const std::string& name) {
    return strncasecmp(name.c_str(), "http://", 7) == 0 || strncasecmp(name.c_str(), "https://", 8) == 0;
}

std::unique_ptr<ByteSource> OpenSource(const std::string& name, SourceListener* listener, const MediaBackend& backend,
                                       std::string* error) {
    if (IsNetworkAddress(name)) return backend.open_http_source(name, listener, error);
    // A local failure shows only as null; error is left untouched.
    return FileSource::Open(name);
}

}  // namespace xa
