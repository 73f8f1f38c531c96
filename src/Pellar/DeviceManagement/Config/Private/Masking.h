#pragma once

#include <Pellar/DeviceManagement/Config/Private/Values.h>

#include <string>
#include <string_view>

namespace pel {

/// A reply as it may be logged, its door and card passwords replaced by "******", in linear time. A password key word
/// may be spelled in any case and padded with blanks, and a character reference may stand for any of its letters.
///
/// A reply that spells no password key word is logged as it came, but from where TinyXML's reading stops short of its
/// end (`ReadingStop`): that part, whose key may be what was lost, is logged as a reply in doubt. A reply that TinyXML
/// reads whole, and in which each such spelling is the key of an item that it found, is masked exactly: every value of
/// such an item but its key, all that the item holds, and a text behind it that holds a ">", as a mark inserted into
/// its tag leaves it. Any other reply is in doubt, and shows only the library's own words (`AddOwnWords`) and the marks
/// that touch them: all from the first other byte between two such words to the last is one mask. Thread-safe.
std::string MaskPasswords(std::string_view reply);

/// Adds to the library's own words the names of the elements and attributes of a document that the library wrote, the
/// keys of its items, and `keys`. A word is a whole run of bytes that TinyXML takes into a name. The names of the
/// envelope and of an item, which a reply is read by, are among them from the start. Thread-safe.
void AddOwnWords(const std::string& document, const GetValues& keys = {});

} // namespace pel
