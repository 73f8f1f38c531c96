#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>

#include <Pellar/Private/FixedText.h>

#include <algorithm>

namespace pel {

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
    const std::size_t begin = std::min(text.find_first_not_of(kBlanks), text.size());
    return text.substr(begin, text.find_first_of(kBlanks, begin) - begin);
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

} // namespace pel
