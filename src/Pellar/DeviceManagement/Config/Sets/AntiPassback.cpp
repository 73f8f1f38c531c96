#include <Pellar/DeviceManagement/Config/Sets/AntiPassback.h>

#include <Pellar/DeviceManagement/Config/Private/XmlItems.h>

namespace pel {
namespace {

constexpr int kSetRules = 4211;
constexpr int kDeleteHosts = 4218;
constexpr int kDeleteCardRecords = 4219;

constexpr int kChainRule = 0;

void AddTextList(XmlItems& items, const char* listName, const char* entryName, const std::vector<std::string>& texts)
{
    items.emplace_back(listName, "Sub");
    for (const std::string& text : texts)
        items.push_back(XmlItem::Text(entryName, text));
    items.emplace_back(listName, "EndSub");
}

void AddFollowers(XmlItems& items, const AntiCardReader& reader)
{
    items.emplace_back("CardReaderNextList", "Sub");
    for (const AntiNextCardReader& next : reader.CardReaderNextList) {
        items.emplace_back("CardReader", "Sub");
        items.push_back(XmlItem::Text("HostGuid", next.HostGuid));
        items.emplace_back("CardReaderId", next.CardReaderId);
        items.emplace_back("CardReader", "EndSub");
    }
    items.emplace_back("CardReaderNextList", "EndSub");
}

void AddHost(XmlItems& items, const AntiHost& host, bool chained)
{
    items.emplace_back("AntiHost", "Sub");
    items.push_back(XmlItem::Text("HostGuid", host.HostGuid));
    items.push_back(XmlItem::Text("HostSerialNum", host.HostSerialNum));
    items.emplace_back("CardReaderLists", "Sub");
    for (const AntiCardReader& reader : host.CardReaderLists) {
        items.emplace_back("CardReader", "Sub");
        items.emplace_back("Enable", reader.Enable ? 1 : 0);
        items.emplace_back("CardReaderId", reader.CardReaderId);
        if (chained)
            AddFollowers(items, reader);
        items.emplace_back("CardReader", "EndSub");
    }
    items.emplace_back("CardReaderLists", "EndSub");
    items.emplace_back("AntiHost", "EndSub");
}

XmlItems RuleItems(const AntiSubMarineBack& rules)
{
    XmlItems items;
    if (rules.SectorId >= 1)
        items.emplace_back("SectorId", rules.SectorId);
    else if (!rules.SeverGuid.empty())
        items.push_back(XmlItem::Text("SeverGuid", rules.SeverGuid));
    else
        return items;

    const bool chained = rules.AntiRule == kChainRule;
    items.emplace_back("AntiRule", rules.AntiRule);
    if (chained && rules.FirstCardReaderId >= 1) {
        items.push_back(XmlItem::Text("FirstHostGuid", rules.FirstHostGuid));
        items.emplace_back("FirstCardReaderId", rules.FirstCardReaderId);
    }

    items.emplace_back("AntiHostList", "Sub");
    for (const AntiHost& host : rules.AntiHostList)
        AddHost(items, host, chained);
    items.emplace_back("AntiHostList", "EndSub");
    AddTextList(items, "AntiDelHostList", "DelHostGuid", rules.AntiDelHostList);
    return items;
}

} // namespace

void CAntiSubMarineBackConfig::SetParams(const AntiSubMarineBack& rules)
{
    setRequestXml = rules.enable ? ItemListSetDocument(kSetRules, RuleItems(rules)) : "";
}

void CAntiSubMarineBackDel::SetParams(const AntiSubMarineBackDel& hosts)
{
    XmlItems items;
    AddTextList(items, "DelHostList", "DelHost", hosts.DelHostList);
    setRequestXml = ItemListSetDocument(kDeleteHosts, items);
}

void CAntiSubMarineBackRecordDel::SetParams(const AntiSubMarineBackRecordDel& cards)
{
    XmlItems items;
    AddTextList(items, "DelRecordCardList", "DelCard", cards.DelRecordCardList);
    setRequestXml = ItemListSetDocument(kDeleteCardRecords, items);
}

} // namespace pel
