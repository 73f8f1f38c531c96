#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

// Plans and lists here are texts in the device's own form.

/// A door's status plan for the week.
struct PELLAR_API StatusPeriodParameters {
    int DoorId = 0; ///< Set by the caller; replaced if the reply names a door.
    std::string Monday;
    std::string Tuesday;
    std::string Wednesday;
    std::string Thursday;
    std::string Friday;
    std::string Saturday;
    std::string Sunday;
};

/// Reads the week plan of the door that `DoorId` names.
class PELLAR_API CStatusPeriodConfig : public AbstractVXRConfigParams<StatusPeriodParameters>,
                                       public Groundel::CSingleton<CStatusPeriodConfig> {
    PELLAR_CONFIG_MEMBERS(CStatusPeriodConfig, StatusPeriodParameters);
};

/// What the controller does when an event alarm input triggers.
struct PELLAR_API EventAlarmInParameters {
    int alarmInIndex = 0; ///< Set by the caller; no read changes it.
    std::string hostBuzzer;
    std::string readerBuzzer;
    std::string relateAlarmOut;
    std::string relateDoorOpen;
    std::string relateDoorClose;
};

/// Reads the linkage of the input that `alarmInIndex` names.
class PELLAR_API CEventAlarmInLinkConfig : public AbstractVXRConfigParams<EventAlarmInParameters>,
                                           public Groundel::CSingleton<CEventAlarmInLinkConfig> {
    PELLAR_CONFIG_MEMBERS(CEventAlarmInLinkConfig, EventAlarmInParameters);
};

/// What the controller does on a type of event or on a card. A number that the reply lacks keeps the caller's value.
struct PELLAR_API EventOrCardLinkageParameters {
    int id = 0;
    int model = 0;
    int mainEventType = 0;
    int subEventType = 0;
    int eventSourceID = 0;
    std::string cardNo;
    std::string mac;
    std::string alarmOuts;
    std::string alarmOutsClose;
    std::string openDoors;
    std::string closeDoors;
    std::string normalOpens;
    std::string normalCloses;
    std::string readerBuzzers;
    std::string readerBuzzersClose;
    std::string alarmIns;
    std::string alarmInsClose;
    int mainDevBuzzer = 0;
    int mainDevBuzzerClose = 0;
    int capturePic = 0;
    int recordVideo = 0;
    int audioPlayId = 0;
    int audioPlayMode = 0;
};

/// Reads the linkage that `id` names.
class PELLAR_API CEventCardLinkConfig : public AbstractVXRConfigParams<EventOrCardLinkageParameters>,
                                        public Groundel::CSingleton<CEventCardLinkConfig> {
    PELLAR_CONFIG_MEMBERS(CEventCardLinkConfig, EventOrCardLinkageParameters);
};

} // namespace pel
