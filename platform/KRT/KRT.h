#pragma once

#include <Groundel/Export.h>

#include <cstdint>

/// A parsed network address; opaque to callers.
struct KRT_Address {
    std::uint32_t words[7];
};
static_assert(sizeof(KRT_Address) == 28);

/// Parses a literal IPv4 or IPv6 address. 0, or -1 if the text is none.
PLATFORM_API int KRT_InetPton(const char* text, KRT_Address& address);

/// Suspends the calling thread.
PLATFORM_API void KRT_Sleep(std::uint32_t milliseconds);

/// Deletes the file at a UTF-8 path. 0, or -1 if that fails.
PLATFORM_API int KRT_DeleteFile(const char* path);
