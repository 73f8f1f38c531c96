#include <Pellar/DeviceManagement/Config/Private/Conversions.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>

#include <charconv>
#include <cstdint>
#include <limits>

namespace pel {
namespace {

/// 0 unless the magnitude fits 32 bits.
std::int64_t LeadingNumber(std::string_view text)
{
    text = SkipBlanks(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative || (!text.empty() && text.front() == '+'))
        text.remove_prefix(1);

    std::uint32_t magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    return negative ? -std::int64_t{magnitude} : std::int64_t{magnitude};
}

} // namespace

int StringToInt(const std::string& text)
{
    const std::int64_t number = LeadingNumber(text);
    const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(number) : 0;
}

unsigned int StringToUInt(const std::string& text)
{
    return static_cast<unsigned int>(LeadingNumber(text));
}

bool StringToBool(const std::string& text)
{
    return LeadingNumber(text) == 1;
}

void SplitIntList(std::vector<int>& out, const std::string& text)
{
    out.clear();
    for (const std::string& piece : CommaSeparated(text))
        out.push_back(StringToInt(piece));
}

} // namespace pel
