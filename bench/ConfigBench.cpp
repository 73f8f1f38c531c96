#include "Bench.h"

#include <Pellar/Pellar.h>
#include <Simulator/Configurations.h>
#include <Simulator/Site.h>

#include <tinyxml.h>

namespace {

using namespace pel;

void AnswerWith(const std::string& reply)
{
    Simulator::Site::Instance().ClearFaults();
    Simulator::Site::Instance().Substitute({"VXR_GetDevConfig"}, reply);
}

/// A reply with every key that the class declares.
std::string DeviceInfoReply()
{
    struct Probe final : CDeviceInfoParamsConfig {
        using CDeviceInfoParamsConfig::getValues;
    } probe;
    DeviceInfo info;
    AnswerWith(Simulator::MakeReply({}));
    Require(probe.GetConfigParams("device", info) && probe.getValues.size() == 101, "finding the 101 keys");
    for (auto& [key, value] : probe.getValues)
        value = "12";
    return Simulator::MakeReply(probe.getValues);
}

std::string CardsReply()
{
    Simulator::Values values{{"Total", "3000"}};
    for (int n = 1; n <= 3000; ++n) {
        const std::string suffix = '_' + std::to_string(n);
        values["CardNo" + suffix] = std::to_string(4'000'000 + 7 * n);
        values["BeginTime" + suffix] = "2024-01-01 00:00:00";
        values["EndTime" + suffix] = "2034-12-31 23:59:59";
    }
    return Simulator::MakeReply(values);
}

/// Pellar's time includes the simulated gateway's copying of the reply; the floor's does not.
template <class Class, class Params>
void CompareRead(const std::string& what, const std::string& reply, double target)
{
    const auto pellar = [reply](benchmark::State& state) {
        AnswerWith(reply);
        while (state.KeepRunning()) {
            Params params;
            Require(Class::Instance().GetConfigParams("device", params), "reading");
        }
    };
    const auto floor = [reply](benchmark::State& state) {
        while (state.KeepRunning()) {
            std::vector<char> buffer(std::size_t{1} << 20);
            benchmark::DoNotOptimize(buffer.data());
            TiXmlDocument document;
            document.Parse(reply.c_str());
            Require(!document.Error(), "parsing");
        }
    };
    Compare(what, pellar, floor, {Target::TimeAtMost, target});
}

} // namespace

void AddConfigBenchmarks()
{
    CompareRead<CDeviceInfoParamsConfig, DeviceInfo>("read the device information", DeviceInfoReply(), 1.4);
    CompareRead<CAllCardParameters, CardParametes>("read 3,000 cards", CardsReply(), 1.7);
}
