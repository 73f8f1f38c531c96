#include <Pellar/DeviceManagement/Common/DeviceAblityMgr.h>

#include <Pellar/Private/Log.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

template class Groundel::CSingleton<pel::CDeviceAbilityMgr>;

namespace pel {
namespace {

using Category = tessera::Device::DeviceCategory;

constexpr int DEV_CLASS_DEFAULT = 65534;

/// One code, or an inclusive range of them.
struct Codes {
    constexpr Codes(std::int64_t only) : first(only), last(only) {}
    constexpr Codes(std::int64_t first, std::int64_t last) : first(first), last(last) {}

    std::int64_t first;
    std::int64_t last;
};

bool IsAmong(std::int64_t code, std::initializer_list<Codes> all)
{
    return std::any_of(all.begin(), all.end(),
                       [code](Codes codes) { return code >= codes.first && code <= codes.last; });
}

bool IsWithin(std::int64_t code, std::int64_t first, std::int64_t last)
{
    return IsAmong(code, {{first, last}});
}

/// Returns the answer of the test, logged as written at its `location`.
bool Logged(const char* test, unsigned short type, bool answer, const LogLocation& location)
{
    PELLAR_LOG_AT(Info, "[pel]", location, "[CDeviceAbilityMgr::%s] nDeviceType : [%d] ; return : [%d]", test, type,
                  answer);
    return answer;
}

} // namespace

CDeviceAbilityMgr::CDeviceAbilityMgr()
    : alarmDeviceTypes{121, 141, 142, 143, 144, 145, 146, 147, 148, 149, 153}, matrixDeviceTypes{100, 103, 122, 123,
                                                                                                 124, 126, 127, 128,
                                                                                                 129, 135, 141, 161,
                                                                                                 301, 302, 400},
      matrixDecDeviceTypes{102, 130, 131, 132, 133, 309, 310, 311, 312, 313, 335, 403, 404, 405}
{}

CDeviceAbilityMgr::~CDeviceAbilityMgr() = default;

bool CDeviceAbilityMgr::IsEncodeDevice(unsigned short nDeviceType) const
{
    const bool somethingElse = IsDecoderDevice(nDeviceType) || IsAlarmDevice(nDeviceType) || IsMatrixDev(nDeviceType) ||
                               IsStorageServer(nDeviceType) || IsTranscoderDevice(nDeviceType) ||
                               IsScreenController(nDeviceType) || IsVideoIntercomInDoorDevice(nDeviceType) ||
                               IsAccessControlDevice(nDeviceType);
    return Logged(__func__, nDeviceType, !somethingElse, LOG4CXX_LOCATION);
}

bool CDeviceAbilityMgr::IsStorageServer(unsigned short nDeviceType) const
{
    return Logged(__func__, nDeviceType, IsAmong(nDeviceType, {202, 203}), LOG4CXX_LOCATION);
}

bool CDeviceAbilityMgr::IsDecoderDevice(unsigned short nDeviceType) const
{
    return Logged(__func__, nDeviceType, IsAmong(nDeviceType, {4, 20, {27, 29}, 201, {701, 704}, 706, {708, 750}}),
                  LOG4CXX_LOCATION);
}

bool CDeviceAbilityMgr::IsScreenController(unsigned short nDeviceType) const
{
    return Logged(__func__, nDeviceType, nDeviceType == 501, LOG4CXX_LOCATION);
}

bool CDeviceAbilityMgr::IsAlarmDevice(unsigned short nDeviceType) const
{
    // The intercom stations lie inside the range of the alarm devices.
    if (IsWithin(nDeviceType, 602, 605))
        return false;
    return Logged(__func__, nDeviceType, alarmDeviceTypes.count(nDeviceType) || IsWithin(nDeviceType, 601, 700),
                  LOG4CXX_LOCATION);
}

bool CDeviceAbilityMgr::IsMatrixDev(unsigned short nDeviceType) const
{
    return Logged(__func__, nDeviceType, matrixDeviceTypes.count(nDeviceType) || IsWithin(nDeviceType, 301, 500),
                  LOG4CXX_LOCATION);
}

bool CDeviceAbilityMgr::IsOtherDevice(unsigned short nDeviceType) const
{
    return Logged(__func__, nDeviceType, IsAmong(nDeviceType, {{501, 600}, {751, 1000}}), LOG4CXX_LOCATION);
}

bool CDeviceAbilityMgr::IsAccessControlDevice(unsigned short nDeviceType) const
{
    return Logged(__func__, nDeviceType, IsWithin(nDeviceType, 850, 899), LOG4CXX_LOCATION);
}

bool CDeviceAbilityMgr::IsTranscoderDevice(unsigned short nDeviceType) const
{
    return nDeviceType == 707;
}

bool CDeviceAbilityMgr::IsMatrixDecDev(unsigned short nDeviceType) const
{
    return matrixDecDeviceTypes.count(nDeviceType) != 0;
}

bool CDeviceAbilityMgr::IsVideoIntercomInDoorDevice(unsigned short nDeviceType) const
{
    return nDeviceType == 602;
}

bool CDeviceAbilityMgr::IsVideoIntercomManagerDevice(unsigned short nDeviceType) const
{
    return nDeviceType == 604;
}

bool CDeviceAbilityMgr::IsVideoIntercomDoorStationDevice(unsigned short nDeviceType) const
{
    return IsAmong(nDeviceType, {603, 605});
}

bool CDeviceAbilityMgr::IsEncodeDeviceSupportVideoWall(unsigned short nDeviceType) const
{
    return IsAmong(nDeviceType, {2213, 2232, 2237});
}

bool CDeviceAbilityMgr::IsLadderControlDevice(unsigned short nDeviceType) const
{
    return nDeviceType == 864;
}

Category CDeviceAbilityMgr::DeviceClassAndTypeToDeviceCategory(int deviceClass, int deviceType)
{
    if (IsAmong(deviceClass, {{1, 200}, {451, 650}, 272, 273, 701}))
        return deviceType == 202 ? Category::StorageServer : Category::Encoder;
    if (IsWithin(deviceClass, 201, 250))
        return Category::StorageServer;
    if (deviceClass == 253)
        return Category::Decoder;
    if (IsAmong(deviceClass, {257, {301, 350}}))
        return Category::AlarmDevice;
    if (deviceClass == 258)
        return Category::Class258Device;
    if (IsWithin(deviceClass, 351, 400))
        return Category::AccessController;

    if (IsWithin(deviceClass, 401, 450)) {
        const auto type = static_cast<unsigned short>(deviceType);
        if (IsVideoIntercomDoorStationDevice(type))
            return Category::IntercomDoorStation;
        if (IsVideoIntercomInDoorDevice(type))
            return Category::IntercomIndoorStation;
        if (IsVideoIntercomManagerDevice(type))
            return Category::IntercomManagerStation;
    }

    if (deviceClass == DEV_CLASS_DEFAULT) {
        if (deviceType == 153)
            return Category::AlarmDevice;
        PELLAR_LOG(Info, "[pel]",
                   "[CDeviceAbilityMgr::DeviceClassAndTypeToDeviceCategory] EncodeDevice. "
                   "DeviceClass : [DEV_CLASS_DEFAULT] ; DeviceType : [%d]",
                   deviceType);
        return Category::Encoder;
    }

    PELLAR_LOG(Info, "[pel]",
               "[CDeviceAbilityMgr::DeviceClassAndTypeToDeviceCategory] NoneDevice. "
               "DeviceClass : [%d] ; DeviceType : [%d]",
               deviceClass, deviceType);
    return Category::Uncategorised;
}

bool CDeviceAbilityMgr::IsEncodeDeviceKOVA(unsigned int code) const
{
    const bool ofNoKind = IsAmong(code, {{0xA2, 0xA7},
                                         {0x227, 0x22B},
                                         0x5A11,
                                         {0x6000, 0x6FFF},
                                         {0x8000, 0x8FFF},
                                         0xFFFF,
                                         {0x40000, 0x4FFFF},
                                         {0x60000, 0x6000F}});
    return !(ofNoKind || IsDecoderDeviceKOVA(code) || IsStorageServerKOVA(code) || IsAlarmDeviceKOVA(code) ||
             IsAccessControlDeviceKOVA(code) || IsVideoIntercomDevice(code));
}

bool CDeviceAbilityMgr::IsStorageServerKOVA(unsigned int code) const
{
    return IsAmong(code, {0x1, 0x9F00});
}

bool CDeviceAbilityMgr::IsDecoderDeviceKOVA(unsigned int code) const
{
    return IsAmong(code, {0x2D, 0xB6, 0x1B6}) ||
           IsAmong(code, {{0x4900, 0x49FF}, {0x5900, 0x59FF}, {0x6000, 0x600F}, {0x9E00, 0x9EFF}, {0x60010, 0x6001F}});
}

bool CDeviceAbilityMgr::IsAlarmDeviceKOVA(unsigned int code) const
{
    return IsAmong(code, {{0xA000, 0xA020}, {0xE400, 0xEBFF}, {0x10400, 0x109FF}});
}

bool CDeviceAbilityMgr::IsAccessControlDeviceKOVA(unsigned int code) const
{
    return IsWithin(code, 0xD0000, 0xD0EFF);
}

bool CDeviceAbilityMgr::IsVideoIntercomDevice(unsigned int code) const
{
    return IsWithin(code, 0xE000, 0xE3FF);
}

bool CDeviceAbilityMgr::IsVideoIntercomDoorStationDeviceKOVA(unsigned int code) const
{
    return IsAmong(code, {0xE001, {0xE010, 0xE02F}, {0xE040, 0xE04F}, {0xE060, 0xE07F}}) ||
           IsAmong(code, {{0xE100, 0xE17F}, {0xE200, 0xE27F}, {0xE300, 0xE37F}});
}

bool CDeviceAbilityMgr::IsVideoIntercomInDoorDeviceKOVA(unsigned int code) const
{
    return IsVideoIntercomDevice(code) && !IsVideoIntercomDoorStationDeviceKOVA(code);
}

bool CDeviceAbilityMgr::IsVideoIntercomManagerDeviceKOVA(unsigned int /*code*/) const
{
    return false;
}

Category CDeviceAbilityMgr::KovaDeviceTypeToDeviceCategory(unsigned int code) const
{
    if (IsEncodeDeviceKOVA(code))
        return Category::Encoder;
    if (IsStorageServerKOVA(code))
        return Category::StorageServer;
    if (IsAlarmDeviceKOVA(code))
        return Category::AlarmDevice;
    if (IsAccessControlDeviceKOVA(code))
        return Category::AccessController;
    if (IsVideoIntercomDoorStationDeviceKOVA(code))
        return Category::IntercomDoorStation;
    if (IsVideoIntercomInDoorDeviceKOVA(code))
        return Category::IntercomIndoorStation;
    if (IsDecoderDeviceKOVA(code))
        return Category::Decoder;
    return Category::Uncategorised;
}

} // namespace pel
