#include "Platform/Foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <syslog.h>
#include <vector>

namespace QorPlatform::Foundation {

namespace {
std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}
LogSink& sink()
{
    static LogSink s;
    return s;
}
} // namespace

void SetLogSinkForTesting(LogSink s)
{
    std::lock_guard<std::mutex> guard(sinkMutex());
    sink() = std::move(s);
}

void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);

    {
        std::lock_guard<std::mutex> guard(sinkMutex());
        if (sink()) {
            sink()(text);
            return;
        }
    }
    if (std::getenv("QOR_LOG_STDERR") != nullptr)
        std::fputs(text.c_str(), stderr);
    else
        syslog(LOG_INFO, "%s", text.c_str());
}

} // namespace QorPlatform::Foundation
