#pragma once

#include <Support/Elements.h>
#include <Support/HostTest.h>

/// One device, the parameters of its login, and the result of the last attempt.
class LoginTest : public HostTest {
protected:
    void Use(const Simulator::Device& model)
    {
        device = model;
        login = Simulator::Models::LoginTo(model);
    }

    /// Logs `device` in as it now is, into a fresh record. Calls and log then hold only this attempt.
    bool Attempt()
    {
        data = pel::OrvanDeviceLoginData();
        return AttemptAgain();
    }

    bool AttemptAgain()
    {
        site.Add(device);
        site.LogCalls();
        log.Take();
        return pel::OrvanDeviceLoginData::RequestLoginData(data, login, indexCode);
    }

    bool Attempt(const Simulator::Device& model)
    {
        Use(model);
        return Attempt();
    }

    /// The names of the lists that the record does not vouch for.
    std::string FailedLists() const
    {
        const std::pair<bool, const char*> flags[] = {{data.channelsOk, "channels"},
                                                      {data.alarmInputsOk, "alarmInputs"},
                                                      {data.alarmOutputsOk, "alarmOutputs"},
                                                      {data.partitionsOk, "partitions"},
                                                      {data.zonesOk, "zones"},
                                                      {data.decodeOutputsOk, "decodeOutputs"},
                                                      {data.baseMapsOk, "baseMaps"},
                                                      {data.virtualLedsOk, "virtualLeds"},
                                                      {data.decodeInputsOk, "decodeInputs"},
                                                      {data.doorsOk, "doors"},
                                                      {data.cardReadersOk, "cardReaders"}};
        std::string names;
        for (const auto& [ok, name] : flags)
            names += ok ? "" : (names.empty() ? "" : " ") + std::string(name);
        return names;
    }

    /// The login's warning about a query.
    std::string Warning(const std::string& query, int code) const
    {
        return "WARN [pel]: Failed to " + query + ", error code: " + std::to_string(code) +
               ", address: " + login.address;
    }

    Simulator::Device device;
    tessera::LoginParam login;
    std::string indexCode = "guid";
    pel::OrvanDeviceLoginData data;
};
