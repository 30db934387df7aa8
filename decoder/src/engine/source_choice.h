#pragma once
// Picks the byte source for a name given to xa_input_open.
#include <memory>
#include <string>

#include "engine/byte_source.h"
#include "engine/media_backend.h"

namespace xa {

bool IsNetworkAddress(const std::string& name);
// Null when a local name is not a readable regular file, or with *error set
// when the network part cannot be loaded. A network source otherwise always
// comes back; it connects in the background.
std::unique_ptr<ByteSource> OpenSource(const std::string& name, SourceListener* listener, const MediaBackend& backend,
                                       std::string* error);

}  // namespace xa
