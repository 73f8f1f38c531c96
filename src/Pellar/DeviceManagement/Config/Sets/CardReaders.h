#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

/// One card reader. Codes, levels and times are the device's own.
struct PELLAR_API CardReaderConfigParameters {
    int readerIndex = 0; ///< Set by the caller; no read changes it.
    int enable = 0;
    int okLedPolarity = 0;
    int errorLedPolarity = 0;
    int buzzerPolarity = 0;
    int swipeInterval = 0;
    int pressTimeout = 10;
    int enableFailAlarm = 0;
    int maxFailNum = 5;
    int tamperCheck = 0;
    int offCheckTime = 0;
    int buzzerTime = 0;
    std::string cardreaddes; ///< The description; "0" if the reply lacks it. Never written.
    int cardreaderfunc = 0;  ///< Never written.
    int reserved = 0;        ///< Neither read nor written.
    int fingerchecklevel = 0;
    int fingerimgqa = 0;
    int fingertimeout = 0;
    int fingerinterval = 0;
    int fingermode = 0;
    int fingersensitive = 0;
    int fingercondition = 0;
    int facematchthresholdn = 0;
    int faceqa = 0;
    int facetimeout = 0;
    int faceinterval = 0;
    int facesensitometry = 0;
    int facematchthreshold1 = 0;
    int livebodydetect = 0;
    int facematchsecuritylevel1 = 0;
    int facematchsecurityleveln = 0;
    int envirMode = 0;
    int liveDetLevelSet = 0;
    int liveDetAntiAttackCntLimit = 0;
    int enableLiveDetAntiAttack = 0;
    int fingerPrintCapacity = 0;  ///< Never written.
    int fingerPrintNum = 0;       ///< Never written.
    int enableFingerPrintNum = 0; ///< Never written. Keeps the caller's value if the reply lacks it.
};

/// Reads and writes the card reader that `readerIndex` names.
class PELLAR_API CCardReaderInfoParamsConfig : public AbstractVXRConfigParams<CardReaderConfigParameters>,
                                               public Groundel::CSingleton<CCardReaderInfoParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CCardReaderInfoParamsConfig, CardReaderConfigParameters);
};

/// What the device supports for its card readers, in its own words.
struct PELLAR_API CardReaderAbility {
    std::string cardReaderFunction;
    std::string cardReaderDescription;
    std::string fingerPrintCheckLevel;
    std::string fingerPrintImageQuality;
    std::string fingerPrintContrastTimeOut;
    std::string fingerPrintRecogizeInterval;
    std::string fingerPrintMatchFastMode;
    std::string fingerPrintModuleSensitive;
    std::string fingerPrintModuleLightCondition;
    std::string faceMatchThresholdN;
    std::string faceQuality;
    std::string faceRecogizeTimeOut;
    std::string faceRecogizeInterval;
    std::string faceImageSensitometryl;
    std::string faceMatchThreshold1;
    std::string livingBodyDetect;
    std::string buzzerTime;
    std::string faceMatch1SecurityLevel;
    std::string faceMatchNSecurityLevel;
    std::string envirMode;
    std::string liveDetLevelSet;
    std::string liveDetAntiAttackCntLimit;
    std::string enableLiveDetAntiAttack;
    std::string fingerPrintCapacity;
    std::string fingerPrintNum;
    std::string enableFingerPrintNum;
};

/// Reads the card-reader abilities.
class PELLAR_API CCardReaderAbilityConfg : public AbstractVXRConfigParams<CardReaderAbility>,
                                           public Groundel::CSingleton<CCardReaderAbilityConfg> {
    PELLAR_CONFIG_MEMBERS(CCardReaderAbilityConfg, CardReaderAbility);
};

/// A card reader's verification plan for the week, each day in the device's own form.
struct PELLAR_API CardReaderVerfiyParmeters {
    int CardReaderId = 0; ///< Set by the caller; replaced if the reply names a reader.
    std::string Monday;
    std::string Tuesday;
    std::string Wednesday;
    std::string Thursday;
    std::string Friday;
    std::string Saturday;
    std::string Sunday;
};

/// Reads the week plan of the card reader that `CardReaderId` names.
class PELLAR_API CCardRearderVerfiyConfig : public AbstractVXRConfigParams<CardReaderVerfiyParmeters>,
                                            public Groundel::CSingleton<CCardRearderVerfiyConfig> {
    PELLAR_CONFIG_MEMBERS(CCardRearderVerfiyConfig, CardReaderVerfiyParmeters);
};

} // namespace pel
