#pragma once

#include <string>
#include <string_view>

namespace pel {

/// A reply as it may be logged, its door and card passwords replaced by "******", in linear time. A password key word
/// may be spelled in any case and padded with blanks, and a character reference may stand for any of its letters.
///
/// A reply that spells no password key word is logged as it came. One that TinyXML reads whole, and in which each such
/// spelling is the key of an item that it found, is masked exactly: every value of such an item but its key, and a
/// text behind its tag that holds a ">", as a mark inserted into the tag leaves it. Any other is logged as its
/// skeleton: only the names and marks of its plain tags, and the values of those that spell no key word, stay.
std::string MaskPasswords(std::string_view reply);

} // namespace pel
