#pragma once

#include <cstdint>
#include <string>

namespace tessera {

/// How the host reaches one device.
struct LoginParam {
    /// 0: at `address` and `port`. 2: where the resolve server at `address` and `port` finds `loginServerId`, as a
    /// serial number or else as a name. 3: the same, by name only. 5: over a serial port. 6: the device registers
    /// itself under the account `loginServerId`. 7: where the cloud directory finds `loginServerId`, or else at the
    /// fallback address. No other value reaches a device.
    std::int32_t loginMode = 0;
    std::string address; ///< A literal address or a host name.
    std::uint16_t port = 0;
    std::string userName;
    std::string password;
    std::string loginServerId;
    std::uint16_t comPort = 0;
    std::uint16_t baudRate = 0;
    std::uint16_t deployId = 0;
    std::string fallbackAddress;
    std::uint16_t fallbackPort = 0;
    std::uint16_t useTls = 0;
    std::uint16_t checkCert = 0;
};

} // namespace tessera
