#pragma once
// Exceptions thrown out of event handlers, actions, timers, delayed performs and
// observers stop at the run-loop boundary: they are logged and reported here, and the
// loop goes on.
#include <functional>
#include <string>

namespace QorPlatform::Foundation {

// Call inside a catch block; `where` names the boundary ("timer", "observer").
void ReportUncaughtException(const char* where);

// Tests count reports; an empty function restores logging only.
using UncaughtExceptionHandler = std::function<void(const std::string& where, const std::string& what)>;
void SetUncaughtExceptionHandler(UncaughtExceptionHandler handler);

// Runs work, reporting what it throws.
template <class F> void RunGuarded(const char* where, F&& work)
{
    try {
        work();
    } catch (...) {
        ReportUncaughtException(where);
    }
}

} // namespace QorPlatform::Foundation
