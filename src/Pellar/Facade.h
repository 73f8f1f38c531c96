#pragma once

#include <Pellar/Export.h>

#include <VXR/VXR.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pel {

using VXR::struVxrEventInfo;

/// Receives a device event. `extra` may be null. Both pointers, and the event's pictures, are valid only during the
/// call. Runs on gateway threads, several at once, and on the thread of `PellarHandleCacheEvents`. It must not throw,
/// register or remove event callbacks, or call `PellarUnInit`.
using ACSEventCallBack = void (*)(struVxrEventInfo* event, const char* extra, void* user);

/// Receives a raw alarm, on gateway threads. It must not throw, register or remove alarm callbacks, or call
/// `PellarUnInit`.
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
/// one thread at a time.
PELLAR_API bool PellarInit(const PellarInitParam& param);

/// Stops the gateway and saves the events that still wait to be cached; those that the file does still not take stay
/// in memory for the replay, and are counted in the log. While `PellarHandleCacheEvents` replays on another thread,
/// this waits for the replay to end. False if the library is not initialised. Call it before the library is unloaded.
PELLAR_API bool PellarUnInit();

/// Until this is called, events go into the file "CacheEventTmp" beside the executable, or wait in memory while the
/// file does not take them (up to 128 MiB; newer ones are then refused and counted in the log). It replays them in
/// their order of arrival, each `Guid` once, after any that an earlier run left, on the calling thread, and deletes the
/// file. From its start new events go straight to the callbacks, so they can overtake cached ones. Only the first call
/// replays; others return at once. While it replays, other threads may call any function; do not unload the library.
/// A file that cannot be read to its end for now is logged and kept for the next run, with only the events that have
/// not been replayed. One with damaged pages is read past them, and then kept as "CacheEventTmp.unreadable" beside it,
/// as is a file that cannot be read as the cache at all; the log counts what could not be read.
PELLAR_API void PellarHandleCacheEvents();

/// Adds a callback. Null is ignored, and a callback that is registered already keeps its first user pointer.
/// Callbacks are called in the order of their addresses. Any thread may register and remove, within two limits.
///
/// A change waits until every running callback of its kind has returned, and while it waits no callback of that kind
/// starts, for any device. So one slow callback and a change made meanwhile hold up that kind's callbacks for every
/// device until the slow one returns; callbacks of the other kind go on.
///
/// A callback may change the callbacks of the other kind, but only one kind may do so. If an event callback registers
/// or removes an alarm callback while an alarm callback registers or removes an event callback, the two wait for each
/// other for ever, and every later event and alarm, and `PellarUnInit`, wait with them.
PELLAR_API void RegisterACSEventCallBack(ACSEventCallBack callback, void* user);

/// Removes a callback if it is registered, waiting as a registration does. On return it is neither running nor will
/// run again.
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
