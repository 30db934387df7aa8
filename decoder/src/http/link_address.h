#pragma once
// Addresses found in a station list or an HLS playlist, made absolute
// against the address the list came from. Only http and https come out:
// nothing a list says can make the player open a local file or any other
// kind of address.
#include <optional>
#include <string>

namespace xa {

std::optional<std::string> ResolveLink(const std::string& base, const std::string& link);

}  // namespace xa
