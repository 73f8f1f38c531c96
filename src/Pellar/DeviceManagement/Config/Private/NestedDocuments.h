#pragma once

#include <Pellar/DeviceManagement/Config/Private/Values.h>
#include <Pellar/DeviceManagement/Config/Private/XmlItems.h>
#include <Pellar/Private/Log.h>

#include <string>

class TiXmlDocument;
class TiXmlElement;

// Some settings travel as an inner document of their own, escaped into the text of one element.
namespace pel {

/// The escaped inner document with `contents` below a root of this name.
std::string NestedText(const std::string& root, const XmlItems& contents);

/// The set document that carries a nested text. For an empty text its `data` element is empty.
std::string NestedSetDocument(int command, const std::string& nestedText);

/// Parses the nested text of the last reply into `document` and gives its root. The text must be one that TinyXML reads
/// whole, of one element with nothing around it but blanks, comments and processing instructions. Any other, an empty
/// one included, is logged at `at` and throws `UnreadableReply`: a host that took a list that is missing or that it
/// cannot be sure of for an empty one, and wrote that back, would wipe the device's.
const TiXmlElement& ParseNestedReply(GetValues& values, TiXmlDocument& document, const LogLocation& at);

} // namespace pel
