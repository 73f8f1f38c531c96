#pragma once

#include <Groundel/Export.h>
#include <QvNetSDK/QvNetSDK.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Groundel {

namespace FileUtil {

/// The folder of the running executable, ending in a path separator; empty if the system does not tell.
PLATFORM_API std::string GetCurExeDirUtf8();

} // namespace FileUtil

namespace NetDriveUtil {

/// The addresses of a host name as texts, IPv4 before IPv6; empty if it does not resolve.
PLATFORM_API std::vector<std::string> GetAddressByName(const std::string& name);

} // namespace NetDriveUtil

namespace StringUtil {

/// `text` with every occurrence of `pattern` replaced, from left to right. A replacement is never searched again.
PLATFORM_API std::string StringReplace(const char* text, const std::string& pattern, const std::string& replacement);

} // namespace StringUtil

namespace TimeUtil {

/// Seconds since the epoch as local calendar time.
PLATFORM_API NET_DVR_TIME TimeT2DVRTime(std::int64_t seconds);

} // namespace TimeUtil

} // namespace Groundel
