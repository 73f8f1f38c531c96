#include <Simulator/Configurations.h>

#include <tinyxml.h>

#include <charconv>

namespace Simulator {
namespace {

constexpr int kGetLockOutPolicy = 4145;
constexpr const char* kNestedKey = "RequestXml";

struct CommandPair {
    int get;
    int set;
    const char* selector = nullptr; ///< The item that names the element, where no `devinfo` does.
};

constexpr CommandPair kCommandPairs[] = {
    {1001, 2001},
    {1002, 2002},
    {4103, 4015, "centerGroupNo"},
    {4104, 4016, "netCenterNo"},
    {4105, 4017},
    {4210, 4125},
    {4136, 4137, "Channel"},
    {4138, 4139, "wiegandNo"},
    {4213, 4214},
    {4229, 4228},
    {4231, 4232},
    {4235, 4236},
    {4238, 4239},
    {4244, 4245},
    {4246, 4247},
    {4250, 4251},
};

const CommandPair* PairOf(int command)
{
    for (const CommandPair& pair : kCommandPairs) {
        if (pair.get == command || pair.set == command)
            return &pair;
    }
    return nullptr;
}

std::string AttributeOf(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? value : "";
}

int ToInt(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct Request {
    int command = 0;
    int element = 0;
    Values values;
};

Request ParseRequest(const char* text)
{
    TiXmlDocument document;
    document.Parse(text, nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlHandle table = TiXmlHandle(&document).FirstChildElement("table");
    const TiXmlElement* params = table.FirstChildElement("params").ToElement();
    if (document.Error() || !table.FirstChildElement("head").ToElement() || !params)
        throw Refusal{kMalformed};

    Request request;
    request.command = ToInt(AttributeOf(*params, "configCmd"));
    const TiXmlElement* child = table.FirstChildElement("data").FirstChildElement().ToElement();
    for (; child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == "devinfo") {
            request.element = ToInt(AttributeOf(*child, "deviceID"));
        } else if (child->ValueStr() == kNestedKey) {
            request.values[kNestedKey] = child->GetText() ? child->GetText() : "";
        } else if (child->ValueStr() == "devparam") {
            const std::string value = AttributeOf(*child, "cfgValue");
            request.values[AttributeOf(*child, "cfgKey")] = value.empty() ? AttributeOf(*child, "optValue") : value;
        }
    }
    if (const CommandPair* pair = PairOf(request.command); pair && pair->selector)
        request.element = ToInt(request.values[pair->selector]);
    return request;
}

std::string Escaped(const std::string& text)
{
    std::string escaped;
    TiXmlBase::EncodeString(text, &escaped);
    return escaped;
}

} // namespace

std::string MakeReply(const Values& values)
{
    std::string reply = R"(<?xml version="1.0" encoding="GBK"?><table><head version="1.0" charset="gbk"/><data>)";
    int id = 0;
    for (const auto& [key, value] : values) {
        if (key == kNestedKey)
            reply += "<RequestXml>" + Escaped(value) + "</RequestXml>";
        else
            reply += "<devparam id=\"" + std::to_string(++id) + "\" cfgKey=\"" + Escaped(key) + "\" cfgValue=\"" +
                     Escaped(value) + R"(" optValue="" option=""/>)";
    }
    return reply + "</data></table>";
}

std::string ReadConfiguration(Network& network, const std::string& indexCode, const char* request)
{
    const Request get = ParseRequest(request);
    // A device tells its lock-out policy also to a caller that it has just turned away.
    const Device& device = get.command == kGetLockOutPolicy ? network.Reached(indexCode) : network.Connected(indexCode);
    const auto found = device.configurations.find({get.command, get.element});
    if (found == device.configurations.end())
        throw Refusal{kNotSupported};
    return MakeReply(found->second);
}

void WriteConfiguration(Device& device, const char* document)
{
    const Request set = ParseRequest(document);
    const CommandPair* pair = PairOf(set.command);
    if (!pair) {
        device.configurations[{set.command, set.element}]["document"] = document;
        return;
    }
    for (const auto& [key, value] : set.values)
        device.configurations[{pair->get, set.element}][key] = value;
}

} // namespace Simulator
