#include <Pellar/Private/ConfigManager.h>

#include <Pellar/Private/Log.h>
#include <Pellar/Private/VXREventCacheManager.h>

#include <boost/thread/locks.hpp>

namespace pel {
namespace {

int GatewayMode(int hostMode)
{
    if (hostMode < 0)
        return 0;
    return hostMode == 1 ? 1 : 2;
}

} // namespace

CConfigManager::CConfigManager()
{
    // Made now, still without a thread or a file, so that they outlive a static object of the host that initialises
    // the library in its constructor and stops it in its destructor.
    CVXREventCacheManager::Instance();
    CEventHardDiskCacheManager::Instance();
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
    gatewayCalls.Open();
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
    gatewayCalls.CloseAndWait();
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
    if (!user)
        return;
    auto& manager = *static_cast<CConfigManager*>(user);
    if (const CallGate::Pass call(manager.gatewayCalls); call)
        manager.OnVxrEvent(event, extra);
    else
        RefuseLate("an event");
}

void CConfigManager::VxrRawEventCallBack(long command, void* alarmer, char* info, unsigned long length, void* user)
{
    if (!user)
        return;
    auto& manager = *static_cast<CConfigManager*>(user);
    if (const CallGate::Pass call(manager.gatewayCalls); call)
        manager.OnRawEvent(command, alarmer, info, length);
    else
        RefuseLate("a raw alarm");
}

void CConfigManager::RefuseLate(const char* what)
{
    PELLAR_LOG(Error, "pel", "Failed to take %s that the gateway delivered after the library was stopped", what);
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
