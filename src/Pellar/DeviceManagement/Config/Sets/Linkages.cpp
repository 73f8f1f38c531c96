#include <Pellar/DeviceManagement/Config/Sets/Linkages.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetInputLinkage = 4201;
constexpr int kGetEventLinkage = 4202;
constexpr int kGetDoorPlan = 4203;

template <class Plan, class Visitor>
void VisitDoorPlan(Plan& plan, Visitor&& key)
{
    key("DoorId", plan.DoorId, Optional);
    key("Monday", plan.Monday);
    key("Tuesday", plan.Tuesday);
    key("Wednesday", plan.Wednesday);
    key("Thursday", plan.Thursday);
    key("Friday", plan.Friday);
    key("Saturday", plan.Saturday);
    key("Sunday", plan.Sunday);
}

template <class Linkage, class Visitor>
void VisitInputLinkage(Linkage& linkage, Visitor&& key)
{
    key("hostBuzzer", linkage.hostBuzzer);
    key("readerBuzzer", linkage.readerBuzzer);
    key("relateAlarmOut", linkage.relateAlarmOut);
    key("relateDoorOpen", linkage.relateDoorOpen);
    key("relateDoorClose", linkage.relateDoorClose);
}

template <class Linkage, class Visitor>
void VisitEventLinkage(Linkage& linkage, Visitor&& key)
{
    key("id", linkage.id, Optional);
    key("model", linkage.model, Optional);
    key("mainEventType", linkage.mainEventType, Optional);
    key("subEventType", linkage.subEventType, Optional);
    key("eventSourceID", linkage.eventSourceID, Optional);
    key("cardNo", linkage.cardNo);
    key("mac", linkage.mac);
    key("alarmOuts", linkage.alarmOuts);
    key("alarmOutsClose", linkage.alarmOutsClose);
    key("openDoors", linkage.openDoors);
    key("closeDoors", linkage.closeDoors);
    key("normalOpens", linkage.normalOpens);
    key("normalCloses", linkage.normalCloses);
    key("readerBuzzers", linkage.readerBuzzers);
    key("readerBuzzersClose", linkage.readerBuzzersClose);
    key("alarmIns", linkage.alarmIns);
    key("alarmInsClose", linkage.alarmInsClose);
    key("mainDevBuzzer", linkage.mainDevBuzzer, Optional);
    key("mainDevBuzzerClose", linkage.mainDevBuzzerClose, Optional);
    key("capturePic", linkage.capturePic, Optional);
    key("recordVideo", linkage.recordVideo, Optional);
    key("audioPlayId", linkage.audioPlayId, Optional);
    key("audioPlayMode", linkage.audioPlayMode, Optional);
}

} // namespace

void CStatusPeriodConfig::InitParams()
{
    getRequestXml = DevInfoGet(Head::Gbk, kGetDoorPlan, params.DoorId);
    getValues.clear();
}

void CStatusPeriodConfig::GetParams(StatusPeriodParameters& plan)
{
    VisitDoorPlan(plan, KeyReader{getValues});
}

void CEventAlarmInLinkConfig::InitParams()
{
    getRequestXml = DevInfoGet(Head::Gbk, kGetInputLinkage, params.alarmInIndex);
    getValues.clear();
}

void CEventAlarmInLinkConfig::GetParams(EventAlarmInParameters& linkage)
{
    VisitInputLinkage(linkage, KeyReader{getValues});
}

void CEventCardLinkConfig::InitParams()
{
    getRequestXml = DevInfoGet(Head::Gbk, kGetEventLinkage, params.id);
    getValues.clear();
}

void CEventCardLinkConfig::GetParams(EventOrCardLinkageParameters& linkage)
{
    VisitEventLinkage(linkage, KeyReader{getValues});
}

} // namespace pel
