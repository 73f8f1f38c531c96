#pragma once

#include <Pellar/DeviceManagement/Config/Private/Values.h>

#include <string>

// The one-line documents that the gateway takes. A head only declares a character set: no text is ever converted.
namespace pel {

enum class Head { Gbk, GbkStandalone, Utf8 };

/// A get with no `data` element.
std::string PlainGet(Head head, int command);

/// A get with these elements in its `data` element.
std::string GetWithData(Head head, int command, const std::string& data);

std::string EmptyDataGet(Head head, int command);

/// A get for the door, reader or other element with this number.
std::string DevInfoGet(Head head, int command, int index);

/// A get that names what it wants in one item.
std::string DevParamGet(Head head, int command, const std::string& key, const std::string& value);

/// The beginning of a set document, up to its first item.
std::string KeyMapSetHead(Head head, int command);
std::string DevInfoSetHead(int command, int index);

/// `head`, an item for each value in the order of the keys, and the closing tags. Throws `UnwritableText`, naming the
/// key, for a key or value that XML cannot carry.
std::string SetDocument(const std::string& head, const SetValues& values);

/// Replaces & < > ' and " by their entities, and back.
std::string EscapeXml(const std::string& text);
std::string UnescapeXml(std::string text);

} // namespace pel
