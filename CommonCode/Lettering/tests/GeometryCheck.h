#pragma once
// Hands a generated script to Debian's python3 and returns what it printed, for tests
// whose expectations an independent library (shapely, scipy) computes.
#include "Platform/Foundation/tests/PythonCheck.h"

#include <array>
#include <charconv>
#include <string>

namespace BaseMathFns {

inline bool PythonHas(const char* module) { return QorTest::Python::HaveModules({module}); }

// Round-trip exact, locale-independent.
inline std::string Num(double v)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return std::string(buffer.data(), result.ptr);
}

inline std::string RunPython(const std::string& script) { return QorTest::Python::RunText(script).output; }

} // namespace BaseMathFns
