#pragma once

#include <Pellar/DeviceManagement/Config/Private/Values.h>
#include <Pellar/DeviceManagement/Config/Private/XmlItems.h>
#include <Pellar/Private/Log.h>

#include <string>

class TiXmlDocument;

// Some settings travel as an inner document of their own, escaped into the text of one element.
namespace pel {

/// The escaped inner document with `contents` below a root of this name.
std::string NestedText(const std::string& root, const XmlItems& contents);

/// The set document that carries a nested text. For an empty text its `data` element is empty.
std::string NestedSetDocument(int command, const std::string& nestedText);

/// Parses the nested text of the last reply into `document`. A text that TinyXML cannot read whole is logged at `at`
/// and, unless it is empty, throws `UnreadableReply`: a host that took it for an empty list and wrote that back would
/// wipe the device's. A whole text without an element, such as a declaration alone, leaves `document` without a root.
void ParseNestedReply(GetValues& values, TiXmlDocument& document, const LogLocation& at);

} // namespace pel
