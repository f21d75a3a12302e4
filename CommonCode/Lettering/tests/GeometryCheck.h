#pragma once
// Hands a generated script to Debian's python3 and returns what it printed, for tests
// whose expectations an independent library (shapely, scipy) computes.
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace BaseMathFns {

inline bool PythonHas(const std::string& module)
{
    return std::system(("/usr/bin/python3 -c 'import " + module + "' >/dev/null 2>&1").c_str()) == 0;
}

// Round-trip exact, locale-independent.
inline std::string Num(double v)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return std::string(buffer.data(), result.ptr);
}

inline std::string RunPython(const std::string& script)
{
    char path[] = "/tmp/qor_geometry_check_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return "no temporary file";
    close(fd);
    std::ofstream(path) << script;
    std::string output;
    if (FILE* pipe = popen(("/usr/bin/python3 " + std::string(path) + " 2>&1").c_str(), "r")) {
        char chunk[4096];
        size_t n = 0;
        while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
            output.append(chunk, n);
        pclose(pipe);
    }
    std::remove(path);
    return output;
}

} // namespace BaseMathFns
