#pragma once
// Runs a checking script of the tests' data folder with python3; empty when it exits 0,
// else what it printed. Callers pass the folder (QOR_TEST_DATA_DIR of their file).
#include <cstdio>
#include <cstdlib>
#include <string>

namespace PythonCheck {

inline bool HaveShapely() { return std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") == 0; }

inline std::string Run(const std::string& folder, const std::string& script, const std::string& args)
{
    const std::string command = "/usr/bin/python3 '" + folder + "/" + script + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "no pipe";
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    return ::pclose(pipe) == 0 ? std::string() : out;
}

} // namespace PythonCheck
