#pragma once

#include <Pellar/DeviceManagement/Config/Private/Values.h>
#include <Pellar/Private/Log.h>

namespace pel {

/// The element that carries a nested document, and the key under which its text is stored.
inline constexpr const char* kNestedDocumentKey = "RequestXml";

/// The other names that a reply is read by: the element that holds the items, and the attributes of an item.
inline constexpr const char* kItemsElement = "data";
inline constexpr const char* kKeyAttribute = "cfgKey";
inline constexpr const char* kValueAttribute = "cfgValue";
inline constexpr const char* kFallbackAttribute = "optValue";

/// Adds the items of a reply, or its nested document, to `values`. False, with nothing added, if the reply is not
/// well-formed (which is logged at `at`), has no `data` element, or has a nested document that is more than one text.
bool ParseReply(const char* reply, GetValues& values, const LogLocation& at);

/// Empties the map once it holds more than one reply could. Keys that no class reads stay in it from read to read, so
/// a device that keeps inventing new ones would fill the memory.
void DropIfHoarded(GetValues& values);

} // namespace pel
