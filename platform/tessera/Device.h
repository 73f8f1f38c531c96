#pragma once

#include <cstdint>

namespace tessera {

struct Device {
    /// The groups under which the host lists its devices.
    enum DeviceCategory : std::int32_t {
        Uncategorised = -1,
        Encoder = 0,
        Decoder = 1,
        StorageServer = 2,
        IntercomManagerStation = 14,
        IntercomDoorStation = 15,
        IntercomIndoorStation = 16,
        AlarmDevice = 101,
        AccessController = 102,
        Class258Device = 103,
    };
};

} // namespace tessera
