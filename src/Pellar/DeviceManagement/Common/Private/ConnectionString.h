#pragma once

#include <tessera/LoginParam.h>

#include <string>

namespace pel::utils {

/// The mode in which the device comes to the gateway by itself.
inline constexpr int kRegistrationMode = 6;

/// Whether a login in this mode goes over TCP/IP, and so has a network-SDK user id.
bool IsTcpLoginMode(int loginMode);

/// The text that tells the gateway how to reach a device. It holds the password, so it must never be logged. In the
/// TCP/IP modes this finds the device first, and reports where in `address` and `port`.
///
/// Empty on a failure, which is logged and told in the pair; and for a mode that has no such text, with (0, 0).
std::string MakeVXRConnectURLString(const tessera::LoginParam& login, std::string& address, unsigned short& port,
                                    int& module, int& code, const std::string& indexCode);

} // namespace pel::utils
