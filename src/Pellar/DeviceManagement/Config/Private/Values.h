#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace pel {

/// The values of a reply, by key.
using GetValues = std::map<std::string, std::string>;

/// The items of a set document: key to (cfgValue, optValue).
using SetValues = std::map<std::string, std::pair<std::string, std::string>>;

/// Thrown by a class's `GetParams` to fail the read like any refused reply. It never leaves the library.
struct UnreadableReply {};

/// Thrown while a set document is printed, so that the write fails before anything is sent. It never leaves the
/// library.
struct UnwritableText {
    std::string field; ///< Where the text would stand: a key, or the path of an element.
};

/// Where the text holds a control character other than tab, line feed and carriage return, or npos. XML 1.0 cannot
/// carry one, not even as a character reference, and a NUL would end the document where the gateway reads it.
inline std::size_t FirstUnwritable(std::string_view text)
{
    const auto forbidden = [](unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; };
    const auto at = std::find_if(text.begin(), text.end(), forbidden);
    return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

inline bool IsWritable(std::string_view text)
{
    return FirstUnwritable(text) == std::string_view::npos;
}

} // namespace pel
