#include <Pellar/DeviceManagement/Config/Sets/DeviceInformation.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetDeviceInfo = 4102;
constexpr int kGetLockOutPolicy = 4145;

/// A flag that is kept in an int.
struct ZeroOrOne {
    static void Read(const std::string& text, int& field) { field = StringToBool(text); }
};

struct TrueUnlessZero {
    static void Read(const std::string& text, bool& field) { field = StringToInt(text) != 0; }
};

template <class Info, class Visitor>
void VisitIdentityAndCounts(Info& info, Visitor&& key)
{
    key("languageType", info.languageType);
    key("doorNum", info.doorNum);
    key("readerNum", info.readerNum);
    key("channelControllerNum", info.channelControllerNum);
    key("gateOpenDirectionNum", info.gateOpenDirectionNum);
    key("alarmInNum", info.alarmInNum);
    key("caseSensorNum", info.caseSensorNum);
    key("alarmOutNum", info.alarmOutNum);
    key("deviceName", info.deviceName);
    key("deviceType", info.deviceType);
    key("deviceClass", info.deviceClass);
    key("SupportMaxSerialNo", info.SupportMaxSerialNo);
    key("floorNum", info.floorNum);
    key("distractControllerNum", info.distractControllerNum);
    key("relayNum", info.relayNum);
    key("serialNumber", info.serialNumber);
    key("charEncodeType", info.charEncodeType);
    key("startChannelNo", info.startChannelNo, Optional);
    key("channelNumber", info.channelNumber, Optional);
    key("digitalChannelNumber", info.digitalChannelNumber, Optional);
    key("zeroChannelNumber", info.zeroChannelNumber, Optional);
    key("audioChannelNumber", info.audioChannelNumber, Optional);
    key("startDTalkChannelNo", info.startDTalkChannelNo, Optional);
    key("analogAlarmInNum", info.analogAlarmInNum, Optional);
    key("multiStreamProto", info.multiStreamProto);
    key("support", info.support);
    key("support1", info.support1);
    key("support2", info.support2);
    key("support4", info.support4);
    key("LoginMode", info.LoginMode);
}

template <class Info, class Visitor>
void VisitCardAbilities(Info& info, Visitor&& key)
{
    key("advancedFun", info.advancedFun);
    key("cardType", info.cardType);
    key("submarinebackmode", info.submarinebackmode);
    key("submarinebackinfo", info.submarinebackinfo);
    key("firstcardoormode", info.firstcardoormode);
    key("isSupportCardModify", info.isSupportCardModify, TrueUnlessZero{});
    key("swipeIntervalTimeoutMin", info.swipeIntervalTimeoutMin, Optional);
    key("swipeIntervalTimeoutMax", info.swipeIntervalTimeoutMax, Optional);
    key("cardGroupNum", info.cardGroupNum, Optional);
    key("authGroupNum", info.authGroupNum, Optional);
    key("cardGroupNumPerAuthGroup", info.cardGroupNumPerAuthGroup, Optional);
    key("remoteOpenVerify", info.remoteOpenVerify, Optional);
    key("offlineVerify", info.offlineVerify, Optional);
    key("searchEvent", info.searchEvent);
    key("searchPersonName", info.searchPersonName);
    key("searchPicture", info.searchPicture);
    key("getRegisterInfo", info.getRegisterInfo);
    key("SupportBlackList", info.SupportBlackList, ZeroOrOne{}, Optional);
    key("BlackListPictureNum", info.BlackListPictureNum, Optional);

    auto& verify = info.readerVerifyAbility;
    key("readerVerifyType", verify.readerVerifyTypeAbility.readerVerifyType);
    key("readerVerifyWeekPlanTimeAccuracy", verify.readerVerifyTypeAbility.readerVerifyWeekPlanTimeAccuracy);
    key("readerVerifyTemplate", verify.readerVerifyTemplate);
}

template <class Info, class Visitor>
void VisitBiometricAbilities(Info& info, Visitor&& key)
{
    auto& finger = info.fingerPrintAbility;
    key("capFP", finger.capFP);
    key("capFPTemp", finger.capFPTemp, ZeroOrOne{});
    key("capFPPic", finger.capFPPic, ZeroOrOne{});
    key("capFPPicType", finger.capFPPicType);

    key("paramFP", info.paramFP);
    key("capFace", info.capFace);
    key("capFaceTemp1", info.capFaceTemp1);
    key("capFaceTemp2", info.capFaceTemp2);
    key("capFacePic", info.capFacePic);
    key("paramFace", info.paramFace);
    key("paramFaceType", info.paramFaceType);
    key("isSupportGetFailedFaceInfo", info.isSupportGetFailedFaceInfo, TrueUnlessZero{});

    auto& check = info.checkFacePictureAbility;
    key("checkFacePictureEnable", check.checkFacePictureEnable, ZeroOrOne{});
    key("checkFacePictureNumMin", check.checkFacePictureNumMin);
    key("checkFacePictureNumMax", check.checkFacePictureNumMax);
    key("checkFaceCheckStatus", check.checkFaceCheckStatus);
}

