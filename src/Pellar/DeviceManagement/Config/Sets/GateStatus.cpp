#include <Pellar/DeviceManagement/Config/Sets/GateStatus.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetDipSwitches = 4240;
constexpr int kGetGeneralStatus = 4241;
constexpr int kGetInfraredStatus = 4242;
constexpr int kGetComponentStatus = 4243;

template <class Switches, class Visitor>
void VisitDipSwitches(Switches& switches, Visitor&& key)
{
    key("workMode", switches.workMode);
    key("memoryModeEnabled", switches.memoryModeEnabled);
    key("alarmAreaNoAuth", switches.alarmAreaNoAuth);
    key("deviceType", switches.deviceType);
    key("InDoor", switches.InDoor);
    key("OutDoor", switches.OutDoor);
    key("remoteControllerMode", switches.remoteControllerMode);
}

template <class Status, class Visitor>
void VisitGeneralStatus(Status& status, Visitor&& key)
{
    key("busSync", status.busSync);
    key("inDoorPassCount", status.inDoorPassCount);
    key("inDoorAuthCount", status.inDoorAuthCount);
    key("outDoorPassCount", status.outDoorPassCount);
    key("outDoorAuthCount", status.outDoorAuthCount);
    key("remoteControlRecvModule", status.remoteControlRecvModule);
    key("caseTempUnit", status.caseTempUnit);
    key("currentInDoorMode", status.currentInDoorMode);
    key("currentOutDoorMode", status.currentOutDoorMode);
    key("powerSupplyMode", status.powerSupplyMode);
    key("gateCurrentStatus", status.gateCurrentStatus);
}

template <class Status, class Visitor>
void VisitInfraredStatus(Status& status, Visitor&& key)
{
    key("triggered", status.triggered);
    key("triggeredTimeout", status.triggeredTimeout);
    key("receiveBoardAbnormal", status.receiveBoardAbnormal);
    key("sendBoardAbnormal", status.sendBoardAbnormal);
    key("sendAndReceiveLocateAbnormal", status.sendAndReceiveLocateAbnormal);
    key("masterIRAdaptorCommFailed", status.masterIRAdaptorCommFailed);
    key("slaveIRAdaptorCommFailed", status.slaveIRAdaptorCommFailed);
}

template <class Side, class Visitor>
void VisitSide(const std::string& prefix, Side& side, Visitor&& key)
{
    key(prefix + "motorSensor", side.motorSensor);
    key(prefix + "dropArmSensorAbnormal", side.dropArmSensorAbnormal);
    key(prefix + "dropArm", side.dropArm);
    key(prefix + "fireInput", side.fireInput);
    key(prefix + "caseTemp", side.caseTemp);
    key(prefix + "alarmInTriggered", side.alarmInTriggered);
    key(prefix + "alarmOutTriggered", side.alarmOutTriggered);
    key(prefix + "brakeStatus", side.brakeStatus);
    key(prefix + "fanStatus", side.fanStatus);
    key(prefix + "lampBoardCommFailed", side.lampBoardCommFailed);
}

template <class Status, class Visitor>
void VisitComponentStatus(Status& status, Visitor&& key)
{
    VisitSide("master_", status.master, key);
    VisitSide("slave_", status.slave, key);
}

} // namespace

void CGateDIPInfoParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetDipSwitches);
    getValues.clear();
    VisitDipSwitches(params, KeyDeclarer{getValues});
}

void CGateDIPInfoParamsConfig::GetParams(GateDIPInfoParameters& switches)
{
    VisitDipSwitches(switches, KeyReader{getValues});
}

void CGateGenStatusParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetGeneralStatus);
    getValues.clear();
    VisitGeneralStatus(params, KeyDeclarer{getValues});
}

void CGateGenStatusParamsConfig::GetParams(GateGenStatusParameters& status)
{
    VisitGeneralStatus(status, KeyReader{getValues});
}

void CGateIRStatusParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetInfraredStatus);
    getValues.clear();
    VisitInfraredStatus(params, KeyDeclarer{getValues});
}

void CGateIRStatusParamsConfig::GetParams(GateIRStatusParameters& status)
{
    VisitInfraredStatus(status, KeyReader{getValues});
}

void CGateCompStatusParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetComponentStatus);
    getValues.clear();
    VisitComponentStatus(params, KeyDeclarer{getValues});
}

void CGateCompStatusParamsConfig::GetParams(GateCompStatusParameters& status)
{
    VisitComponentStatus(status, KeyReader{getValues});
}

} // namespace pel
