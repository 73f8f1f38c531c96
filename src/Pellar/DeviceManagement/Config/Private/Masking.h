#pragma once

#include <string>
#include <string_view>

namespace pel {

/// A reply as it may be logged: the values of door and card password items are replaced by "******". The text need
/// not be well-formed; where damage hides an item's key, its values are masked too. Takes linear time.
std::string MaskPasswords(std::string_view reply);

} // namespace pel
