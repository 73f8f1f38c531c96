#pragma once

/// Marks what the library exports. Everything else is hidden.
#if !defined(_WIN32)
#define PELLAR_API __attribute__((visibility("default")))
#elif defined(PELLAR_BUILDING)
#define PELLAR_API __declspec(dllexport)
#else
#define PELLAR_API __declspec(dllimport)
#endif
