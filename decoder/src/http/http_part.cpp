/*
 * Supplies one shared, versioned table holding the function that opens HTTP sources.
 */
#include "http/http_source.h"
#include "media/media_parts.h"

namespace xa {

const HttpPart& LinkedHttpPart() {
    // Static, so the returned reference stays valid after the call.
    static const HttpPart part{HttpPart::kVersion, &OpenHttpSource};
    return part;
}

}  // namespace xa
