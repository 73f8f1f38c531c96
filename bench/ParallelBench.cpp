/*
 * Checks that a slow device holds up only the calls made to it. Three rows compare 16 threads,
 * each with its own device, to one thread doing the same work on one device. The last row times
 * logins to a prompt device with and without another thread reading from a slow one. Devices are
 * installed and logged in before the clock starts.
 */
#include "Bench.h"

#include <Pellar/Pellar.h>
#include <Simulator/Models.h>
#include <Simulator/Site.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace Simulator;
using Clock = std::chrono::steady_clock;

// If each piece of work waits once for its device, one thread needs 8 x 25 ms = 0.2 s. Sixteen
// threads need about the same when they wait side by side, but 3.2 s when they wait in turn.
constexpr int kDevices = 16, kCallsEach = 8;
constexpr auto kDeviceDelay = std::chrono::milliseconds(25);

std::string NameOf(int number)
{
    return "door-" + std::to_string(number);
}

/// A door controller that answers every call after `delay`, logged in under its name.
void Install(const std::string& name, int number, std::chrono::milliseconds delay)
{
    Device device = Models::DoorController();
    device.name = name;
    device.address = "192.0.2." + std::to_string(number);
    device.comPort = 0;
    device.account.clear();
    Site::Instance().Add(device);
    pel::OrvanDeviceLoginData data;
    Require(pel::OrvanDeviceLoginData::RequestLoginData(data, Models::LoginTo(device), name), "logging in");
    // Set only after the login, so that setting up is not slowed by the delay.
    Site::Instance().With([&](Network& network) { network.devices.at(name).answerDelay = delay; });
}

void LogIn(const std::string& name)
{
    // Works on a copy, so the login itself runs outside With. The device is still logged in under
    // this name from Install, and nothing logs it out between calls.
    const Device device = Site::Instance().With([&](Network& network) { return network.devices.at(name); });
    pel::OrvanDeviceLoginData data;
    Require(pel::OrvanDeviceLoginData::RequestLoginData(data, Models::LoginTo(device), name), "logging in");
}

void ReadDoor(const std::string& name)
{
    pel::DoorConfigParameters door;
    door.doorIndex = 1;
    // Checking a value that was read keeps an empty answer from passing for a fast one.
    Require(pel::CDoorInfoParamsConfig::Instance().GetConfigParams(name, door) && door.openTime == 5, "reading");
}

void WriteDoor(const std::string& name)
{
    pel::DoorConfigParameters door;
    door.doorIndex = 2;
    door.doorName = name;
    Require(pel::CDoorInfoParamsConfig::Instance().SetConfigParams(name, door), "writing");
}

/// The seconds that `threads` threads take, each doing `work` on its own device `kCallsEach` times.
double OnThreads(int threads, void (*work)(const std::string&))
{
    Site::Instance().ClearFaults();
    for (int number = 1; number <= threads; ++number)
        Install(NameOf(number), number, kDeviceDelay);

    std::vector<std::thread> running;
    // Starting the threads is part of the time, and the end is set by the slowest of them.
    const auto start = Clock::now();
    for (int number = 1; number <= threads; ++number) {
        running.emplace_back([number, work] {
            for (int call = 0; call < kCallsEach; ++call)
                work(NameOf(number));
        });
    }
    for (std::thread& thread : running)
        thread.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The seconds of 20 logins to a prompt device, while another thread reads a device that takes 2 s to answer.
double LoginsBeside(bool slowDevice)
{
    // Both devices are installed in either case, so the reading thread is the only difference
    // between the two figures.
    Site::Instance().ClearFaults();
    Install("prompt", 200, {});
    Install("slow", 201, std::chrono::seconds(2));

    std::atomic<bool> stop = false;
    std::thread reader;
    if (slowDevice) {
        reader = std::thread([&stop] {
            while (!stop) {
                pel::DeviceInfo info;
                // The result is not checked, as the read serves only to keep a call waiting on the
                // slow device.
                pel::CDeviceInfoParamsConfig::Instance().GetConfigParams("slow", info);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // until its read waits on the device
    }
    const auto start = Clock::now();
    for (int login = 0; login < 20; ++login)
        LogIn("prompt");
    // Taken before the reader is stopped: it notices `stop` only once its read returns, and
    // joining it can therefore take seconds that do not belong to the logins.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    if (reader.joinable())
        reader.join();
    return seconds;
}

// The work per thread is the same on both sides, so the ratio is near 1 if the calls overlap and
// near 16 if they run one after another.
void CompareThreads(const std::string& what, void (*work)(const std::string&))
{
    CompareRuns(
        what, [work] { return OnThreads(kDevices, work); }, [work] { return OnThreads(1, work); },
        {Target::TimeAtMost, 1.5});
}

} // namespace

void AddParallelBenchmarks()
{
    CompareThreads("16 slow devices at once: 8 logins each", LogIn);
    CompareThreads("16 slow devices at once: 8 door reads each", ReadDoor);
    CompareThreads("16 slow devices at once: 8 door writes each", WriteDoor);
    CompareRuns(
        "20 logins while a device takes 2 s to answer", [] { return LoginsBeside(true); },
        [] { return LoginsBeside(false); }, {Target::TimeAtMost, 1.5});
}
