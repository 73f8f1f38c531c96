#include <Pellar/DeviceManagement/Config/Sets/ControllerStatus.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetStatus = 4100;
constexpr int kGetStatusAbility = 4144;

struct OnlyIfEnable {
    static void Read(const std::string& text, bool& field) { field = text == "enable"; }
};
constexpr OnlyIfEnable kFlag;

template <class Status, class Visitor>
void VisitStatus(Status& status, Visitor&& key)
{
    key("doorLockSt", status.doorLockSt);
    key("doorSt", status.doorSt);
    key("magneticSt", status.magneticSt);
    key("caseSt", status.caseSt);
    key("readerOnlineSt", status.readerOnlineSt);
    key("rdAntiDismantleSt", status.rdAntiDismantleSt);
    key("readerVerifyMode", status.readerVerifyMode);
    key("defenseSt", status.defenseSt);
    key("alarmInSt", status.alarmInSt);
    key("alarmOutSt", status.alarmOutSt);
    key("cardNum", status.cardNum);
    key("multiDoorLockSt", status.multiDoorLockSt);
    key("antiSneakSt", status.antiSneakSt);
    key("hostAntiDismantleSt", status.hostAntiDismantleSt);
    key("batteryVoltage", status.batteryVoltage);
    key("batteryLowVoltage", status.batteryLowVoltage);
    key("powerSupplySt", status.powerSupplySt);
    key("batteryCharge", status.batteryCharge);
    key("masterChannelControllerStatus", status.masterChannelControllerStatus);
    key("slaveChannelControllerStatus", status.slaveChannelControllerStatus);
    key("whiteFaceNum", status.whiteFaceNum);
    key("blackFaceNum", status.blackFaceNum);
}

template <class Ability, class Visitor>
void VisitControllerItems(Ability& ability, Visitor&& key)
{
    key("doorLogicalStatus", ability.doorLogicalStatus, kFlag);
    key("magneticStatus", ability.magneticStatus, kFlag);
    key("relayStatus", ability.relayStatus, kFlag);
    key("caseSensorStatus", ability.caseSensorStatus, kFlag);
    key("BatteryVoltage", ability.BatteryVoltage, kFlag);
    key("BatteryLowVoltage", ability.BatteryLowVoltage, kFlag);
    key("PowerSupplyStatus", ability.PowerSupplyStatus, kFlag);
    key("multiDoorInterlockStatus", ability.multiDoorInterlockStatus, kFlag);
    key("antiSneakStatus", ability.antiSneakStatus, kFlag);
    key("hostAntiDismantleStatus", ability.hostAntiDismantleStatus, kFlag);
    key("indicatorLightStatus", ability.indicatorLightStatus, kFlag);
    key("cardReaderOnlineStatus", ability.cardReaderOnlineStatus, kFlag);
    key("cardReaderAntiDismantleStatus", ability.cardReaderAntiDismantleStatus, kFlag);
    key("setupAlarmStatus", ability.setupAlarmStatus, kFlag);
    key("alarmInStatus", ability.alarmInStatus, kFlag);
    key("alarmOutStatus", ability.alarmOutStatus, kFlag);
    key("cardNum", ability.cardNum, kFlag);
    key("supportLocalController", ability.supportLocalController, kFlag);
    key("isSupportModuleStatus", ability.isSupportModuleStatus, kFlag);
    key("isSupportDeployInfo", ability.isSupportDeployInfo, kFlag);
    key("iSupportGetDistractStatus", ability.iSupportGetDistractStatus, kFlag);
    key("masterChannelControllerStatus", ability.masterChannelControllerStatus, kFlag);
    key("slaveChannelControllerStatus", ability.slaveChannelControllerStatus, kFlag);
    key("whiteFaceNum", ability.whiteFaceNum, kFlag);
    key("blackFaceNum", ability.blackFaceNum, kFlag);

    key("doorStatus", ability.doorStatus);
    key("cardReaderVerifyMode", ability.cardReaderVerifyMode);
    key("fireAlarmStatus", ability.fireAlarmStatus);
    key("batteryChargeStatus", ability.batteryChargeStatus);
}

