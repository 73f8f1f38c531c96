#include <Pellar/DeviceManagement/OrvanDevice/Login.h>

#include <Pellar/DeviceManagement/Common/DeviceAblityMgr.h>
#include <Pellar/DeviceManagement/Common/Private/ConnectionString.h>
#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Common/Private/ElementQueries.h>
#include <Pellar/DeviceManagement/Common/Private/ErrorPairs.h>
#include <Pellar/DeviceManagement/Common/Private/SdkRecords.h>
#include <Pellar/DeviceManagement/OrvanDevice/SessionRequests.h>
#include <Pellar/Private/ConfigManager.h>
#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/Log.h>

#include <KRT/KRT.h>

#include <cstdio>

namespace pel {
namespace {

using namespace Abilex;
using utils::ToCount;

constexpr int kOnlineQueriesForRegistration = 20;
constexpr std::uint32_t kOnlinePauseMs = 500;
constexpr int kHelpCallIntercom = 149;

std::string FormatSoftwareVersion(unsigned long version, unsigned long buildDate)
{
    char text[64];
    const unsigned long year = buildDate >> 16, month = buildDate >> 8 & 0xFF, day = buildDate & 0xFF;
    if (version >> 24 != 0)
        std::snprintf(text, sizeof text, "V%lu.%lu.%lu build %02lu%02lu%02lu", version >> 24, version >> 16 & 0xFF,
                      version & 0xFFFF, year, month, day);
    else
        std::snprintf(text, sizeof text, "V%lu.%lu build %02lu%02lu%02lu", version >> 16, version & 0xFFFF, year, month,
                      day);
    return text;
}

/// The total of a device's counts, for an `int` member.
template <class... Number>
int SumOfCounts(Number... numbers)
{
    return static_cast<int>(ToCount((std::int64_t{ToCount(numbers)} + ...)));
}

int CountOf(const RangeGroup& group)
{
    return SumOfCounts(utils::CapableSizeOf(group.local), utils::CapableSizeOf(group.extended));
}

void CopyCounts(const DeviceInfo& info, OrvanDeviceLoginData& out)
{
    out.audioChannelNumber = static_cast<int>(info.audioChannelNumber);
    out.startChannelNo = static_cast<int>(info.startChannelNo);
    out.startDTalkChannelNo = static_cast<int>(info.startDTalkChannelNo);
    out.channelNumber = static_cast<int>(info.channelNumber);
    out.digitalChannelNumber = static_cast<int>(info.digitalChannelNumber);
    out.zeroChannelNumber = static_cast<int>(info.zeroChannelNumber);
    out.analogAlarmInNum = static_cast<int>(info.analogAlarmInNum);
    out.SupportMaxSerialNo = static_cast<int>(info.SupportMaxSerialNo);
    out.LoginMode = static_cast<int>(info.LoginMode);
    out.hasFloors = info.floorNum > 0;
    out.caseSensorNum = info.caseSensorNum;
    out.alarmOutNum = info.alarmOutNum;
    out.floorNum = info.floorNum;
    out.distractControllerNum = info.distractControllerNum;
    out.relayNum = info.relayNum;
    out.support = info.support;
    out.support1 = info.support1;
    out.support2 = info.support2;
    out.support4 = info.support4;
    out.multiStreamProto = info.multiStreamProto;
    out.charEncodeType = info.charEncodeType;
}

void CopyCardAbilities(const DeviceInfo& info, OrvanDeviceLoginData& out)
{
    out.advancedFun = info.advancedFun;
    out.cardType = info.cardType;
    out.submarinebackmode = info.submarinebackmode;
    out.submarinebackinfo = info.submarinebackinfo;
    out.firstcardoormode = info.firstcardoormode;
    out.isSupportCardModify = info.isSupportCardModify;
    out.swipeIntervalTimeoutMin = info.swipeIntervalTimeoutMin;
    out.swipeIntervalTimeoutMax = info.swipeIntervalTimeoutMax;
    out.cardGroupNum = info.cardGroupNum;
    out.authGroupNum = info.authGroupNum;
    out.cardGroupNumPerAuthGroup = info.cardGroupNumPerAuthGroup;
    out.remoteOpenVerify = info.remoteOpenVerify;
    out.offlineVerify = info.offlineVerify;
    out.searchEvent = info.searchEvent;
    out.searchPersonName = info.searchPersonName;
    out.searchPicture = info.searchPicture;
    out.getRegisterInfo = info.getRegisterInfo;

    const ReaderVerifyTypeAbility& from = info.readerVerifyAbility.readerVerifyTypeAbility;
    ReaderVerifyTypeAbility& to = out.readerVerifyAbility.readerVerifyTypeAbility;
    to.readerVerifyType = from.readerVerifyType;
    to.readerVerifyWeekPlanTimeAccuracy = from.readerVerifyWeekPlanTimeAccuracy;
    out.readerVerifyAbility.readerVerifyTemplate = info.readerVerifyAbility.readerVerifyTemplate;
}

void CopyBiometricAbilities(const DeviceInfo& info, OrvanDeviceLoginData& out)
{
    out.capFP = info.fingerPrintAbility.capFP;
    out.capFPTemp = info.fingerPrintAbility.capFPTemp;
    out.capFPPic = info.fingerPrintAbility.capFPPic;
    out.capFPPicType = info.fingerPrintAbility.capFPPicType;
    out.paramFP = info.paramFP;
    out.capFace = info.capFace;
    out.capFaceTemp1 = info.capFaceTemp1;
    out.capFaceTemp2 = info.capFaceTemp2;
    out.capFacePic = info.capFacePic;
    out.paramFace = info.paramFace;
    out.paramFaceType = info.paramFaceType;
    out.isSupportGetFailedFaceInfo = info.isSupportGetFailedFaceInfo;
    out.checkFacePictureEnable = info.checkFacePictureAbility.checkFacePictureEnable;
    out.checkFacePictureNumMin = info.checkFacePictureAbility.checkFacePictureNumMin;
    out.checkFacePictureNumMax = info.checkFacePictureAbility.checkFacePictureNumMax;
    out.checkFaceCheckStatus = info.checkFacePictureAbility.checkFaceCheckStatus;
}

void CopyLinkageAbilities(const DeviceInfo& info, OrvanDeviceLoginData& out)
{
    out.eventAlarmInlinkageType = info.eventAlarmInlinkageType;
    out.snapshotType = info.snapshotType;
    out.eventLinkageAbility = info.eventLinkageAbility;
    out.linkageSnapshotAbility = info.linkageSnapshotAbility;
    out.manualSnapshot = info.manualSnapshotAbility.manualSnapshot;
    out.msSize = info.manualSnapshotAbility.msSize;
    out.msQuality = info.manualSnapshotAbility.msQuality;
    out.chanCtrlEventLinkMasterAlarmOutNum = info.chanCtrlEventLinkAbility.chanCtrlEventLinkMasterAlarmOutNum;
    out.chanCtrlEventLinkSlaveAlarmOutNum = info.chanCtrlEventLinkAbility.chanCtrlEventLinkSlaveAlarmOutNum;
    out.chanCtrlEventLinkEventType = info.chanCtrlEventLinkAbility.chanCtrlEventLinkEventType;
    out.zoneConfigAbility = info.zoneTriggerAbility.zoneConfigAbility;
    out.SupportTriggerConfig = info.zoneTriggerAbility.SupportTriggerConfig;
    out.OutputDelayMin = info.zoneTriggerAbility.OutputDelayMin;
    out.OutputDelayMax = info.zoneTriggerAbility.OutputDelayMax;
    out.SupportTriggerControl = info.zoneTriggerAbility.SupportTriggerControl;
}

/// One login. The lists are built here and reach the caller's record only when nothing can fail any more.
class LoginSequence {
public:
    LoginSequence(OrvanDeviceLoginData& out, const tessera::LoginParam& login, const std::string& indexCode)
        : out(out), login(login), indexCode(indexCode), overTcp(utils::IsTcpLoginMode(login.loginMode))
    {}

