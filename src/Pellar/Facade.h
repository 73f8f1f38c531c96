#pragma once

#include <Pellar/Export.h>

#include <VXR/VXR.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pel {

using VXR::struVxrEventInfo;

/// Receives a device event. `extra` may be null. Both pointers, and the event's pictures, are valid only during the
/// call. Runs on gateway threads, several at once, and on the thread of `PellarHandleCacheEvents`. It must not throw.
/// It may make requests, register and remove callbacks of either kind, and ask for the replay; `PellarUnInit` from a
/// callback is refused.
using ACSEventCallBack = void (*)(struVxrEventInfo* event, const char* extra, void* user);

/// Receives a raw alarm, on gateway threads. The same holds as for `ACSEventCallBack`; a replay that it asks for runs
/// on its thread, inside it.
using AlarmCallBack = void (*)(long command, void* alarmer, char* info, unsigned long length, void* user);

/// How the gateway is started.
struct PELLAR_API PellarInitParam {
    int mode = 0;            ///< Negative: gateway mode 0. 1: gateway mode 1. Any other value: gateway mode 2.
    std::int32_t param1 = 0; ///< Passed to the gateway unchanged.
    std::int32_t param2 = 0; ///< Passed to the gateway unchanged.
};

/// The prefixes of the default names of elements. The element's number follows with no separator.
struct PELLAR_API tagDeviceTranslation {
    std::string channel = "Channel";
    std::string ipChannel = "IP Channel";
    std::string zeroChannel = "Zero Channel";
    std::string localAlarmInput = "A";
    std::string ipAlarmInput = "D";
    std::string wirelessAlarmInput = "W";
    std::string pirAlarmInput = "H";
    std::string eventAlarmInput = "Event Alarm Input";
    std::string zone = "Zone";
    std::string partition = "Partition";
    std::string door = "Door";
    std::string floor = "Floor";
    std::string entranceCardReader = "Entrance Card Reader";
    std::string exitCardReader = "Exit Card Reader";
    std::string channelController = "Channel Controller";
    std::string alarmOutput = "Alarm Output";
};

/// Lets the host turn kinds of device away during their login. The library never destroys a filter.
class PELLAR_API IRequestLoginDataFilterStrategy {
public:
    /// 0 accepts the device. Any other value fails the login with the pair (0, value).
    virtual int FilterDeviceType(int deviceClass, int deviceType) = 0;
};

/// A value that the library only keeps for the host.
struct PELLAR_API QvDomainParams {
    std::string domainText;
};

/// "1.0.0.0". The text belongs to the library.
PELLAR_API char* PellarLibVersion();

/// Starts the gateway. False if the library is initialised already, or if the gateway does not start; in that case
/// `Groundel::Error::GetLastError` has its pair and a later call may succeed. This and `PellarUnInit` are called from
/// one thread at a time. It knows nothing of how the file did before: an event that finds the memory bound full after
/// it waits for the first save, and is refused only if that fails.
PELLAR_API bool PellarInit(const PellarInitParam& param);

/// Stops the gateway and saves the events that still wait to be cached; those that the file does still not take stay
/// in memory for the replay, and are counted in the log. It returns once no callback runs: it waits for every running
/// callback, however long that takes and whether the gateway waits for its running calls or not, and for a
/// `PellarHandleCacheEvents` that has begun on another thread, until its last event has been handed over. What the
/// gateway delivers after that is not taken, and is counted: one Error line gives the events and raw alarms of each
/// run of them, at the next start, the unload or the exit. False if the library is not initialised, or if it is called
/// from a callback, which it would wait for: that is logged, and the library goes on. Call it before the library is
/// unloaded, which then gives back all the memory that the library has mapped. An unload or an exit without it, also
/// while the gateway delivers, first ends the gateway's calls as it does, waiting for those that run but one that the
/// exit itself is inside, and then saves what is cached.
PELLAR_API bool PellarUnInit();

/// Until this is called, events go into the file "CacheEventTmp" beside the executable, or wait in memory while the
/// file does not take them: up to 128 MiB of events, each counted whole with its pictures and its extra text, which is
/// what the process holds for them, whatever their size and whichever threads deliver them. Newer ones are then
/// refused and counted in the log, until the file takes events again, also after a new start. It
/// replays them in their order of arrival, each `Guid` once, after any that an earlier run left, on the calling thread,
/// and deletes the file. From its start new events go straight to the callbacks, so they can overtake cached ones.
/// Only the first call replays; others return at once. While it replays, other threads may call any function; do not
/// unload the library.
/// A file that cannot be read to its end for now is logged and kept for the next run, with only the events that have
/// not been replayed. One with damaged pages is read past them, and then kept as "CacheEventTmp.unreadable" beside it,
/// as is a file that cannot be read as the cache at all; the log counts what could not be read.
PELLAR_API void PellarHandleCacheEvents();

/// Adds a callback, without waiting for any. Null is ignored, and a callback that is registered already keeps its
/// first user pointer. Callbacks are called in the order of their addresses; an event that is being delivered while
/// this runs may or may not reach the new one. Any thread may register and remove, also from a callback.
PELLAR_API void RegisterACSEventCallBack(ACSEventCallBack callback, void* user);

/// Removes a callback if it is registered. From the start of the removal it begins no new call; the removal waits
/// until its calls on other threads have returned, and holds up no other callback. On return it runs nowhere but in a
/// call that this thread is inside, and will not be called again. So a callback must not wait for the thread that
/// removes it, and two callbacks must not remove each other at the same time: they would wait for each other for ever.
PELLAR_API void UnRegisterACSEventCallBack(ACSEventCallBack callback);

/// The same for raw alarms, which are never cached.
PELLAR_API void RegisterAlarmCallBack(AlarmCallBack callback, void* user);
PELLAR_API void UnRegisterAlarmCallBack(AlarmCallBack callback);

// The settings below cannot fail and take no lock: change one only while no other thread is inside the library.

/// Replaces the prefixes for the element names made from now on.
PELLAR_API void SetDeviceTranslation(const tagDeviceTranslation& translation);

/// Installs the login filter, which stays the host's and must live until it is replaced. Null removes it.
PELLAR_API void SetDeviceRequestLoginDataFilter(IRequestLoginDataFilterStrategy* filter);

/// Keeps a copy of the list. The library makes no use of it.
PELLAR_API void SetLanuageMistakeSerialNumbers(const std::vector<std::string>& serialNumbers);

/// Keeps a copy, which the getter returns; it is empty at first.
PELLAR_API void SetQvDomainParams(const QvDomainParams& params);
PELLAR_API const QvDomainParams& GetQvDomainParams();

/// Keeps both values, which the getter returns; they are null at first. The library never calls this callback.
PELLAR_API void SetStrovexAlarmCallBack(AlarmCallBack callback, void* user);
PELLAR_API void GetStrovexAlarmCallBack(AlarmCallBack& callback, void*& user);

} // namespace pel
