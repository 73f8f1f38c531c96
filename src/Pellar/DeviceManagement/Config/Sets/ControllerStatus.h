#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

/// The working state of an access controller, in the device's own words, codes and units.
struct PELLAR_API DeviceStatusParameters {
    std::string doorLockSt;
    std::string doorSt;
    std::string magneticSt;
    std::string caseSt;
    std::string readerOnlineSt;
    std::string rdAntiDismantleSt;
    std::string readerVerifyMode;
    std::string defenseSt;
    std::string alarmInSt;
    std::string alarmOutSt;
    int cardNum = 0;
    int multiDoorLockSt = 0;
    int antiSneakSt = 0;
    int hostAntiDismantleSt = 0;
    int batteryVoltage = 0;
    int batteryLowVoltage = 0;
    int powerSupplySt = 0;
    int batteryCharge = 0;
    int masterChannelControllerStatus = 0;
    int slaveChannelControllerStatus = 0;
    int whiteFaceNum = 0;
    int blackFaceNum = 0;
};

/// Reads the controller's status.
class PELLAR_API CDeviceStatusParamsConfig : public AbstractVXRConfigParams<DeviceStatusParameters>,
                                             public Groundel::CSingleton<CDeviceStatusParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CDeviceStatusParamsConfig, DeviceStatusParameters);
};

/// Which status items a device reports.
struct PELLAR_API DeviceStatusParamAbility {
    bool doorLogicalStatus = false;
    bool magneticStatus = false;
    bool relayStatus = false;
    bool caseSensorStatus = false;
    bool BatteryVoltage = false;
    bool BatteryLowVoltage = false;
    bool PowerSupplyStatus = false;
    bool multiDoorInterlockStatus = false;
    bool antiSneakStatus = false;
    bool hostAntiDismantleStatus = false;
    bool indicatorLightStatus = false;
    bool cardReaderOnlineStatus = false;
    bool cardReaderAntiDismantleStatus = false;
    bool setupAlarmStatus = false;
    bool alarmInStatus = false;
    bool alarmOutStatus = false;
    bool cardNum = false;
    bool supportLocalController = false;
    bool isSupportModuleStatus = false;
    bool isSupportDeployInfo = false;
    bool iSupportGetDistractStatus = false;
    bool masterChannelControllerStatus = false;
    bool slaveChannelControllerStatus = false;
    bool whiteFaceNum = false;
    bool blackFaceNum = false;

    // The states that these items can take, in the device's own words.
    std::string doorStatus;
    std::string cardReaderVerifyMode;
    std::string fireAlarmStatus;
    std::string batteryChargeStatus;

    // Each group below begins with the flag for a whole read of a gate's status, followed by one for each item.
    bool gateDIPInfo = false;
    bool workMode = false;
    bool memoryModeEnabled = false;
    bool alarmAreaNoAuth = false;
    bool deviceType = false;
    bool InDoor = false;
    bool OutDoor = false;
    bool remoteControllerMode = false;

    bool gateGenStatus = false;
    bool busSync = false;
    bool inDoorPassCount = false;
    bool inDoorAuthCount = false;
    bool outDoorPassCount = false;
    bool outDoorAuthCount = false;
    bool remoteControlRecvModule = false;
    bool caseTempUnit = false;
    bool currentInDoorMode = false;
    bool currentOutDoorMode = false;
    bool powerSupplyMode = false;
    bool gateCurrentStatus = false;

    bool gateIRStatus = false;
    bool triggered = false;
    bool triggeredTimeout = false;
    bool receiveBoardAbnormal = false;
    bool sendBoardAbnormal = false;
    bool sendAndReceiveLocateAbnormal = false;
    bool masterIRAdaptorCommFailed = false;
    bool slaveIRAdaptorCommFailed = false;

    bool masterGateCompStatus = false;
    bool masterMotorSensor = false;
    bool masterDropArmSensorAbnormal = false;
    bool masterDropArm = false;
    bool masterFireInput = false;
    bool masterCaseTemp = false;
    bool masterAlarmInTriggered = false;
    bool masterAlarmOutTriggered = false;
    bool masterBrakeStatus = false;
    bool masterFanStatus = false;
    bool masterLampBoardCommFailed = false;

    bool slaveGateCompStatus = false;
    bool slaveMotorSensor = false;
    bool slaveDropArmSensorAbnormal = false;
    bool slaveDropArm = false;
    bool slaveFireInput = false;
    bool slaveCaseTemp = false;
    bool slaveAlarmInTriggered = false;
    bool slaveAlarmOutTriggered = false;
    bool slaveBrakeStatus = false;
    bool slaveFanStatus = false;
    bool slaveLampBoardCommFailed = false;
};

/// Reads which status items are supported.
class PELLAR_API CDeviceStatusParamAbilityConfig : public AbstractVXRConfigParams<DeviceStatusParamAbility>,
                                                   public Groundel::CSingleton<CDeviceStatusParamAbilityConfig> {
    PELLAR_CONFIG_MEMBERS(CDeviceStatusParamAbilityConfig, DeviceStatusParamAbility);
};

} // namespace pel
