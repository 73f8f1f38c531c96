#pragma once

#include <Simulator/Device.h>
#include <tessera/LoginParam.h>

#include <string>

/// A believable device of each kind. Each has an address of its own and accepts `kUserName` with `kPassword`.
namespace Simulator::Models {

inline constexpr const char* kUserName = "operator";
inline constexpr const char* kPassword = "lantern-42";

/// The parameters of a direct login over TCP/IP that the device accepts.
PLATFORM_API tessera::LoginParam LoginTo(const Device& device);

/// Two analog and three IP channels, a zero channel, local and IP alarm inputs and outputs, two disks.
PLATFORM_API Device Recorder();

/// One channel, two wireless inputs and a PIR input.
PLATFORM_API Device Camera();

/// Display outputs and inputs, and a video wall with base maps and virtual LEDs.
PLATFORM_API Device Decoder();

/// A decoder that describes its outputs in groups.
PLATFORM_API Device MatrixDecoder();

PLATFORM_API Device StorageServer();

/// Four zones, two partitions and two outputs, which it lists one by one.
PLATFORM_API Device AlarmHost();

/// An alarm host whose `LoginMode` is 1: it hands over its zones as one list.
PLATFORM_API Device WirelessAlarmHost();

/// Two doors with two readers each. Also on serial port 3, and registers itself as "gatehouse".
PLATFORM_API Device DoorController();

/// One lane with two channel controllers.
PLATFORM_API Device Turnstile();

/// Three floors and two readers.
PLATFORM_API Device ElevatorController();

/// A help-call intercom with a lock, a siren and audio in both directions.
PLATFORM_API Device Intercom();

/// A recorder cluster that reports its work state in two records.
PLATFORM_API Device Cluster();

/// One channel of a work-state record.
struct ChannelState {
    int number;
    int recording = 0;
    int signalLost = 0;
    int hardwareFault = 0;
    std::uint32_t links = 0;
    std::uint32_t ipLinks = 0;
};

struct Disk {
    std::uint32_t volume;
    std::uint32_t free;
};

PLATFORM_API Record WorkState(const std::vector<Disk>& disks, const std::vector<ChannelState>& channels);

} // namespace Simulator::Models
