/*
 * Runs a command through the shell under timeout and env, with both output streams sent to files
 * in a temporary folder. RunProgram builds the line, waits for it to end and reads the files while
 * the folder is still in scope.
 */
#include "SharedCode/tests/ProgramRunner.h"

#include "SharedCode/tests/TestDesigns.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace QorSoftware::Services::Testing {

namespace {

std::string Quote(const std::string& text)
{
    // A quote in the text closes the quoted part, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

RunResult RunProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                     int timeoutSeconds, const std::string& input)
{
    TempFolder folder;
    // timeout reports status 124 when the time runs out, and kills a command that is still running
    // 5 seconds later.
    std::string line = "timeout -k 5 " + std::to_string(timeoutSeconds) + " env";
    for (const std::string& e : environment)
        line += " " + Quote(e);
    for (const std::string& a : command)
        line += " " + Quote(a);
    line += " >" + Quote(folder / "out") + " 2>" + Quote(folder / "err") + " <" + Quote(input.empty() ? "/dev/null" : input);
    const int raw = std::system(line.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.out = Slurp(folder / "out");
    r.err = Slurp(folder / "err");
    return r;
}

bool HaveTool(const std::string& name)
{
    return QorTest::HaveTool(name);
}

} // namespace QorSoftware::Services::Testing
