#include <Pellar/Private/ConfigManager.h>

#include <Pellar/Private/Log.h>
#include <Pellar/Private/VXREventCacheManager.h>

#include <boost/thread/locks.hpp>

#include <limits>
#include <new>
#include <string>

#ifdef _WIN32
#include <windows.h>

namespace {

/// Windows ends every other thread of a process that exits before it destroys the library's statics.
std::atomic<bool> otherThreadsEnded{false};

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID processEnds)
{
    if (reason == DLL_PROCESS_DETACH && processEnds)
        otherThreadsEnded = true;
    return TRUE;
}
#else
namespace {

constexpr bool otherThreadsEnded = false;

} // namespace
#endif

namespace pel {
namespace {

int GatewayMode(int hostMode)
{
    if (hostMode < 0)
        return 0;
    return hostMode == 1 ? 1 : 2;
}

/// The gateway's calls into the library: let through while it is started, and refused and counted otherwise. Made on
/// first use and never destroyed, since a gateway may go on calling while the process exits, after the library's
/// objects have gone.
struct GatewayCalls {
    CallGate gate{false};
    // Refused since the last start, and logged at the next start or at the unload or exit.
    std::atomic<std::size_t> lateEvents{0};
    std::atomic<std::size_t> lateAlarms{0};
};

GatewayCalls& Gateway()
{
    alignas(GatewayCalls) static unsigned char storage[sizeof(GatewayCalls)];
    static GatewayCalls* const calls = new (storage) GatewayCalls;
    return *calls;
}

/// From its start no call of the gateway is let through; returns once none runs but those on this thread, which it
/// cannot wait for.
void EndGatewayCalls()
{
    Gateway().gate.CloseAndWait(CallbackFrame::CallsHere(&Gateway().gate));
}

/// Logs the calls refused since the last line.
void ReportLate()
{
    GatewayCalls& calls = Gateway();
    const std::size_t events = calls.lateEvents.exchange(0), alarms = calls.lateAlarms.exchange(0);
    if (events != 0 || alarms != 0)
        PELLAR_LOG(Error, "pel",
                   "Failed to take %s events and %s raw alarms that the gateway delivered after the library "
                   "was stopped",
                   std::to_string(events).c_str(), std::to_string(alarms).c_str());
}

/// Runs `call` if the gateway's calls are let through, and counts it in `late` otherwise.
template <class Call>
void OnGatewayCall(std::atomic<std::size_t> GatewayCalls::*late, const Call& call)
{
    GatewayCalls& calls = Gateway();
    if (const CallGate::Pass pass(calls.gate); pass) {
        const CallbackFrame frame(&calls.gate);
        call();
    } else {
        ++(calls.*late);
    }
}

/// Made after the cache, and so destroyed before it, at the unload and at an exit without `PellarUnInit`: ends the
/// gateway's calls before anything that they use goes, so that the cache then saves what it holds with no gateway
/// thread inside it.
struct EndGatewayCallsAtUnload {
    EndGatewayCallsAtUnload() = default;
    EndGatewayCallsAtUnload(const EndGatewayCallsAtUnload&) = delete;
    EndGatewayCallsAtUnload& operator=(const EndGatewayCallsAtUnload&) = delete;
    ~EndGatewayCallsAtUnload()
    {
        // A call on a thread that the system has ended never returns.
        if (otherThreadsEnded)
            Gateway().gate.CloseAndWait(std::numeric_limits<int>::max());
        else
            EndGatewayCalls();
        ReportLate();
    }
};

} // namespace

CConfigManager::CConfigManager()
{
    // Made now, still without a thread or a file, so that they outlive a static object of the host that initialises
    // the library in its constructor and stops it in its destructor.
    CVXREventCacheManager::Instance();
    CEventHardDiskCacheManager::Instance();
    static const EndGatewayCallsAtUnload endAtUnload;
}

bool CConfigManager::Init(const PellarInitParam& param)
{
    if (inited)
        return false;

    // Before the gateway starts its threads, and before the host's threads make requests.
    PrepareLog();
    if (VXR::VXR_Init({GatewayMode(param.mode), param.param1, param.param2}) != 0) {
        const auto error = VXR::VXR_GetLastError();
        Groundel::Error::SetLastError(error);
        PELLAR_LOG(Error, "pel", "Failed to VXR_Init, error code: %d-%d", error.module, error.code);
        return false;
    }
    ReportLate();
    Gateway().gate.Open();
    if (const int result = VXR::VXR_SetEventCallBack(VxrEventCallBack, this); result != 0)
        PELLAR_LOG(Debug, "pel", "Failed to VXR_SetEventCallBack, error code: %d", result);
    if (const int result = VXR::VXR_SetRawEventCallBack(VxrRawEventCallBack, this); result != 0)
        PELLAR_LOG(Debug, "pel", "Failed to VXR_SetRawEventCallBack, error code: %d", result);

    inited = true;
    return true;
}

bool CConfigManager::UnInit()
{
    if (!inited)
        return false;
    // The stop waits for every running callback, and so would wait for this one for ever.
    if (CallbackFrame::InCallback()) {
        PELLAR_LOG(Error, "pel", "Failed to stop the library from within a callback, which the stop would wait for");
        return false;
    }

    VXR::VXR_SetEventCallBack(nullptr, nullptr);
    VXR::VXR_SetRawEventCallBack(nullptr, nullptr);
    VXR::VXR_UnInit();
    // The gateway need not wait for its running calls when its callbacks are removed, nor stop calling at once.
    EndGatewayCalls();
    // Not left to the unload: that holds the loader's lock, which a thread that still has work to do may need.
    CEventHardDiskCacheManager::Instance().FlushAndStop();
    inited = false;
    return true;
}

void CConfigManager::HandleCacheEvents()
{
    CEventHardDiskCacheManager& disk = CEventHardDiskCacheManager::Instance();
    // Before caching ends, so that a stop that comes at any later point waits for the replay.
    const CEventHardDiskCacheManager::ReplayClaim claim(disk);
    if (cacheEvents.exchange(false)) {
        WaitForAppends();
        // Afterwards every cached event is in the file or held, and this thread has the connection to itself.
        disk.HandOver([this](struVxrEventInfo& event, const HeldText& extra) { OnVxrEvent(&event, extra.c_str()); });
    }
    PELLAR_LOG(Info, "[Event cache]", " Cache events push finish .");
}

void CConfigManager::VxrEventCallBack(struVxrEventInfo* event, const char* extra, void* user)
{
    if (user)
        OnGatewayCall(&GatewayCalls::lateEvents, [&] { static_cast<CConfigManager*>(user)->OnVxrEvent(event, extra); });
}

void CConfigManager::VxrRawEventCallBack(long command, void* alarmer, char* info, unsigned long length, void* user)
{
    if (user) {
        OnGatewayCall(&GatewayCalls::lateAlarms,
                      [&] { static_cast<CConfigManager*>(user)->OnRawEvent(command, alarmer, info, length); });
    }
}

void CConfigManager::OnVxrEvent(struVxrEventInfo* event, const char* extra)
{
    if (!cacheEvents || !TryToCache(event, extra))
        eventCallbacks.Dispatch(event, extra);
}

void CConfigManager::OnRawEvent(long command, void* alarmer, char* info, unsigned long length)
{
    alarmCallbacks.Dispatch(command, alarmer, info, length);
}

bool CConfigManager::TryToCache(const struVxrEventInfo* event, const char* extra)
{
    const boost::shared_lock<boost::shared_mutex> lock(appending);
    if (!cacheEvents)
        return false;
    if (event)
        CVXREventCacheManager::Instance().AppendToCache(*event, extra);
    return true;
}

void CConfigManager::WaitForAppends()
{
    // Released at once: a gateway thread that comes later sees that caching has ended, and must not wait for the file.
    const boost::unique_lock<boost::shared_mutex> lock(appending);
}

} // namespace pel
