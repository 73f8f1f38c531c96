#pragma once

#include <Abilex/Abilex.h>
#include <Groundel/Export.h>
#include <QvNetSDK/QvNetSDK.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Simulator {

/// The modules of the error pairs that the gateway and the cloud client report.
inline constexpr int kGatewayModule = 5;
inline constexpr int kCloudModule = 9;

/// The codes with which the site refuses a call.
enum ErrorCode : int {
    kNoSuchOutput = 16,
    kNotSupported = 23,
    kNotStarted = 501,
    kUnreachable = 502,
    kWrongPassword = 503,
    kNoSession = 504,
    kOffline = 505,
    kMalformed = 506,
    kWrongBufferSize = 507,
};

/// Thrown inside the simulator; `Site::Serve` turns it into the call's error.
struct PLATFORM_API Refusal {
    int code;
};

/// The bytes of a network-SDK record: zero until written, little-endian.
class PLATFORM_API Record {
public:
    explicit Record(std::size_t size = 0) : bytes(size, '\0') {}
    explicit Record(std::string bytes) : bytes(std::move(bytes)) {}

    /// Each throws `std::out_of_range` rather than write outside the record.
    Record& U8(std::size_t offset, std::uint32_t value) { return Number(offset, value, 1); }
    Record& U16(std::size_t offset, std::uint32_t value) { return Number(offset, value, 2); }
    Record& U32(std::size_t offset, std::uint32_t value) { return Number(offset, value, 4); }
    Record& Text(std::size_t offset, std::string_view text);

    const std::string& Bytes() const { return bytes; }

private:
    Record& Number(std::size_t offset, std::uint32_t value, std::size_t width);

    std::string bytes;
};

/// One call of a remote-configuration callback. An empty record is delivered as a null buffer.
struct RemoteReport {
    std::uint32_t type;
    Record record;
};

/// The items of one configuration, key to value. A nested document is the value of "RequestXml".
using Values = std::map<std::string, std::string>;

/// A simulated device: how it is reached, what it answers, and what has been done to it.
struct PLATFORM_API Device {
    enum class Cloud { Unlisted, Own, Shared };

    /// Stands for every channel that has no record of its own.
    static constexpr int kAnyChannel = std::numeric_limits<int>::min();

    std::string name; ///< Unique in the site. The resolve server and the cloud directory know it.
    std::string serialNumber;
    std::string address;
    std::uint16_t port = 7400;
    std::string userName;
    std::string password;
    int comPort = 0;     ///< 0: on no serial port.
    std::string account; ///< Empty: the device does not register itself.
    Cloud cloud = Cloud::Unlisted;

    /// How long each call that reaches the device waits for its answer. The site is not locked meanwhile, so other
    /// devices answer as usual.
    std::chrono::milliseconds answerDelay{0};

    int queriesUntilOnline = 0;
    bool armed = false;
    std::optional<NET_DVR_TIME> clock; ///< As last set.

    /// By the command that reads them and the element's number, which is 0 where the request names none.
    std::map<std::pair<int, int>, Values> configurations;

    /// By command (or ability type) and channel.
    std::map<std::pair<int, int>, Record> records;

    /// What a remote-configuration session delivers. Empty: the device offers none.
    std::vector<RemoteReport> remoteReports;

    /// The device information.
    Values& Information();

    /// Refuses as a device does that has no such record.
    const Record& RecordAt(int command, int channel) const;

    /// Makes the device offer a capability record, and returns it for filling.
    template <class Capability>
    Capability& Offer()
    {
        auto& slot = std::get<std::optional<Capability>>(capabilities);
        if (!slot)
            slot.emplace("").capable = true;
        return *slot;
    }

    /// Refuses if the device does not offer the record.
    template <class Capability>
    const Capability& Offered() const
    {
        const auto& slot = std::get<std::optional<Capability>>(capabilities);
        if (!slot)
            throw Refusal{kNotSupported};
        return *slot;
    }

private:
    template <class... Capability>
    using Slots = std::tuple<std::optional<Capability>...>;

    Slots<Abilex::AlarmAbility, Abilex::AlarmForHelpAbility, Abilex::AlarmHostAbility, Abilex::AlarmHostZoneConfig,
          Abilex::AudioVideoCompressInfo, Abilex::BasicCapability, Abilex::ClusterCapability, Abilex::DecoderAbility,
          Abilex::DeviceCap, Abilex::IntercomNoticeVideoAbility, Abilex::ManualClickThermCap,
          Abilex::VideoIntercomCapAbility, Abilex::WallAbility>
        capabilities;
};

} // namespace Simulator
