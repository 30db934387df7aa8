#pragma once
// The sound server's own client (libpulse), for servers that speak
// PulseAudio's protocol: PulseAudio itself and PipeWire's.
#include <memory>

#include "engine/audio_output.h"

namespace xa {

std::unique_ptr<AudioOutput> MakePulseOutput(FrameProducer& producer);

}  // namespace xa
