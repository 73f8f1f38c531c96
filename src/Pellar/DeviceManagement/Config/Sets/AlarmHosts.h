#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>
#include <vector>

namespace pel {

/// One zone of an alarm host, in the device's own codes.
struct PELLAR_API ZoneAlarmInParameters {
    int zoneIndex = 0; ///< Set by the caller; no read changes it.
    std::string name;
    int DetectorType = 0;
    int DefenceType = 0;
    int Sensitivity = 0;
    std::string AssociateAlarmOut;
};

/// Reads and writes the zone that `zoneIndex` names.
class PELLAR_API CZoneAlarmInputParamsConfig : public AbstractVXRConfigParams<ZoneAlarmInParameters>,
                                               public Groundel::CSingleton<CZoneAlarmInputParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CZoneAlarmInputParamsConfig, ZoneAlarmInParameters);
};

/// One output of an alarm host.
struct PELLAR_API TriggerAlarmOutParameters {
    int alarmOutIndex = 0; ///< Set by the caller; no read changes it.
    std::string name;
    int OutputDelayTime = 0; ///< In the device's unit.
};

/// Reads and writes the output that `alarmOutIndex` names.
class PELLAR_API CTriggerAlarmOutParamsConfig : public AbstractVXRConfigParams<TriggerAlarmOutParameters>,
                                                public Groundel::CSingleton<CTriggerAlarmOutParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CTriggerAlarmOutParamsConfig, TriggerAlarmOutParameters);
};

struct PELLAR_API AlarmHostMainStatusParameters {
    std::string SetpAlarmStatus;
    std::string AlarmOutStatus;
};

/// Reads the alarm host's main status.
class PELLAR_API CAlarmHostMainStatusConfig : public AbstractVXRConfigParams<AlarmHostMainStatusParameters>,
                                              public Groundel::CSingleton<CAlarmHostMainStatusConfig> {
    PELLAR_CONFIG_MEMBERS(CAlarmHostMainStatusConfig, AlarmHostMainStatusParameters);
};

struct PELLAR_API ArmInfoParameters {
    int id = 0;
    int type = 0;
    std::string ip;
};

struct PELLAR_API ArmStatusParameters {
    int total = 0;
    std::vector<ArmInfoParameters> armInfoList;
};

/// Reads the arming records, in place of those in the caller's list. Fails if `total` is above 65,535.
class PELLAR_API CArmStatusParamsConfig : public AbstractVXRConfigParams<ArmStatusParameters>,
                                          public Groundel::CSingleton<CArmStatusParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CArmStatusParamsConfig, ArmStatusParameters);
    void GetSubParams(ArmInfoParameters& record, int n);
};

} // namespace pel
