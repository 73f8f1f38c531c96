#pragma once

#include <Pellar/Export.h>

#include <NimbraOpenSDKComm/NimbraDDNS.h>

#include <string>
#include <vector>

// A request writes its error pair only when it fails, so pass a fresh structure to get a clean one. None retries, and
// any thread may call: requests to different devices run side by side. Only the first 255 characters of an index code
// count. An index code that holds a NUL would name another device, so a request refuses it before it calls the
// gateway: it logs one warning and leaves (0, 119).
namespace pel {

struct PELLAR_API DeviceLougout {
    /// Removes the device from the gateway. A failure is logged and leaves the gateway's pair.
    static void RequestDeviceLougout(DeviceLougout& out, const std::string& indexCode);

    int module = 0;
    int code = 0;
};

struct PELLAR_API DeviceGuard {
    /// Makes the device upload its alarms. A failure is logged and leaves the gateway's pair.
    static void RequestDeviceGuard(DeviceGuard& out, const std::string& indexCode);

    int module = 0;
    int code = 0;
};

struct PELLAR_API DeviceOffGuard {
    /// Ends the device's upload of alarms. A failure is logged and leaves the gateway's pair.
    static void RequestDeviceOffGuard(DeviceOffGuard& out, const std::string& indexCode);

    int module = 0;
    int code = 0;
};

struct PELLAR_API DeviceSyncTime {
    /// Sets the device's clock to local time through the gateway. A failure is logged and leaves the gateway's pair.
    static void RequestSyncTime(DeviceSyncTime& out, const std::string& indexCode);

    int module = 0;
    int code = 0;
};

struct PELLAR_API DeviceSyncTimeEx {
    /// Sets the device's clock to local time through the network SDK. A failure is logged and leaves (1, its error).
    static void RequestSyncTimeEx(DeviceSyncTimeEx& out, int userId);

    int module = 0;
    int code = 0;
};

struct PELLAR_API DeviceOnlineStateData {
    /// Asks the gateway whether the device is online; if not, the pair tells why. A query that the gateway refuses
    /// reads as offline with the pair untouched. Nothing is logged, but for a refused index code.
    static void RequestDeviceOnlineStateData(DeviceOnlineStateData& out, const std::string& indexCode);

    bool online = false;
    int module = 0;
    int code = 0;
};

struct PELLAR_API OrvanConnectGetDeviceListData {
    /// Lists the cloud account's own devices and then those shared with it, asking for 256 in all. False if either
    /// list cannot be read: that is logged, the pair is the cloud client's, and the list is empty.
    static bool RequestDeviceList(OrvanConnectGetDeviceListData& out);

    std::vector<NimbraOpenSDKComm::CNimbraDDNS::tagDeviceInfo> list;
    int count = 0;
    int module = 9;
    int code = 0;
};

} // namespace pel