    bool Run();

private:
    bool AddToGateway();
    void ReadLockOutPolicy();
    bool WaitUntilOnline();
    bool TakeUserId();
    bool ReadDeviceInfo();
    bool PassesFilter();
    void CopyDeviceInfo();
    void BuildDoors();
    void BuildChannelControllers();
    bool AskNetworkSdk();
    void ReadIntercomCapabilities();
    void ReadBasicCapability();
    void ReadChannels();
    void ReadAlarmInputs();
    void ReadZonesAndPartitions();
    void ReadAlarmOutputs();
    bool ReadHelpCallSupport();
    void ReadDisplayElements();
    void ReadFurtherCapabilities();
    void ReadFirmwareVersion();
    void HandOverQueriedLists();
    void BuildFromCounts();
    void HandOverCommonLists();
    void ReadHttpPort();

    /// Returns `ok`, and logs the query's failure if it is false, as written at the step's `location`. `code` is read
    /// only then.
    template <class Code>
    bool Checked(bool ok, const char* query, const Code& code, const LogLocation& location,
                 const char* logger = "[pel]") const
    {
        if (!ok)
            PELLAR_LOG_AT(Warn, logger, location, "Failed to %s, error code: %d, address: %s", query,
                          static_cast<int>(code), login.address.c_str());
        return ok;
    }

