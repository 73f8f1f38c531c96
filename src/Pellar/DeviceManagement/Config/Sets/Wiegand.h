#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>
#include <type_traits>
#include <vector>

namespace pel {

/// What the device supports for its Wiegand interface, in its own words.
struct PELLAR_API WiegandAbilityParameters {
    std::string wiegandNo;
    std::string communicateDirection;
    std::string wiegandMode;
    std::string enable;
};

/// Reads the Wiegand abilities.
class PELLAR_API CWiegandAbilityParamsConfig : public AbstractVXRConfigParams<WiegandAbilityParameters>,
                                               public Groundel::CSingleton<CWiegandAbilityParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CWiegandAbilityParamsConfig, WiegandAbilityParameters);
};

struct PELLAR_API WiegandParameters {
    unsigned int wiegandNo = 0;
    int communicateDirection = 0; ///< 0 receives. Anything else, and a reply without it, sends.
    /// 0 to 3: 26, 34, 27, 35 bits. Another format reads as -1; another code is written as 35 bits.
    int wiegandMode = 0;
    int enable = 0; ///< 0 is off. Anything else, and a reply without it, is on.
};

/// Writes the interface that `wiegandNo` names. A read always asks for interface 1.
class PELLAR_API CWiegandParamsConfig : public AbstractVXRConfigParams<WiegandParameters>,
                                        public Groundel::CSingleton<CWiegandParamsConfig> {
    PELLAR_CONFIG_MEMBERS(CWiegandParamsConfig, WiegandParameters);
};

/// One part of a card number. A plain record, which a host may clear with `memset`: `CardContent{}` is all zeros, and
/// `CardContent content;` leaves its fields unset.
struct PELLAR_API CardContent {
    int type;      ///< 0 card ID, 1 site code, 2 OEM code, 3 manufacturer code.
    int beginBit;  ///< In the incoming frame.
    int length;    ///< In the incoming frame.
    int outLength; ///< In the card number that the device puts out.
};
static_assert(std::is_trivial_v<CardContent> && sizeof(CardContent) == 16);

/// A card format of the caller's own. Positions and lengths are sent unchecked.
struct PELLAR_API CustomerWiegnadRuleParameters {
    std::string name;
    int totalLength = 0;
    int oddBeginBit = -1;
    int oddLength = -1;
    int evenBeginBit = -1; ///< Above 0, selects the parity check.
    int evenLength = -1;
    int xorBeginBit = -1; ///< Above 0, selects the XOR check unless the parity check is selected.
    int xorPerLength = -1;
    int xorTotalLength = -1;
    std::vector<CardContent> cardContents; ///< In the order in which the device puts them out.
};

/// Writes a custom Wiegand rule. It cannot be read.
class PELLAR_API CCustomWiegandRuleConfig : public AbstractVXRConfigParams<CustomerWiegnadRuleParameters>,
                                            public Groundel::CSingleton<CCustomWiegandRuleConfig> {
    PELLAR_CONFIG_MEMBERS(CCustomWiegandRuleConfig, CustomerWiegnadRuleParameters);
    bool MakeSetConfigXML() override;
    std::string MakeSTDXml(const CustomerWiegnadRuleParameters& rule);
};

} // namespace pel