template <class Ability, class Visitor>
void VisitGateItems(Ability& ability, Visitor&& key)
{
    key("gateDIPInfo", ability.gateDIPInfo, kFlag);
    key("workMode", ability.workMode, kFlag);
    key("memoryModeEnabled", ability.memoryModeEnabled, kFlag);
    key("alarmAreaNoAuth", ability.alarmAreaNoAuth, kFlag);
    key("deviceType", ability.deviceType, kFlag);
    key("InDoor", ability.InDoor, kFlag);
    key("OutDoor", ability.OutDoor, kFlag);
    key("remoteControllerMode", ability.remoteControllerMode, kFlag);

    key("gateGenStatus", ability.gateGenStatus, kFlag);
    key("busSync", ability.busSync, kFlag);
    key("inDoorPassCount", ability.inDoorPassCount, kFlag);
    key("inDoorAuthCount", ability.inDoorAuthCount, kFlag);
    key("outDoorPassCount", ability.outDoorPassCount, kFlag);
    key("outDoorAuthCount", ability.outDoorAuthCount, kFlag);
    key("remoteControlRecvModule", ability.remoteControlRecvModule, kFlag);
    key("caseTempUnit", ability.caseTempUnit, kFlag);
    key("currentInDoorMode", ability.currentInDoorMode, kFlag);
    key("currentOutDoorMode", ability.currentOutDoorMode, kFlag);
    key("powerSupplyMode", ability.powerSupplyMode, kFlag);
    key("gateCurrentStatus", ability.gateCurrentStatus, kFlag);

    key("gateIRStatus", ability.gateIRStatus, kFlag);
    key("triggered", ability.triggered, kFlag);
    key("triggeredTimeout", ability.triggeredTimeout, kFlag);
    key("receiveBoardAbnormal", ability.receiveBoardAbnormal, kFlag);
    key("sendBoardAbnormal", ability.sendBoardAbnormal, kFlag);
    key("sendAndReceiveLocateAbnormal", ability.sendAndReceiveLocateAbnormal, kFlag);
    key("masterIRAdaptorCommFailed", ability.masterIRAdaptorCommFailed, kFlag);
    key("slaveIRAdaptorCommFailed", ability.slaveIRAdaptorCommFailed, kFlag);

    key("masterGateCompStatus", ability.masterGateCompStatus, kFlag);
    key("masterMotorSensor", ability.masterMotorSensor, kFlag);
    key("masterDropArmSensorAbnormal", ability.masterDropArmSensorAbnormal, kFlag);
    key("masterDropArm", ability.masterDropArm, kFlag);
    key("masterFireInput", ability.masterFireInput, kFlag);
    key("masterCaseTemp", ability.masterCaseTemp, kFlag);
    key("masterAlarmInTriggered", ability.masterAlarmInTriggered, kFlag);
    key("masterAlarmOutTriggered", ability.masterAlarmOutTriggered, kFlag);
    key("masterBrakeStatus", ability.masterBrakeStatus, kFlag);
    key("masterFanStatus", ability.masterFanStatus, kFlag);
    key("masterLampBoardCommFailed", ability.masterLampBoardCommFailed, kFlag);

    key("slaveGateCompStatus", ability.slaveGateCompStatus, kFlag);
    key("slaveMotorSensor", ability.slaveMotorSensor, kFlag);
    key("slaveDropArmSensorAbnormal", ability.slaveDropArmSensorAbnormal, kFlag);
    key("slaveDropArm", ability.slaveDropArm, kFlag);
    key("slaveFireInput", ability.slaveFireInput, kFlag);
    key("slaveCaseTemp", ability.slaveCaseTemp, kFlag);
    key("slaveAlarmInTriggered", ability.slaveAlarmInTriggered, kFlag);
    key("slaveAlarmOutTriggered", ability.slaveAlarmOutTriggered, kFlag);
    key("slaveBrakeStatus", ability.slaveBrakeStatus, kFlag);
    key("slaveFanStatus", ability.slaveFanStatus, kFlag);
    key("slaveLampBoardCommFailed", ability.slaveLampBoardCommFailed, kFlag);
}

template <class Ability, class Visitor>
void VisitStatusAbility(Ability& ability, Visitor&& key)
{
    VisitControllerItems(ability, key);
    VisitGateItems(ability, key);
}

} // namespace

void CDeviceStatusParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetStatus);
    VisitStatus(params, KeyDeclarer{getValues});
}

void CDeviceStatusParamsConfig::GetParams(DeviceStatusParameters& status)
{
    VisitStatus(status, KeyReader{getValues});
}

void CDeviceStatusParamAbilityConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::Utf8, kGetStatusAbility);
    getValues.clear();
    VisitStatusAbility(params, KeyDeclarer{getValues});
}

void CDeviceStatusParamAbilityConfig::GetParams(DeviceStatusParamAbility& ability)
{
    VisitStatusAbility(ability, KeyReader{getValues});
}

} // namespace pel
