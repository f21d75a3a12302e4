#pragma once
// The one diagnostics call of the suite: short formatted messages to the system log
// (syslog), or to stderr when QOR_LOG_STDERR is set. No log file of our own.
#include <functional>
#include <string>

namespace QorPlatform::Foundation {

// printf-style; the text is sent as it is formatted (callers put their own newline).
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture messages here instead of the system log; an empty function restores it.
using LogSink = std::function<void(const std::string&)>;
void SetLogSinkForTesting(LogSink sink);

} // namespace QorPlatform::Foundation
