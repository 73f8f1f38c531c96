#include <Pellar/DeviceManagement/Config/Sets/AlarmHosts.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetArmStatus = 4212;
constexpr int kGetZone = 4244;
constexpr int kSetZone = 4245;
constexpr int kGetOutput = 4246;
constexpr int kSetOutput = 4247;
constexpr int kGetMainStatus = 4248;

template <class Zone, class Visitor>
void VisitZone(Zone& zone, Visitor&& key)
{
    key("name", zone.name);
    key("DetectorType", zone.DetectorType);
    key("DefenceType", zone.DefenceType);
    key("Sensitivity", zone.Sensitivity);
    key("AssociateAlarmOut", zone.AssociateAlarmOut);
}

template <class Output, class Visitor>
void VisitOutput(Output& output, Visitor&& key)
{
    key("name", output.name);
    key("OutputDelayTime", output.OutputDelayTime);
}

template <class Status, class Visitor>
void VisitMainStatus(Status& status, Visitor&& key)
{
    key("SetpAlarmStatus", status.SetpAlarmStatus);
    key("AlarmOutStatus", status.AlarmOutStatus);
}

} // namespace

void CZoneAlarmInputParamsConfig::InitParams()
{
    getRequestXml = DevInfoGet(Head::Gbk, kGetZone, params.zoneIndex);
    VisitZone(params, KeyDeclarer{getValues});
}

void CZoneAlarmInputParamsConfig::GetParams(ZoneAlarmInParameters& zone)
{
    VisitZone(zone, KeyReader{getValues});
}

void CZoneAlarmInputParamsConfig::SetParams(const ZoneAlarmInParameters& zone)
{
    setRequestHead = DevInfoSetHead(kSetZone, zone.zoneIndex);
    VisitZone(zone, KeyWriter{setValues});
}

void CTriggerAlarmOutParamsConfig::InitParams()
{
    getRequestXml = DevInfoGet(Head::Gbk, kGetOutput, params.alarmOutIndex);
    VisitOutput(params, KeyDeclarer{getValues});
}

void CTriggerAlarmOutParamsConfig::GetParams(TriggerAlarmOutParameters& output)
{
    VisitOutput(output, KeyReader{getValues});
}

void CTriggerAlarmOutParamsConfig::SetParams(const TriggerAlarmOutParameters& output)
{
    setRequestHead = DevInfoSetHead(kSetOutput, output.alarmOutIndex);
    VisitOutput(output, KeyWriter{setValues});
}

void CAlarmHostMainStatusConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetMainStatus);
    VisitMainStatus(params, KeyDeclarer{getValues});
}

void CAlarmHostMainStatusConfig::GetParams(AlarmHostMainStatusParameters& status)
{
    VisitMainStatus(status, KeyReader{getValues});
}

void CArmStatusParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetArmStatus);
    getValues.clear();
}

void CArmStatusParamsConfig::GetParams(ArmStatusParameters& status)
{
    const KeyReader key{getValues};
    key("total", status.total);
    status.armInfoList.clear();
    AppendRecords(status.armInfoList, status.total, *this, &CArmStatusParamsConfig::GetSubParams);
}

void CArmStatusParamsConfig::GetSubParams(ArmInfoParameters& record, int n)
{
    const KeyReader key{getValues};
    key(MakeCfgKeyVaule("id", n), record.id);
    key(MakeCfgKeyVaule("type", n), record.type);
    key(MakeCfgKeyVaule("ip", n), record.ip);
}

} // namespace pel
