#pragma once

#include <tessera/LoginParam.h>

#include <string>

/// Stands for the world outside the host: its list of devices, and people who use the doors.
namespace DemoSite {

/// Puts the device of this name on the simulated site, and returns how to log in to it.
tessera::LoginParam Install(const std::string& name);

/// Makes a device raise an event, and waits until the gateway has delivered it.
void Happen(const std::string& device, const std::string& description);

} // namespace DemoSite
