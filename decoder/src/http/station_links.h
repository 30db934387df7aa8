#pragma once
// What a station's link may answer instead of the stream itself: a list of
// stream addresses (PLS, M3U or XSPF), as station websites hand them out,
// or an HLS playlist. The player's own playlist files are read elsewhere;
// the library reads only what it needs to reach a stream.
#include <string>
#include <string_view>
#include <vector>

namespace xa {

enum class LinkKind { kStream, kStationList, kHls };

// By the answer's content type (parameters such as "; charset" ignored) or,
// whatever it says, by its first bytes.
LinkKind LinkKindOf(std::string_view content_type, std::string_view first_bytes);

// The addresses a PLS, M3U or XSPF list names, in the list's order, as
// written there (relative ones still relative).
std::vector<std::string> StationListEntries(std::string_view text);

// A media type that is never audio nor a list of it: a web page, say.
bool IsNonAudioType(std::string_view content_type);

// The content type without parameters, in lower case.
std::string MediaTypeOf(std::string_view content_type);

}  // namespace xa
