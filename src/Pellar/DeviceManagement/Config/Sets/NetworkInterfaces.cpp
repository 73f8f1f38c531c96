#include <Pellar/DeviceManagement/Config/Sets/NetworkInterfaces.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetNetwork = 4231;
constexpr int kSetNetwork = 4232;
constexpr int kGetNetworkAbility = 4233;

/// A text that is read as usual, but has a fixed value in a set.
struct AlwaysWrittenAs : ByType {
    explicit AlwaysWrittenAs(const char* text) : text(text) {}
    std::string Write(const std::string& /*field*/) const { return text; }

    const char* text;
};

template <class Network, class Visitor>
void VisitNetwork(Network& network, Visitor&& key)
{
    key("dwNetInterface", network.dwNetInterface);
    key("sIpV4", network.sIpV4);
    key("sIpV4Mask", network.sIpV4Mask);
    key("sIPGatewayIpAddr", network.sIPGatewayIpAddr);
    key("sMACAddr", network.sMACAddr, AlwaysWrittenAs("123"));
    key("wMTU", network.wMTU);
    key("dwNetInterface1", network.dwNetInterface1, OnlyRead);
    key("sIpV41", network.sIpV41, OnlyRead);
    key("sIpV4Mask1", network.sIpV4Mask1, OnlyRead);
    key("sIPGatewayIpAddr1", network.sIPGatewayIpAddr1, OnlyRead);
    key("sMACAddr1", network.sMACAddr1, OnlyRead);
    key("wMTU1", network.wMTU1, OnlyRead);
    key("wDvrPort", network.wDvrPort);
    key("byDefaultRoute", network.byDefaultRoute, AlwaysWrittenAs("0"));
    key("iCfgcCardNo", network.iCfgcCardNo, OnlyWritten);
}

template <class Ability, class Visitor>
void VisitNetworkAbility(Ability& ability, Visitor&& key)
{
    key("NetworkInterfaceNo", ability.NetworkInterfaceNo);
    key("NetInterface", ability.NetInterface);
    key("ServerPort", ability.ServerPort);
    key("MTU", ability.MTU);
}

} // namespace

void CMultiNetworkCardParamsConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetNetwork);
    getValues.clear();
}

void CMultiNetworkCardParamsConfig::GetParams(MultiNetworkCardParameters& network)
{
    VisitNetwork(network, KeyReader{getValues});
}

void CMultiNetworkCardParamsConfig::SetParams(const MultiNetworkCardParameters& network)
{
    setRequestHead = KeyMapSetHead(Head::Gbk, kSetNetwork);
    VisitNetwork(network, KeyWriter{setValues});
}

void CMultiCardAbilityConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetNetworkAbility);
    VisitNetworkAbility(params, KeyDeclarer{getValues});
}

void CMultiCardAbilityConfig::GetParams(MultiCardAbility& ability)
{
    VisitNetworkAbility(ability, KeyReader{getValues});
}

} // namespace pel
