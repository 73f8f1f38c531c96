#include <Pellar/DeviceManagement/Config/Private/XmlItems.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Config/Private/Values.h>

#include <tinyxml.h>

#include <new>
#include <utility>

namespace pel {
namespace {

/// The names of the elements from the root down to `element`, such as "table/data/DelHostList/DelHost".
std::string PathOf(const TiXmlElement& element)
{
    std::string path = element.ValueStr();
    for (const TiXmlNode* above = element.Parent(); above && above->ToElement(); above = above->Parent())
        path = above->ValueStr() + '/' + path;
    return path;
}

} // namespace

XmlItemAttr::XmlItemAttr(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}

XmlItemAttr::XmlItemAttr(std::string name, int value) : XmlItemAttr(std::move(name), IntToString(value)) {}

XmlItem XmlItem::Text(std::string name, std::string text)
{
    XmlItem item(std::move(name), std::move(text));
    item.isText = true;
    return item;
}

XmlItem& XmlItem::AddAttr(const std::string& attrName, const std::string& attrValue)
{
    attrs.emplace_back(attrName, attrValue);
    return *this;
}

int FillXmlElement(TiXmlElement* element, const XmlItem& item)
{
    if (!element || item.Closes())
        return -1;
    for (const XmlItemAttr& attr : item.attrs) {
        if (!IsWritable(attr.value))
            throw UnwritableText{PathOf(*element) + '@' + attr.name};
        element->SetAttribute(attr.name, attr.value);
    }
    if (!IsWritable(item.value))
        throw UnwritableText{PathOf(*element)};
    if (item.Opens() || item.value.empty())
        return 0;

    auto* text = new (std::nothrow) TiXmlText(item.value);
    return text && element->LinkEndChild(text) ? 0 : -1;
}

int BuildXmlFromItems(const XmlItems& items, std::string& out)
{
    out.clear();
    TiXmlDocument document;
    TiXmlNode* innermost = &document;
    for (const XmlItem& item : items) {
        const bool atTop = innermost == &document;
        if (item.Closes()) {
            if (atTop || innermost->ValueStr() != item.name)
                return -1;
            innermost = innermost->Parent();
            continue;
        }
        if (atTop && (!item.Opens() || document.RootElement()))
            return -1;

        auto* element = new (std::nothrow) TiXmlElement(item.name);
        if (!element || !innermost->LinkEndChild(element) || FillXmlElement(element, item) != 0)
            return -1;
        if (item.Opens())
            innermost = element;
    }
    if (innermost != &document)
        return -1;

    TiXmlPrinter printer;
    document.Accept(&printer);
    out = printer.Str();
    return 0;
}

std::string ItemListSetDocument(int command, const XmlItems& payload)
{
    XmlItems items;
    items.emplace_back("table", "Sub");
    items.emplace_back("head", "").AddAttr("version", "1.0").AddAttr("charset", "utf-8");
    items.emplace_back("params", "").AddAttr("configCmd", IntToString(command));
    items.emplace_back("data", "Sub");
    items.insert(items.end(), payload.begin(), payload.end());
    items.emplace_back("data", "EndSub");
    items.emplace_back("table", "EndSub");

    std::string document;
    BuildXmlFromItems(items, document);
    return document;
}

} // namespace pel
