#pragma once

#include <Pellar/Facade.h>

#include <string>

// The default names of elements, from the host's prefixes as they are at the moment.
namespace pel {

const tagDeviceTranslation& Prefixes();

/// The prefix, directly followed by the number.
std::string Numbered(const std::string& prefix, unsigned int number);

/// IP channels are counted from `first`. An unknown kind has no name.
std::string MakeChannelName(int kind, unsigned int number, unsigned int first);

/// An unknown kind has no name.
std::string MakeAlarmInputName(int kind, unsigned int number);

std::string MakePartitionName(unsigned int number);
std::string MakeIPName(const std::string& text);

/// The number of the first alarm input or output that belongs to an IP device.
inline constexpr unsigned int kFirstIpAlarm = 32;

} // namespace pel
