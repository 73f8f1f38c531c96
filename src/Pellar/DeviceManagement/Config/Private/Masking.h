#pragma once

#include <string>
#include <string_view>

namespace pel {

/// A reply as it may be logged, its door and card passwords replaced by "******". Takes linear time.
///
/// A reply that TinyXML reads whole is masked exactly as the parser reads it: every attribute value of an item whose
/// key is a password's, but the key's own, and no other byte, comments and text included. Only where the parse may be
/// a lucky one is a part read as below: a text, comment or other markup, or a value, that names a password key (but for
/// a password item's own key), and a text right behind a password item's tag that reads like the rest of one.
///
/// A reply that names no password key, nor holds a character reference that could spell one, is logged as it came,
/// however damaged, but for the values of a tag that it breaks off in before the tag's key.
///
/// Any other reply is read as it may have been meant: the values of an item that breaks off before its key, or whose
/// damaged key may be a password's, are masked too, and where a password item's tag is too damaged to tell where its
/// values end, all of it up to the next "<" is.
std::string MaskPasswords(std::string_view reply);

} // namespace pel
