// Every class that is a list of keys, against a description that is independent of the library's own lists.

#include <Support/ConfigTest.h>

namespace {

using namespace pel;
using KeyLists = ConfigTest;

TEST_F(KeyLists, DeviceInformation)
{
    DeviceInfo p;
    // Short names for the nested records. A field goes by the last part of its name, as in
    // "typeText", so the names in the lists below carry no path.
    auto& verify = p.readerVerifyAbility;
    auto& type = verify.readerVerifyTypeAbility;
    auto& link = p.eventLinkageAbility;
    auto& finger = p.fingerPrintAbility;
    auto& ls = p.linkageSnapshotAbility;
    auto& ms = p.manualSnapshotAbility;
    auto& lane = p.chanCtrlEventLinkAbility;
    auto& trigger = p.zoneTriggerAbility;
    auto& zone = trigger.zoneConfigAbility;
    auto& face = p.checkFacePictureAbility;
    // The macros sort the members by kind: signed and unsigned numbers, texts, bytes, flags, and
    // arrays with their element count. A member added to DeviceInfo needs an entry here, and one
    // under Unread if no key of the reply fills it.
    const Fields fields =
        INTS(p.languageType, p.doorNum, p.readerNum, p.channelControllerNum, p.gateOpenDirectionNum, p.alarmInNum,
             p.caseSensorNum, p.alarmOutNum) +
        TEXTS(p.deviceName) + INTS(p.deviceType, p.deviceClass, p.extValue1) + UINTS(p.SupportMaxSerialNo) +
        INTS(p.floorNum, p.distractControllerNum, p.relayNum, p.extValue2) +
        TEXTS(p.serialNumber, p.advancedFun, p.cardType, p.eventAlarmInlinkageType, p.snapshotType, p.extText1,
              p.extText2, p.submarinebackmode, p.submarinebackinfo, p.firstcardoormode) +
        BYTES(p.charEncodeType) +
        UINTS(p.startChannelNo, p.channelNumber, p.digitalChannelNumber, p.zeroChannelNumber, p.audioChannelNumber,
              p.startDTalkChannelNo) +
        BYTES(p.multiStreamProto, p.support, p.support1, p.support2, p.support4) + UINTS(p.analogAlarmInNum) +
        FLAGS(p.extFlag, p.isSupportCardModify) + INTS(verify.verifyFirst) + INT_ARRAY(type.typeValues, 4) +
        TEXTS(type.typeText, type.readerVerifyType) + INTS(type.readerVerifyWeekPlanTimeAccuracy) +
        INT_ARRAY(type.typeTail, 3) + INT_ARRAY(verify.verifyValues, 12) +
        INTS(verify.readerVerifyTemplate, verify.verifyLast) +
        INTS(p.swipeIntervalTimeoutMin, p.swipeIntervalTimeoutMax, p.cardGroupNum, p.authGroupNum,
             p.cardGroupNumPerAuthGroup, p.remoteOpenVerify, p.offlineVerify) +
        INTS(link.eventLinkageNum) + TEXTS(link.eventLinkageMode, link.eventLinkageEvent, link.eventLinkageTarget) +
        INTS(link.audioPlayIdMin, link.audioPlayIdMax) + TEXTS(link.audioPlayMode) +
        INTS(finger.capFP, finger.capFPTemp, finger.capFPPic) + TEXTS(finger.capFPPicType) +
        INTS(p.paramFP, p.capFace, p.capFaceTemp1, p.capFaceTemp2, p.capFacePic, p.paramFace, p.paramFaceType,
             p.searchEvent, p.searchPersonName, p.searchPicture, p.getRegisterInfo) +
        INTS(ls.linkageSnapshot, ls.lsTimes, ls.lsIntervalMin, ls.lsIntervalMax) + TEXTS(ls.lsSize, ls.lsQuality) +
        INTS(ms.manualSnapshot) + TEXTS(ms.msSize, ms.msQuality) + INTS(p.SupportBlackList, p.BlackListPictureNum) +
        INTS(lane.chanCtrlEventLinkMasterAlarmOutNum, lane.chanCtrlEventLinkSlaveAlarmOutNum) +
        TEXTS(lane.chanCtrlEventLinkEventType) + FLAGS(zone.SupportZoneConfig) +
        TEXTS(zone.ZoneDetectorType, zone.ZoneType, zone.ZoneSensitivity, zone.ZoneResistor) +
        INTS(zone.AssociateAlarmOutMin, zone.AssociateAlarmOutMax) + FLAGS(zone.ZoneArmDisarm) +
        FLAGS(trigger.SupportTriggerConfig) + INTS(trigger.OutputDelayMin, trigger.OutputDelayMax) +
        FLAGS(trigger.SupportTriggerControl) +
        INTS(face.checkFacePictureEnable, face.checkFacePictureNumMin, face.checkFacePictureNumMax) +
        TEXTS(face.checkFaceCheckStatus) + UINTS(p.LoginMode) + FLAGS(p.isSupportGetFailedFaceInfo);
    // Unread names get no value from a reply, and Optional ones may be missing from it. Word gives
    // the one text that turns a field on: "1" for four of them, but "2" for isSupportCardModify
    // and isSupportGetFailedFaceInfo.
    Check<CDeviceInfoParamsConfig>(p, fields)
        .Defaults({{"paramFaceType", "1"}})
        .Unread("extValue1 extValue2 extText1 extText2 extFlag verifyFirst verifyValues verifyLast typeValues typeText "
                "typeTail")
        .Optional("startChannelNo channelNumber digitalChannelNumber zeroChannelNumber audioChannelNumber "
                  "startDTalkChannelNo analogAlarmInNum swipeIntervalTimeoutMin swipeIntervalTimeoutMax cardGroupNum "
                  "authGroupNum cardGroupNumPerAuthGroup remoteOpenVerify offlineVerify SupportBlackList "
                  "BlackListPictureNum SupportZoneConfig AssociateAlarmOutMin AssociateAlarmOutMax ZoneArmDisarm "
                  "SupportTriggerConfig OutputDelayMin OutputDelayMax SupportTriggerControl")
        .Word("capFPTemp capFPPic SupportBlackList checkFacePictureEnable", "1")
        .Word("isSupportCardModify isSupportGetFailedFaceInfo", "2")
        .Gets(kGbk + PlainGet(4102))
        .IsReadOnly();

    // Odd values do not make the read fail; they are converted or count as off.
    ASSERT_TRUE(Read<CDeviceInfoParamsConfig>(p, {{"charEncodeType", "300"},
                                                  {"support", "-1"},
                                                  {"capFPTemp", "2"},
                                                  {"capFPPic", "2"},
                                                  {"SupportBlackList", "2"},
                                                  {"checkFacePictureEnable", "2"},
                                                  {"SupportZoneConfig", "2"},
                                                  {"isSupportCardModify", "true"}}));
    // A byte keeps the low eight bits: 300 - 256 = 44, and -1 becomes 255.
    EXPECT_EQ(p.charEncodeType, 44);
    EXPECT_EQ(p.support, 255);
    // None of these fields was sent its own word. "2" is not the "1" that capFPTemp wants, and
    // isSupportCardModify, which wants "2", is off after "true".
    EXPECT_FALSE(finger.capFPTemp || finger.capFPPic || p.SupportBlackList || face.checkFacePictureEnable ||
                 zone.SupportZoneConfig || p.isSupportCardModify);
}

TEST_F(KeyLists, LockOutPolicy)
{
    LoginFailedDeviceInfo p;
    Check<CLoginFailedDeviceInfoParamsConfig>(p, FLAGS(p.supportlock) + INTS(p.retrylogintime, p.locktime))
        .Gets(kGbk + PlainGet(4145))
        .IsReadOnly();
}

TEST_F(KeyLists, DeviceSwitches)
{
    DeviceConfigParameters p;
    // The same eleven names come back in DeviceSwitchAbility. Here they are numbers that can be
    // read and written, there flags that can only be read.
    const Fields fields = INTS(p.enableRS485Backup, p.showCapPic, p.showCardNo, p.showUserInfo, p.overlayUserInfo,
                               p.voicePrompt, p.uploadCapPic, p.saveCapPic, p.inputCardNo, p.wifiDetect, p.enable3G4G);
    // The keys of a set are listed in byte order and not in the order of the record. Capitals come
    // before small letters, which is why IRTimeOut stands ahead of alarmAreaNoAuth in the
    // ChannelController test.
    Check<CDeviceParamConfig>(p, fields)
        .Gets(kGbk + PlainGet(4250))
        .Sets(kGbk + KeyMapSet(4251), "enable3G4G enableRS485Backup inputCardNo overlayUserInfo saveCapPic showCapPic "
                                      "showCardNo showUserInfo uploadCapPic voicePrompt wifiDetect");
}

TEST_F(KeyLists, DeviceSwitchAbility)
{
    DeviceParamConfigAbility p;
    const Fields fields = FLAGS(p.enableRS485Backup, p.showCapPic, p.showCardNo, p.showUserInfo, p.overlayUserInfo,
                                p.voicePrompt, p.uploadCapPic, p.saveCapPic, p.inputCardNo, p.wifiDetect, p.enable3G4G);
    // A flag turns on here with the whole text "true,false". showCardNo is the exception and wants
    // plain "true".
    Check<CDeviceParamConfigAbilityConfig>(p, fields)
        .FlagsAre("true,false")
        .Word("showCardNo", "true")
        .Optional("enableRS485Backup showCapPic showCardNo showUserInfo overlayUserInfo voicePrompt uploadCapPic "
                  "saveCapPic inputCardNo wifiDetect enable3G4G")
        .Gets(kUtf8 + EmptyDataGet(4249))
        .IsReadOnly();

    // None of these is the text that the two flags want, not even the same two words in the other
    // order. Such a word leaves a flag as it was, so one starts on and the other off: clearing
    // would show in showCapPic, setting in voicePrompt.
    for (const char* word : {"false", "TRUE", "true ", "false,true", "1"}) {
        p.showCapPic = true;
        p.voicePrompt = false;
        ASSERT_TRUE(Read<CDeviceParamConfigAbilityConfig>(p, {{"showCapPic", word}, {"voicePrompt", word}}));
        EXPECT_TRUE(p.showCapPic && !p.voicePrompt) << word;
    }
}

TEST_F(KeyLists, Door)
{
    DoorConfigParameters p;
    const Fields fields = INTS(p.doorIndex, p.sensor, p.button, p.openTime, p.disabledTime, p.openTimeOut,
                               p.enableDoorLock, p.ladderDelayTime) +
                          TEXTS(p.pwForce, p.pwSuper, p.pwUnlock, p.doorName);
    // doorIndex picks the door for the request; the reply does not fill it, and it is not among
    // the keys of the set. sensor, button and enableDoorLock travel in the optValue attribute
    // instead of cfgValue. A new record starts with 5, 15 and 30 in its three times.
    Check<CDoorInfoParamsConfig>(p, fields)
        .Defaults({{"openTime", "5"}, {"disabledTime", "15"}, {"openTimeOut", "30"}})
        .Index("doorIndex")
        .Unread("doorIndex")
        .InOptValue("sensor button enableDoorLock")
        .Gets(kGbk + DevInfoGet(1001))
        .Sets(kGbk + DevInfoSet(2001), "button disabledTime doorName enableDoorLock ladderDelayTime openTime "
                                       "openTimeOut pwForce pwSuper pwUnlock sensor");
}

TEST_F(KeyLists, DoorAbility)
{
    DoorParamAbility p;
    const Fields fields = TEXTS(p.magneticMode, p.openButtonMode, p.doorLock, p.openDuration, p.disabledOpenDuration,
                                p.magneticAlarmTimeout, p.stressPassword, p.superPassword, p.unlockPassword,
                                p.ladderControlDelayTime, p.leaderCardMode);
    // All eleven fields are texts, so the read converts nothing. The get opens with kStandalone
    // and has an empty data part, where the settings in Door open with kGbk and send an index.
    Check<CDoorAbilityConfg>(p, fields).Gets(kStandalone + EmptyDataGet(4216)).IsReadOnly();
}

TEST_F(KeyLists, DoorSecurity)
{
    DoorSecurityParameters p;
    // No index is declared, so the request does not depend on what the record holds.
    Check<CDoorSecurityStatusParamsConfig>(p, TEXTS(p.onlineStatus, p.desmantelStatus))
        .Gets(kGbk + PlainGet(4140))
        .IsReadOnly();
}

TEST_F(KeyLists, CardReader)
{
    CardReaderConfigParameters p;
    // INTS comes twice because cardreaddes, the only text, stands between the numbers and the list
    // follows the record.
    const Fields fields =
        INTS(p.readerIndex, p.enable, p.okLedPolarity, p.errorLedPolarity, p.buzzerPolarity, p.swipeInterval,
             p.pressTimeout, p.enableFailAlarm, p.maxFailNum, p.tamperCheck, p.offCheckTime, p.buzzerTime) +
        TEXTS(p.cardreaddes) +
        INTS(p.cardreaderfunc, p.reserved, p.fingerchecklevel, p.fingerimgqa, p.fingertimeout, p.fingerinterval,
             p.fingermode, p.fingersensitive, p.fingercondition, p.facematchthresholdn, p.faceqa, p.facetimeout,
             p.faceinterval, p.facesensitometry, p.facematchthreshold1, p.livebodydetect, p.facematchsecuritylevel1,
             p.facematchsecurityleveln, p.envirMode, p.liveDetLevelSet, p.liveDetAntiAttackCntLimit,
             p.enableLiveDetAntiAttack, p.fingerPrintCapacity, p.fingerPrintNum, p.enableFingerPrintNum);
    // Seven fields are not among the keys of the set: readerIndex, cardreaddes, cardreaderfunc,
    // reserved, fingerPrintCapacity, fingerPrintNum and enableFingerPrintNum. Of these,
    // readerIndex and reserved are not read either. A reply without cardreaddes gives the text "0"
    // and not an empty one. The face fields are split: facetimeout, faceinterval and
    // livebodydetect use optValue, the others do not.
    Check<CCardReaderInfoParamsConfig>(p, fields)
        .Defaults({{"pressTimeout", "10"}, {"maxFailNum", "5"}})
        .Index("readerIndex")
        .Unread("readerIndex reserved")
        .Optional("enableFingerPrintNum")
        .WhenAbsent("cardreaddes", "0")
        .InOptValue("enable okLedPolarity errorLedPolarity buzzerPolarity enableFailAlarm tamperCheck fingerchecklevel "
                    "fingerimgqa fingertimeout fingerinterval fingermode fingersensitive fingercondition facetimeout "
                    "faceinterval livebodydetect")
        .Gets(kGbk + DevInfoGet(1002))
        .Sets(kGbk + DevInfoSet(2002),
              "buzzerPolarity buzzerTime enable enableFailAlarm enableLiveDetAntiAttack envirMode errorLedPolarity "
              "faceinterval facematchsecuritylevel1 facematchsecurityleveln facematchthreshold1 facematchthresholdn "
              "faceqa facesensitometry facetimeout fingerchecklevel fingercondition fingerimgqa fingerinterval "
              "fingermode fingersensitive fingertimeout liveDetAntiAttackCntLimit liveDetLevelSet livebodydetect "
              "maxFailNum offCheckTime okLedPolarity pressTimeout swipeInterval tamperCheck");
}

TEST_F(KeyLists, CardReaderAbility)
{
    CardReaderAbility p;
    // Some names are the same as in CardReaderConfigParameters, such as envirMode and buzzerTime,
    // and others have a spelling of their own, such as faceImageSensitometryl. Each key follows
    // the spelling used here, and every value is text.
    const Fields fields =
        TEXTS(p.cardReaderFunction, p.cardReaderDescription, p.fingerPrintCheckLevel, p.fingerPrintImageQuality,
              p.fingerPrintContrastTimeOut, p.fingerPrintRecogizeInterval, p.fingerPrintMatchFastMode,
              p.fingerPrintModuleSensitive, p.fingerPrintModuleLightCondition, p.faceMatchThresholdN, p.faceQuality,
              p.faceRecogizeTimeOut, p.faceRecogizeInterval, p.faceImageSensitometryl, p.faceMatchThreshold1,
              p.livingBodyDetect, p.buzzerTime, p.faceMatch1SecurityLevel, p.faceMatchNSecurityLevel, p.envirMode,
              p.liveDetLevelSet, p.liveDetAntiAttackCntLimit, p.enableLiveDetAntiAttack, p.fingerPrintCapacity,
              p.fingerPrintNum, p.enableFingerPrintNum);
    Check<CCardReaderAbilityConfg>(p, fields).Gets(kStandalone + EmptyDataGet(4143)).IsReadOnly();
}

TEST_F(KeyLists, CardReaderWeekPlan)
{
    CardReaderVerfiyParmeters p;
    const Fields fields =
        INTS(p.CardReaderId) + TEXTS(p.Monday, p.Tuesday, p.Wednesday, p.Thursday, p.Friday, p.Saturday, p.Sunday);
    // The key for Wednesday is "Wedesday", so the field and its key differ. DoorWeekPlan has the
    // same seven days without this exception. CardReaderId goes into the request and may be
    // missing from the reply.
    Check<CCardRearderVerfiyConfig>(p, fields)
        .Index("CardReaderId")
        .Optional("CardReaderId")
        .Key("Wednesday", "Wedesday")
        .Gets(kGbk + DevInfoGet(4204))
        .IsReadOnly();
}

TEST_F(KeyLists, WiegandAbility)
{
    WiegandAbilityParameters p;
    // The four names are those of WiegandParameters, but here each value is text, so no word is
    // turned into a code.
    Check<CWiegandAbilityParamsConfig>(p, TEXTS(p.wiegandNo, p.communicateDirection, p.wiegandMode, p.enable))
        .Gets(kStandalone + EmptyDataGet(4142))
        .IsReadOnly();
}

TEST_F(KeyLists, WiegandInterface)
{
    WiegandParameters p;
    // Three fields are numbers in the record and words in the documents: "receive" is 0,
    // "wiegand27" is 2 and "false" is 0. The Wiegand test of WordTables covers further words and
    // codes. A reply without the keys gives 1 for the direction, 1 for enable and -1 for the mode.
    // The get carries two items, the number 1 and an empty RequestContent.
    Check<CWiegandParamsConfig>(p, UINTS(p.wiegandNo) + INTS(p.communicateDirection, p.wiegandMode, p.enable))
        .Index("wiegandNo")
        .WrittenUnsigned("wiegandNo")
        .Word("communicateDirection", "receive", "0")
        .Word("wiegandMode", "wiegand27", "2")
        .Word("enable", "false", "0")
        .WhenAbsent("communicateDirection enable", "1")
        .WhenAbsent("wiegandMode", "-1")
        .Gets(kGbk + R"(<params configCmd="4138"/><data>)"
                     R"(<devparam id="1" cfgKey="wiegandNo" cfgValue="1" optValue="" option=""/>)"
                     R"(<devparam id="2" cfgKey="RequestContent" cfgValue="" optValue="" option=""/></data></table>)")
        .Sets(kStandalone + KeyMapSet(4139), "communicateDirection enable wiegandMode wiegandNo");
}

TEST_F(KeyLists, ChannelControllerAbility)
{
    ChannelControllerParamsAbility p;
    // The same nine names as in the settings below. There all but gateWingMaterial are numbers;
    // here all are texts.
    const Fields fields = TEXTS(p.gatePassingMode, p.freePassAuthEnabled, p.openAndCloseSpeed, p.alarmSoundTime,
                                p.tempUnit, p.IRTimeOut, p.alarmAreaNoAuth, p.gateWingMaterial, p.channelLength);
    Check<CChannelControllerParamsAbility>(p, fields).Gets(kStandalone + EmptyDataGet(4234)).IsReadOnly();
}

TEST_F(KeyLists, ChannelController)
{
    ChannelControllerConfigParameters p;
    const Fields fields = INTS(p.gatePassingMode, p.freePassAuthEnabled, p.openAndCloseSpeed, p.alarmSoundTime,
                               p.tempUnit, p.IRTimeOut, p.alarmAreaNoAuth) +
                          TEXTS(p.gateWingMaterial) + INTS(p.channelLength);
    // Four fields go by word: "ByChannelController" and "Centigrade" stand for 0, while "enable"
    // and "true" turn theirs on. Without its key, gatePassingMode or tempUnit becomes 1. The
    // WrittenUnsigned fields are signed in the record but printed without a sign, so a -1 would go
    // out as 4294967295.
    Check<CChannelControllerParamsConfig>(p, fields)
        .Defaults({{"openAndCloseSpeed", "1"}})
        .Optional("openAndCloseSpeed alarmSoundTime IRTimeOut")
        .WrittenUnsigned("openAndCloseSpeed alarmSoundTime IRTimeOut channelLength")
        .Word("gatePassingMode", "ByChannelController", "0")
        .Word("freePassAuthEnabled", "enable")
        .Word("tempUnit", "Centigrade", "0")
        .Word("alarmAreaNoAuth", "true")
        .WhenAbsent("gatePassingMode tempUnit", "1")
        .Gets(kGbk + PlainGet(4235))
        .Sets(kStandalone + KeyMapSet(4236),
              "IRTimeOut alarmAreaNoAuth alarmSoundTime channelLength freePassAuthEnabled gatePassingMode "
              "gateWingMaterial openAndCloseSpeed tempUnit");
}

TEST_F(KeyLists, GateDipSwitches)
{
    GateDIPInfoParameters p;
    // DeviceStatusParamAbility has the same seven names as flags, next to gateDIPInfo. In this
    // record they hold the text that came from the device. The commands 4240 to 4243 belong to the
    // four gate records, in the order of these tests.
    const Fields fields = TEXTS(p.workMode, p.memoryModeEnabled, p.alarmAreaNoAuth, p.deviceType, p.InDoor, p.OutDoor,
                                p.remoteControllerMode);
    Check<CGateDIPInfoParamsConfig>(p, fields).Gets(kGbk + PlainGet(4240)).IsReadOnly();
}

TEST_F(KeyLists, GateGeneralStatus)
{
    GateGenStatusParameters p;
    // The four counts are kept as text too, so a caller that wants numbers has to convert them
    // itself.
    const Fields fields = TEXTS(p.busSync, p.inDoorPassCount, p.inDoorAuthCount, p.outDoorPassCount, p.outDoorAuthCount,
                                p.remoteControlRecvModule, p.caseTempUnit, p.currentInDoorMode, p.currentOutDoorMode,
                                p.powerSupplyMode, p.gateCurrentStatus);
    Check<CGateGenStatusParamsConfig>(p, fields).Gets(kGbk + PlainGet(4241)).IsReadOnly();
}

TEST_F(KeyLists, GateInfraredStatus)
{
    GateIRStatusParameters p;
    // Again texts, under the seven names that stand as flags beside gateIRStatus in
    // DeviceStatusParamAbility.
    const Fields fields =
        TEXTS(p.triggered, p.triggeredTimeout, p.receiveBoardAbnormal, p.sendBoardAbnormal,
              p.sendAndReceiveLocateAbnormal, p.masterIRAdaptorCommFailed, p.slaveIRAdaptorCommFailed);
    Check<CGateIRStatusParamsConfig>(p, fields).Gets(kGbk + PlainGet(4242)).IsReadOnly();
}

TEST_F(KeyLists, GateComponentStatus)
{
    // One list of ten fields serves both halves of the gate. The record comes by reference, so
    // that the fields stay tied to p.master or p.slave and not to a copy that ends with the call.
    const auto side = [](const char* prefix, GateCompStatus& p) {
        Fields fields =
            TEXTS(p.motorSensor, p.dropArmSensorAbnormal, p.dropArm, p.fireInput, p.caseTemp, p.alarmInTriggered,
                  p.alarmOutTriggered, p.brakeStatus, p.fanStatus, p.lampBoardCommFailed);
        // The keys carry the side in front, so motorSensor becomes "master_motorSensor" or
        // "slave_motorSensor". Without the prefix the two halves would have the same names.
        for (Field& field : fields)
            field.name.insert(0, prefix);
        return fields;
    };
    GateCompStatusParameters p;
    Check<CGateCompStatusParamsConfig>(p, side("master_", p.master) + side("slave_", p.slave))
        .Gets(kGbk + PlainGet(4243))
        .IsReadOnly();
}

TEST_F(KeyLists, ControllerStatus)
{
    DeviceStatusParameters p;
    // The first ten fields are texts and the last twelve are numbers. A status that moves from one
    // kind to the other has to change its macro here.
    const Fields fields = TEXTS(p.doorLockSt, p.doorSt, p.magneticSt, p.caseSt, p.readerOnlineSt, p.rdAntiDismantleSt,
                                p.readerVerifyMode, p.defenseSt, p.alarmInSt, p.alarmOutSt) +
                          INTS(p.cardNum, p.multiDoorLockSt, p.antiSneakSt, p.hostAntiDismantleSt, p.batteryVoltage,
                               p.batteryLowVoltage, p.powerSupplySt, p.batteryCharge, p.masterChannelControllerStatus,
                               p.slaveChannelControllerStatus, p.whiteFaceNum, p.blackFaceNum);
    Check<CDeviceStatusParamsConfig>(p, fields).Gets(kGbk + PlainGet(4100)).IsReadOnly();
}

TEST_F(KeyLists, ControllerStatusAbility)
{
    DeviceStatusParamAbility p;
    // The two gate halves are not nested in this record: the side is part of the member's name, as
    // in masterMotorSensor, so no prefix is added. doorStatus, cardReaderVerifyMode,
    // fireAlarmStatus and batteryChargeStatus are the four that are not flags.
    const Fields fields =
        FLAGS(p.doorLogicalStatus, p.magneticStatus, p.relayStatus, p.caseSensorStatus, p.BatteryVoltage,
              p.BatteryLowVoltage, p.PowerSupplyStatus, p.multiDoorInterlockStatus, p.antiSneakStatus,
              p.hostAntiDismantleStatus, p.indicatorLightStatus, p.cardReaderOnlineStatus,
              p.cardReaderAntiDismantleStatus, p.setupAlarmStatus, p.alarmInStatus, p.alarmOutStatus, p.cardNum,
              p.supportLocalController, p.isSupportModuleStatus, p.isSupportDeployInfo, p.iSupportGetDistractStatus,
              p.masterChannelControllerStatus, p.slaveChannelControllerStatus, p.whiteFaceNum, p.blackFaceNum) +
        TEXTS(p.doorStatus, p.cardReaderVerifyMode, p.fireAlarmStatus, p.batteryChargeStatus) +
        FLAGS(p.gateDIPInfo, p.workMode, p.memoryModeEnabled, p.alarmAreaNoAuth, p.deviceType, p.InDoor, p.OutDoor,
              p.remoteControllerMode) +
        FLAGS(p.gateGenStatus, p.busSync, p.inDoorPassCount, p.inDoorAuthCount, p.outDoorPassCount, p.outDoorAuthCount,
              p.remoteControlRecvModule, p.caseTempUnit, p.currentInDoorMode, p.currentOutDoorMode, p.powerSupplyMode,
              p.gateCurrentStatus) +
        FLAGS(p.gateIRStatus, p.triggered, p.triggeredTimeout, p.receiveBoardAbnormal, p.sendBoardAbnormal,
              p.sendAndReceiveLocateAbnormal, p.masterIRAdaptorCommFailed, p.slaveIRAdaptorCommFailed) +
        FLAGS(p.masterGateCompStatus, p.masterMotorSensor, p.masterDropArmSensorAbnormal, p.masterDropArm,
              p.masterFireInput, p.masterCaseTemp, p.masterAlarmInTriggered, p.masterAlarmOutTriggered,
              p.masterBrakeStatus, p.masterFanStatus, p.masterLampBoardCommFailed) +
        FLAGS(p.slaveGateCompStatus, p.slaveMotorSensor, p.slaveDropArmSensorAbnormal, p.slaveDropArm, p.slaveFireInput,
              p.slaveCaseTemp, p.slaveAlarmInTriggered, p.slaveAlarmOutTriggered, p.slaveBrakeStatus, p.slaveFanStatus,
              p.slaveLampBoardCommFailed);
    // The word that turns a flag on is "enable" for all of them, not the "true,false" of
    // DeviceSwitchAbility.
    Check<CDeviceStatusParamAbilityConfig>(p, fields).FlagsAre("enable").Gets(kUtf8 + EmptyDataGet(4144)).IsReadOnly();

    // Three near misses, "1", "true" and a capitalised "Enable", must all count as off, and the
    // read must still succeed.
    ASSERT_TRUE(
        Read<CDeviceStatusParamAbilityConfig>(p, {{"busSync", "1"}, {"workMode", "true"}, {"InDoor", "Enable"}}));
    EXPECT_FALSE(p.busSync || p.workMode || p.InDoor);
}

TEST_F(KeyLists, Zone)
{
    ZoneAlarmInParameters p;
    const Fields fields = INTS(p.zoneIndex) + TEXTS(p.name) + INTS(p.DetectorType, p.DefenceType, p.Sensitivity) +
                          TEXTS(p.AssociateAlarmOut);
    // zoneIndex picks the zone for the request; a reply does not fill it, and the keys of the set
    // leave it out. The get and the set have neighbouring numbers, 4244 and 4245.
    Check<CZoneAlarmInputParamsConfig>(p, fields)
        .Index("zoneIndex")
        .Unread("zoneIndex")
        .Gets(kGbk + DevInfoGet(4244))
        .Sets(kGbk + DevInfoSet(4245), "AssociateAlarmOut DefenceType DetectorType Sensitivity name");
}

TEST_F(KeyLists, TriggerOutput)
{
    TriggerAlarmOutParameters p;
    // Follows the same pattern as Zone with the next two commands: the index is neither taken from
    // a reply nor listed among the keys of the set.
    Check<CTriggerAlarmOutParamsConfig>(p, INTS(p.alarmOutIndex) + TEXTS(p.name) + INTS(p.OutputDelayTime))
        .Index("alarmOutIndex")
        .Unread("alarmOutIndex")
        .Gets(kGbk + DevInfoGet(4246))
        .Sets(kGbk + DevInfoSet(4247), "OutputDelayTime name");
}

TEST_F(KeyLists, AlarmHostMainStatus)
{
    AlarmHostMainStatusParameters p;
    // The first key is spelt "SetpAlarmStatus", just like the member, so renaming the member alone
    // would part it from its key.
    Check<CAlarmHostMainStatusConfig>(p, TEXTS(p.SetpAlarmStatus, p.AlarmOutStatus))
        .Gets(kGbk + PlainGet(4248))
        .IsReadOnly();
}

TEST_F(KeyLists, ReportType)
{
    ReportTypeParameters p;
    // The number expected in the get is -3 taken as an unsigned 32-bit value: 4294967296 - 3 =
    // 4294967293. Unlike the index in Zone, centerGroupNo is also read and is a key of the set.
    Check<CReportTypeParamsConfig>(p, INTS(p.centerGroupNo, p.enabled, p.dataType) + INT_ARRAY(p.alarmModes, 2))
        .Index("centerGroupNo")
        .Optional("alarmModes")
        .Gets(kGbk + DevParamGet(4103, "centerGroupNo", "4294967293"))
        .Sets(kGbk + KeyMapSet(4015), "alarmModes centerGroupNo dataType enabled");

    // The second mode is set to 9 before each read. "3" fills only the first element, so the 9
    // stays. In ",1,,2" the empty pieces are skipped, which gives 1 and 2. In "x, 5,6" the "x"
    // counts as 0, the blank before 5 does no harm, and the 6 has no place left.
    for (const auto& [text, first, second] : {std::tuple{"3", 3, 9}, {",1,,2", 1, 2}, {"x, 5,6", 0, 5}}) {
        p.alarmModes[1] = 9;
        ASSERT_TRUE(Read<CReportTypeParamsConfig>(p, {{"alarmModes", text}}));
        EXPECT_THAT(p.alarmModes, ElementsAre(first, second));
    }
}

TEST_F(KeyLists, NetworkCentre)
{
    NetworkCenterParameters p;
    const Fields fields = INTS(p.netCenterNo, p.addressType) + TEXTS(p.ip, p.domainName) + INTS(p.port, p.reportProto) +
                          TEXTS(p.deviceID) + INTS(p.netType);
    // netCenterNo has three parts to play: it stands in the request, is filled from the reply and
    // is written in the set. New records have 1 in addressType and netType.
    Check<CNetworkCenterParamsConfig>(p, fields)
        .Defaults({{"addressType", "1"}, {"netType", "1"}})
        .Index("netCenterNo")
        .Gets(kGbk + DevParamGet(4104, "netCenterNo", "1"))
        .Sets(kGbk + KeyMapSet(4016), "addressType deviceID domainName ip netCenterNo netType port reportProto");
}

TEST_F(KeyLists, WirelessCentre)
{
    WirelessCenterParameters p;
    const Fields fields = TEXTS(p.apnName, p.simNum) + INTS(p.reserved) + TEXTS(p.ip_1) +
                          INTS(p.port_1, p.reportProto_1) + TEXTS(p.deviceID_1);
    // reserved is 1 in a new record, but no reply fills it and no set carries it. The "_1" at the
    // end of some names is part of the key.
    Check<CWirelessCenterParamsConfig>(p, fields)
        .Defaults({{"reserved", "1"}})
        .Unread("reserved")
        .Gets(kGbk + PlainGet(4105))
        .Sets(kGbk + KeyMapSet(4017), "apnName deviceID_1 ip_1 port_1 reportProto_1 simNum");
}

TEST_F(KeyLists, Capture)
{
    CaptureParameters p;
    // The four intervals share one key, as numbers with commas between. The get is 4210 and the
    // set 4125, so one number cannot be worked out from the other.
    Check<CCaptureParamsConfig>(p, INTS(p.snapTimes) + INT_ARRAY(p.intervalTime, 4) + INTS(p.picSize, p.picQuality))
        .Defaults({{"picSize", "255"}})
        .Gets(kGbk + EmptyDataGet(4210))
        .Sets(kGbk + KeyMapSet(4125), "intervalTime picQuality picSize snapTimes");

    // The array has four elements, so the fifth number is dropped and the read still succeeds.
    ASSERT_TRUE(Read<CCaptureParamsConfig>(p, {{"intervalTime", "1,2,3,4,5"}}));
    EXPECT_THAT(p.intervalTime, ElementsAre(1, 2, 3, 4));
    // Elements that the text does not reach become 0; the 3 and 4 of the read before do not stay.
    // ReportType behaves differently, as its second mode keeps the old value.
    ASSERT_TRUE(Read<CCaptureParamsConfig>(p, {{"intervalTime", "5,10"}}));
    EXPECT_THAT(p.intervalTime, ElementsAre(5, 10, 0, 0));
}

TEST_F(KeyLists, LinkCapture)
{
    LinkCaptureParameters p;
    // Sends the same command as Capture's get, but opened with kStandalone, and keeps the
    // intervals as the text that came instead of an array.
    Check<CLinkCaptureConfig>(p, INTS(p.snapTimes) + TEXTS(p.intervalTime))
        .Gets(kStandalone + EmptyDataGet(4210))
        .IsReadOnly();
}

TEST_F(KeyLists, DoorWeekPlan)
{
    StatusPeriodParameters p;
    const Fields fields =
        INTS(p.DoorId) + TEXTS(p.Monday, p.Tuesday, p.Wednesday, p.Thursday, p.Friday, p.Saturday, p.Sunday);
    // DoorId picks the plan and may be missing from the reply. The days have keys equal to their
    // names, Wednesday included.
    Check<CStatusPeriodConfig>(p, fields).Index("DoorId").Optional("DoorId").Gets(kGbk + DevInfoGet(4203)).IsReadOnly();
}

TEST_F(KeyLists, AlarmInputLinkage)
{
    EventAlarmInParameters p;
    const Fields fields = INTS(p.alarmInIndex) +
                          TEXTS(p.hostBuzzer, p.readerBuzzer, p.relateAlarmOut, p.relateDoorOpen, p.relateDoorClose);
    // The index goes into the request and is not taken from the reply; the five linked actions are
    // texts. Commands 4201 to 4204 belong to four classes in these tests, and each of them sends
    // an index.
    Check<CEventAlarmInLinkConfig>(p, fields)
        .Index("alarmInIndex")
        .Unread("alarmInIndex")
        .Gets(kGbk + DevInfoGet(4201))
        .IsReadOnly();
}

TEST_F(KeyLists, EventOrCardLinkage)
{
    EventOrCardLinkageParameters p;
    const Fields fields =
        INTS(p.id, p.model, p.mainEventType, p.subEventType, p.eventSourceID) +
        TEXTS(p.cardNo, p.mac, p.alarmOuts, p.alarmOutsClose, p.openDoors, p.closeDoors, p.normalOpens, p.normalCloses,
              p.readerBuzzers, p.readerBuzzersClose, p.alarmIns, p.alarmInsClose) +
        INTS(p.mainDevBuzzer, p.mainDevBuzzerClose, p.capturePic, p.recordVideo, p.audioPlayId, p.audioPlayMode);
    // All eleven numbers are optional and none of the twelve texts is, so a new number has to go
    // into both the INTS list and the Optional list if it follows the others. id is the index, yet
    // unlike alarmInIndex it is also read from the reply.
    Check<CEventCardLinkConfig>(p, fields)
        .Index("id")
        .Optional("id model mainEventType subEventType eventSourceID mainDevBuzzer mainDevBuzzerClose capturePic "
                  "recordVideo audioPlayId audioPlayMode")
        .Gets(kGbk + DevInfoGet(4202))
        .IsReadOnly();
}

TEST_F(KeyLists, DistractStatus)
{
    DistractParameters p;
    // The request is the same as the one in LockOutPolicy, command 4145 included. Only the keys of
    // the reply tell the two classes apart.
    Check<CDistractStatusParamsConfig>(p, TEXTS(p.distractControlStatus, p.distractDismantleStatus))
        .Gets(kGbk + PlainGet(4145))
        .IsReadOnly();
}

TEST_F(KeyLists, MultiAuthentication)
{
    MultiAuthConfigParameters p;
    // The member that picks the entry is itself called index, and a reply does not fill it. enable
    // and swipeInterval may both be missing from a reply; a new record has 10 in swipeInterval.
    Check<CMultiAuthParamsConfig>(p, INTS(p.index, p.enable, p.swipeInterval))
        .Defaults({{"swipeInterval", "10"}})
        .Index("index")
        .Unread("index")
        .Optional("enable swipeInterval")
        .Gets(kGbk + DevInfoGet(4300))
        .IsReadOnly();
}

TEST_F(KeyLists, Rs485Ability)
{
    RS485AbilityParameters p;
    // RS485Num is the one number and may be missing. The texts begin with a small letter, baudRate
    // for instance, where Rs485Parameters has BaudRate.
    const Fields fields = INTS(p.RS485Num) + TEXTS(p.baudRate, p.dataBit, p.stopBit, p.parity, p.flowcontrol, p.duplex,
                                                   p.workMode, p.mode);
    Check<CRS485AbilityParamsConfig>(p, fields)
        .Optional("RS485Num")
        .Gets(kStandalone + EmptyDataGet(4141))
        .IsReadOnly();
}

TEST_F(KeyLists, Rs485Channel)
{
    Rs485Parameters p;
    const Fields fields = UINTS(p.Channel) + TEXTS(p.DeviceName) +
                          UINTS(p.DeviceType, p.DeviceProtocol, p.BaudRate, p.DataBit, p.StopBit, p.Parity,
                                p.Flowcontrol, p.Duplex, p.WorkMode, p.SerialType, p.Mode);
    // The get expects Channel as "-3" although the member is unsigned. ReportType does the reverse
    // and sends a signed member without its sign. The get opens with kGbk and the set with
    // kStandalone. A new record is named "Access Controller".
    Check<CRs485ParamsConfig>(p, fields)
        .Defaults({{"DeviceName", "Access Controller"}})
        .Index("Channel")
        .Gets(kGbk + DevParamGet(4136, "Channel", "-3"))
        .Sets(kStandalone + KeyMapSet(4137), "BaudRate Channel DataBit DeviceName DeviceProtocol DeviceType Duplex "
                                             "Flowcontrol Mode Parity SerialType StopBit WorkMode");
}

TEST_F(KeyLists, M1CardAbility)
{
    M1CardAbilityParameters p;
    // Both names come back in M1CardParameters, where they are numbers; here they are texts.
    Check<CM1CardAbilityParamsConfig>(p, TEXTS(p.enable, p.sectionID))
        .Gets(kStandalone + EmptyDataGet(4217))
        .IsReadOnly();
}

TEST_F(KeyLists, M1Card)
{
    M1CardParameters p;
    // enable is a number in the record and a word in the documents, with "true" for on. sectionID
    // starts at 1, may be missing from a reply and is printed without a sign.
    Check<CM1CardParamsConfig>(p, INTS(p.enable, p.sectionID))
        .Defaults({{"sectionID", "1"}})
        .Word("enable", "true")
        .Optional("sectionID")
        .WrittenUnsigned("sectionID")
        .Gets(kStandalone + EmptyDataGet(4213))
        .Sets(kStandalone + KeyMapSet(4214), "enable sectionID");
}

TEST_F(KeyLists, NetworkCards)
{
    MultiNetworkCardParameters p;
    // Six names come a second time with a 1 at the end. Those six are read from the reply, but the
    // set has no keys for them.
    const Fields fields = TEXTS(p.dwNetInterface, p.sIpV4, p.sIpV4Mask, p.sIPGatewayIpAddr, p.sMACAddr, p.wMTU,
                                p.dwNetInterface1, p.sIpV41, p.sIpV4Mask1, p.sIPGatewayIpAddr1, p.sMACAddr1, p.wMTU1,
                                p.wDvrPort, p.byDefaultRoute, p.iCfgcCardNo);
    // The set carries "123" for sMACAddr and "0" for byDefaultRoute whatever the record holds, so
    // these two do not come back as the caller set them. iCfgcCardNo is written but never filled
    // from a reply. The get opens with kStandalone and the set with kGbk, the reverse of
    // Rs485Channel.
    Check<CMultiNetworkCardParamsConfig>(p, fields)
        .Unread("iCfgcCardNo")
        .AlwaysWrittenAs("sMACAddr", "123")
        .AlwaysWrittenAs("byDefaultRoute", "0")
        .Gets(kStandalone + EmptyDataGet(4231))
        .Sets(kGbk + KeyMapSet(4232),
              "byDefaultRoute dwNetInterface iCfgcCardNo sIPGatewayIpAddr sIpV4 sIpV4Mask sMACAddr wDvrPort wMTU");
}

TEST_F(KeyLists, NetworkAbility)
{
    MultiCardAbility p;
    // None of the four names is a key of NetworkCards, so a reply to one class would fill nothing
    // in the other.
    Check<CMultiCardAbilityConfig>(p, TEXTS(p.NetworkInterfaceNo, p.NetInterface, p.ServerPort, p.MTU))
        .Gets(kStandalone + EmptyDataGet(4233))
        .IsReadOnly();
}

TEST_F(KeyLists, IdentityTerminalAbility)
{
    IdentityTerminalAbility p;
    // The same eighteen names as in IdentityTerminalParam. comNo, videoStorageTime and
    // faceContrastThreshold are numbers there and texts here.
    const Fields fields = TEXTS(p.comNo, p.videoStorageTime, p.faceContrastThreshold, p.terminalMode, p.idCardReader,
                                p.camera, p.fingerPrintModule, p.twoDimensionCode, p.blackListCheck,
                                p.idCardCheckCenter, p.faceAlgorithm, p.memoryLearning, p.saveCertifiedImage,
                                p.MCUVersion, p.usbOutput, p.serialOutput, p.readInfoOfCard, p.workMode);
    Check<CIdentityTerminalAbilityConfig>(p, fields).Gets(kStandalone + EmptyDataGet(4230)).IsReadOnly();
}

TEST_F(KeyLists, IdentityTerminal)
{
    IdentityTerminalParam p;
    const Fields fields =
        INTS(p.comNo, p.videoStorageTime, p.faceContrastThreshold) +
        TEXTS(p.terminalMode, p.idCardReader, p.camera, p.fingerPrintModule, p.twoDimensionCode, p.blackListCheck,
              p.idCardCheckCenter, p.faceAlgorithm, p.memoryLearning, p.saveCertifiedImage, p.MCUVersion, p.usbOutput,
              p.serialOutput, p.readInfoOfCard, p.workMode);
    // MCUVersion is read but has no key in the set. The set has the lower command number, 4228,
    // and the get 4229. Only the three numbers may be missing from a reply.
    Check<CIdentityTerminalParamsConfig>(p, fields)
        .Optional("comNo videoStorageTime faceContrastThreshold")
        .Gets(kStandalone + EmptyDataGet(4229))
        .Sets(kStandalone + KeyMapSet(4228),
              "blackListCheck camera comNo faceAlgorithm faceContrastThreshold fingerPrintModule idCardCheckCenter "
              "idCardReader memoryLearning readInfoOfCard saveCertifiedImage serialOutput terminalMode "
              "twoDimensionCode usbOutput videoStorageTime workMode");
}

// Covers the fields that are a number in the record and a word in the document, in both
// directions, with unknown words and codes among the cases. The KeyLists tests name a single word
// for each such field.
class WordTables : public ConfigTest {
protected:
    // Serves both directions: the word sent and the code it must read as, or the code set and the
    // word it must be written as.
    struct Case {
        std::string word;
        int code;
    };

