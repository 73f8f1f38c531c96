#pragma once

#include <string>
#include <vector>

class TiXmlElement;

namespace pel {

struct XmlItemAttr {
    XmlItemAttr(std::string name, std::string value);
    XmlItemAttr(std::string name, int value);

    std::string name;
    std::string value;
};

/// One entry of a document that is written as a flat list. The value "Sub" or "List" opens an element, "EndSub" or
/// "EndList" closes it, and any other value is the text of an element without children.
struct XmlItem : XmlItemAttr {
    using XmlItemAttr::XmlItemAttr;

    /// An element with this text, even if it reads like one of the four words. For all that comes from a caller.
    static XmlItem Text(std::string name, std::string text);

    XmlItem& AddAttr(const std::string& attrName, const std::string& attrValue);

    bool Opens() const { return !isText && (value == "Sub" || value == "List"); }
    bool Closes() const { return !isText && (value == "EndSub" || value == "EndList"); }

    std::vector<XmlItemAttr> attrs;
    bool isText = false;
};

using XmlItems = std::vector<XmlItem>;

/// Gives an element the item's attributes and text. 0, or -1 for a null element, a closing item or lack of memory.
/// Throws `UnwritableText`, naming the element's path (and "@" and the attribute), for a text that XML cannot carry.
int FillXmlElement(TiXmlElement* element, const XmlItem& item);

/// Prints the list, an element to a line, indented by four blanks a level. 0, or -1 with `out` empty if the items do
/// not nest under one root. Throws as `FillXmlElement` does.
int BuildXmlFromItems(const XmlItems& items, std::string& out);

/// The set document that has `payload` in its `data` element; empty if that does not nest.
std::string ItemListSetDocument(int command, const XmlItems& payload);

} // namespace pel
