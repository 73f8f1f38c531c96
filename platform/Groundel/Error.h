#pragma once

#include <Groundel/Export.h>

namespace Groundel::Error {

/// An error pair: who failed, and that module's own number for the failure.
struct ErrorCode {
    int module = 0;
    int code = 0;
};

/// Stores the calling thread's last error.
PLATFORM_API void SetLastError(const ErrorCode& error);

/// The pair that the calling thread stored last; (0, 0) before the first.
PLATFORM_API ErrorCode GetLastError();

} // namespace Groundel::Error
