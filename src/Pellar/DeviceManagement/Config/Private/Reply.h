#pragma once

#include <Pellar/DeviceManagement/Config/Private/Values.h>
#include <Pellar/Private/Log.h>

namespace pel {

/// The element that carries a nested document, and the key under which its text is stored.
inline constexpr const char* kNestedDocumentKey = "RequestXml";

/// Adds the items of a reply, or its nested document, to `values`. False, with nothing added, if the reply is not
/// well-formed (which is logged at `at`), has no `data` element, or has a nested document that is more than one text.
bool ParseReply(const char* reply, GetValues& values, const LogLocation& at);

/// Empties the map once it holds more than one reply could. Keys that no class reads stay in it from read to read, so
/// a device that keeps inventing new ones would fill the memory.
void DropIfHoarded(GetValues& values);

} // namespace pel
