#pragma once

#include <Groundel/Error.h>
#include <Groundel/Export.h>

#include <cstddef>
#include <cstdint>

/// The device gateway. Every function that returns an int gives 0 on success; after a failure `VXR_GetLastError`
/// gives the calling thread's error pair.
namespace VXR {

struct struVxrInitParam {
    std::int32_t gatewayMode;
    std::int32_t param1;
    std::int32_t param2;
};
static_assert(sizeof(struVxrInitParam) == 12);

struct struVxrDevTarget {
    char indexCode[256];
};
static_assert(sizeof(struVxrDevTarget) == 256);

struct struVXRSETUPAlarm {
    char indexCode[256];
};
static_assert(sizeof(struVXRSETUPAlarm) == 256);

struct struVxrDevInfo {
    char indexCode[256];
    char reserved1[288];
    char connectionString[256];
    char reserved2[8];
};
static_assert(sizeof(struVxrDevInfo) == 808 && offsetof(struVxrDevInfo, connectionString) == 544);

struct struVxrDevTime {
    std::int32_t lead = 0;
    std::int32_t second = 0;
    std::int32_t minute = 0;
    std::int32_t hour = 0;
    std::int32_t day = 0;
    std::int32_t monthFromZero = 0;
    std::int32_t yearsSince1900 = 0;
    std::int32_t tail[3] = {0, -1, -1};
};
static_assert(sizeof(struVxrDevTime) == 40);

struct struVxrDevRunStatus {
    char indexCode[256];
    std::int32_t status; ///< 0 when the device is online; otherwise the pair tells why not.
    std::int32_t module;
    std::int32_t code;
};
static_assert(sizeof(struVxrDevRunStatus) == 268 && offsetof(struVxrDevRunStatus, status) == 256 &&
              offsetof(struVxrDevRunStatus, module) == 260 && offsetof(struVxrDevRunStatus, code) == 264);

/// A device event. A text that fills its field has no closing NUL. The pictures are valid only during the callback.
struct struVxrEventInfo {
    char Guid[64];
    std::int32_t iEventType;
    std::int32_t iEventState;
    std::int32_t iTimeOut;
    char DevIndexCode[256];
    char SubDevIndexCode[256];
    char tmTime[32];
    char Desc[256];
    std::uint32_t PicDataLen;
    char* PicData;
    std::uint32_t IDCardPicDataLen;
    char* IDCardPicData;
};
static_assert(offsetof(struVxrEventInfo, iEventType) == 64 && offsetof(struVxrEventInfo, iEventState) == 68 &&
              offsetof(struVxrEventInfo, iTimeOut) == 72 && offsetof(struVxrEventInfo, DevIndexCode) == 76 &&
              offsetof(struVxrEventInfo, SubDevIndexCode) == 332 && offsetof(struVxrEventInfo, tmTime) == 588 &&
              offsetof(struVxrEventInfo, Desc) == 620 && offsetof(struVxrEventInfo, PicDataLen) == 876);
static_assert(sizeof(void*) != 4 ||
              (offsetof(struVxrEventInfo, PicData) == 880 && offsetof(struVxrEventInfo, IDCardPicDataLen) == 884 &&
               offsetof(struVxrEventInfo, IDCardPicData) == 888 && sizeof(struVxrEventInfo) == 892));

enum enVxrOperateType : std::int32_t { OPT_REMOVE = 0, OPT_ADD = 1 };
enum emSetupAlarm : std::int32_t { SETUP_ARM = 0, SETUP_DISARM = 1 };

using EventCallBack = void (*)(struVxrEventInfo* event, const char* extra, void* user);
using RawEventCallBack = void (*)(long command, void* alarmer, char* info, unsigned long length, void* user);

PLATFORM_API int VXR_Init(struVxrInitParam param);
PLATFORM_API int VXR_UnInit();

/// Callbacks run on the gateway's threads. Replacing or removing (null, null) one waits for its running calls.
PLATFORM_API int VXR_SetEventCallBack(EventCallBack callback, void* user);
PLATFORM_API int VXR_SetRawEventCallBack(RawEventCallBack callback, void* user);

PLATFORM_API int VXR_OperateDev(enVxrOperateType operation, const struVxrDevInfo* devices, int count);
PLATFORM_API int VXR_OperateSetupAlarm(emSetupAlarm operation, const struVXRSETUPAlarm& target);
PLATFORM_API int VXR_SetDevTime(const struVxrDevTarget& target, struVxrDevTime time);
PLATFORM_API int VXR_QueryDevRunStatus(const struVxrDevTarget& target, struVxrDevRunStatus& status);

/// The network SDK's user id of a device that is connected over TCP/IP; on failure `userId` stays as it was.
PLATFORM_API int VXR_GetUserId(const struVxrDevTarget& target, long& userId);

/// Writes the reply text into a buffer that the caller has zeroed.
PLATFORM_API int VXR_GetDevConfig(const struVxrDevTarget& target, const char* request, char* reply,
                                  std::uint32_t replySize, std::uint32_t* replyLength);
PLATFORM_API int VXR_SetDevConfig(const struVxrDevTarget& target, const char* document);

PLATFORM_API Groundel::Error::ErrorCode VXR_GetLastError();

} // namespace VXR
