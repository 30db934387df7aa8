#pragma once
// The environment variables through which the sound server's client
// libraries learn what SDL does not tell them of a stream: libpulse reads
// PULSE_PROP at each of SDL's per-device contexts, PipeWire's own client
// PIPEWIRE_PROPS. Adding a variable may move the environment's array: glibc
// reallocates it and frees the old one under any thread still reading it
// (libcurl's proxy lookup, a library's constructor). Replacing a value only
// swaps one pointer, and glibc keeps the old text. So the variables are
// added when a player is made, on the host's thread, before the player's
// threads run; the outputs then only change PULSE_PROP's value.
namespace xa {

// The icon the desktop entry installs, named to the sound server.
inline constexpr const char* kStreamIconName = "org.corvanel.Player";

// Adds PULSE_PROP, empty, unless the environment has it, and PIPEWIRE_PROPS
// naming the icon unless the user set it. The host's thread only.
void AddLabelVariables();

}  // namespace xa
