#include <Pellar/DeviceManagement/Config/Sets/Doors.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetDoor = 1001;
constexpr int kSetDoor = 2001;
constexpr int kGetDoorSecurity = 4140;
constexpr int kGetDoorAbility = 4216;

template <class Door, class Visitor>
void VisitDoor(Door& door, Visitor&& key)
{
    key("sensor", door.sensor, InOptValue);
    key("button", door.button, InOptValue);
    key("openTime", door.openTime);
    key("disabledTime", door.disabledTime);
    key("openTimeOut", door.openTimeOut);
    key("enableDoorLock", door.enableDoorLock, InOptValue);
    key("pwForce", door.pwForce);
    key("pwSuper", door.pwSuper);
    key("pwUnlock", door.pwUnlock);
    key("ladderDelayTime", door.ladderDelayTime);
    key("doorName", door.doorName);
}

template <class Ability, class Visitor>
void VisitDoorAbility(Ability& ability, Visitor&& key)
{
    key("magneticMode", ability.magneticMode);
    key("openButtonMode", ability.openButtonMode);
    key("doorLock", ability.doorLock);
    key("openDuration", ability.openDuration);
    key("disabledOpenDuration", ability.disabledOpenDuration);
    key("magneticAlarmTimeout", ability.magneticAlarmTimeout);
    key("stressPassword", ability.stressPassword);
    key("superPassword", ability.superPassword);
    key("unlockPassword", ability.unlockPassword);
    key("ladderControlDelayTime", ability.ladderControlDelayTime);
    key("leaderCardMode", ability.leaderCardMode);
}

template <class Status, class Visitor>
void VisitDoorSecurity(Status& status, Visitor&& key)
{
    key("onlineStatus", status.onlineStatus);
    key("desmantelStatus", status.desmantelStatus);
}

} // namespace

void CDoorInfoParamsConfig::InitParams()
{
    getRequestXml = DevInfoGet(Head::Gbk, kGetDoor, params.doorIndex);
    VisitDoor(params, KeyDeclarer{getValues});
}

void CDoorInfoParamsConfig::GetParams(DoorConfigParameters& door)
{
    VisitDoor(door, KeyReader{getValues});
}

void CDoorInfoParamsConfig::SetParams(const DoorConfigParameters& door)
{
    setRequestHead = DevInfoSetHead(kSetDoor, door.doorIndex);
    VisitDoor(door, KeyWriter{setValues});
}

void CDoorAbilityConfg::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetDoorAbility);
    VisitDoorAbility(params, KeyDeclarer{getValues});
}

void CDoorAbilityConfg::GetParams(DoorParamAbility& ability)
{
    VisitDoorAbility(ability, KeyReader{getValues});
}

void CDoorSecurityStatusParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetDoorSecurity);
    VisitDoorSecurity(params, KeyDeclarer{getValues});
}

void CDoorSecurityStatusParamsConfig::GetParams(DoorSecurityParameters& status)
{
    VisitDoorSecurity(status, KeyReader{getValues});
}

} // namespace pel
