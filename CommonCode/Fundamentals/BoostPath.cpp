/*
 * Keeps one heap-allocated Boost path per object and does the path work on it. Wide text is
 * converted to UTF-8 first and then takes the same route as narrow text. FromView decides which
 * form of a view counts, and From and both view operators share it, each passing its own error
 * text. Except in a moved-from object, m_path is non-null, and the methods dereference it without
 * checking.
 */
#include "Fundamentals/BoostPath.h"

#include "Fundamentals/TextEncodings.h"

#include <boost/filesystem/operations.hpp>

#include <stdexcept>

namespace QorSoftware {

namespace bfs = boost::filesystem;

// A null pointer gives the empty path.
BoostPath::BoostPath(const char* utf8) : m_path(std::make_unique<bfs::path>(utf8 != nullptr ? utf8 : "")) {}
BoostPath::BoostPath(const std::string& utf8) : m_path(std::make_unique<bfs::path>(utf8)) {}
BoostPath::BoostPath(const bfs::path& path) : m_path(std::make_unique<bfs::path>(path)) {}
BoostPath::BoostPath(const BoostPath& other) : m_path(std::make_unique<bfs::path>(*other.m_path)) {}
BoostPath::BoostPath(BoostPath&& other) noexcept : m_path(std::move(other.m_path)) {}
BoostPath::~BoostPath() = default;

BoostPath& BoostPath::operator=(const BoostPath& other)
{
    if (this != &other)
        m_path = std::make_unique<bfs::path>(*other.m_path);
    return *this;
}

BoostPath& BoostPath::operator=(BoostPath&& other) noexcept
{
    if (this != &other)
        m_path = std::move(other.m_path);
    return *this;
}

BoostPath& BoostPath::operator=(const bfs::path& path)
{
    // The new path is built before the old one is released, so the argument may be this object's
    // own GetBoostPath().
    m_path = std::make_unique<bfs::path>(path);
    return *this;
}

BoostPath BoostPath::FromUtf8(const char* utf8) { return BoostPath(utf8); }
BoostPath BoostPath::FromUtf8(const std::string& utf8) { return BoostPath(utf8); }
BoostPath BoostPath::FromUtf16(const wchar_t* utf16) { return BoostPath(Utf16ToUtf8(utf16)); }
BoostPath BoostPath::FromUtf16(const std::wstring& utf16) { return BoostPath(Utf16ToUtf8(utf16)); }

BoostPath BoostPath::FromView(const StrView& view, const char* errorMessage)
{
    // Pointers are tested for null only: a pointer to "" yields the empty path, while an empty
    // string object falls through to the throw.
    if (view.utf8CString != nullptr)
        return FromUtf8(view.utf8CString);
    if (view.utf16CString != nullptr)
        return FromUtf16(view.utf16CString);
    if (!view.utf8String.empty())
        return FromUtf8(view.utf8String);
    if (!view.utf16String.empty())
        return FromUtf16(view.utf16String);
    throw std::runtime_error(errorMessage);
}

BoostPath BoostPath::From(const StrView& view) { return FromView(view, "Error in BoostPath::From"); }

BoostPath BoostPath::FromCurrentDirectory() { return BoostPath(bfs::current_path()); }

std::string BoostPath::ToNative() const { return m_path->native(); }
std::string BoostPath::ToNativeUtf8() const { return m_path->native(); }
std::wstring BoostPath::ToNativeUtf16() const { return Utf8ToUtf16(m_path->native()); }

BoostPath BoostPath::operator/(const BoostPath& other) const
{
    BoostPath result(*this);
    *result.m_path /= *other.m_path;
    return result;
}

BoostPath& BoostPath::operator/=(const BoostPath& other)
{
    // Thus a /= a leaves a alone, whereas a / a does append, because operator/ works on a copy.
    if (this != &other)
        *m_path /= *other.m_path;
    return *this;
}

BoostPath BoostPath::operator/(const StrView& view) const
{
    return *this / FromView(view, "Error in BoostPath::operator/");
}

BoostPath& BoostPath::operator/=(const StrView& view)
{
    *m_path /= *FromView(view, "Error in BoostPath::operator/=").m_path;
    return *this;
}

BoostPath BoostPath::filename() const { return BoostPath(m_path->filename()); }
BoostPath BoostPath::stem() const { return BoostPath(m_path->stem()); }

BoostPath BoostPath::stem_all() const
{
    bfs::path copy = *m_path;
    // "x/b.tar.gz" goes to "b.tar" and then "b"; "x/b" never enters the loop and keeps its folder.
    while (!copy.extension().empty())
        copy = copy.stem();
    return BoostPath(copy);
}

BoostPath BoostPath::with_extensions_stripped(unsigned count) const
{
    bfs::path copy = *m_path;
    // Stops early when the extensions run out: "x/b.tar.gz" gives "x/b.tar" for a count of 1 and
    // "x/b" for 5.
    for (unsigned i = 0; i < count && !copy.extension().empty(); ++i)
        copy.replace_extension();
    return BoostPath(copy);
}

BoostPath BoostPath::with_slash() const
{
    std::string text = m_path->native();
    // Drops surplus slashes but leaves the last one, so "a//" becomes "a/" and "//" becomes "/".
    // The size test keeps the second index in range.
    while (text.size() >= 2 && text[text.size() - 1] == '/' && text[text.size() - 2] == '/')
        text.pop_back();
    if (!text.empty() && text.back() != '/')
        text += '/';
    return BoostPath(text);
}

} // namespace QorSoftware
