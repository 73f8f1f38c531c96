#pragma once

#include <Pellar/DeviceManagement/Common/CommonDeviceSDKComm.h>
#include <Pellar/DeviceManagement/Config/Sets/DeviceInformation.h>

#include <Abilex/Abilex.h>
#include <tessera/LoginParam.h>

#include <string>
#include <vector>

namespace pel {

/// All that a login learns about a device. A member without a comment is the value of the same name in `DeviceInfo`, or
/// a list or capability record that the device was asked for. A flag that ends in `Ok` is true when its list was built
/// or the device has no such elements.
struct PELLAR_API OrvanDeviceLoginData {
    /// Adds the device to the gateway under `indexCode`, waits until it is online (up to 10 seconds in login mode 6),
    /// and fills `out`. Members that this device or mode does not touch stay as they were, so pass a fresh record. Any
    /// thread may call, and logins of different devices run side by side: none waits for another's device.
    ///
    /// False, with the reason in the pair, if the device cannot be found, added or read, stays offline, is turned away
    /// by the login filter, or is a help-call intercom that does not tell its abilities. Once added, the device stays
    /// in the gateway even then, until it is logged out. Any other query that fails is only logged.
    static bool RequestLoginData(OrvanDeviceLoginData& out, const tessera::LoginParam& login,
                                 const std::string& indexCode);

    int userId = -1; ///< For the network SDK. Only a login over TCP/IP has one.
    std::string serialNumber;
    int deviceType = 0;
    int deviceClass = 0;
    int audioChannelNumber = 0;
    unsigned char support = 0;
    unsigned char support1 = 0;
    unsigned char support2 = 0;
    unsigned char support4 = 0;
    unsigned char multiStreamProto = 0;
    std::string softwareVersion; ///< Such as "V5.4.3 build 201030".
    int httpPort = 0;            ///< 0 if the device does not tell.
    bool httpFlag = false;       ///< Comes with the port.

    int startChannelNo = -1;
    int startDChannelNo = -1; ///< The number of the first IP channel.
    int startDTalkChannelNo = -1;
    int channelNumber = 0;
    int digitalChannelNumber = 0;
    int zeroChannelNumber = 0;
    int snapshotChannelNumber = 0; ///< 1 if the only channel is one for snapshots, else 0.
    std::vector<DeviceSDKComm::ChannelStruct> channels;
    bool channelsOk = false;

    int analogAlarmInNum = 0; ///< 0 for alarm devices and access controllers, whose inputs are zones.
    int caseSensorNum = 0;
    std::vector<DeviceSDKComm::AlarmInputStruct> alarmInputs; ///< Local, event and IP inputs.
    std::vector<DeviceSDKComm::AlarmInputStruct> wirelessAlarmInputs;
    std::vector<DeviceSDKComm::AlarmInputStruct> pirAlarmInputs;
    bool alarmInputsOk = false;

    int alarmOutNum = 0;
    std::vector<DeviceSDKComm::AlarmOutputStruct> alarmOutputs;
    bool alarmOutputsOk = false;

    int subsystemNum = 0; ///< How many partitions the device claims.
    std::vector<DeviceSDKComm::PartitionStruct> partitions;
    bool partitionsOk = false;

    int zoneNum = 0; ///< How many zones the device claims.
    std::vector<DeviceSDKComm::ZoneStruct> zones;
    bool zonesOk = false;

    DeviceSDKComm::DeviceDecodeOutputStruct decodeOutputs;
    bool decodeOutputsOk = false;
    std::vector<DeviceSDKComm::WallElementStruct> baseMaps;
    bool baseMapsOk = false;
    std::vector<DeviceSDKComm::WallElementStruct> virtualLeds;
    bool virtualLedsOk = false;
    std::vector<DeviceSDKComm::LinkedElementStruct> decodeInputs;
    bool decodeInputsOk = false;

    std::vector<DeviceSDKComm::DoorStruct> doors; ///< Or an elevator's floors.
    bool doorsOk = false;
    std::vector<DeviceSDKComm::LinkedElementStruct> cardReaders;
    bool cardReadersOk = false;

    Abilex::AlarmHostAbility alarmHostAbility{""};
    Abilex::VideoIntercomCapAbility videoIntercomCap{""};
    Abilex::IntercomDeviceWorkStatus intercomWorkStatus{""}; ///< Not filled by the login.
    Abilex::ClusterCapability clusterCap{""};
    std::vector<DeviceSDKComm::DoorStruct> channelControllers;
    Abilex::IntercomNoticeVideoAbility noticeVideoAbility{""};

    std::string advancedFun;
    std::string cardType;
    std::string eventAlarmInlinkageType;
    std::string snapshotType;
    std::string submarinebackmode;
    std::string submarinebackinfo;
    std::string firstcardoormode;
    ReaderVerifyAbility readerVerifyAbility;
    int swipeIntervalTimeoutMin = 0;
    int swipeIntervalTimeoutMax = 0;
    int cardGroupNum = 0;
    int authGroupNum = 0;
    int cardGroupNumPerAuthGroup = 0;
    int remoteOpenVerify = 0;
    int offlineVerify = 0;
    EventLinkageAbility eventLinkageAbility;
    int capFP = 0;
    int capFPTemp = 0;
    int capFPPic = 0;
    std::string capFPPicType;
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
    int hasFloors = 0; ///< 1 if `floorNum` is above 0.
    int floorNum = 0;
    int distractControllerNum = 0;
    int relayNum = 0;
    bool deviceCapFlag = false; ///< From the basic or the device capability.
    LinkageSnapshotAbility linkageSnapshotAbility;
    int manualSnapshot = 0;
    std::string msSize;
    std::string msQuality;
    int chanCtrlEventLinkMasterAlarmOutNum = 0;
    int chanCtrlEventLinkSlaveAlarmOutNum = 0;
    std::string chanCtrlEventLinkEventType;
    int checkFacePictureEnable = 0;
    int checkFacePictureNumMin = 0;
    int checkFacePictureNumMax = 0;
    std::string checkFaceCheckStatus;
    int SupportMaxSerialNo = 0;
    int gateOpenDirectionNum = 0;
    ZoneConfigAbility zoneConfigAbility;
    bool SupportTriggerConfig = false;
    int OutputDelayMin = 0;
    int OutputDelayMax = 0;
    bool SupportTriggerControl = false;

    std::string resolvedAddress; ///< Where the device was found, in a login over TCP/IP.
    unsigned short resolvedPort = 0;
    bool isSupportGetFailedFaceInfo = false;

    // What a help-call intercom supports.
    bool supportCenterBusy = false;
    bool supportRefuse = false;
    bool supportElectricLock = false;
    bool supportSiren = false;
    bool supportAudioIn = false;
    bool supportAudioOut = false;
    bool supportAlarmLamp = false;

    int module = 0; ///< The error pair; (0, 0) after a successful login.
    int code = 0;
    unsigned char charEncodeType = 0;

    // The device's lock-out policy, filled only when the gateway refuses to add it.
    int retrylogintime = 0;
    int locktime = 0;
    bool supportlock = false;

    bool isSupportCardModify = false;
    int LoginMode = 0;
    bool manualClickThermSupport = false; ///< From the manual-click thermometry capability.
};

} // namespace pel
