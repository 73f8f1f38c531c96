#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

// The state of a turnstile gate. Every text is as the device wrote it.

struct PELLAR_API GateDIPInfoParameters {
    std::string workMode;
    std::string memoryModeEnabled;
    std::string alarmAreaNoAuth;
    std::string deviceType;
    std::string InDoor;
    std::string OutDoor;
    std::string remoteControllerMode;
};

/// Reads what is set on the gate's DIP switches.
class PELLAR_API CGateDIPInfoParamsConfig : public AbstractVXRConfigParams<GateDIPInfoParameters>,
                                            public Groundel::CSingleton<CGateDIPInfoParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CGateDIPInfoParamsConfig, GateDIPInfoParameters);
};

struct PELLAR_API GateGenStatusParameters {
    std::string busSync;
    std::string inDoorPassCount;
    std::string inDoorAuthCount;
    std::string outDoorPassCount;
    std::string outDoorAuthCount;
    std::string remoteControlRecvModule;
    std::string caseTempUnit;
    std::string currentInDoorMode;
    std::string currentOutDoorMode;
    std::string powerSupplyMode;
    std::string gateCurrentStatus;
};

/// Reads the gate's general status.
class PELLAR_API CGateGenStatusParamsConfig : public AbstractVXRConfigParams<GateGenStatusParameters>,
                                              public Groundel::CSingleton<CGateGenStatusParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CGateGenStatusParamsConfig, GateGenStatusParameters);
};

struct PELLAR_API GateIRStatusParameters {
    std::string triggered;
    std::string triggeredTimeout;
    std::string receiveBoardAbnormal;
    std::string sendBoardAbnormal;
    std::string sendAndReceiveLocateAbnormal;
    std::string masterIRAdaptorCommFailed;
    std::string slaveIRAdaptorCommFailed;
};

/// Reads the state of the gate's infrared sensors.
class PELLAR_API CGateIRStatusParamsConfig : public AbstractVXRConfigParams<GateIRStatusParameters>,
                                             public Groundel::CSingleton<CGateIRStatusParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CGateIRStatusParamsConfig, GateIRStatusParameters);
};

/// The components on one side of the lane.
struct PELLAR_API GateCompStatus {
    std::string motorSensor;
    std::string dropArmSensorAbnormal;
    std::string dropArm;
    std::string fireInput;
    std::string caseTemp;
    std::string alarmInTriggered;
    std::string alarmOutTriggered;
    std::string brakeStatus;
    std::string fanStatus;
    std::string lampBoardCommFailed;
};

struct PELLAR_API GateCompStatusParameters {
    GateCompStatus master;
    GateCompStatus slave;
};

/// Reads the state of the gate's components.
class PELLAR_API CGateCompStatusParamsConfig : public AbstractVXRConfigParams<GateCompStatusParameters>,
                                               public Groundel::CSingleton<CGateCompStatusParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CGateCompStatusParamsConfig, GateCompStatusParameters);
};

} // namespace pel
