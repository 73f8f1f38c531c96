#pragma once

#include <functional>
#include <string>

namespace pel {

/// Sends a get document and hands the reply to `accept`, which refuses it by returning false or throwing
/// `UnreadableReply`. A failure is logged and its pair stored as the thread's last error.
bool ReadFromGateway(const std::string& indexCode, const std::string& request,
                     const std::function<bool(const char* reply)>& accept);

/// Sends a set document. A failure's pair is stored as the thread's last error.
bool WriteToGateway(const std::string& indexCode, const std::string& document);

} // namespace pel
