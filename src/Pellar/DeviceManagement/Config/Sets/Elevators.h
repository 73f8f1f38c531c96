#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <cstdint>
#include <string>
#include <type_traits>

namespace pel {

struct PELLAR_API DistractParameters {
    std::string distractControlStatus;
    std::string distractDismantleStatus;
};

/// Reads the status of the distract controller, in the device's own words.
class PELLAR_API CDistractStatusParamsConfig : public AbstractVXRConfigParams<DistractParameters>,
                                               public Groundel::CSingleton<CDistractStatusParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CDistractStatusParamsConfig, DistractParameters);
};

/// A plain record, which a host may clear with `memset`: `FloorRelayParameters{}` is all zeros.
struct PELLAR_API FloorRelayParameters {
    std::int32_t reserved[7]; ///< Never sent.
};
static_assert(std::is_trivial_v<FloorRelayParameters> && sizeof(FloorRelayParameters) == 28);

/// Sends the floor-relay request, which is always the same document. There is nothing to read.
class PELLAR_API CFloorRelayParamsConfig : public AbstractVXRConfigParams<FloorRelayParameters>,
                                           public Groundel::CSingleton<CFloorRelayParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CFloorRelayParamsConfig, FloorRelayParameters);
    bool MakeSetConfigXML() override;
    std::string MakeSTDXml(const FloorRelayParameters& relay);
};

} // namespace pel
