/*
 * Hands out one process-wide table through which HTTP sources are opened.
 */
#include "http_source.h"
#include "media_parts.h"

namespace xa {

const HttpPart& LinkedHttpPart() {
    static const HttpPart part{&OpenHttpSource};
    return part;
}

}  // namespace xa
