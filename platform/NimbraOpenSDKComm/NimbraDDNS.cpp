#include <NimbraOpenSDKComm/NimbraDDNS.h>

#include <Groundel/Error.h>
#include <Simulator/Site.h>

namespace NimbraOpenSDKComm {
namespace {

using namespace Simulator;

bool Result(const Answer& answer)
{
    if (!answer.Ok())
        Groundel::Error::SetLastError({kCloudModule, answer.error});
    return answer.Ok();
}

CNimbraDDNS::tagDeviceInfo EntryOf(const Device& device)
{
    return {device.address, device.port, device.name, device.serialNumber};
}

} // namespace

// The simulated directory asks for no sign-in.
CNimbraOpenSDKData::CNimbraOpenSDKData() = default;

bool CNimbraDDNS::GetDeviceInfo(tagDeviceInfo& device, const std::string& serialNumber, const std::string& name)
{
    const Call call{__func__, "", "name=" + name + " serial=" + serialNumber};
    return Result(Site::Instance().Serve(call, [&](Network& network) {
        const Device& found = network.Lookup(name, serialNumber);
        if (found.cloud == Device::Cloud::Unlisted)
            throw Refusal{kUnreachable};
        device = EntryOf(found);
    }));
}

bool CNimbraDDNS::GetDeviceInfoList(std::vector<tagDeviceInfo>& devices, bool shared, int limit)
{
    return Result(Site::Instance().Serve({__func__, "", Listed(limit), shared}, [&](Network& network) {
        int room = network.cloudIgnoresLimit ? std::numeric_limits<int>::max() : limit;
        for (const auto& [name, device] : network.devices) {
            if (device.cloud == (shared ? Device::Cloud::Shared : Device::Cloud::Own) && room-- > 0)
                devices.push_back(EntryOf(device));
        }
    }));
}

} // namespace NimbraOpenSDKComm
