#pragma once

#include <Simulator/Network.h>

#include <string>

namespace Simulator {

/// The reply document that carries these values.
PLATFORM_API std::string MakeReply(const Values& values);

/// Answers a get document for the device under `indexCode`. Refuses a malformed document, and a configuration that
/// the device neither came with nor was given.
PLATFORM_API std::string ReadConfiguration(Network& network, const std::string& indexCode, const char* request);

/// Applies a set document, so that the matching get returns its values. A set that no get matches is kept whole under
/// its own command, as the value of "document". Refuses a malformed document.
PLATFORM_API void WriteConfiguration(Device& device, const char* document);

} // namespace Simulator
