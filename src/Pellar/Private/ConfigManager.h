#pragma once

#include <Pellar/Facade.h>
#include <Pellar/Private/CallbackMap.h>

#include <Groundel/Singleton.h>

#include <boost/thread/shared_mutex.hpp>

#include <atomic>

namespace pel {

/// The library's state: whether the gateway runs, the host's callbacks and settings, and where events go.
class CConfigManager : Groundel::CNonThreadSafe {
public:
    CConfigManager();

    bool Init(const PellarInitParam& param);
    bool UnInit();

    void RegisterACSEventCallBack(ACSEventCallBack callback, void* user) { eventCallbacks.Register(callback, user); }
    void UnRegisterACSEventCallBack(ACSEventCallBack callback) { eventCallbacks.UnRegister(callback); }
    void RegisterAlarmCallBack(AlarmCallBack callback, void* user) { alarmCallbacks.Register(callback, user); }
    void UnRegisterAlarmCallBack(AlarmCallBack callback) { alarmCallbacks.UnRegister(callback); }

    /// Ends caching for good, and replays what was cached.
    void HandleCacheEvents();

    // The host's settings. No lock guards them.
    std::vector<std::string> serialNumbers;
    tagDeviceTranslation translation;
    IRequestLoginDataFilterStrategy* loginFilter = nullptr;
    QvDomainParams qvDomainParams;
    AlarmCallBack strovexAlarmCallBack = nullptr;
    void* strovexAlarmUser = nullptr;

private:
    // Let through from `PellarInit` to `PellarUnInit`, the unload or the exit. A call at any other time is refused and
    // counted, and each run of such calls is logged in one line, at the next start or at the unload or exit.
    static void VxrEventCallBack(struVxrEventInfo* event, const char* extra, void* user);
    static void VxrRawEventCallBack(long command, void* alarmer, char* info, unsigned long length, void* user);

    void OnVxrEvent(struVxrEventInfo* event, const char* extra);
    void OnRawEvent(long command, void* alarmer, char* info, unsigned long length);

    /// False if caching has ended meanwhile.
    bool TryToCache(const struVxrEventInfo* event, const char* extra);

    /// Once caching has ended: returns when no thread is still appending an event.
    void WaitForAppends();

    bool inited = false;
    CallbackMap<ACSEventCallBack> eventCallbacks;
    CallbackMap<AlarmCallBack> alarmCallbacks;
    std::atomic<bool> cacheEvents{true};

    /// Held shared from the moment a thread relies on `cacheEvents` being true until its event is queued.
    boost::shared_mutex appending;
};

inline CConfigManager& ConfigManager()
{
    return Groundel::CSingleton<CConfigManager>::Instance();
}

} // namespace pel
