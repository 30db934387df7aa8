// One of the engine's own libraries as another build left it: its entry
// point is where the loader looks, but its table is of a layout this build
// does not know, and nothing behind the version may be called.
#include "engine/media_backend.h"
#include "media/media_parts.h"

namespace {

struct StaleTable {
    xa::TableVersion version;
    void* entries[8];
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const StaleTable* STALE_ENTRY() {
    static const StaleTable table{{STALE_TABLE::kVersion.major + 1, 0}, {}};
    return &table;
}