template <class Info, class Visitor>
void VisitLinkageAbilities(Info& info, Visitor&& key)
{
    key("eventAlarmInlinkageType", info.eventAlarmInlinkageType);
    key("snapshotType", info.snapshotType);

    auto& events = info.eventLinkageAbility;
    key("eventLinkageNum", events.eventLinkageNum);
    key("eventLinkageMode", events.eventLinkageMode);
    key("eventLinkageEvent", events.eventLinkageEvent);
    key("eventLinkageTarget", events.eventLinkageTarget);
    key("audioPlayIdMin", events.audioPlayIdMin);
    key("audioPlayIdMax", events.audioPlayIdMax);
    key("audioPlayMode", events.audioPlayMode);

    auto& linked = info.linkageSnapshotAbility;
    key("linkageSnapshot", linked.linkageSnapshot);
    key("lsTimes", linked.lsTimes);
    key("lsIntervalMin", linked.lsIntervalMin);
    key("lsIntervalMax", linked.lsIntervalMax);
    key("lsSize", linked.lsSize);
    key("lsQuality", linked.lsQuality);

    auto& manual = info.manualSnapshotAbility;
    key("manualSnapshot", manual.manualSnapshot);
    key("msSize", manual.msSize);
    key("msQuality", manual.msQuality);

    auto& lane = info.chanCtrlEventLinkAbility;
    key("chanCtrlEventLinkMasterAlarmOutNum", lane.chanCtrlEventLinkMasterAlarmOutNum);
    key("chanCtrlEventLinkSlaveAlarmOutNum", lane.chanCtrlEventLinkSlaveAlarmOutNum);
    key("chanCtrlEventLinkEventType", lane.chanCtrlEventLinkEventType);
}

template <class Ability, class Visitor>
void VisitZoneAndTriggerAbilities(Ability& trigger, Visitor&& key)
{
    auto& zone = trigger.zoneConfigAbility;
    key("SupportZoneConfig", zone.SupportZoneConfig, Optional);
    key("ZoneDetectorType", zone.ZoneDetectorType);
    key("ZoneType", zone.ZoneType);
    key("ZoneSensitivity", zone.ZoneSensitivity);
    key("ZoneResistor", zone.ZoneResistor);
    key("AssociateAlarmOutMin", zone.AssociateAlarmOutMin, Optional);
    key("AssociateAlarmOutMax", zone.AssociateAlarmOutMax, Optional);
    key("ZoneArmDisarm", zone.ZoneArmDisarm, Optional);

    key("SupportTriggerConfig", trigger.SupportTriggerConfig, Optional);
    key("OutputDelayMin", trigger.OutputDelayMin, Optional);
    key("OutputDelayMax", trigger.OutputDelayMax, Optional);
    key("SupportTriggerControl", trigger.SupportTriggerControl, Optional);
}

template <class Info, class Visitor>
void VisitDeviceInfo(Info& info, Visitor&& key)
{
    VisitIdentityAndCounts(info, key);
    VisitCardAbilities(info, key);
    VisitBiometricAbilities(info, key);
    VisitLinkageAbilities(info, key);
    VisitZoneAndTriggerAbilities(info.zoneTriggerAbility, key);
}

template <class Policy, class Visitor>
void VisitLockOutPolicy(Policy& policy, Visitor&& key)
{
    key("supportlock", policy.supportlock);
    key("retrylogintime", policy.retrylogintime);
    key("locktime", policy.locktime);
}

} // namespace

void CDeviceInfoParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetDeviceInfo);
    VisitDeviceInfo(params, KeyDeclarer{getValues});
}

void CDeviceInfoParamsConfig::GetParams(DeviceInfo& info)
{
    VisitDeviceInfo(info, KeyReader{getValues});
}

void CLoginFailedDeviceInfoParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetLockOutPolicy);
    VisitLockOutPolicy(params, KeyDeclarer{getValues});
}

void CLoginFailedDeviceInfoParamsConfig::GetParams(LoginFailedDeviceInfo& policy)
{
    VisitLockOutPolicy(policy, KeyReader{getValues});
}

} // namespace pel
