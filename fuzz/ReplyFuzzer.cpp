// Drives replies through GetConfigParams of every class. The first line of an input names the class. The rest is the
// reply if it begins with "<" or a byte-order mark, and otherwise lines of key=value that are made into one.

#include "FuzzHost.h"

#include <Simulator/Configurations.h>

#include <numeric>
#include <sstream>

namespace {

template <class Class, class Params>
void Read()
{
    Params params{};
    const auto bytes = [&] { return std::string(reinterpret_cast<const char*>(&params), sizeof params); };
    const std::string before = bytes();
    Require(Class::Instance().GetConfigParams("device", params) || bytes() == before);
}

constexpr struct Reader {
    std::string_view name;
    void (*read)();
} kReaders[] = {
#define READER(Class, Params, Kind) {#Class, Read<pel::Class, pel::Params>},
    PELLAR_CONFIG_CATALOGUE(READER)};

/// Any text picks some class, so that a mutation of the name is not wasted.
const Reader& ReaderFor(std::string_view name)
{
    for (const Reader& reader : kReaders) {
        if (reader.name == name)
            return reader;
    }
    return kReaders[std::accumulate(name.begin(), name.end(), 0U) % std::size(kReaders)];
}

std::string ReplyFrom(const std::string& text)
{
    if (text[0] == '<' || text[0] == '\xEF')
        return text;
    Simulator::Values values;
    std::istringstream lines(text);
    for (std::string key; std::getline(lines, key, '=');)
        std::getline(lines, values[key]);
    return Simulator::MakeReply(values);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(data, data + size);
    const std::size_t lineEnd = input.find('\n');
    Simulator::Site& site = Simulator::Site::Instance();
    site.ClearFaults();
    site.Substitute({"VXR_GetDevConfig"}, ReplyFrom(input.substr(lineEnd + 1)));
    ReaderFor(input.substr(0, lineEnd)).read();
    return 0;
}
