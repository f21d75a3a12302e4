/*
 * Joins paths as plain text, each result in a new record, so paths sharing the old one keep their
 * text.
 */
#include "Brushwise/OS/Path.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace QorSoftware::Brushwise {

path::path() : m_impl(std::make_shared<const impl>()) {}

path::path(std::string text) : m_impl(std::make_shared<const impl>(impl{std::move(text)})) {}

path::~path() = default;

path path::operator/(const std::string& name) const
{
    // "a/" and "b" give "a//b"; an empty left side gives "/b", which is absolute.
    return path(m_impl->native + "/" + name);
}

path path::operator/(const path& other) const
{
    return *this / other.get();
}

path path::from_native_utf8(const std::string& text)
{
    return path(text);
}

path current_path()
{
    constexpr long kLeastBuffer = 1024;
    // pathconf returns -1 for no limit or failure; the buffer is then 1025 bytes.
    const long limit = std::max(pathconf(".", _PC_PATH_MAX), kLeastBuffer);
    std::vector<char> buffer(static_cast<std::size_t>(limit) + 1);
    if (!getcwd(buffer.data(), buffer.size()))
        return path();
    return path::from_native_utf8(buffer.data());
}

} // namespace QorSoftware::Brushwise
