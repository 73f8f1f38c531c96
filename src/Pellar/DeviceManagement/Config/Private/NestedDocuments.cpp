/*
 * Builds and reads the inner documents that travel escaped inside another one. For a write, the
 * escaped result of NestedText goes to NestedSetDocument, which wraps it. For a read,
 * ParseNestedReply takes the text that ParseReply stored in the map, unescapes it and accepts it
 * only if it has exactly one root.
 */
#include <Pellar/DeviceManagement/Config/Private/NestedDocuments.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>
#include <Pellar/DeviceManagement/Config/Private/Masking.h>
#include <Pellar/DeviceManagement/Config/Private/Reply.h>
#include <Pellar/Private/Log.h>

namespace pel {
namespace {

constexpr const char* kDeviceSchemaNamespace = "http://schemas.pellar.example/device/2.0";

/// TinyXML keeps a processing instruction as an unknown node, the text between its angle brackets.
bool IsProcessingInstruction(const TiXmlNode& node)
{
    // The size check keeps a lone "?" from counting as both the opening and the closing mark.
    const std::string& text = node.ValueStr();
    return node.ToUnknown() && text.size() >= 2 && text.front() == '?' && text.back() == '?';
}

XmlFault FaultAt(const TiXmlNode& node, const char* description)
{
    return {description, node.Row(), node.Column()};
}

/// Why a whole document is not one element, with no more than blanks, comments and processing instructions around
/// it. TinyXML takes an XML declaration anywhere for one; so does this.
std::optional<XmlFault> WithoutOneRoot(const TiXmlDocument& document)
{
    const TiXmlElement* root = nullptr;
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (node->ToElement() && root)
            return FaultAt(*node, "The text holds a second root element.");
        // A "<!DOCTYPE a>" is an unknown node too, but its text has no question marks, so it is
        // refused like stray text.
        if (node->ToElement())
            root = node->ToElement();
        else if (!node->ToComment() && !node->ToDeclaration() && !IsProcessingInstruction(*node))
            return FaultAt(*node, "The text holds more than comments and processing instructions around its root.");
    }
    // A text of comments alone ends here; with no node to point at, row and column stay 0.
    if (!root)
        return XmlFault{"The text holds no root element."};
    return std::nullopt;
}

} // namespace

std::string NestedText(const std::string& root, const XmlItems& contents)
{
    // The list is flat: the contents lie below the root only because they stand between its "Sub"
    // and "EndSub" entries.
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

const TiXmlElement& ParseNestedReply(GetValues& values, TiXmlDocument& document, const LogLocation& at)
{
    const std::string text = UnescapeXml(values[kNestedDocumentKey]);
    auto fault = ParseWhole(text, document);
    if (!fault)
        fault = WithoutOneRoot(document);
    // The root belongs to `document`, so the reference holds only while the caller keeps that
    // document alive and unchanged.
    if (!fault)
        return *document.RootElement();
    PELLAR_LOG_AT(Error, "pel", at, "Failed to parse params xml [%s]. Error [%s]. Error position roc-col [%d-%d]",
                  MaskPasswords(text).c_str(), fault->description.c_str(), fault->row, fault->column);
    throw UnreadableReply{};
}

} // namespace pel
