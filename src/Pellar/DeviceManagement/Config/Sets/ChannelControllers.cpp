#include <Pellar/DeviceManagement/Config/Sets/ChannelControllers.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>
#include <Pellar/DeviceManagement/Config/Private/NestedDocuments.h>
#include <Pellar/DeviceManagement/Config/Private/Reply.h>

namespace pel {
namespace {

constexpr int kGetControllerAbility = 4234;
constexpr int kGetController = 4235;
constexpr int kSetController = 4236;
constexpr int kGetEventLinks = 4238;
constexpr int kSetEventLinks = 4239;

constexpr Words<2> kPassingModes{
    {"ByChannelController", "ByRightController"}, /*otherWordsReadAs=*/1, /*otherCodesWriteAs=*/1};
constexpr Words<2> kUnits{{"Centigrade", "Fahrenheit"}, /*otherWordsReadAs=*/1, /*otherCodesWriteAs=*/1};
constexpr Words<2> kDisableEnable{{"disable", "enable"}, /*otherWordsReadAs=*/0, /*otherCodesWriteAs=*/1};
constexpr Words<2> kFalseTrue{{"false", "true"}, /*otherWordsReadAs=*/0, /*otherCodesWriteAs=*/1};

/// The element for each event type. Type 0 has none.
constexpr Words<7> kEvents{
    {"", "Trailing", "ReverseAccess", "ForceAccess", "ClimbingOverGate", "PassingTimeout", "IntrusionAlarm"},
    /*otherWordsReadAs=*/0,
    /*otherCodesWriteAs=*/0};

template <class Ability, class Visitor>
void VisitControllerAbility(Ability& ability, Visitor&& key)
{
    key("gatePassingMode", ability.gatePassingMode);
    key("freePassAuthEnabled", ability.freePassAuthEnabled);
    key("openAndCloseSpeed", ability.openAndCloseSpeed);
    key("alarmSoundTime", ability.alarmSoundTime);
    key("tempUnit", ability.tempUnit);
    key("IRTimeOut", ability.IRTimeOut);
    key("alarmAreaNoAuth", ability.alarmAreaNoAuth);
    key("gateWingMaterial", ability.gateWingMaterial);
    key("channelLength", ability.channelLength);
}

template <class Controller, class Visitor>
void VisitController(Controller& lane, Visitor&& key)
{
    key("gatePassingMode", lane.gatePassingMode, kPassingModes);
    key("freePassAuthEnabled", lane.freePassAuthEnabled, kDisableEnable);
    key("openAndCloseSpeed", lane.openAndCloseSpeed, WrittenUnsigned{}, Optional);
    key("alarmSoundTime", lane.alarmSoundTime, WrittenUnsigned{}, Optional);
    key("tempUnit", lane.tempUnit, kUnits);
    key("IRTimeOut", lane.IRTimeOut, WrittenUnsigned{}, Optional);
    key("alarmAreaNoAuth", lane.alarmAreaNoAuth, kFalseTrue);
    key("gateWingMaterial", lane.gateWingMaterial);
    key("channelLength", lane.channelLength, WrittenUnsigned{});
}

ChanCtrlEventLink ReadLink(const TiXmlElement& event)
{
    ChanCtrlEventLink link;
    kEvents.Read(event.ValueStr(), link.eventType);
    for (const TiXmlElement* child = event.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == "masterAlarmOut")
            link.masterAlarmOut = OrEmpty(child->GetText());
        else if (child->ValueStr() == "slaveAlarmOut")
            link.slaveAlarmOut = OrEmpty(child->GetText());
    }
    return link;
}

} // namespace

void CChannelControllerParamsAbility::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetControllerAbility);
    VisitControllerAbility(params, KeyDeclarer{getValues});
}

void CChannelControllerParamsAbility::GetParams(ChannelControllerParamsAbility& ability)
{
    VisitControllerAbility(ability, KeyReader{getValues});
}

void CChannelControllerParamsConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetController);
    VisitController(params, KeyDeclarer{getValues});
}

void CChannelControllerParamsConfig::GetParams(ChannelControllerConfigParameters& lane)
{
    VisitController(lane, KeyReader{getValues});
}

void CChannelControllerParamsConfig::SetParams(const ChannelControllerConfigParameters& lane)
{
    setRequestHead = KeyMapSetHead(Head::GbkStandalone, kSetController);
    VisitController(lane, KeyWriter{setValues});
}

void CChanCtrlEventLinkConfig::InitParams()
{
    getRequestXml = PlainGet(Head::Gbk, kGetEventLinks);
    getValues[kNestedDocumentKey].clear();
}

void CChanCtrlEventLinkConfig::GetParams(ChanCtrlEventLinkParameters& links)
{
    TiXmlDocument document;
    const TiXmlElement& root = ParseNestedReply(getValues, document, LOG4CXX_LOCATION);
    for (const TiXmlElement* event = root.FirstChildElement(); event; event = event->NextSiblingElement())
        links.eventLinks.push_back(ReadLink(*event));
}

void CChanCtrlEventLinkConfig::SetParams(const ChanCtrlEventLinkParameters& links)
{
    setRequestXml = NestedSetDocument(kSetEventLinks, MakeSTDXml(links));
}

std::string CChanCtrlEventLinkConfig::MakeSTDXml(const ChanCtrlEventLinkParameters& links)
{
    XmlItems items;
    for (const ChanCtrlEventLink& link : links.eventLinks) {
        const std::string event = kEvents.Write(link.eventType);
        if (event.empty())
            continue;
        items.emplace_back(event, "Sub");
        items.push_back(XmlItem::Text("masterAlarmOut", link.masterAlarmOut));
        items.push_back(XmlItem::Text("slaveAlarmOut", link.slaveAlarmOut));
        items.emplace_back(event, "EndSub");
    }
    return NestedText("ChannelControllerAlarmLinkage", items);
}

} // namespace pel
