#include <Pellar/DeviceManagement/OrvanDevice/SessionRequests.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Common/Private/ErrorPairs.h>
#include <Pellar/DeviceManagement/Common/Private/SdkRecords.h>
#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/Log.h>

#include <Groundel/Utilities.h>

#include <algorithm>
#include <ctime>

namespace pel {
namespace {

constexpr std::size_t kMaxCloudDevices = 256;

/// True if the gateway's `result` is a failure, whose pair is then in `out`.
template <class Request>
bool GatewayFailed(int result, Request& out)
{
    if (result != 0)
        SetError(out, VXR::VXR_GetLastError());
    return result != 0;
}

/// True if the request must not go on, with its pair in `out`.
template <class Request>
bool Refused(const std::string& indexCode, Request& out, const char* operation, const LogLocation& location)
{
    if (IsUsableIndexCode(indexCode, "[pel]", operation, location))
        return false;
    SetError(out, kRefusedIndexCode);
    return true;
}

int SetUpAlarm(VXR::emSetupAlarm operation, const std::string& indexCode)
{
    VXR::struVXRSETUPAlarm target{};
    CopyTerminated(target.indexCode, indexCode);
    return VXR::VXR_OperateSetupAlarm(operation, target);
}

NET_DVR_TIME Now()
{
    return Groundel::TimeUtil::TimeT2DVRTime(std::time(nullptr));
}

} // namespace

void DeviceLougout::RequestDeviceLougout(DeviceLougout& out, const std::string& indexCode)
{
    if (Refused(indexCode, out, "DeviceLougout::RequestDeviceLougout", LOG4CXX_LOCATION))
        return;
    VXR::struVxrDevInfo device{};
    CopyTerminated(device.indexCode, indexCode);
    if (GatewayFailed(VXR::VXR_OperateDev(VXR::OPT_REMOVE, &device, 1), out))
        PELLAR_LOG(Warn, "[pel]", "Failed to DeviceLougout::RequestDeviceLougout, error code = %d, Device GUID = %s",
                   out.code, indexCode.c_str());
}

void DeviceGuard::RequestDeviceGuard(DeviceGuard& out, const std::string& indexCode)
{
    if (Refused(indexCode, out, "DeviceGuard::RequestDeviceGuard", LOG4CXX_LOCATION))
        return;
    if (GatewayFailed(SetUpAlarm(VXR::SETUP_ARM, indexCode), out))
        PELLAR_LOG(Warn, "[pel]", "Failed to DeviceGuard::RequestDeviceGuard, error code = %d, device = %s", out.code,
                   indexCode.c_str());
}

void DeviceOffGuard::RequestDeviceOffGuard(DeviceOffGuard& out, const std::string& indexCode)
{
    if (Refused(indexCode, out, "DeviceOffGuard::RequestDeviceOffGuard", LOG4CXX_LOCATION))
        return;
    if (GatewayFailed(SetUpAlarm(VXR::SETUP_DISARM, indexCode), out))
        PELLAR_LOG(Warn, "[pel]", "Failed to DeviceOffGuard::RequestDeviceOffGuard, error code = %d, device = %s",
                   out.code, indexCode.c_str());
}

void DeviceSyncTime::RequestSyncTime(DeviceSyncTime& out, const std::string& indexCode)
{
    if (Refused(indexCode, out, "DeviceSyncTime::RequestSyncTime", LOG4CXX_LOCATION))
        return;
    const NET_DVR_TIME now = Now();
    VXR::struVxrDevTime time;
    time.second = now.second;
    time.minute = now.minute;
    time.hour = now.hour;
    time.day = now.day;
    time.monthFromZero = now.month - 1;
    time.yearsSince1900 = now.year - 1900;
    if (GatewayFailed(VXR::VXR_SetDevTime(TargetOf(indexCode), time), out))
        PELLAR_LOG(Warn, "[pel]", "Failed to DeviceSyncTime::RequestSyncTime, error code = %d, user id = %s", out.code,
                   indexCode.c_str());
}

void DeviceSyncTimeEx::RequestSyncTimeEx(DeviceSyncTimeEx& out, int userId)
{
    const NET_DVR_TIME now = Now();
    if (NET_DVR_SetDVRConfig(userId, kSetClockCommand, 0, &now, sizeof now))
        return;
    SetError(out, LastSdkError());
    PELLAR_LOG(Warn, "[pel]", "Failed to DeviceSyncTimeEx::RequestSyncTimeEx, error code = %d, user id = %d", out.code,
               userId);
}

void DeviceOnlineStateData::RequestDeviceOnlineStateData(DeviceOnlineStateData& out, const std::string& indexCode)
{
    out.online = false;
    if (Refused(indexCode, out, "DeviceOnlineStateData::RequestDeviceOnlineStateData", LOG4CXX_LOCATION))
        return;
    VXR::struVxrDevRunStatus state{};
    const bool answered = VXR::VXR_QueryDevRunStatus(TargetOf(indexCode), state) == 0;
    out.online = answered && state.status == 0;
    if (answered && !out.online)
        SetError(out, {state.module, state.code});
}

bool OrvanConnectGetDeviceListData::RequestDeviceList(OrvanConnectGetDeviceListData& out)
{
    out.list.clear();
    out.count = 0;

    NimbraOpenSDKComm::CNimbraDDNS directory;
    decltype(out.list) all;
    for (const bool shared : {false, true}) {
        const std::size_t room = kMaxCloudDevices - std::min(all.size(), kMaxCloudDevices);
        decltype(out.list) found;
        if (!directory.GetDeviceInfoList(found, shared, static_cast<int>(room))) {
            SetError(out, Groundel::Error::GetLastError());
            PELLAR_LOG(Error, "[pel]",
                       "Failed to OrvanConnectGetDeviceInfo::RequestDeviceList%s, error module: %d, error code: %d.",
                       shared ? " of shared devices" : "", out.module, out.code);
            return false;
        }
        all.insert(all.end(), found.begin(), found.end());
    }
    out.list = std::move(all);
    out.count = static_cast<int>(out.list.size());
    return true;
}

} // namespace pel
