#include <Pellar/DeviceManagement/Config/Sets/Rs485.h>

#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/Keys.h>

namespace pel {
namespace {

constexpr int kGetChannel = 4136;
constexpr int kSetChannel = 4137;
constexpr int kGetRs485Ability = 4141;

template <class Ability, class Visitor>
void VisitRs485Ability(Ability& ability, Visitor&& key)
{
    key("RS485Num", ability.RS485Num, Optional);
    key("baudRate", ability.baudRate);
    key("dataBit", ability.dataBit);
    key("stopBit", ability.stopBit);
    key("parity", ability.parity);
    key("flowcontrol", ability.flowcontrol);
    key("duplex", ability.duplex);
    key("workMode", ability.workMode);
    key("mode", ability.mode);
}

template <class Channel, class Visitor>
void VisitChannel(Channel& channel, Visitor&& key)
{
    key("Channel", channel.Channel, WrittenSigned{});
    key("DeviceName", channel.DeviceName);
    key("DeviceType", channel.DeviceType, WrittenSigned{});
    key("DeviceProtocol", channel.DeviceProtocol, WrittenSigned{});
    key("BaudRate", channel.BaudRate, WrittenSigned{});
    key("DataBit", channel.DataBit, WrittenSigned{});
    key("StopBit", channel.StopBit, WrittenSigned{});
    key("Parity", channel.Parity, WrittenSigned{});
    key("Flowcontrol", channel.Flowcontrol, WrittenSigned{});
    key("Duplex", channel.Duplex, WrittenSigned{});
    key("WorkMode", channel.WorkMode, WrittenSigned{});
    key("SerialType", channel.SerialType, WrittenSigned{});
    key("Mode", channel.Mode, WrittenSigned{});
}

} // namespace

void CRS485AbilityParamsConfig::InitParams()
{
    getRequestXml = EmptyDataGet(Head::GbkStandalone, kGetRs485Ability);
    VisitRs485Ability(params, KeyDeclarer{getValues});
}

void CRS485AbilityParamsConfig::GetParams(RS485AbilityParameters& ability)
{
    VisitRs485Ability(ability, KeyReader{getValues});
}

void CRs485ParamsConfig::InitParams()
{
    getRequestXml = DevParamGet(Head::Gbk, kGetChannel, "Channel", WrittenSigned::Write(params.Channel));
    VisitChannel(params, KeyDeclarer{getValues});
}

void CRs485ParamsConfig::GetParams(Rs485Parameters& channel)
{
    VisitChannel(channel, KeyReader{getValues});
}

void CRs485ParamsConfig::SetParams(const Rs485Parameters& channel)
{
    setRequestHead = KeyMapSetHead(Head::GbkStandalone, kSetChannel);
    VisitChannel(channel, KeyWriter{setValues});
}

} // namespace pel
