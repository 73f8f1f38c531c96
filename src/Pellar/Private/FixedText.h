#pragma once

#include <cstddef>
#include <string_view>

// Texts in the fixed-width fields of gateway and device records.
namespace pel {

inline std::string_view UpToNul(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

/// The text in a field that need not end in a NUL.
template <std::size_t Width>
std::string_view TextIn(const char (&field)[Width])
{
    return UpToNul({field, Width});
}

/// Copies as much of the text into a zeroed field as leaves room for the closing NUL.
template <std::size_t Width>
void CopyTerminated(char (&field)[Width], std::string_view text)
{
    UpToNul(text).copy(field, Width - 1);
}

} // namespace pel
