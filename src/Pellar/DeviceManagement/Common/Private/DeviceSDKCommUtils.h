#pragma once

#include <Pellar/Private/Log.h>

#include <VXR/VXR.h>

#include <string>
#include <string_view>
#include <vector>

namespace pel {

/// The most elements or records that a device is believed to have of one kind.
inline constexpr int kMaxElements = 65535;

/// The text without the white space at its start, or at its end, whatever the locale.
std::string_view SkipBlanks(std::string_view text);
std::string_view DropTrailingBlanks(std::string_view text);

/// Plain decimal, whatever the locale.
std::string IntToString(const int& value);
std::string UIntToString(const unsigned int& value);

/// The text in a 32-byte field that need not end in a NUL.
std::string Name32ToString(const char* field);

/// The first word of the text, or nothing.
std::string FromString(const std::string& text);

/// The pieces between the commas, without the empty ones.
std::vector<std::string> CommaSeparated(std::string_view text);

/// Replaces `out` by the first word of each piece between the commas. Empty pieces are skipped.
void SplitString(std::vector<std::string>& out, const std::string& text);

/// Whether one of the texts is exactly `wanted`.
bool Holds(const std::vector<std::string>& texts, std::string_view wanted);

/// Names a device to the gateway, by at most the first 255 characters of its index code.
void CopyGuidToTarget(VXR::struVxrDevTarget& target, const std::string& guid);
VXR::struVxrDevTarget TargetOf(const std::string& indexCode);

/// Whether an index code can name a device to the gateway. One that holds a NUL cannot: the gateway would take the
/// device named by what comes before it. Such a code is refused with one Warn line under `logger`, "Failed to
/// `operation`, the index code holds a NUL", written at the caller's `location` (`LOG4CXX_LOCATION`). The line never
/// shows the code. The caller then fails its request with `kRefusedIndexCode`, before it calls the platform.
bool IsUsableIndexCode(const std::string& indexCode, const char* logger, const char* operation,
                       const LogLocation& location);

} // namespace pel
