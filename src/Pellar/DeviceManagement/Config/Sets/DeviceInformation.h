#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

struct PELLAR_API ReaderVerifyTypeAbility {
    int typeValues[4] = {}; ///< No read changes it.
    std::string typeText;   ///< No read changes it.
    std::string readerVerifyType;
    int readerVerifyWeekPlanTimeAccuracy = 0;
    int typeTail[3] = {}; ///< No read changes it.
};

struct PELLAR_API ReaderVerifyAbility {
    int verifyFirst = 0; ///< No read changes it.
    ReaderVerifyTypeAbility readerVerifyTypeAbility;
    int verifyValues[12] = {}; ///< No read changes it.
    int readerVerifyTemplate = 0;
    int verifyLast = 0; ///< No read changes it.
};

struct PELLAR_API EventLinkageAbility {
    int eventLinkageNum = 0;
    std::string eventLinkageMode;
    std::string eventLinkageEvent;
    std::string eventLinkageTarget;
    int audioPlayIdMin = 0;
    int audioPlayIdMax = 0;
    std::string audioPlayMode;
};

struct PELLAR_API FingerPrintAbility {
    int capFP = 0;
    int capFPTemp = 0; ///< 0 or 1.
    int capFPPic = 0;  ///< 0 or 1.
    std::string capFPPicType;
};

struct PELLAR_API LinkageSnapshotAbility {
    int linkageSnapshot = 0;
    int lsTimes = 0;
    int lsIntervalMin = 0;
    int lsIntervalMax = 0;
    std::string lsSize;
    std::string lsQuality;
};

struct PELLAR_API ManualSnapshotAbility {
    int manualSnapshot = 0;
    std::string msSize;
    std::string msQuality;
};

struct PELLAR_API ChanCtrlEventLinkAbility {
    int chanCtrlEventLinkMasterAlarmOutNum = 0;
    int chanCtrlEventLinkSlaveAlarmOutNum = 0;
    std::string chanCtrlEventLinkEventType;
};

/// A flag or number that the reply lacks keeps the caller's value.
struct PELLAR_API ZoneConfigAbility {
    bool SupportZoneConfig = false;
    std::string ZoneDetectorType;
    std::string ZoneType;
    std::string ZoneSensitivity;
    std::string ZoneResistor;
    int AssociateAlarmOutMin = 0;
    int AssociateAlarmOutMax = 0;
    bool ZoneArmDisarm = false;
};

/// A flag or number that the reply lacks keeps the caller's value.
struct PELLAR_API ZoneTriggerAbility {
    ZoneConfigAbility zoneConfigAbility;
    bool SupportTriggerConfig = false;
    int OutputDelayMin = 0;
    int OutputDelayMax = 0;
    bool SupportTriggerControl = false;
};

struct PELLAR_API CheckFacePictureAbility {
    int checkFacePictureEnable = 0; ///< 0 or 1.
    int checkFacePictureNumMin = 0;
    int checkFacePictureNumMax = 0;
    std::string checkFaceCheckStatus;
};

/// A device's summary of itself, in its own codes and words. No read changes the fields whose names begin with `ext`.
/// A field marked optional keeps the caller's value when the reply lacks it.
struct PELLAR_API DeviceInfo {
    int languageType = 0;
    int doorNum = 0;
    int readerNum = 0;
    int channelControllerNum = 0;
    int gateOpenDirectionNum = 0;
    int alarmInNum = 0;
    int caseSensorNum = 0;
    int alarmOutNum = 0;
    std::string deviceName;
    int deviceType = 0;
    int deviceClass = 0;
    int extValue1 = 0;
    unsigned int SupportMaxSerialNo = 0;
    int floorNum = 0;
    int distractControllerNum = 0;
    int relayNum = 0;
    int extValue2 = 0;
    std::string serialNumber;
    std::string advancedFun;
    std::string cardType;
    std::string eventAlarmInlinkageType;
    std::string snapshotType;
    std::string extText1;
    std::string extText2;
    std::string submarinebackmode;
    std::string submarinebackinfo;
    std::string firstcardoormode;
    unsigned char charEncodeType = 0;
    unsigned int startChannelNo = 0;       ///< Optional.
    unsigned int channelNumber = 0;        ///< Optional.
    unsigned int digitalChannelNumber = 0; ///< Optional.
    unsigned int zeroChannelNumber = 0;    ///< Optional.
    unsigned int audioChannelNumber = 0;   ///< Optional.
    unsigned int startDTalkChannelNo = 0;  ///< Optional.
    unsigned char multiStreamProto = 0;
    unsigned char support = 0;
    unsigned char support1 = 0;
    unsigned char support2 = 0;
    unsigned char support4 = 0;
    unsigned int analogAlarmInNum = 0; ///< Optional.
    bool extFlag = false;
    bool isSupportCardModify = false;
    ReaderVerifyAbility readerVerifyAbility;
    int swipeIntervalTimeoutMin = 0;  ///< Optional.
    int swipeIntervalTimeoutMax = 0;  ///< Optional.
    int cardGroupNum = 0;             ///< Optional.
    int authGroupNum = 0;             ///< Optional.
    int cardGroupNumPerAuthGroup = 0; ///< Optional.
    int remoteOpenVerify = 0;         ///< Optional.
    int offlineVerify = 0;            ///< Optional.
    EventLinkageAbility eventLinkageAbility;
    FingerPrintAbility fingerPrintAbility;
    int paramFP = 0;
    int capFace = 0;
    int capFaceTemp1 = 0;
    int capFaceTemp2 = 0;
    int capFacePic = 0;
    int paramFace = 0;
    int paramFaceType = 1;
    int searchEvent = 0;
    int searchPersonName = 0;
    int searchPicture = 0;
    int getRegisterInfo = 0;
    LinkageSnapshotAbility linkageSnapshotAbility;
    ManualSnapshotAbility manualSnapshotAbility;
    int SupportBlackList = 0;    ///< 0 or 1. Optional.
    int BlackListPictureNum = 0; ///< Optional.
    ChanCtrlEventLinkAbility chanCtrlEventLinkAbility;
    ZoneTriggerAbility zoneTriggerAbility;
    CheckFacePictureAbility checkFacePictureAbility;
    unsigned int LoginMode = 0;
    bool isSupportGetFailedFaceInfo = false;
};

/// Reads the device information.
class PELLAR_API CDeviceInfoParamsConfig : public AbstractVXRConfigParams<DeviceInfo>,
                                           public Groundel::CSingleton<CDeviceInfoParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CDeviceInfoParamsConfig, DeviceInfo);
};

/// How a device locks logins out after failed attempts.
struct PELLAR_API LoginFailedDeviceInfo {
    bool supportlock = false;
    int retrylogintime = 0; ///< A number of attempts.
    int locktime = 0;       ///< In the device's unit.
};

/// Reads the lock-out policy.
class PELLAR_API CLoginFailedDeviceInfoParamsConfig : public AbstractVXRConfigParams<LoginFailedDeviceInfo>,
                                                      public Groundel::CSingleton<CLoginFailedDeviceInfoParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CLoginFailedDeviceInfoParamsConfig, LoginFailedDeviceInfo);
};

} // namespace pel
