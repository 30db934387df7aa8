// The static engine: both parts are in the same binary.
#include "media/media_parts.h"

namespace xa {

const FfmpegPart* LoadFfmpegPart(std::string*) { return &LinkedFfmpegPart(); }
const HttpPart* LoadHttpPart(std::string*) { return &LinkedHttpPart(); }

}  // namespace xa
