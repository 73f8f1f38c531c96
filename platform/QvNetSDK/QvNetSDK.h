#pragma once

// The device network SDK. A function fails with 0 (or the handle -1); NET_DVR_GetLastError then tells why.
// Buffers belong to the caller and have exactly the size of the command's record.

#include <Groundel/Export.h>

#include <cstdint>

struct NET_DVR_TIME {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
};
static_assert(sizeof(NET_DVR_TIME) == 24);

/// Runs on a thread of the SDK, possibly even after NET_DVR_StopRemoteConfig has returned.
using QvRemoteCallBack = void (*)(std::uint32_t type, const void* buffer, std::uint32_t length, void* user);
inline constexpr std::uint32_t kQvRemoteStatus = 0; ///< The session has ended.
inline constexpr std::uint32_t kQvRemoteData = 2;   ///< The buffer holds one record.

/// The size of the address buffer of NET_DVR_GetDVRIPByResolveSvr_EX.
inline constexpr std::uint32_t kQvAddressSize = 65;

PLATFORM_API int NET_DVR_GetDVRConfig(int userId, std::uint32_t command, int channel, void* reply,
                                      std::uint32_t replySize, std::uint32_t* bytesReturned);
PLATFORM_API int NET_DVR_SetDVRConfig(int userId, std::uint32_t command, int channel, const void* input,
                                      std::uint32_t inputSize);
PLATFORM_API int NET_DVR_GetDeviceConfig(int userId, std::uint32_t command, std::uint32_t count, const void* condition,
                                         std::uint32_t conditionSize, std::uint32_t* statusList, void* reply,
                                         std::uint32_t replySize);
PLATFORM_API int NET_DVR_GetDeviceAbility(int userId, std::uint32_t abilityType, const void* input,
                                          std::uint32_t inputSize, void* reply, std::uint32_t replySize);
PLATFORM_API int NET_DVR_StartRemoteConfig(int userId, std::uint32_t command, const void* condition,
                                           std::uint32_t conditionSize, QvRemoteCallBack callback, void* user);
PLATFORM_API int NET_DVR_StopRemoteConfig(int handle);
PLATFORM_API int NET_DVR_GetDVRIPByResolveSvr_EX(const char* serverAddress, std::uint16_t serverPort, const char* name,
                                                 std::uint32_t nameLength, const char* serialNumber,
                                                 std::uint32_t serialNumberLength, char* address, std::uint32_t* port);

/// The error of the calling thread's last call; 0 if that succeeded.
PLATFORM_API int NET_DVR_GetLastError();
