#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

namespace pel {

/// A number that the reply lacks keeps the caller's value.
struct PELLAR_API MultiAuthConfigParameters {
    int index = 0; ///< Set by the caller; no read changes it.
    int enable = 0;
    int swipeInterval = 10; ///< In the device's unit.
};

/// Reads the multi-factor authentication of the element that `index` names.
class PELLAR_API CMultiAuthParamsConfig : public AbstractVXRConfigParams<MultiAuthConfigParameters>,
                                          public Groundel::CSingleton<CMultiAuthParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CMultiAuthParamsConfig, MultiAuthConfigParameters);
};

} // namespace pel
