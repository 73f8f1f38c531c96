#include <Pellar/DeviceManagement/Config/Sets/DeviceParameters.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetSwitchAbility = 4249;
constexpr int kGetSwitches = 4250;
constexpr int kSetSwitches = 4251;

/// A switch is supported if the device offers "true" for it. No text clears the flag.
struct SetIfOffered {
    static void Read(const std::string& text, bool& field) { field = field || text == "true" || text == "true,false"; }
};

template <class Switches, class Visitor, class Format = ByType>
void VisitSwitches(Switches& switches, Visitor&& key, Format format = {})
{
    key("enableRS485Backup", switches.enableRS485Backup, format);
    key("showCapPic", switches.showCapPic, format);
    key("showCardNo", switches.showCardNo, format);
    key("showUserInfo", switches.showUserInfo, format);
    key("overlayUserInfo", switches.overlayUserInfo, format);
    key("voicePrompt", switches.voicePrompt, format);
    key("uploadCapPic", switches.uploadCapPic, format);
    key("saveCapPic", switches.saveCapPic, format);
    key("inputCardNo", switches.inputCardNo, format);
    key("wifiDetect", switches.wifiDetect, format);
    key("enable3G4G", switches.enable3G4G, format);
}

template <class Ability, class Visitor>
void VisitSwitchAbility(Ability& ability, Visitor&& key)
{
    VisitSwitches(ability, key, SetIfOffered{});
}

} // namespace

void CDeviceParamConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetSwitches);
    getValues.clear();
    VisitSwitches(params, KeyDeclarer{getValues});
}

void CDeviceParamConfig::GetParams(DeviceConfigParameters& switches)
{
    VisitSwitches(switches, KeyReader{getValues});
}

void CDeviceParamConfig::SetParams(const DeviceConfigParameters& switches)
{
    setRequestHead = KeyMapSetHead(Head::Gbk, kSetSwitches);
    VisitSwitches(switches, KeyWriter{setValues});
}

void CDeviceParamConfigAbilityConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::Utf8, kGetSwitchAbility);
    getValues.clear();
    VisitSwitchAbility(params, KeyDeclarer{getValues});
}

void CDeviceParamConfigAbilityConfig::GetParams(DeviceParamConfigAbility& ability)
{
    VisitSwitchAbility(ability, KeyReader{getValues});
}

} // namespace pel
