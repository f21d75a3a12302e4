#pragma once
// Runs Debian's python3 for tests whose expectations an independent library (shapely,
// scipy, scikit-image, ezdxf) or a reference script computes. Always /usr/bin/python3:
// Debian's python modules are installed for it, not for another python3 on PATH.
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>

namespace QorTest::Python {

inline constexpr char kInterpreter[] = "/usr/bin/python3";

// True when python3 imports every module named (no names: when python3 runs at all).
inline bool HaveModules(std::initializer_list<const char*> modules)
{
    std::string imports = "pass";
    for (const char* module : modules)
        imports += std::string("; import ") + module;
    const std::string command = std::string(kInterpreter) + " -c '" + imports + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline bool HaveShapely() { return HaveModules({"shapely"}); }

// What a run printed; the error stream goes into it too unless the caller asked to let
// it through (for callers that parse what the script printed).
using Result = CommandResult;

enum class Errors { Captured, Shown };

// Runs python3 with the arguments, quoted for the shell by the caller.
inline Result Run(const std::string& arguments, Errors errors = Errors::Captured)
{
    std::string command = std::string(kInterpreter) + " " + arguments;
    if (errors == Errors::Captured)
        command += " 2>&1";
    return RunCommand(command);
}

// Runs the script file with the arguments (quoted by the caller).
inline Result RunFile(const std::string& script, const std::string& arguments = {}, Errors errors = Errors::Captured)
{
    return Run("'" + script + "'" + (arguments.empty() ? "" : " " + arguments), errors);
}

// Runs a script given as text, from a temporary file.
inline Result RunText(const std::string& script, const std::string& arguments = {}, Errors errors = Errors::Captured)
{
    const TempFolder folder("qor-python");
    const std::string path = folder.file("check.py").string();
    std::ofstream(path) << script;
    return RunFile(path, arguments, errors);
}

// Runs a checking script of a tests' data folder (QOR_TEST_DATA_DIR of the caller): empty
// when it exits 0, else what it printed (its exit status where it printed nothing, so that
// a silent failure still fails the test).
inline std::string Check(const std::string& folder, const std::string& script, const std::string& arguments)
{
    Result result = RunFile(folder + "/" + script, arguments);
    if (result.ok())
        return {};
    return result.output.empty() ? "exit status " + std::to_string(result.status) : result.output;
}

} // namespace QorTest::Python
