#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

struct PELLAR_API CaptureParameters {
    int snapTimes = 0; ///< Snapshots for each capture.
    int intervalTime[4] = {};
    int picSize = 255;
    int picQuality = 0;
};

/// Reads and writes the capture settings.
class PELLAR_API CCaptureParamsConfig : public AbstractVXRConfigParams<CaptureParameters>,
                                        public Groundel::CSingleton<CCaptureParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CCaptureParamsConfig, CaptureParameters);
};

struct PELLAR_API LinkCaptureParameters {
    int snapTimes = 0;
    std::string intervalTime; ///< As the device writes the intervals.
};

/// Reads the capture settings for linkages.
class PELLAR_API CLinkCaptureConfig : public AbstractVXRConfigParams<LinkCaptureParameters>,
                                      public Groundel::CSingleton<CLinkCaptureConfig> {
    PELLAR_CONFIG_MEMBERS(CLinkCaptureConfig, LinkCaptureParameters);
};

} // namespace pel
