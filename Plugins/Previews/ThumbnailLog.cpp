/*
 * Turns a writer's text into tagged lines of the suite's log. The writer first fills a stream in
 * memory, and sending starts when it has finished, so one that throws halfway leaves no partial
 * entry.
 */
#include "Plugins/Previews/ThumbnailLog.h"

#include "Platform/Foundation/Log.h"

#include <chrono>
#include <sstream>
#include <unistd.h>

namespace QorSoftware::Previews {

LogThing::LogThing()
{
    // Process id and start time together keep the lines of different runs apart.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    m_tag = "qor-thumbnailer-" + std::to_string(::getpid()) + "-" + std::to_string(std::uint64_t(micros.count()));
}

void LogThing::Log(LogWriter writer)
{
    try {
        std::stringstream stream;
        writer(stream);
        stream.flush();
        stream.seekg(0);
        std::string line;
        // Each line is tagged and sent by itself, so a message of several lines can still be
        // filtered by tag. It goes through "%s" because a path in it may hold percent signs.
        while (std::getline(stream, line))
            QorPlatform::Foundation::Log("%s", (m_tag + ": " + line + "\n").c_str());
    } catch (...) {
        // Logging never fails a request.
    }
}

void FailToLog(int line, std::string file, ILogThing& log)
{
    log.Log([&](std::ostream& out) { out << "Failed on line " << line << " of " << file << "\n"; });
}

void log_on_ok(ILogThing& log)
{
    log.Log([](std::ostream& out) { out << "About to call on_ok...\n"; });
}

} // namespace QorSoftware::Previews
