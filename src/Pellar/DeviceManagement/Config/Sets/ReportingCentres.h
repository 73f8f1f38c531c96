#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

// How an alarm host reports to its receiving centres, in the device's own codes.

struct PELLAR_API ReportTypeParameters {
    int centerGroupNo = 0; ///< Set by the caller; a read replaces it with the reply's.
    int enabled = 0;
    int dataType = 0;
    int alarmModes[2] = {}; ///< An entry that the reply lacks keeps the caller's value.
};

/// Reads and writes the report type of the centre group that `centerGroupNo` names.
class PELLAR_API CReportTypeParamsConfig : public AbstractVXRConfigParams<ReportTypeParameters>,
                                           public Groundel::CSingleton<CReportTypeParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CReportTypeParamsConfig, ReportTypeParameters);
};

struct PELLAR_API NetworkCenterParameters {
    int netCenterNo = 0;
    int addressType = 1;
    std::string ip;
    std::string domainName;
    int port = 0;
    int reportProto = 0;
    std::string deviceID;
    int netType = 1;
};

/// Writes the network centre that `netCenterNo` names. A read always asks for centre 1.
class PELLAR_API CNetworkCenterParamsConfig : public AbstractVXRConfigParams<NetworkCenterParameters>,
                                              public Groundel::CSingleton<CNetworkCenterParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CNetworkCenterParamsConfig, NetworkCenterParameters);
};

struct PELLAR_API WirelessCenterParameters {
    std::string apnName;
    std::string simNum;
    int reserved = 1; ///< Neither read nor written.
    std::string ip_1;
    int port_1 = 0;
    int reportProto_1 = 0;
    std::string deviceID_1;
};

/// Reads and writes the wireless centre.
class PELLAR_API CWirelessCenterParamsConfig : public AbstractVXRConfigParams<WirelessCenterParameters>,
                                               public Groundel::CSingleton<CWirelessCenterParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CWirelessCenterParamsConfig, WirelessCenterParameters);
};

} // namespace pel
