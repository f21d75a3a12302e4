#pragma once
// Runs a shell command line a test made (fixed tool names, temporary paths quoted by the
// caller) and keeps what it printed: for tests whose output an independent Debian tool
// checks. The caller adds "2>&1" when the error stream belongs in the output.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace QorTest {

struct CommandResult {
    int status = -1; // the exit status; -1 when no shell ran or the command was killed
    std::string output;
    bool ok() const { return status == 0; }
};

inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Whether a program is on the search path (tests skip their independent check without it).
inline bool HaveTool(const std::string& name)
{
    return std::system(("command -v '" + name + "' >/dev/null 2>&1").c_str()) == 0;
}

} // namespace QorTest
