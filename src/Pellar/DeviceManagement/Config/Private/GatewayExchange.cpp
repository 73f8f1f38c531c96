#include <Pellar/DeviceManagement/Config/Private/GatewayExchange.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Config/Private/Masking.h>
#include <Pellar/DeviceManagement/Config/Private/Values.h>
#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/Log.h>

#include <vector>

namespace pel {
namespace {

constexpr std::uint32_t kReplyBufferSize = 1024 * 1024;

Groundel::Error::ErrorCode PassOnGatewayError()
{
    const auto error = VXR::VXR_GetLastError();
    Groundel::Error::SetLastError(error);
    return error;
}

bool Accepts(const std::function<bool(const char*)>& accept, const char* reply)
{
    try {
        return accept(reply);
    } catch (const UnreadableReply&) {
        return false;
    }
}

} // namespace

bool ReadFromGateway(const std::string& indexCode, const std::string& request,
                     const std::function<bool(const char* reply)>& accept)
{
    std::vector<char> buffer(kReplyBufferSize);
    std::uint32_t length = 0;
    if (VXR::VXR_GetDevConfig(TargetOf(indexCode), request.c_str(), buffer.data(), kReplyBufferSize, &length) != 0) {
        const auto error = PassOnGatewayError();
        PELLAR_LOG(Error, "pel", "Failed to VXR_GetDevConfig. Device [%s], ErrorCode [%d-%d].", indexCode.c_str(),
                   error.module, error.code);
        return false;
    }

    const std::string_view reply = UpToNul({buffer.data(), buffer.size()});
    const bool terminated = reply.size() < buffer.size();
    if (terminated && Accepts(accept, buffer.data()))
        return true;

    const auto error = PassOnGatewayError();
    PELLAR_LOG(Error, "pel", "Failed to VXR_GetDevConfig. Device [%s], ErrorCode [%d-%d] Rsp [%s].", indexCode.c_str(),
               error.module, error.code, MaskPasswords(reply).c_str());
    return false;
}

bool WriteToGateway(const std::string& indexCode, const std::string& document)
{
    if (VXR::VXR_SetDevConfig(TargetOf(indexCode), document.c_str()) == 0)
        return true;
    PassOnGatewayError();
    return false;
}

} // namespace pel
