#pragma once

#include <Simulator/Device.h>

#include <map>
#include <string>
#include <utility>

namespace Simulator {

/// The site's devices and the gateway's sessions with them. What cannot be done is thrown as a `Refusal`.
/// Reached only through `Site`, which holds its lock meanwhile.
class PLATFORM_API Network {
public:
    std::map<std::string, Device> devices; ///< By name.
    bool cloudIgnoresLimit = false;        ///< The directory lists all devices, however few were asked for.

    void StartGateway() { started = true; }

    /// Ends every session.
    void StopGateway();

    /// Opens a session with the device that the connection string reaches, in place of any under this index code.
    void Connect(const std::string& indexCode, const std::string& connectionString);
    void Disconnect(const std::string& indexCode);

    Device& Connected(const std::string& indexCode);

    /// The device that the last `Connect` under this index code reached, even if it refused the password.
    Device& Reached(const std::string& indexCode);

    /// Only a session over TCP/IP has a user id.
    int UserIdOf(const std::string& indexCode);
    Device& LoggedIn(int userId);

    /// Finds a device by whichever of the two texts is not empty.
    Device& Lookup(const std::string& name, const std::string& serialNumber);

    std::size_t SessionCount() const;

    /// The answer delay of the device that was reached last since the previous take, or none.
    std::chrono::milliseconds TakeAnswerDelay() { return std::exchange(answerDelay, {}); }

private:
    struct Session {
        std::string device;
        bool accepted = false;
        int userId = -1;
    };

    template <class Predicate>
    Device& FindDevice(const Predicate& matches);
    Session& SessionOf(const std::string& indexCode);
    Device& Reaching(Device& device);

    bool started = false;
    std::map<std::string, Session> sessions;
    int nextUserId = 0;
    std::chrono::milliseconds answerDelay{0};
};

} // namespace Simulator
