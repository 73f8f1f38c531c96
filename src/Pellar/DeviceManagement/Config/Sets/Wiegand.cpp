#include <Pellar/DeviceManagement/Config/Sets/Wiegand.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>
#include <Pellar/DeviceManagement/Config/Private/NestedDocuments.h>

namespace pel {
namespace {

constexpr int kGetInterface = 4138;
constexpr int kSetInterface = 4139;
constexpr int kGetWiegandAbility = 4142;
constexpr int kSetCustomRule = 4215;

constexpr Words<2> kDirections{{"receive", "send"}, /*otherWordsReadAs=*/1, /*otherCodesWriteAs=*/1};
constexpr Words<2> kOnUnlessFalse{{"false", "true"}, /*otherWordsReadAs=*/1, /*otherCodesWriteAs=*/1};
constexpr Words<4> kFormats{
    {"wiegand26", "wiegand34", "wiegand27", "wiegand35"}, /*otherWordsReadAs=*/-1, /*otherCodesWriteAs=*/3};

template <class Ability, class Visitor>
void VisitWiegandAbility(Ability& ability, Visitor&& key)
{
    key("wiegandNo", ability.wiegandNo);
    key("communicateDirection", ability.communicateDirection);
    key("wiegandMode", ability.wiegandMode);
    key("enable", ability.enable);
}

template <class Interface, class Visitor>
void VisitInterface(Interface& port, Visitor&& key)
{
    key("wiegandNo", port.wiegandNo);
    key("communicateDirection", port.communicateDirection, kDirections);
    key("enable", port.enable, kOnUnlessFalse);
    key("wiegandMode", port.wiegandMode, kFormats);
}

/// The device's word for a type of content, which also begins the names of its elements; empty for an unknown type.
std::string ContentWord(int type)
{
    constexpr const char* kWords[] = {"cardId", "siteCode", "oem", "manufacturerCode"};
    return static_cast<std::size_t>(type) < std::size(kWords) ? kWords[type] : "";
}

void AddCheck(XmlItems& items, const CustomerWiegnadRuleParameters& rule)
{
    if (rule.evenBeginBit > 0) {
        items.emplace_back("checkMethod", "parityCheck");
        items.emplace_back("ParityCheck", "Sub");
        items.emplace_back("oddBeginBit", rule.oddBeginBit);
        items.emplace_back("oddLength", rule.oddLength);
        items.emplace_back("evenBeginBit", rule.evenBeginBit);
        items.emplace_back("evenLength", rule.evenLength);
        items.emplace_back("ParityCheck", "EndSub");
    } else if (rule.xorBeginBit > 0) {
        items.emplace_back("checkMethod", "xorCheck");
        items.emplace_back("XorCheck", "Sub");
        items.emplace_back("xorBeginBit", rule.xorBeginBit);
        items.emplace_back("xorPerLength", rule.xorPerLength);
        items.emplace_back("xorTotalLength", rule.xorTotalLength);
        items.emplace_back("XorCheck", "EndSub");
    } else {
        items.emplace_back("checkMethod", "noCheck");
    }
}

void AddIncomingFrame(XmlItems& items, const CustomerWiegnadRuleParameters& rule)
{
    items.emplace_back("CustomerCardIn", "Sub");
    items.emplace_back("totalLength", rule.totalLength);
    AddCheck(items, rule);

    std::vector<CardContent> byType = rule.cardContents;
    std::stable_sort(byType.begin(), byType.end(), [](const auto& a, const auto& b) { return a.type < b.type; });
    for (const CardContent& content : byType) {
        if (const std::string word = ContentWord(content.type); !word.empty()) {
            items.emplace_back(word + "BeginBit", content.beginBit);
            items.emplace_back(word + "Length", content.length);
        }
    }
    items.emplace_back("CustomerCardIn", "EndSub");
}

void AddOutgoingNumber(XmlItems& items, const std::vector<CardContent>& contents)
{
    items.emplace_back("CustomerCardOut", "Sub");
    items.emplace_back("CardContentList", "Sub");
    int position = 0;
    for (const CardContent& content : contents) {
        items.emplace_back("Action", "Sub");
        items.emplace_back("No", ++position);
        if (const std::string word = ContentWord(content.type); !word.empty())
            items.emplace_back("type", word);
        items.emplace_back("length", content.outLength);
        items.emplace_back("Action", "EndSub");
    }
    items.emplace_back("CardContentList", "EndSub");
    items.emplace_back("CustomerCardOut", "EndSub");
}

} // namespace

void CWiegandAbilityParamsConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetWiegandAbility);
    VisitWiegandAbility(params, KeyDeclarer{getValues});
}

void CWiegandAbilityParamsConfig::GetParams(WiegandAbilityParameters& ability)
{
    VisitWiegandAbility(ability, KeyReader{getValues});
}

void CWiegandParamsConfig::InitParams()
{
    getRequestXml = GetWithData(Head::Gbk, kGetInterface,
                                R"(<devparam id="1" cfgKey="wiegandNo" cfgValue="1" optValue="" option=""/>)"
                                R"(<devparam id="2" cfgKey="RequestContent" cfgValue="" optValue="" option=""/>)");
    VisitInterface(params, KeyDeclarer{getValues});
}

void CWiegandParamsConfig::GetParams(WiegandParameters& port)
{
    VisitInterface(port, KeyReader{getValues});
}

void CWiegandParamsConfig::SetParams(const WiegandParameters& port)
{
    setRequestHead = KeyMapSetHead(Head::GbkStandalone, kSetInterface);
    VisitInterface(port, KeyWriter{setValues});
}

void CCustomWiegandRuleConfig::SetParams(const CustomerWiegnadRuleParameters& rule)
{
    setRequestXml = NestedSetDocument(kSetCustomRule, MakeSTDXml(rule));
}

std::string CCustomWiegandRuleConfig::MakeSTDXml(const CustomerWiegnadRuleParameters& rule)
{
    XmlItems items{XmlItem::Text("name", rule.name)};
    AddIncomingFrame(items, rule);
    AddOutgoingNumber(items, rule.cardContents);
    return NestedText("WiegandRuleCfg", items);
}

} // namespace pel
