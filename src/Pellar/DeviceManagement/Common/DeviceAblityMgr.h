#pragma once

#include <Pellar/Export.h>

#include <Groundel/Singleton.h>
#include <tessera/Device.h>

#include <set>

namespace pel {
class PELLAR_API CDeviceAbilityMgr;
}
extern template class PELLAR_API Groundel::CSingleton<pel::CDeviceAbilityMgr>;

namespace pel {

/// Tells kinds of device by their type codes. Nothing here fails, and any thread may call. A code can be of several
/// kinds.
class PELLAR_API CDeviceAbilityMgr : public Groundel::CSingleton<CDeviceAbilityMgr> {
public:
    ~CDeviceAbilityMgr();

    // By the type in a device's information. Each of this group logs its answer at Info.

    /// True for what is no decoder, alarm device, matrix, storage server, transcoder, screen controller, indoor
    /// station or access controller.
    bool IsEncodeDevice(unsigned short nDeviceType) const;
    bool IsStorageServer(unsigned short nDeviceType) const;
    bool IsDecoderDevice(unsigned short nDeviceType) const;
    bool IsScreenController(unsigned short nDeviceType) const;
    bool IsAlarmDevice(unsigned short nDeviceType) const;
    bool IsMatrixDev(unsigned short nDeviceType) const;
    bool IsOtherDevice(unsigned short nDeviceType) const;
    bool IsAccessControlDevice(unsigned short nDeviceType) const;

    // The same, without a log line.

    bool IsTranscoderDevice(unsigned short nDeviceType) const;
    bool IsMatrixDecDev(unsigned short nDeviceType) const;
    bool IsVideoIntercomInDoorDevice(unsigned short nDeviceType) const;
    bool IsVideoIntercomManagerDevice(unsigned short nDeviceType) const;
    bool IsVideoIntercomDoorStationDevice(unsigned short nDeviceType) const;
    bool IsEncodeDeviceSupportVideoWall(unsigned short nDeviceType) const;
    bool IsLadderControlDevice(unsigned short nDeviceType) const;

    /// The host's category for the class and type in a device's information; -1 if there is none.
    tessera::Device::DeviceCategory DeviceClassAndTypeToDeviceCategory(int deviceClass, int deviceType);

    // By the code that the discovery protocol KOVA reports.

    bool IsEncodeDeviceKOVA(unsigned int code) const;
    bool IsStorageServerKOVA(unsigned int code) const;
    bool IsDecoderDeviceKOVA(unsigned int code) const;
    bool IsAlarmDeviceKOVA(unsigned int code) const;
    bool IsAccessControlDeviceKOVA(unsigned int code) const;
    bool IsVideoIntercomDevice(unsigned int code) const;
    bool IsVideoIntercomDoorStationDeviceKOVA(unsigned int code) const;
    bool IsVideoIntercomInDoorDeviceKOVA(unsigned int code) const;

    /// Always false: the protocol has no code for a manager station.
    bool IsVideoIntercomManagerDeviceKOVA(unsigned int code) const;

    /// The host's category for a discovery code; -1 if there is none.
    tessera::Device::DeviceCategory KovaDeviceTypeToDeviceCategory(unsigned int code) const;

private:
    friend class Groundel::CSingleton<CDeviceAbilityMgr>;
    CDeviceAbilityMgr();

    const std::set<unsigned short> alarmDeviceTypes;
    const std::set<unsigned short> matrixDeviceTypes;
    const std::set<unsigned short> matrixDecDeviceTypes;
};

} // namespace pel
