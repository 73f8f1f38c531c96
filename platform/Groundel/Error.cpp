/*
 * Keeps one error pair per thread, so threads cannot overwrite each other's.
 */
#include <Groundel/Error.h>

namespace Groundel::Error {
namespace {

thread_local ErrorCode lastError;

} // namespace

void SetLastError(const ErrorCode& error)
{
    lastError = error;
}

ErrorCode GetLastError()
{
    return lastError;
}

} // namespace Groundel::Error
