#pragma once
// Station texts (ICY headers and stream titles) arrive in whatever
// encoding the station uses; the rest of the player wants UTF-8.
#include <string>
#include <string_view>

namespace xa {

// Valid UTF-8 is kept; anything else is read as Windows-1252 (a superset
// of Latin-1's printable range, which stations actually send). Control
// characters are dropped either way, so the text is safe to show and to
// pass on as a zero-terminated string.
std::string IcyTextToUtf8(std::string_view bytes);

}  // namespace xa
