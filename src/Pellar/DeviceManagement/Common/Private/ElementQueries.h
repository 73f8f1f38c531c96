#pragma once

#include <Pellar/DeviceManagement/Common/CommonDeviceSDKComm.h>

#include <Abilex/Abilex.h>

#include <cstdint>
#include <string>
#include <vector>

// Each query builds a device's list of one kind of element, in place of what the list held unless it says that it
// appends. The pair is written only on a failure, which may leave the list partly filled. A count or range above
// `kMaxElements` fails the query with `kInvalidArgument` before anything is allocated. An element that the device does
// not support is left out.
namespace pel::utils {

using Channels = std::vector<DeviceSDKComm::ChannelStruct>;
using AlarmInputs = std::vector<DeviceSDKComm::AlarmInputStruct>;
using AlarmOutputs = std::vector<DeviceSDKComm::AlarmOutputStruct>;
using Zones = std::vector<DeviceSDKComm::ZoneStruct>;
using Partitions = std::vector<DeviceSDKComm::PartitionStruct>;
using Doors = std::vector<DeviceSDKComm::DoorStruct>;
using LinkedElements = std::vector<DeviceSDKComm::LinkedElementStruct>;
using WallElements = std::vector<DeviceSDKComm::WallElementStruct>;

/// A device's number as a count: none if it is negative, and at most the largest int.
unsigned int ToCount(std::int64_t number);

/// How many numbers the range holds; none if it is reversed or the device does not offer it.
unsigned int CapableSizeOf(const Abilex::RangeCapability& range);

/// Storage servers, indoor stations and decoders are not asked for channels.
bool IsNoChannelDevice(unsigned short deviceType);

/// With IP channels, analog ones are listed only as far as the groups that hold the IP channels reach.
bool GetChannelFromNetSDK(Channels& channels, unsigned int& firstIpChannel, int& module, int& code, int userId,
                          unsigned int firstAnalog, unsigned int analogCount, unsigned int ipCount,
                          unsigned int zeroCount);

/// Gives a device that has no channels but takes manual snapshots one channel for them. `count` is 1 then, else 0.
void AddSnapshotChannel(int& count, Channels& channels, const std::string& snapshotTypes);

/// Only a device without event inputs and zones is asked for more: for IP inputs if it has IP channels, else for
/// wireless and PIR inputs.
bool GetAlarmInputFromNetSDK(AlarmInputs& inputs, AlarmInputs& wireless, AlarmInputs& pir, int& module, int& code,
                             unsigned int localCount, unsigned int eventCount, unsigned int ipCount,
                             unsigned int zoneCount, int userId);
bool GetEventAlarmInput(AlarmInputs& inputs, unsigned int eventCount);

/// With `useZoneConfig` the zones come as one list from the capability parser, else one by one from the SDK.
bool GetRegoinFromNetSDK(Zones& zones, int& module, int& code, unsigned int zoneCount, int userId, bool useZoneConfig);
bool GetZones(Zones& zones, unsigned int zoneCount);

bool GetSusystemFromNetSDK(Partitions& partitions, int& module, int& code, unsigned int partitionCount,
                           unsigned int unusedCount, int userId, bool withoutAsking);

/// The outputs of an alarm host or an access controller.
bool GetAlarmOutputFromNetSDK(AlarmOutputs& outputs, int& module, int& code, unsigned int outputCount, int userId);

/// The local and IP alarm outputs of an encoder or a decoder.
bool GetAlarmOutputFromNetSDKEx(AlarmOutputs& outputs, int& module, int& code, unsigned int localCount, int userId);

/// Appends a decoder's display outputs to a fresh structure.
bool GetOutputFromNetSDK(DeviceSDKComm::DeviceDecodeOutputStruct& outputs, int& module, int& code, int userId,
                         unsigned short deviceType);
bool GetDecodeInputFromNetSDK(LinkedElements& inputs, int userId);

/// Appends. A device without a wall ability sets the pair, but does not fail the query.
bool GetBaseMapAndVirtualLEDFromNetSDK(WallElements& baseMaps, WallElements& virtualLeds, int& module, int& code,
                                       int userId);

/// With `readersPerDoor` each door has up to two readers, and the doors end with the last reader. Otherwise the doors
/// are an elevator's floors.
bool BuildDoorsAndReaders(Doors& doors, LinkedElements& readers, unsigned int doorCount, unsigned int readerCount,
                          bool readersPerDoor);
bool GetChannelControllers(Doors& controllers, unsigned int controllerCount);

bool GetDeviceSoftwareVersion(unsigned long& version, unsigned long& buildDate, int& module, int& code, int userId);

} // namespace pel::utils
