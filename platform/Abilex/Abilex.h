#pragma once

#include <Groundel/Export.h>

#include <cstdint>
#include <string>
#include <vector>

/// The capability parser. A record is constructed from a text, which may be empty, and filled by its static query for
/// the device of a network-SDK user id. A query that fails returns false, sets `error` and leaves the record alone.
namespace Abilex {

/// Something that a device may or may not offer.
struct PLATFORM_API CBaseCapability {
    bool Capable() const { return capable; }

    bool capable = false;
};

/// An inclusive range of numbers.
struct PLATFORM_API RangeCapability : CBaseCapability {
    std::int32_t min = 0;
    std::int32_t max = 0;
};

/// The numbers of a device's elements of one kind: its own, and those on extension modules.
struct PLATFORM_API RangeGroup : CBaseCapability {
    RangeCapability local;
    RangeCapability extended;
};

struct PLATFORM_API CapabilityRecord : CBaseCapability {
    explicit CapabilityRecord(std::string text) : text(std::move(text)) {}

    std::string text; ///< The device's own description.
};

struct PLATFORM_API BasicCapability : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetBasicCapability(BasicCapability& out, std::uint32_t& error, int userId);

    RangeGroup zones;
    RangeGroup alarmOutputs;
    bool wantsTimeSync = false;
    bool deviceCapFlag = false;
};

struct PLATFORM_API DeviceCap : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetDeviceCapability(DeviceCap& out, std::uint32_t& error, int userId);

    bool deviceCapFlag = false;
};

struct PLATFORM_API AlarmAbility : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetAlarmAbility(AlarmAbility& out, std::uint32_t& error, int userId, int channel);

    std::int32_t auxAlarmChannel = 0;
};

struct PLATFORM_API AlarmHostAbility : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetAlarmHostAbility(AlarmHostAbility& out, std::uint32_t& error, int userId, bool isLoginMode1);

    std::vector<std::string> outputTypes;
    std::int32_t partitionCount = 0;

    /// What a device reports whose `LoginMode` is 1.
    struct {
        std::int32_t partitionCount = 0;
        std::int32_t localZoneCount = 0;
        std::int32_t extendedZoneCount = 0;
        std::int32_t wirelessZoneCount = 0;
    } loginMode1;
};

struct PLATFORM_API AlarmHostZoneConfig : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;

    struct Zone {
        std::string name;
        std::int32_t partition = 0;
    };
    std::vector<Zone> zones;
};

struct PLATFORM_API JsonConfigApp {
    /// A failure is also the network SDK's last error.
    static bool GetAlarmHostZoneConfiguration(AlarmHostZoneConfig& out, std::uint32_t& error, int userId);
};

struct PLATFORM_API DecoderAbility : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetDecoderAbility(DecoderAbility& out, std::uint32_t& error, int userId);

    bool hasDecodeInputs = false;
    RangeCapability vgaInputs;
    RangeCapability dviInputs;
    RangeCapability hdmiInputs;
};

struct PLATFORM_API WallAbility : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetWallAbility(WallAbility& out, std::uint32_t& error, int userId, int wall, int channel);

    RangeCapability baseMaps;
    RangeCapability virtualLeds;
};

struct PLATFORM_API ClusterCapability : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetClusterCap(ClusterCapability& out, std::uint32_t& error, int userId);
};

struct PLATFORM_API ManualClickThermCap : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetManualClickThermCapability(ManualClickThermCap& out, std::uint32_t& error, int userId, int channel);

    bool supported = false;
};

struct PLATFORM_API IntercomNoticeVideoAbility : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetNoticeVideoCapability(IntercomNoticeVideoAbility& out, std::uint32_t& error, int userId,
                                         int channel);
};

struct PLATFORM_API VideoIntercomCapAbility : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetVideoIntercomCapability(VideoIntercomCapAbility& out, std::uint32_t& error, int userId, int channel);
};

struct PLATFORM_API IntercomDeviceWorkStatus : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
};

struct PLATFORM_API AlarmForHelpAbility : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;

    /// Takes `error` by value, so it reports none.
    static bool GetAlarmForHelpAbility(AlarmForHelpAbility& out, std::uint32_t error, int userId, int channel);

    std::vector<std::string> callAnswers;
};

struct PLATFORM_API AudioVideoCompressInfo : CapabilityRecord {
    using CapabilityRecord::CapabilityRecord;
    static bool GetAudioVideoCompressInfo(AudioVideoCompressInfo& out, std::uint32_t& error, int userId,
                                          int audioChannel, int talkChannel, int videoChannel);

    std::vector<std::int32_t> audioInputs;
    CBaseCapability audioOutput;
};

} // namespace Abilex
