#include <Pellar/DeviceManagement/Common/Private/ElementNames.h>

#include <Pellar/DeviceManagement/Common/CommonDeviceSDKComm.h>
#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/Private/ConfigManager.h>

namespace pel {

const tagDeviceTranslation& Prefixes()
{
    return ConfigManager().translation;
}

std::string Numbered(const std::string& prefix, unsigned int number)
{
    return prefix + UIntToString(number);
}

std::string MakeChannelName(int kind, unsigned int number, unsigned int first)
{
    using Channel = DeviceSDKComm::ChannelStruct;
    switch (kind) {
    case Channel::Analog:
    case Channel::SnapshotOnly:
        return Numbered(Prefixes().channel, number);
    case Channel::Ip:
        return Numbered(Prefixes().ipChannel, number - first + 1);
    case Channel::Zero:
        return Numbered(Prefixes().zeroChannel, number);
    default:
        return {};
    }
}

std::string MakeAlarmInputName(int kind, unsigned int number)
{
    using Input = DeviceSDKComm::AlarmInputStruct;
    switch (kind) {
    case Input::Local:
        return Numbered(Prefixes().localAlarmInput, number + 1);
    case Input::Ip:
        return Numbered(Prefixes().ipAlarmInput, number - kFirstIpAlarm + 1);
    case Input::Wireless:
        return Numbered(Prefixes().wirelessAlarmInput, number);
    case Input::Pir:
        return Numbered(Prefixes().pirAlarmInput, number + 1);
    case Input::Event:
        return Numbered(Prefixes().eventAlarmInput, number);
    default:
        return {};
    }
}

std::string MakePartitionName(unsigned int number)
{
    return Numbered(Prefixes().partition, number);
}

std::string MakeIPName(const std::string& text)
{
    return "IP" + text;
}

} // namespace pel