    // The field comes as a pointer to member, so one template serves the int members of different
    // records. Params follows from that pointer, while Class appears in no argument and has to be
    // named by the caller.
    template <class Class, class Params>
    void Expect(const std::string& key, int Params::*field, const std::vector<Case>& reads,
                const std::vector<Case>& writes)
    {
        for (const auto& [word, code] : reads) {
            Params params;
            // 77 is no code in these tables, so a read that left the field alone would show.
            params.*field = 77;
            // A word that the table does not know must still give a successful read.
            EXPECT_TRUE(Read<Class>(params, {{key, word}}));
            EXPECT_EQ(params.*field, code) << key << " from " << word;
        }
        for (const auto& [word, code] : writes) {
            Params params;
            params.*field = code;
            // Looks for the key, the attribute and the closing quote as one piece, so neither the
            // same word under another key nor a longer word can pass. The blanks around the equals
            // sign belong to the set documents.
            EXPECT_THAT(Written<Class>(params), HasSubstr(key + R"(" cfgValue = ")" + word + '"'));
        }
    }
};

TEST_F(WordTables, Wiegand)
{
    using Class = CWiegandParamsConfig;
    using P = WiegandParameters;
    // "Receive" with a capital is not the "receive" that means 0, so it reads as 1, the same as
    // "send". Code 2 is written as "send" too.
    Expect<Class>("communicateDirection", &P::communicateDirection, {{"send", 1}, {"Receive", 1}},
                  {{"send", 1}, {"send", 2}});
    // The text "0" is not "false" and so reads as 1. In the other direction -1 counts as on and is
    // written as "true".
    Expect<Class>("enable", &P::enable, {{"true", 1}, {"0", 1}}, {{"true", 1}, {"true", -1}});
    // An unknown word reads as -1, and the codes -1 and 4 are written as "wiegand35", the word for
    // 3. A mode read as "Wiegand26" and written back therefore goes out as "wiegand35".
    Expect<Class>("wiegandMode", &P::wiegandMode,
                  {{"wiegand26", 0}, {"wiegand34", 1}, {"wiegand35", 3}, {"Wiegand26", -1}},
                  {{"wiegand26", 0}, {"wiegand34", 1}, {"wiegand35", 3}, {"wiegand35", -1}, {"wiegand35", 4}});
}

TEST_F(WordTables, ChannelController)
{
    using Class = CChannelControllerParamsConfig;
    using P = ChannelControllerConfigParameters;
    // Case counts here too: in small letters the word for 0 is not recognised and reads as 1. Code
    // 2 goes out as "ByRightController".
    Expect<Class>("gatePassingMode", &P::gatePassingMode, {{"bychannelcontroller", 1}}, {{"ByRightController", 2}});
    // The words of this switch are "enable" and "disable". "true" is unknown and reads as 0, while
    // code 7 is written as on.
    Expect<Class>("freePassAuthEnabled", &P::freePassAuthEnabled, {{"true", 0}}, {{"disable", 0}, {"enable", 7}});
    // An unknown unit reads as 1, not 0, and -1 is written as "Fahrenheit", so both end up on the
    // side that is not Centigrade.
    Expect<Class>("tempUnit", &P::tempUnit, {{"Kelvin", 1}}, {{"Fahrenheit", -1}});
    // This switch uses "true" and "false", so the "enable" that turns on freePassAuthEnabled reads
    // as 0 here. Code 2 is written as on.
    Expect<Class>("alarmAreaNoAuth", &P::alarmAreaNoAuth, {{"enable", 0}}, {{"false", 0}, {"true", 2}});
}

TEST_F(WordTables, M1Card)
{
    // Stricter than the switches of the channel controller: 2 and -1 are written as "false", where
    // freePassAuthEnabled writes 7 as "enable". On the way in, neither "True" nor "1" is taken for
    // "true".
    Expect<CM1CardParamsConfig>("enable", &M1CardParameters::enable, {{"True", 0}, {"1", 0}},
                                {{"false", 0}, {"false", 2}, {"false", -1}});
}

} // namespace
