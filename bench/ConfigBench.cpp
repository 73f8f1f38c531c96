#include "Bench.h"

#include <Pellar/Pellar.h>
#include <Simulator/Configurations.h>
#include <Simulator/Site.h>

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/logger.h>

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

/// Takes the records of a refused read while it lives, which would otherwise bury the rest of the log under a thousand
/// of their own. They are still formatted and handed to an appender, as a host's would be, but go no further than the
/// logger "pel".
class QuietLog {
public:
    QuietLog()
    {
        logger->addAppender(sink);
        logger->setAdditivity(false);
    }
    ~QuietLog()
    {
        logger->setAdditivity(true);
        logger->removeAppender(sink);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    struct Sink : log4cxx::AppenderSkeleton {
        void close() override {}
        bool requiresLayout() const override { return false; }
        void append(const log4cxx::spi::LoggingEventPtr&, log4cxx::helpers::Pool&) override {}
    };
    std::shared_ptr<Sink> sink = std::make_shared<Sink>();
    log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("pel");
};

/// One read of a reply of about a megabyte against ten reads of one a tenth as long, both made by `reply`: work that
/// grows with the length of the reply keeps the ratio near 1, and work that grows with its square makes it near 10.
template <class Class, class Params>
void CompareScaling(const std::string& what, std::string (*reply)(std::size_t bytes), bool readable, double target)
{
    const auto reads = [readable](const std::string& text, int times) {
        return [text, times, readable](benchmark::State& state) {
            const QuietLog quiet;
            AnswerWith(text);
            while (state.KeepRunning()) {
                for (int time = 0; time < times; ++time) {
                    Params params;
                    Require(Class::Instance().GetConfigParams("device", params) == readable, "reading");
                }
            }
        };
    };
    Compare(what, reads(reply(1'000'000), 1), reads(reply(100'000), 10), {Target::TimeAtMost, target});
}

std::string Repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    for (text.reserve(bytes + piece.size()); text.size() < bytes;)
        text += piece;
    return text;
}

/// Tags at the deepest level allowed, inside 63 elements.
std::string DeepReply(std::size_t bytes)
{
    return "<table><data>" + Repeated("<a>", 61 * 3) + Repeated("<b/>", bytes) + Repeated("</a>", 61 * 4) +
           "</data></table>";
}

/// A reply that breaks off, of door password items whose values may end elsewhere.
std::string DoubtfulPasswordsReply(std::size_t bytes)
{
    return "<table><data>" + Repeated(R"(<d cfgKey="pwUnlock" cfgValue="ab"x="cd"/>)", bytes);
}

} // namespace

void AddConfigBenchmarks()
{
    CompareRead<CDeviceInfoParamsConfig, DeviceInfo>("read the device information", DeviceInfoReply(), 1.4);
    CompareRead<CAllCardParameters, CardParametes>("read 3,000 cards", CardsReply(), 1.7);
    CompareScaling<CDoorInfoParamsConfig, DoorConfigParameters>("read 1 MB nested 63 deep, to 10 x 0.1 MB", DeepReply,
                                                                true, 2);
    CompareScaling<CDoorInfoParamsConfig, DoorConfigParameters>("mask 1 MB doubtful passwords, to 10 x 0.1 MB",
                                                                DoubtfulPasswordsReply, false, 2);
}
