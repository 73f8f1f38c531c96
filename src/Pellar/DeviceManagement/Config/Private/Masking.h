#pragma once

#include <string>
#include <string_view>

namespace pel {

/// A reply as it may be logged: every value of a door or card password item but its key is replaced by "******", and
/// the rest is kept. The text need not be well-formed; the values of an item that breaks off before its key, or whose
/// damaged key may be a password's, are masked too, and where a password item's tag is too damaged to tell where its
/// values end, all of it up to the next "<" is. Takes linear time.
std::string MaskPasswords(std::string_view reply);

} // namespace pel
