#pragma once

#include <Pellar/Export.h>

#include <cstddef>

namespace pel {

/// The work state of a device with up to `Channels` channels. Channel n is at index n - 1.
///
/// A request adds to the disk totals, writes the pair only on a failure, and leaves what it does not reach as it was;
/// so pass a fresh structure. If no work state can be had at all, that is logged and every channel shows a lost signal
/// and a hardware fault. Any thread may make a request.
template <std::size_t Channels>
struct PELLAR_API DeviceStateData {
    int diskTotalVolume = 0; ///< Stops at the largest int.
    int diskTotalFree = 0;   ///< Stops at the largest int.
    unsigned short recordStatus[Channels] = {};
    unsigned short signalStatus[Channels] = {};   ///< 1: the signal is lost.
    unsigned short hardwareStatus[Channels] = {}; ///< 1: a fault.
    unsigned int linkCount[Channels] = {};        ///< Client connections.
    bool recycleRecord = false;                   ///< The device records in a loop.
    unsigned int ipLinkCount[Channels] = {};
    unsigned int ipChanValue[Channels] = {}; ///< Of an encoder only.
    bool ipChanStateRead = false;            ///< `ipChanValue` and `ipChanFlag` are complete.
    bool ipChanFlag[Channels] = {};          ///< Of an encoder only.
    int module = 0;
    int code = 0;
};

struct PELLAR_API EncodeDeviceStateData : DeviceStateData<512> {
    /// Reads an encoder's work state. A failure of the SDK leaves (1, its error), except that the IP-channel states are
    /// optional. Where they are read, they replace `recordStatus`.
    static void RequestDeviceStateData(EncodeDeviceStateData& out, int userId);
};

struct PELLAR_API ClusterDeviceStateData : DeviceStateData<1024> {
    /// Collects the records that a cluster sends, for at most 10 seconds. If none comes the pair is (1, 29).
    static void RequestClusterDeviceStateData(ClusterDeviceStateData& out, int userId);
};

} // namespace pel
