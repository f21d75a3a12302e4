#pragma once
// A file's whole contents as bytes in a string, and a file written from one: for tests
// that check what a save left on disk.
#include <fstream>
#include <sstream>
#include <string>

namespace QorTest {

// Empty when the file cannot be read.
inline std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFileText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace QorTest
