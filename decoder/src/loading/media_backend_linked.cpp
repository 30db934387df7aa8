// The static engine: the heavy half is part of the same binary.
#include "engine/media_backend.h"

namespace xa {

const MediaBackend* LoadMediaBackend(std::string*) { return &LinkedMediaBackend(); }

}  // namespace xa
