#include <Simulator/Device.h>

namespace Simulator {

Record& Record::Text(std::size_t offset, std::string_view text)
{
    for (const char byte : text)
        bytes.at(offset++) = byte;
    return *this;
}

Record& Record::Number(std::size_t offset, std::uint32_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<char>(value >> (8 * i));
    return *this;
}

Values& Device::Information()
{
    constexpr int kGetDeviceInfo = 4102;
    return configurations[{kGetDeviceInfo, 0}];
}

const Record& Device::RecordAt(int command, int channel) const
{
    for (const int candidate : {channel, kAnyChannel}) {
        if (const auto found = records.find({command, candidate}); found != records.end())
            return found->second;
    }
    constexpr int kGetAlarmOutput = 1026, kFirstIpOutput = 32;
    throw Refusal{command == kGetAlarmOutput && channel < kFirstIpOutput ? kNoSuchOutput : kNotSupported};
}

} // namespace Simulator
