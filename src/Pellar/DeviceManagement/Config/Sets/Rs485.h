#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>

namespace pel {

/// What the device supports on its RS-485 channels, in its own words.
struct PELLAR_API RS485AbilityParameters {
    int RS485Num = 0; ///< The number of channels. Keeps the caller's value if the reply lacks it.
    std::string baudRate;
    std::string dataBit;
    std::string stopBit;
    std::string parity;
    std::string flowcontrol;
    std::string duplex;
    std::string workMode;
    std::string mode;
};

/// Reads the RS-485 abilities.
class PELLAR_API CRS485AbilityParamsConfig : public AbstractVXRConfigParams<RS485AbilityParameters>,
                                             public Groundel::CSingleton<CRS485AbilityParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CRS485AbilityParamsConfig, RS485AbilityParameters);
};

/// One RS-485 channel and the device on it, in the device's own numbers.
struct PELLAR_API Rs485Parameters {
    unsigned int Channel = 0; ///< Set by the caller; a read replaces it with the reply's.
    std::string DeviceName = "Access Controller";
    unsigned int DeviceType = 0;
    unsigned int DeviceProtocol = 0;
    unsigned int BaudRate = 0;
    unsigned int DataBit = 0;
    unsigned int StopBit = 0;
    unsigned int Parity = 0;
    unsigned int Flowcontrol = 0;
    unsigned int Duplex = 0;
    unsigned int WorkMode = 0;
    unsigned int SerialType = 0;
    unsigned int Mode = 0;
};

/// Reads and writes the channel that `Channel` names.
class PELLAR_API CRs485ParamsConfig : public AbstractVXRConfigParams<Rs485Parameters>,
                                      public Groundel::CSingleton<CRs485ParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CRs485ParamsConfig, Rs485Parameters);
};

} // namespace pel
