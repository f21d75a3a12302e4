/*
 * Logs an exception that reached a run-loop boundary, then passes it to one process-wide handler
 * if one is set.
 */
#include "Platform/Foundation/ExceptionReport.h"

#include "Platform/Foundation/Log.h"

#include <exception>

namespace QorPlatform::Foundation {

namespace {
UncaughtExceptionHandler& Handler()
{
    static UncaughtExceptionHandler handler;
    return handler;
}
} // namespace

void ReportUncaughtException(const char* where)
{
    std::string what = "unknown exception";
    try {
        // Rethrows the exception now being handled to read its text; with none active, a bare
        // throw ends the program.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log("uncaught exception in %s: %s\n", where, what.c_str());
    if (Handler())
        Handler()(where, what);
}

void SetUncaughtExceptionHandler(UncaughtExceptionHandler handler) { Handler() = std::move(handler); }

} // namespace QorPlatform::Foundation
