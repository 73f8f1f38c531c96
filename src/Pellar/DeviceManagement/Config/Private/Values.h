#pragma once

#include <map>
#include <string>
#include <utility>

namespace pel {

/// The values of a reply, by key.
using GetValues = std::map<std::string, std::string>;

/// The items of a set document: key to (cfgValue, optValue).
using SetValues = std::map<std::string, std::pair<std::string, std::string>>;

/// Thrown by a class's `GetParams` to fail the read like any refused reply. It never leaves the library.
struct UnreadableReply {};

} // namespace pel
