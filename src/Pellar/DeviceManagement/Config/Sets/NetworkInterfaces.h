#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

/// The device's two network cards. The fields of the second, which have a 1 added to their names, are never written.
struct PELLAR_API MultiNetworkCardParameters {
    std::string dwNetInterface;
    std::string sIpV4;
    std::string sIpV4Mask;
    std::string sIPGatewayIpAddr;
    std::string sMACAddr; ///< Always written as "123".
    std::string wMTU;
    std::string dwNetInterface1;
    std::string sIpV41;
    std::string sIpV4Mask1;
    std::string sIPGatewayIpAddr1;
    std::string sMACAddr1;
    std::string wMTU1;
    std::string wDvrPort;
    std::string byDefaultRoute; ///< Always written as "0".
    std::string iCfgcCardNo;    ///< The card number that goes with a write; no read changes it.
};

/// Reads both cards, and writes the settings of the first.
class PELLAR_API CMultiNetworkCardParamsConfig : public AbstractVXRConfigParams<MultiNetworkCardParameters>,
                                                 public Groundel::CSingleton<CMultiNetworkCardParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CMultiNetworkCardParamsConfig, MultiNetworkCardParameters);
};

/// What the device supports for its network interfaces, in its own words.
struct PELLAR_API MultiCardAbility {
    std::string NetworkInterfaceNo;
    std::string NetInterface;
    std::string ServerPort;
    std::string MTU;
};

/// Reads the network abilities.
class PELLAR_API CMultiCardAbilityConfig : public AbstractVXRConfigParams<MultiCardAbility>,
                                           public Groundel::CSingleton<CMultiCardAbilityConfig> {
    PELLAR_CONFIG_MEMBERS(CMultiCardAbilityConfig, MultiCardAbility);
};

} // namespace pel
