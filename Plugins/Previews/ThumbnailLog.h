#pragma once
// The thumbnailer's logging: a caller hands a writer that fills a stream, and the
// logger decides whether it runs. The null logger discards; LogThing sends each
// written line, tagged, to the suite's log.
#include <functional>
#include <ostream>
#include <string>

namespace QorSoftware::Previews {

using LogWriter = std::function<void(std::ostream&)>;

class ILogThing {
public:
    virtual ~ILogThing() = default;
    virtual void Log(LogWriter writer) = 0;
};

class LogThingNull final : public ILogThing {
public:
    void Log(LogWriter) override {}
};

class LogThing final : public ILogThing {
public:
    // Tag: "qor-thumbnailer-" + process id + "-" + microseconds since 1970.
    LogThing();
    explicit LogThing(std::string tag) : m_tag(std::move(tag)) {}
    // Nothing is sent when the writer throws or is empty.
    void Log(LogWriter writer) override;
    const std::string& Tag() const { return m_tag; }

private:
    std::string m_tag;
};

void FailToLog(int line, std::string file, ILogThing& log);
void log_on_ok(ILogThing& log);

} // namespace QorSoftware::Previews
