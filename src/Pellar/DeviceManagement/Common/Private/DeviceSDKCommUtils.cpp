#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>

#include <Pellar/Private/FixedText.h>

#include <algorithm>

namespace pel {
namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";

} // namespace

std::string_view SkipBlanks(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

std::string_view DropTrailingBlanks(std::string_view text)
{
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::string IntToString(const int& value)
{
    return std::to_string(value);
}

std::string UIntToString(const unsigned int& value)
{
    return std::to_string(value);
}

std::string Name32ToString(const char* field)
{
    return std::string(UpToNul({field, 32}));
}

std::string FromString(const std::string& text)
{
    const std::string_view rest = SkipBlanks(text);
    return std::string(rest.substr(0, rest.find_first_of(kBlanks)));
}

std::vector<std::string> CommaSeparated(std::string_view text)
{
    std::vector<std::string> pieces;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        if (end > begin)
            pieces.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return pieces;
}

void SplitString(std::vector<std::string>& out, const std::string& text)
{
    out = CommaSeparated(text);
    std::transform(out.begin(), out.end(), out.begin(), FromString);
}

bool Holds(const std::vector<std::string>& texts, std::string_view wanted)
{
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

void CopyGuidToTarget(VXR::struVxrDevTarget& target, const std::string& guid)
{
    target = {};
    CopyTerminated(target.indexCode, guid);
}

VXR::struVxrDevTarget TargetOf(const std::string& indexCode)
{
    VXR::struVxrDevTarget target;
    CopyGuidToTarget(target, indexCode);
    return target;
}

bool IsUsableIndexCode(const std::string& indexCode, const char* logger, const char* operation,
                       const LogLocation& location)
{
    if (indexCode.find('\0') == std::string::npos)
        return true;
    PELLAR_LOG_AT(Warn, logger, location, "Failed to %s, the index code holds a NUL", operation);
    return false;
}

} // namespace pel
