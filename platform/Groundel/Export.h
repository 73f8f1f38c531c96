#pragma once

/// Marks what a platform library exports. Windows needs no mark to import a function.
#if defined(_WIN32)
#define PLATFORM_API
#else
#define PLATFORM_API __attribute__((visibility("default")))
#endif
