#include <Simulator/Network.h>

#include <algorithm>
#include <sstream>

namespace Simulator {
namespace {

Values ParseConnectionString(const std::string& text)
{
    Values pairs;
    std::istringstream stream(text);
    for (std::string pair; std::getline(stream, pair, ';');) {
        const auto equals = pair.find('=');
        if (equals == std::string::npos || stream.eof())
            throw Refusal{kMalformed};
        pairs[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    return pairs;
}

} // namespace

template <class Predicate>
Device& Network::FindDevice(const Predicate& matches)
{
    for (auto& [name, device] : devices) {
        if (matches(device))
            return Reaching(device);
    }
    throw Refusal{kUnreachable};
}

void Network::StopGateway()
{
    started = false;
    sessions.clear();
}

void Network::Connect(const std::string& indexCode, const std::string& connectionString)
{
    if (!started)
        throw Refusal{kNotStarted};
    sessions.erase(indexCode);

    Values pairs = ParseConnectionString(connectionString);
    if (pairs["Driver"] != "dev.orvan.sdk" || pairs["IndexCode"] != indexCode)
        throw Refusal{kMalformed};

    const std::string& transport = pairs["Connect"];
    const Device& device = FindDevice([&](const Device& candidate) {
        if (transport == "TCP/IP")
            return pairs["Target"] == candidate.address && pairs["Port"] == std::to_string(candidate.port);
        if (transport == "COM")
            return candidate.comPort != 0 && pairs["Target"] == "COM" + std::to_string(candidate.comPort);
        return transport == "Tavlink" && !candidate.account.empty() && pairs["Account"] == candidate.account;
    });

    Session& session = sessions[indexCode];
    session.device = device.name;
    if (transport == "TCP/IP") {
        if (pairs["Username"] != device.userName || pairs["Password"] != device.password)
            throw Refusal{kWrongPassword};
        session.userId = nextUserId++;
    }
    session.accepted = true;
}

void Network::Disconnect(const std::string& indexCode)
{
    Connected(indexCode);
    sessions.erase(indexCode);
}

Device& Network::Connected(const std::string& indexCode)
{
    if (!SessionOf(indexCode).accepted)
        throw Refusal{kNoSession};
    return Reached(indexCode);
}

Device& Network::Reached(const std::string& indexCode)
{
    return Reaching(devices.at(SessionOf(indexCode).device));
}

int Network::UserIdOf(const std::string& indexCode)
{
    const int userId = SessionOf(indexCode).userId;
    if (userId < 0)
        throw Refusal{kNoSession};
    return userId;
}

Device& Network::LoggedIn(int userId)
{
    for (const auto& [indexCode, session] : sessions) {
        if (userId >= 0 && session.userId == userId)
            return Reaching(devices.at(session.device));
    }
    throw Refusal{kNoSession};
}

Device& Network::Lookup(const std::string& name, const std::string& serialNumber)
{
    return FindDevice([&](const Device& device) {
        return serialNumber.empty() ? device.name == name : device.serialNumber == serialNumber;
    });
}

std::size_t Network::SessionCount() const
{
    return std::count_if(sessions.begin(), sessions.end(), [](const auto& entry) { return entry.second.accepted; });
}

Device& Network::Reaching(Device& device)
{
    answerDelay = device.answerDelay;
    return device;
}

Network::Session& Network::SessionOf(const std::string& indexCode)
{
    const auto found = sessions.find(indexCode);
    if (found == sessions.end())
        throw Refusal{started ? kNoSession : kNotStarted};
    return found->second;
}

} // namespace Simulator
