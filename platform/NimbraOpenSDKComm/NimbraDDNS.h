#pragma once

#include <Groundel/Export.h>

#include <cstdint>
#include <string>
#include <vector>

/// The cloud directory client. A call that returns false leaves its pair for `Groundel::Error::GetLastError`.
namespace NimbraOpenSDKComm {

/// Keeps the client signed in for as long as it lives.
class PLATFORM_API CNimbraOpenSDKData {
public:
    CNimbraOpenSDKData();
};

class PLATFORM_API CNimbraDDNS {
public:
    struct tagDeviceInfo {
        std::string address;
        std::uint16_t port = 0;
        std::string name;
        std::string serialNumber;
    };

    /// Finds one device by whichever of the two texts is not empty.
    bool GetDeviceInfo(tagDeviceInfo& device, const std::string& serialNumber, const std::string& name);

    /// Appends at most `limit` of the account's own devices, or of those shared with it.
    bool GetDeviceInfoList(std::vector<tagDeviceInfo>& devices, bool shared, int limit);
};

} // namespace NimbraOpenSDKComm
