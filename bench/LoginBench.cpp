/*
 * Measures how the time of a login grows with the zones and channels that a recorder has, and how
 * much heap repeated logins leave in use. Both rows set up a simulated recorder with Install and
 * repeat LogInAndOut on it.
 */
#include "Bench.h"

#include <Pellar/Pellar.h>
#include <Simulator/Models.h>
#include <Simulator/Site.h>

#include <malloc.h>

namespace {

using namespace Simulator;

/// A recorder with this many zones, analog channels and IP channels.
tessera::LoginParam Install(int elements)
{
    Device device = Models::Recorder();
    for (const char* key : {"alarmInNum", "channelNumber", "digitalChannelNumber"})
        device.Information()[key] = std::to_string(elements);
    device.records[{1062, Device::kAnyChannel}] = device.RecordAt(1062, 0);
    device.records[{1201, Device::kAnyChannel}] = Models::AlarmHost().RecordAt(1201, 0);
    Site::Instance().ClearFaults();
    Site::Instance().Add(device);
    return Models::LoginTo(device);
}

void LogInAndOut(const tessera::LoginParam& login, std::size_t elements)
{
    pel::OrvanDeviceLoginData data;
    Require(pel::OrvanDeviceLoginData::RequestLoginData(data, login, "device"), "logging in");
    // Analog and IP channels are listed separately, with one channel besides: 512 elements give
    // 512 zones and 1,025 channels.
    Require(data.zones.size() == elements && data.channels.size() == 2 * elements + 1, "listing the elements");
    pel::DeviceLougout logout;
    pel::DeviceLougout::RequestDeviceLougout(logout, "device");
    Require(logout.code == 0, "logging out");
}

Body LoginWith(int elements)
{
    return [elements](benchmark::State& state) {
        const tessera::LoginParam login = Install(elements);
        while (state.KeepRunning())
            LogInAndOut(login, elements);
    };
}

double HeapGrowth()
{
    const auto megabytesInUse = [] {
        return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / (1 << 20);
    };
    const tessera::LoginParam login = Install(8);
    // One round before the baseline keeps what is allocated once and then kept from counting as
    // growth.
    LogInAndOut(login, 8);
    const double before = megabytesInUse();
    for (int i = 0; i < 10'000; ++i)
        LogInAndOut(login, 8);
    return std::max(0.0, megabytesInUse() - before);
}

} // namespace

void AddLoginBenchmarks()
{
    // With ten times the elements, linear work gives a ratio near 10 and quadratic work one near
    // 100.
    Compare("log in 5,120 zones and channels, against 512", LoginWith(5120), LoginWith(512), {Target::TimeAtMost, 12});
    // Over 10,000 rounds, 0.1 MB allows about 10 bytes a round.
    LimitMemory("heap added by 10,000 logins and logouts", HeapGrowth, 0.1);
}
