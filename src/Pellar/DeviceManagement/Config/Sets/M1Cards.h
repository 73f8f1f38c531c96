#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

/// What the device supports for M1 cards, in its own words.
struct PELLAR_API M1CardAbilityParameters {
    std::string enable;
    std::string sectionID;
};

/// Reads the M1 card abilities.
class PELLAR_API CM1CardAbilityParamsConfig : public AbstractVXRConfigParams<M1CardAbilityParameters>,
                                              public Groundel::CSingleton<CM1CardAbilityParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CM1CardAbilityParamsConfig, M1CardAbilityParameters);
};

struct PELLAR_API M1CardParameters {
    int enable = 0;    ///< Only 1 is on.
    int sectionID = 1; ///< The card section in use. Keeps the caller's value if the reply lacks it.
};

/// Reads and writes the M1 card setting.
class PELLAR_API CM1CardParamsConfig : public AbstractVXRConfigParams<M1CardParameters>,
                                       public Groundel::CSingleton<CM1CardParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CM1CardParamsConfig, M1CardParameters);
};

} // namespace pel
