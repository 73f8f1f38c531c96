#include <Pellar/DeviceManagement/Config/Private/GatewayExchange.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Common/Private/ErrorPairs.h>
#include <Pellar/DeviceManagement/Config/Private/Masking.h>
#include <Pellar/Private/FixedText.h>

namespace pel {
namespace {

constexpr std::uint32_t kReplyBufferSize = 1024 * 1024;

Groundel::Error::ErrorCode PassOnGatewayError()
{
    const auto error = VXR::VXR_GetLastError();
    Groundel::Error::SetLastError(error);
    return error;
}

/// A code that holds a NUL would name another device: it is refused before the gateway sees it.
bool Refused(const std::string& indexCode, const char* call, const LogLocation& at)
{
    if (IsUsableIndexCode(indexCode, "pel", call, at))
        return false;
    Groundel::Error::SetLastError(kRefusedIndexCode);
    return true;
}

} // namespace

std::string_view GatewayReply::UpToNul() const
{
    return pel::UpToNul({buffer.data(), buffer.size()});
}

GatewayReply ReadFromGateway(const std::string& indexCode, const std::string& request, const LogLocation& at)
{
    GatewayReply reply;
    if (Refused(indexCode, "VXR_GetDevConfig", at))
        return reply;
    reply.buffer.resize(kReplyBufferSize);
    std::uint32_t length = 0;
    if (VXR::VXR_GetDevConfig(TargetOf(indexCode), request.c_str(), reply.buffer.data(), kReplyBufferSize, &length) ==
        0) {
        reply.answered = true;
        return reply;
    }
    const auto error = PassOnGatewayError();
    PELLAR_LOG_AT(Error, "pel", at, "Failed to VXR_GetDevConfig. Device [%s], ErrorCode [%d-%d].", indexCode.c_str(),
                  error.module, error.code);
    return reply;
}

void RefuseReply(const std::string& indexCode, const GatewayReply& reply, const LogLocation& at)
{
    const auto error = PassOnGatewayError();
    PELLAR_LOG_AT(Error, "pel", at, "Failed to VXR_GetDevConfig. Device [%s], ErrorCode [%d-%d] Rsp [%s].",
                  indexCode.c_str(), error.module, error.code, MaskPasswords(reply.UpToNul()).c_str());
}

void RefuseText(const char* className, const std::string& field, const LogLocation& at)
{
    Groundel::Error::SetLastError(kInvalidArgument);
    PELLAR_LOG_AT(Error, "pel", at,
                  "Failed to VXR_SetDevConfig, the text of %s in %s holds a character that XML cannot carry",
                  field.c_str(), className);
}

bool WriteToGateway(const std::string& indexCode, const std::string& document, const LogLocation& at)
{
    if (Refused(indexCode, "VXR_SetDevConfig", at))
        return false;
    if (VXR::VXR_SetDevConfig(TargetOf(indexCode), document.c_str()) == 0)
        return true;
    PassOnGatewayError();
    return false;
}

} // namespace pel
