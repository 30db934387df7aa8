#include "engine/server_label_environment.h"

#include <cstdlib>
#include <string>

namespace xa {

void AddLabelVariables() {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the host's thread, before the player's threads exist
    setenv("PULSE_PROP", "", 0);
    // NOLINTNEXTLINE(concurrency-mt-unsafe): as above
    setenv("PIPEWIRE_PROPS", (std::string("{ application.icon-name = ") + kStreamIconName + " }").c_str(), 0);
}

}  // namespace xa
