#pragma once

#include <Groundel/Error.h>
#include <QvNetSDK/QvNetSDK.h>

#include <cstdint>

namespace pel {

using Groundel::Error::ErrorCode;

/// The module of the network SDK's errors, and of the capability parser's.
inline constexpr int kSdkModule = 1;

/// The module of the library's own codes, and of a login filter's.
inline constexpr int kOwnModule = 0;

inline constexpr ErrorCode kNoError{0, 0};
/// No user id, an unbelievable count, or a set text that XML cannot carry.
inline constexpr ErrorCode kInvalidArgument{kOwnModule, 3};
inline constexpr ErrorCode kNoUserId{kOwnModule, 113};
inline constexpr ErrorCode kNoConnectionString{kOwnModule, 119};
inline constexpr ErrorCode kRefusedIndexCode{kOwnModule, 119}; ///< It holds a NUL.
inline constexpr ErrorCode kNoClusterRecord{kSdkModule, 29};

/// The user id of a device that is not logged in to the network SDK.
inline constexpr int kNoUser = -1;

inline ErrorCode LastSdkError()
{
    return {kSdkModule, NET_DVR_GetLastError()};
}

/// The pair for an error that the capability parser has reported.
inline ErrorCode ParserError(std::uint32_t error)
{
    return {kSdkModule, static_cast<int>(error)};
}

/// The caller's error pair, which is only ever written on a failure.
struct ErrorOut {
    int& module;
    int& code;

    /// Returns false, for the failing function to return in turn.
    bool Fail(ErrorCode error) const
    {
        module = error.module;
        code = error.code;
        return false;
    }
};

/// Stores a pair in a structure that has a `module` and a `code`.
template <class Result>
void SetError(Result& result, ErrorCode error)
{
    ErrorOut{result.module, result.code}.Fail(error);
}

} // namespace pel
