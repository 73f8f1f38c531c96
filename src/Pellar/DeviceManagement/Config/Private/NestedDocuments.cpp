#include <Pellar/DeviceManagement/Config/Private/NestedDocuments.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>
#include <Pellar/DeviceManagement/Config/Private/Masking.h>
#include <Pellar/DeviceManagement/Config/Private/Reply.h>
#include <Pellar/Private/Log.h>

namespace pel {
namespace {

constexpr const char* kDeviceSchemaNamespace = "http://schemas.pellar.example/device/2.0";

} // namespace

std::string NestedText(const std::string& root, const XmlItems& contents)
{
    XmlItems items;
    items.emplace_back(root, "Sub").AddAttr("version", "2.0").AddAttr("xmlns", kDeviceSchemaNamespace);
    items.insert(items.end(), contents.begin(), contents.end());
    items.emplace_back(root, "EndSub");

    std::string printed;
    BuildXmlFromItems(items, printed);
    return EscapeXml(printed);
}

std::string NestedSetDocument(int command, const std::string& nestedText)
{
    XmlItems payload;
    if (!nestedText.empty())
        payload.push_back(XmlItem::Text(kNestedDocumentKey, nestedText));
    return ItemListSetDocument(command, payload);
}

void ParseNestedReply(GetValues& values, TiXmlDocument& document, const LogLocation& at)
{
    const std::string text = UnescapeXml(values[kNestedDocumentKey]);
    const auto fault = ParseWhole(text, document);
    if (!fault)
        return;
    PELLAR_LOG_AT(Error, "pel", at, "Failed to parse params xml [%s]. Error [%s]. Error position roc-col [%d-%d]",
                  MaskPasswords(text).c_str(), fault->description.c_str(), fault->row, fault->column);
    if (!text.empty())
        throw UnreadableReply{};
}

} // namespace pel
