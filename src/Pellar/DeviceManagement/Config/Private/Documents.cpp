#include <Pellar/DeviceManagement/Config/Private/Documents.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>

#include <Groundel/Utilities.h>

namespace pel {
namespace {

constexpr const char* kClosing = "</data></table>";

// The ampersand comes last, so that unescaping in this order undoes exactly one level.
constexpr std::string_view kSpecials = "<>'\"&";
constexpr const char* kEntities[] = {"&lt;", "&gt;", "&apos;", "&quot;", "&amp;"};

const char* TextOf(Head head)
{
    if (head == Head::Gbk)
        return R"(<?xml version="1.0" encoding="GBK"?><table><head version="1.0" charset="gbk"/>)";
    if (head == Head::GbkStandalone)
        return R"(<?xml version="1.0" encoding="GBK" standalone="yes"?><table><head version="1.0" charset="gbk"/>)";
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><table><head version="1.0" charset="utf-8"/>)";
}

std::string Envelope(Head head, int command)
{
    return TextOf(head) + (R"(<params configCmd=")" + IntToString(command) + R"("/>)");
}

std::string DevInfo(int index)
{
    return R"(<devinfo model="0" deviceID=")" + IntToString(index) + R"("/>)";
}

} // namespace

std::string PlainGet(Head head, int command)
{
    return Envelope(head, command) + "</table>";
}

std::string GetWithData(Head head, int command, const std::string& data)
{
    return Envelope(head, command) + "<data>" + data + kClosing;
}

std::string EmptyDataGet(Head head, int command)
{
    return GetWithData(head, command, "");
}

std::string DevInfoGet(Head head, int command, int index)
{
    return GetWithData(head, command, DevInfo(index));
}

std::string DevParamGet(Head head, int command, const std::string& key, const std::string& value)
{
    return GetWithData(head, command,
                       R"(<devparam id="1" cfgKey=")" + key + R"(" cfgValue=")" + value + R"(" optValue=""/>)");
}

std::string KeyMapSetHead(Head head, int command)
{
    return Envelope(head, command) + "<data>";
}

std::string DevInfoSetHead(int command, int index)
{
    return KeyMapSetHead(Head::Gbk, command) + DevInfo(index);
}

std::string SetDocument(const std::string& head, const SetValues& values)
{
    std::string document = head;
    int id = 0;
    for (const auto& [key, value] : values) {
        if (!IsWritable(key) || !IsWritable(value.first) || !IsWritable(value.second))
            throw UnwritableText{key};
        document += R"(<devparam id = ")" + IntToString(++id);
        document += R"(" cfgKey = ")" + EscapeXml(key);
        document += R"(" cfgValue = ")" + EscapeXml(value.first);
        document += R"(" optValue = ")" + EscapeXml(value.second);
        document += R"(" option=""/>)";
    }
    return document + kClosing;
}

std::string EscapeXml(const std::string& text)
{
    std::string escaped;
    for (const char byte : text) {
        if (const std::size_t special = kSpecials.find(byte); special != std::string_view::npos)
            escaped += kEntities[special];
        else
            escaped += byte;
    }
    return escaped;
}

std::string UnescapeXml(std::string text)
{
    for (std::size_t i = 0; i < kSpecials.size(); ++i)
        text = Groundel::StringUtil::StringReplace(text.c_str(), kEntities[i], std::string(1, kSpecials[i]));
    return text;
}

} // namespace pel