    void NoteSupport(bool supported, bool& flag, const char* feature, const LogLocation& location) const;

    unsigned short Type() const { return static_cast<unsigned short>(info.deviceType); }
    static const CDeviceAbilityMgr& Types() { return CDeviceAbilityMgr::Instance(); }
    bool IsLoginMode1() const { return info.LoginMode == 1; }

    OrvanDeviceLoginData& out;
    const tessera::LoginParam& login;
    const std::string& indexCode;
    const bool overTcp;

    int userId = kNoUser;
    DeviceInfo info;
    BasicCapability basic{""};
    std::uint32_t parserError = 0;

    /// The lists, counts and capability records that will replace the caller's.
    OrvanDeviceLoginData found;
};

bool LoginSequence::Run()
{
    if (!AddToGateway() || !WaitUntilOnline() || !TakeUserId() || !ReadDeviceInfo() || !PassesFilter())
        return false;

    CopyDeviceInfo();
    BuildDoors();
    BuildChannelControllers();
    if (!overTcp)
        BuildFromCounts();
    else if (!AskNetworkSdk())
        return false;

    HandOverCommonLists();
    ReadHttpPort();
    return true;
}

bool LoginSequence::AskNetworkSdk()
{
    ReadIntercomCapabilities();
    ReadBasicCapability();
    ReadChannels();
    ReadAlarmInputs();
    ReadZonesAndPartitions();
    ReadAlarmOutputs();
    if (info.deviceType == kHelpCallIntercom && !ReadHelpCallSupport())
        return false;

    ReadDisplayElements();
    ReadFurtherCapabilities();
    ReadFirmwareVersion();
    HandOverQueriedLists();
    return true;
}

bool LoginSequence::AddToGateway()
{
    const std::string connection =
        utils::MakeVXRConnectURLString(login, out.resolvedAddress, out.resolvedPort, out.module, out.code, indexCode);
    if (connection.empty()) {
        PELLAR_LOG(Error, "[pel]", "Failed to MakeVXRConnectURLString, error code: %d, address: %s", out.code,
                   login.address.c_str());
        return false;
    }

    VXR::struVxrDevInfo device{};
    CopyTerminated(device.indexCode, indexCode);
    CopyTerminated(device.connectionString, connection);
    if (VXR::VXR_OperateDev(VXR::OPT_ADD, &device, 1) == 0)
        return true;

    SetError(out, VXR::VXR_GetLastError());
    PELLAR_LOG(Error, "[pel]", "Failed to VXR_OperateDev(VXR_OPERATE_TYPE::OPT_ADD), error code: %d, address: %s",
               out.code, login.address.c_str());
    ReadLockOutPolicy();
    return false;
}

void LoginSequence::ReadLockOutPolicy()
{
    LoginFailedDeviceInfo policy;
    CLoginFailedDeviceInfoParamsConfig::Instance().GetConfigParams(indexCode, policy);
    out.supportlock = policy.supportlock;
    out.retrylogintime = policy.retrylogintime;
    out.locktime = policy.locktime;
}

bool LoginSequence::WaitUntilOnline()
{
    int queriesLeft = login.loginMode == utils::kRegistrationMode ? kOnlineQueriesForRegistration : 1;
    DeviceOnlineStateData state;
    for (;;) {
        DeviceOnlineStateData::RequestDeviceOnlineStateData(state, indexCode);
        if (state.online)
            return true;
        if (--queriesLeft == 0)
            break;
        KRT_Sleep(kOnlinePauseMs);
    }
    SetError(out, {state.module, state.code});
    return false;
}

bool LoginSequence::TakeUserId()
{
    if (!overTcp)
        return true;
    long id = kNoUser;
    VXR::VXR_GetUserId(TargetOf(indexCode), id);
    userId = static_cast<int>(id);
    if (userId == kNoUser)
        SetError(out, kNoUserId);
    return userId != kNoUser;
}

bool LoginSequence::ReadDeviceInfo()
{
    if (!CDeviceInfoParamsConfig::Instance().GetConfigParams(indexCode, info)) {
        SetError(out, Groundel::Error::GetLastError());
        PELLAR_LOG(Error, "[pel]", "Failed to get device info. Device: %s. Error code: %d-%d", indexCode.c_str(),
                   out.module, out.code);
        return false;
    }
    // The host gets these even of a device that its filter turns away.
    out.serialNumber = info.serialNumber;
    out.deviceType = info.deviceType;
    out.deviceClass = info.deviceClass;
    out.gateOpenDirectionNum = info.gateOpenDirectionNum;
    return true;
}

bool LoginSequence::PassesFilter()
{
    IRequestLoginDataFilterStrategy* filter = ConfigManager().loginFilter;
    const int veto = filter ? filter->FilterDeviceType(info.deviceClass, info.deviceType) : 0;
    if (veto == 0)
        return true;
    SetError(out, {kOwnModule, veto});
    PELLAR_LOG(Warn, "[pel]", "DeviceType Filter, error code = %d, devtype = %d, address: %s", veto, info.deviceType,
               login.address.c_str());
    return false;
}

void LoginSequence::CopyDeviceInfo()
{
    CopyCounts(info, out);
    CopyCardAbilities(info, out);
    CopyBiometricAbilities(info, out);
    CopyLinkageAbilities(info, out);
    out.deviceCapFlag = false;
    found.zoneNum = info.alarmInNum;
}

void LoginSequence::BuildDoors()
{
    const bool hasNone = Types().IsVideoIntercomDoorStationDevice(Type()) || Types().IsAlarmDevice(Type());
    const bool ok = hasNone || utils::BuildDoorsAndReaders(found.doors, found.cardReaders, ToCount(info.doorNum),
                                                           ToCount(info.readerNum), !out.hasFloors);
    out.doorsOk = out.cardReadersOk = Checked(ok, "BuildDoorsAndReaders", kInvalidArgument.code, LOG4CXX_LOCATION);
}

void LoginSequence::BuildChannelControllers()
{
    const bool ok = utils::GetChannelControllers(found.channelControllers, ToCount(info.channelControllerNum));
    Checked(ok, "GetChannelControllers", kInvalidArgument.code, LOG4CXX_LOCATION);
}

void LoginSequence::ReadIntercomCapabilities()
{
    std::uint32_t error = 0;
    IntercomNoticeVideoAbility notice("");
    // The misnomer is deliberate: hosts search their logs for it.
    if (Checked(IntercomNoticeVideoAbility::GetNoticeVideoCapability(notice, error, userId, 0), "GetThermalCapability",
                error, LOG4CXX_LOCATION))
        out.noticeVideoAbility = notice;

    error = 0;
    VideoIntercomCapAbility intercom("");
    if (Checked(VideoIntercomCapAbility::GetVideoIntercomCapability(intercom, error, userId, 0),
                "GetVideoIntercomCapability", error, LOG4CXX_LOCATION))
        out.videoIntercomCap = intercom;
}

void LoginSequence::ReadBasicCapability()
{
    if (!Checked(BasicCapability::GetBasicCapability(basic, parserError, userId), "GetBasicCapability", parserError,
                 LOG4CXX_LOCATION))
        return;
    if (basic.wantsTimeSync) {
        DeviceSyncTimeEx sync;
        DeviceSyncTimeEx::RequestSyncTimeEx(sync, userId);
    }
    out.deviceCapFlag = basic.deviceCapFlag;
}

void LoginSequence::ReadChannels()
{
    if (utils::IsNoChannelDevice(Type())) {
        out.channelNumber = out.digitalChannelNumber = out.zeroChannelNumber = 0;
        out.channelsOk = true;
        return;
    }
    auto firstIpChannel = static_cast<unsigned int>(out.startDChannelNo);
    const bool ok = utils::GetChannelFromNetSDK(found.channels, firstIpChannel, out.module, out.code, userId,
                                                info.startChannelNo, ToCount(out.channelNumber),
                                                ToCount(out.digitalChannelNumber), ToCount(out.zeroChannelNumber));
    out.startDChannelNo = static_cast<int>(firstIpChannel);
    out.channelsOk = Checked(ok, "GetChannelFromNetSDK", out.code, LOG4CXX_LOCATION);
}

void LoginSequence::ReadAlarmInputs()
{
    const bool alarmDevice = Types().IsAlarmDevice(Type());
    if (alarmDevice || Types().IsAccessControlDevice(Type()))
        out.analogAlarmInNum = 0;

    // `out.zoneNum` is still what the record held before this login.
    const bool ok = alarmDevice || utils::GetAlarmInputFromNetSDK(
                                       found.alarmInputs, found.wirelessAlarmInputs, found.pirAlarmInputs, out.module,
                                       out.code, ToCount(out.analogAlarmInNum), ToCount(out.caseSensorNum),
                                       ToCount(out.digitalChannelNumber), ToCount(out.zoneNum), userId);
    out.alarmInputsOk = Checked(ok, "GetAlarmInputFromNetSDK", out.code, LOG4CXX_LOCATION);
}

void LoginSequence::ReadZonesAndPartitions()
{
    AlarmHostAbility& host = found.alarmHostAbility;
    Checked(AlarmHostAbility::GetAlarmHostAbility(host, parserError, userId, IsLoginMode1()), "GetAlarmHostAbility",
            parserError, LOG4CXX_LOCATION);

    found.subsystemNum = IsLoginMode1() ? host.loginMode1.partitionCount : host.partitionCount;
    if (const auto& counts = host.loginMode1; IsLoginMode1())
        found.zoneNum = SumOfCounts(counts.localZoneCount, counts.extendedZoneCount, counts.wirelessZoneCount);
    else if (basic.zones.Capable())
        found.zoneNum = CountOf(basic.zones);

    const bool zonesOk =
        utils::GetRegoinFromNetSDK(found.zones, out.module, out.code, ToCount(found.zoneNum), userId, IsLoginMode1());
    out.zonesOk = Checked(zonesOk, "GetRegoinFromNetSDK", out.code, LOG4CXX_LOCATION);

    const bool partitionsOk = utils::GetSusystemFromNetSDK(found.partitions, out.module, out.code,
                                                           ToCount(found.subsystemNum), 0, userId, IsLoginMode1());
    out.partitionsOk = Checked(partitionsOk, "GetSusystemFromNetSDK", out.code, LOG4CXX_LOCATION);
}

void LoginSequence::ReadAlarmOutputs()
{
    bool ok = true;
    if (const bool controller = Types().IsAccessControlDevice(Type()); controller || Types().IsAlarmDevice(Type())) {
        const int unlessStated = controller ? info.alarmOutNum : 0;
        const int count = basic.alarmOutputs.Capable() ? CountOf(basic.alarmOutputs) : unlessStated;
        ok = utils::GetAlarmOutputFromNetSDK(found.alarmOutputs, out.module, out.code, ToCount(count), userId);
    } else if (Types().IsEncodeDevice(Type()) || Types().IsDecoderDevice(Type())) {
        ok = utils::GetAlarmOutputFromNetSDKEx(found.alarmOutputs, out.module, out.code, ToCount(info.alarmOutNum),
                                               userId);
    }
    out.alarmOutputsOk = Checked(ok, "GetAlarmOutputFromNetSDK", out.code, LOG4CXX_LOCATION);
}

bool LoginSequence::ReadHelpCallSupport()
{
    const std::vector<std::string>& outputs = found.alarmHostAbility.outputTypes;
    NoteSupport(Holds(outputs, "electricLock"), out.supportElectricLock, "elec locker", LOG4CXX_LOCATION);
    NoteSupport(Holds(outputs, "siren"), out.supportSiren, "siren", LOG4CXX_LOCATION);
    NoteSupport(Holds(outputs, "alarmLamp"), out.supportAlarmLamp, "alarm lamp", LOG4CXX_LOCATION);

    std::uint32_t error = 0;
    const auto fail = [&] { return ErrorOut{out.module, out.code}.Fail(ParserError(error)); };

    AlarmForHelpAbility help("");
    if (!Checked(AlarmForHelpAbility::GetAlarmForHelpAbility(help, error, userId, 0), "GetAlarmForHelpAbility", error,
                 LOG4CXX_LOCATION, "varnoth"))
        return fail();
    NoteSupport(Holds(help.callAnswers, "centerBusy"), out.supportCenterBusy, "calls waiting", LOG4CXX_LOCATION);
    NoteSupport(Holds(help.callAnswers, "refuse"), out.supportRefuse, "refuse", LOG4CXX_LOCATION);

    AudioVideoCompressInfo audio("");
    const bool audioOk = AudioVideoCompressInfo::GetAudioVideoCompressInfo(audio, error, userId, 1, 1, 1);
    if (!Checked(audioOk, "GetAudioVideoCompressInfo", error, LOG4CXX_LOCATION, "varnoth"))
        return fail();
    NoteSupport(!audio.audioInputs.empty(), out.supportAudioIn, "audio in", LOG4CXX_LOCATION);
    NoteSupport(audio.audioOutput.Capable(), out.supportAudioOut, "audio out", LOG4CXX_LOCATION);
    return true;
}

void LoginSequence::NoteSupport(bool supported, bool& flag, const char* feature, const LogLocation& location) const
{
    if (!supported)
        return;
    flag = true;
    PELLAR_LOG_AT(Info, "varnoth", location, "Support %s, address:%s", feature, login.address.c_str());
}

void LoginSequence::ReadDisplayElements()
{
    const bool outputsOk = utils::GetOutputFromNetSDK(found.decodeOutputs, out.module, out.code, userId, Type());
    out.decodeOutputsOk = Checked(outputsOk, "GetOutputFromNetSDK", out.code, LOG4CXX_LOCATION);

    const bool wallOk =
        utils::GetBaseMapAndVirtualLEDFromNetSDK(found.baseMaps, found.virtualLeds, out.module, out.code, userId);
    out.baseMapsOk = out.virtualLedsOk =
        Checked(wallOk, "GetBaseMapAndVirtualLEDFromNetSDK", out.code, LOG4CXX_LOCATION);

    const bool inputsOk = utils::GetDecodeInputFromNetSDK(found.decodeInputs, userId);
    out.decodeInputsOk = Checked(inputsOk, "GetDecodeInputFromNetSDK", out.code, LOG4CXX_LOCATION);
}

void LoginSequence::ReadFurtherCapabilities()
{
    ClusterCapability& cluster = found.clusterCap;
    Checked(ClusterCapability::GetClusterCap(cluster, parserError, userId), "GetClusterCap", parserError,
            LOG4CXX_LOCATION);

    ManualClickThermCap thermometry("");
    ManualClickThermCap::GetManualClickThermCapability(thermometry, parserError, userId, 0);
    if (thermometry.Capable())
        out.manualClickThermSupport = thermometry.supported;

    if (basic.Capable())
        out.deviceCapFlag = basic.deviceCapFlag;
    if (IsLoginMode1()) {
        DeviceCap device("");
        parserError = 0;
        DeviceCap::GetDeviceCapability(device, parserError, userId);
        out.deviceCapFlag = out.deviceCapFlag || device.deviceCapFlag;
    }
}

void LoginSequence::ReadFirmwareVersion()
{
    unsigned long version = 0, buildDate = 0;
    const bool ok = utils::GetDeviceSoftwareVersion(version, buildDate, out.module, out.code, userId);
    Checked(ok, "GetDeviceSoftwareVersion", out.code, LOG4CXX_LOCATION);
    out.softwareVersion = FormatSoftwareVersion(version, buildDate);
}

void LoginSequence::HandOverQueriedLists()
{
    out.subsystemNum = found.subsystemNum;
    out.channels = std::move(found.channels);
    out.wirelessAlarmInputs = std::move(found.wirelessAlarmInputs);
    out.pirAlarmInputs = std::move(found.pirAlarmInputs);
    out.partitions = std::move(found.partitions);
    out.decodeOutputs = std::move(found.decodeOutputs);
    out.baseMaps = std::move(found.baseMaps);
    out.virtualLeds = std::move(found.virtualLeds);
    out.decodeInputs = std::move(found.decodeInputs);
    out.alarmOutputs = std::move(found.alarmOutputs);
    out.alarmHostAbility = std::move(found.alarmHostAbility);
    out.clusterCap = std::move(found.clusterCap);
}

void LoginSequence::BuildFromCounts()
{
    const bool inputsOk = utils::GetEventAlarmInput(found.alarmInputs, ToCount(out.caseSensorNum));
    out.alarmInputsOk = Checked(inputsOk, "GetEventAlarmInput", out.code, LOG4CXX_LOCATION);
    out.zonesOk = Checked(utils::GetZones(found.zones, ToCount(found.zoneNum)), "GetZones", out.code, LOG4CXX_LOCATION);
}

void LoginSequence::HandOverCommonLists()
{
    utils::AddSnapshotChannel(out.snapshotChannelNumber, out.channels, out.snapshotType);
    out.zoneNum = found.zoneNum;
    out.alarmInputs = std::move(found.alarmInputs);
    out.zones = std::move(found.zones);
    out.doors = std::move(found.doors);
    out.cardReaders = std::move(found.cardReaders);
    out.channelControllers = std::move(found.channelControllers);
    out.userId = userId;
    SetError(out, kNoError);
}

void LoginSequence::ReadHttpPort()
{
    SdkReply<HttpRecord> http;
    if (!http.Get(userId, kWholeDevice)) {
        const int error = NET_DVR_GetLastError();
        PELLAR_LOG(Warn, "[kestrin]", "Failed to Get HttpPort, error code: %d", error);
        return;
    }
    out.httpPort = http.U16(HttpRecord::kPort);
    out.httpFlag = http.U16(HttpRecord::kFlag) != 0;
}

} // namespace

bool OrvanDeviceLoginData::RequestLoginData(OrvanDeviceLoginData& out, const tessera::LoginParam& login,
                                            const std::string& indexCode)
{
    return LoginSequence(out, login, indexCode).Run();
}

} // namespace pel
