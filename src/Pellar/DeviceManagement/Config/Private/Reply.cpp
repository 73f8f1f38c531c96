/*
 * Turns a device's reply into entries of a key map that outlives the single read. ParseReply makes
 * its checks before it touches the map, then stores either one nested text or each flat item, and
 * DropIfHoarded bounds what piles up over many replies.
 */
#include <Pellar/DeviceManagement/Config/Private/Reply.h>

#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>
#include <Pellar/DeviceManagement/Config/Private/Masking.h>
#include <Pellar/Private/Log.h>

namespace pel {
namespace {

constexpr std::size_t kMaxHeldBytes = std::size_t{1} << 20;

void StoreItem(const TiXmlElement& item, GetValues& values)
{
    const char* key = OrEmpty(item.Attribute(kKeyAttribute));
    if (!*key)
        return;
    // An empty cfgValue counts as missing: cfgValue="" with optValue="5" stores "5", while
    // cfgValue="0" stores "0". A repeated key keeps its last value.
    const char* value = OrEmpty(item.Attribute(kValueAttribute));
    values[key] = *value ? value : OrEmpty(item.Attribute(kFallbackAttribute));
}

} // namespace

bool ParseReply(const char* reply, GetValues& values, const LogLocation& at)
{
    TiXmlDocument document;
    if (const auto fault = ParseGuarded(reply, document)) {
        PELLAR_LOG_AT(Error, "pel", at,
                      "Failed to parse szParamsXML [%s]. error msg [%s] error position roc-col [%d-%d]",
                      MaskPasswords(reply).c_str(), fault->description.c_str(), fault->row, fault->column);
        return false;
    }

    const TiXmlElement* root = document.FirstChildElement();
    const TiXmlElement* data = root ? root->FirstChildElement(kItemsElement) : nullptr;
    if (!data)
        return false;

    const TiXmlElement* item = data->FirstChildElement();
    if (item && item->ValueStr() == kNestedDocumentKey) {
        // A text that other nodes split would be read in part.
        const TiXmlNode* text = item->FirstChild();
        // "a<!-- b -->c" makes three nodes and is refused; an element with no child stores an
        // empty text.
        if (text && (!text->ToText() || text->NextSibling()))
            return false;
        values[kNestedDocumentKey] = text ? text->ValueStr() : "";
        return true;
    }
    for (; item; item = item->NextSiblingElement())
        StoreItem(*item, values);
    return true;
}

void DropIfHoarded(GetValues& values)
{
    // Only the characters of keys and values count. A sum of exactly 1048576 stays; one byte more
    // clears the whole map.
    std::size_t bytes = 0;
    for (const auto& [key, value] : values)
        bytes += key.size() + value.size();
    if (bytes > kMaxHeldBytes)
        values.clear();
}

} // namespace pel
