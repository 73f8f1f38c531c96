#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

/// What the device supports for each setting of `IdentityTerminalParam`, in its own words.
struct PELLAR_API IdentityTerminalAbility {
    std::string comNo;
    std::string videoStorageTime;
    std::string faceContrastThreshold;
    std::string terminalMode;
    std::string idCardReader;
    std::string camera;
    std::string fingerPrintModule;
    std::string twoDimensionCode;
    std::string blackListCheck;
    std::string idCardCheckCenter;
    std::string faceAlgorithm;
    std::string memoryLearning;
    std::string saveCertifiedImage;
    std::string MCUVersion;
    std::string usbOutput;
    std::string serialOutput;
    std::string readInfoOfCard;
    std::string workMode;
};

/// Reads the identity-terminal abilities.
class PELLAR_API CIdentityTerminalAbilityConfig : public AbstractVXRConfigParams<IdentityTerminalAbility>,
                                                  public Groundel::CSingleton<CIdentityTerminalAbilityConfig> {
    PELLAR_CONFIG_MEMBERS(CIdentityTerminalAbilityConfig, IdentityTerminalAbility);
};

/// The texts are the device's own words. A number that the reply lacks keeps the caller's value.
struct PELLAR_API IdentityTerminalParam {
    int comNo = 0;
    int videoStorageTime = 0;
    int faceContrastThreshold = 0;
    std::string terminalMode;
    std::string idCardReader;
    std::string camera;
    std::string fingerPrintModule;
    std::string twoDimensionCode;
    std::string blackListCheck;
    std::string idCardCheckCenter;
    std::string faceAlgorithm;
    std::string memoryLearning;
    std::string saveCertifiedImage;
    std::string MCUVersion; ///< Never written.
    std::string usbOutput;
    std::string serialOutput;
    std::string readInfoOfCard;
    std::string workMode;
};

/// Reads and writes the identity terminal's settings.
class PELLAR_API CIdentityTerminalParamsConfig : public AbstractVXRConfigParams<IdentityTerminalParam>,
                                                 public Groundel::CSingleton<CIdentityTerminalParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CIdentityTerminalParamsConfig, IdentityTerminalParam);
};

} // namespace pel
