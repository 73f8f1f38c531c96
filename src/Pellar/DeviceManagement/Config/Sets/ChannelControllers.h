#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>
#include <vector>

namespace pel {

/// What a turnstile lane's controller supports, in the device's own words.
struct PELLAR_API ChannelControllerParamsAbility {
    std::string gatePassingMode;
    std::string freePassAuthEnabled;
    std::string openAndCloseSpeed;
    std::string alarmSoundTime;
    std::string tempUnit;
    std::string IRTimeOut;
    std::string alarmAreaNoAuth;
    std::string gateWingMaterial;
    std::string channelLength;
};

/// Reads the channel-controller abilities.
class PELLAR_API CChannelControllerParamsAbility : public AbstractVXRConfigParams<ChannelControllerParamsAbility>,
                                                   public Groundel::CSingleton<CChannelControllerParamsAbility> {
    PELLAR_CONFIG_MEMBERS(CChannelControllerParamsAbility, ChannelControllerParamsAbility);
};

/// The controller of a turnstile lane. Numbers are in the device's units.
struct PELLAR_API ChannelControllerConfigParameters {
    int gatePassingMode = 0; ///< 0: this controller decides. Else, and if the reply lacks it: the rights controller.
    int freePassAuthEnabled = 0; ///< 0 is off.
    int openAndCloseSpeed = 1;   ///< Keeps the caller's value if the reply lacks it.
    int alarmSoundTime = 0;      ///< Keeps the caller's value if the reply lacks it.
    int tempUnit = 0;            ///< 0: Centigrade. Else, and if the reply lacks it: Fahrenheit.
    int IRTimeOut = 0;           ///< Keeps the caller's value if the reply lacks it.
    int alarmAreaNoAuth = 0;     ///< 0 is off.
    std::string gateWingMaterial;
    int channelLength = 0;
};

/// Reads and writes the channel controller.
class PELLAR_API CChannelControllerParamsConfig : public AbstractVXRConfigParams<ChannelControllerConfigParameters>,
                                                  public Groundel::CSingleton<CChannelControllerParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CChannelControllerParamsConfig, ChannelControllerConfigParameters);
};

/// The alarm outputs that an event of the lane triggers, in the device's own form.
struct PELLAR_API ChanCtrlEventLink {
    /// 1 trailing, 2 reverse access, 3 forced access, 4 climbing over the gate, 5 passing time-out, 6 intrusion.
    /// Another event reads as 0, and a link of another type is not written.
    int eventType = 0;
    std::string masterAlarmOut;
    std::string slaveAlarmOut;
};

struct PELLAR_API ChanCtrlEventLinkParameters {
    std::vector<ChanCtrlEventLink> eventLinks;
};

/// Reads and writes the lane's alarm links. A read appends to the caller's list. A reply without a list is logged and
/// adds nothing, and so does a list without any element; one whose list cannot be read to its end fails the read.
class PELLAR_API CChanCtrlEventLinkConfig : public AbstractVXRConfigParams<ChanCtrlEventLinkParameters>,
                                            public Groundel::CSingleton<CChanCtrlEventLinkConfig> {
    PELLAR_CONFIG_MEMBERS(CChanCtrlEventLinkConfig, ChanCtrlEventLinkParameters);
    bool MakeSetConfigXML() override;
    std::string MakeSTDXml(const ChanCtrlEventLinkParameters& links);
};

} // namespace pel
