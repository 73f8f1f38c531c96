#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

/// One door. Codes and times are the device's own.
struct PELLAR_API DoorConfigParameters {
    int doorIndex = 0; ///< Set by the caller; no read changes it.
    int sensor = 0;
    int button = 0;
    int openTime = 5;
    int disabledTime = 15;
    int openTimeOut = 30;
    int enableDoorLock = 0;
    int ladderDelayTime = 0;
    std::string pwForce;
    std::string pwSuper;
    std::string pwUnlock;
    std::string doorName;
};

/// Reads and writes the door that `doorIndex` names.
class PELLAR_API CDoorInfoParamsConfig : public AbstractVXRConfigParams<DoorConfigParameters>,
                                         public Groundel::CSingleton<CDoorInfoParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CDoorInfoParamsConfig, DoorConfigParameters);
};

/// What the device supports for its doors, in its own words.
struct PELLAR_API DoorParamAbility {
    std::string magneticMode;
    std::string openButtonMode;
    std::string doorLock;
    std::string openDuration;
    std::string disabledOpenDuration;
    std::string magneticAlarmTimeout;
    std::string stressPassword;
    std::string superPassword;
    std::string unlockPassword;
    std::string ladderControlDelayTime;
    std::string leaderCardMode;
};

/// Reads the door abilities.
class PELLAR_API CDoorAbilityConfg : public AbstractVXRConfigParams<DoorParamAbility>,
                                     public Groundel::CSingleton<CDoorAbilityConfg> {
    PELLAR_CONFIG_MEMBERS(CDoorAbilityConfg, DoorParamAbility);
};

struct PELLAR_API DoorSecurityParameters {
    std::string onlineStatus;
    std::string desmantelStatus; ///< The tamper state.
};

/// Reads the online and tamper status of the doors.
class PELLAR_API CDoorSecurityStatusParamsConfig : public AbstractVXRConfigParams<DoorSecurityParameters>,
                                                   public Groundel::CSingleton<CDoorSecurityStatusParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CDoorSecurityStatusParamsConfig, DoorSecurityParameters);
};

} // namespace pel
