#pragma once

#include <Pellar/Export.h>

#include <string>
#include <vector>

namespace pel {

/// The records of a device's elements. Where the device gives an element no name, its name is a prefix from
/// `tagDeviceTranslation` followed by a number.
struct PELLAR_API DeviceSDKComm {
    struct PELLAR_API ChannelStruct {
        enum Kind : int { Analog = 0, Ip = 1, Zero = 2, SnapshotOnly = 5 };

        int id = -1;
        std::string name;
        int kind = Analog;
        bool configured = false; ///< A device is assigned to it; for an analog channel, it is enabled.
        bool online = false;
    };

    struct PELLAR_API AlarmInputStruct {
        enum Kind : int { Local = 0, Ip = 1, Wireless = 2, Pir = 3, Event = 4 };

        int id = -1;
        std::string name;
        int kind = Local;
        bool enabled = false;
        int linkedChannel = -1; ///< Only wireless and PIR inputs have one.
    };

    /// A display output of a decoder.
    struct PELLAR_API OutputStruct {
        int id = -1;
        int firstId = -1; ///< The first output of the same kind.
        int kind = 0;     ///< 0 to 3.
        bool enabled = false;
        bool available = false;
    };

    struct PELLAR_API DeviceDecodeOutputStruct {
        int start[4] = {-1, -1, -1, -1}; ///< The first output of each kind.
        int count[4] = {};               ///< How many there are of each kind.
        std::vector<OutputStruct> outputs;
    };

    struct PELLAR_API ZoneStruct {
        int id = -1; ///< Counted from 0.
        std::string name;
        bool enabled = false;
        int subsystem = -1; ///< Its partition, if the device names one.
    };

    struct PELLAR_API PartitionStruct {
        int id = -1; ///< Counted from 1.
        std::string name;
        bool enabled = false;
    };

    struct PELLAR_API AlarmOutputStruct {
        int id = 0;
        std::string name;
        bool enabled = false;
    };

    /// A door, an elevator floor or a channel controller.
    struct PELLAR_API DoorStruct {
        int id = 0;
        std::string name;
        bool enabled = false;
    };

    /// A decoder input or a card reader.
    struct PELLAR_API LinkedElementStruct {
        int id = 0;
        std::string name;
        int link = 0; ///< Of an input: 0 VGA, 1 HDMI, 2 DVI. Of a reader: its door, or -1 in an elevator.
        bool enabled = false;
    };

    /// A base map or a virtual LED of a video wall.
    struct PELLAR_API WallElementStruct {
        int id = 0;
        std::string name;
        bool enabled = false;
        bool flag = false;
    };
};

} // namespace pel
