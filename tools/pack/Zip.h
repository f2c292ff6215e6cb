#pragma once

#include <map>
#include <string>

namespace pack {

// A zip archive made in memory, the same bytes for the same entries every time: entries in name
// order, one fixed timestamp (1980-01-01 00:00), fixed attributes, pictures and sounds stored as
// they are and everything else deflated at one level. Null text on failure.
std::string MakeZip(const std::map<std::string, std::string>& entries, std::string* error);

}  // namespace pack
