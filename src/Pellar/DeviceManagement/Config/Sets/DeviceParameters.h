#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

namespace pel {

/// The general switches of an access device, each as the device's number.
struct PELLAR_API DeviceConfigParameters {
    int enableRS485Backup = 0;
    int showCapPic = 0;
    int showCardNo = 0;
    int showUserInfo = 0;
    int overlayUserInfo = 0;
    int voicePrompt = 0;
    int uploadCapPic = 0;
    int saveCapPic = 0;
    int inputCardNo = 0;
    int wifiDetect = 0;
    int enable3G4G = 0;
};

/// Reads and writes the switches.
class PELLAR_API CDeviceParamConfig : public AbstractVXRConfigParams<DeviceConfigParameters>,
                                      public Groundel::CSingleton<CDeviceParamConfig> {
    PELLAR_CONFIG_MEMBERS(CDeviceParamConfig, DeviceConfigParameters);
};

/// Which of the switches a device supports. A read sets flags and never clears one, so start from a fresh structure.
struct PELLAR_API DeviceParamConfigAbility {
    bool enableRS485Backup = false;
    bool showCapPic = false;
    bool showCardNo = false;
    bool showUserInfo = false;
    bool overlayUserInfo = false;
    bool voicePrompt = false;
    bool uploadCapPic = false;
    bool saveCapPic = false;
    bool inputCardNo = false;
    bool wifiDetect = false;
    bool enable3G4G = false;
};

/// Reads which switches are supported.
class PELLAR_API CDeviceParamConfigAbilityConfig : public AbstractVXRConfigParams<DeviceParamConfigAbility>,
                                                   public Groundel::CSingleton<CDeviceParamConfigAbilityConfig> {
    PELLAR_CONFIG_MEMBERS(CDeviceParamConfigAbilityConfig, DeviceParamConfigAbility);
};

} // namespace pel
