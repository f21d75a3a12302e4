#pragma once
// The engine's path value: owns a Boost filesystem path and converts it to and from
// the engine's text forms (UTF-8 narrow, UTF-16 wide). Native path text is UTF-8.
#include <boost/filesystem/path.hpp>

#include <memory>
#include <string>

namespace QorSoftware {

class BoostPath {
public:
    // One text in one of four forms. The first present form counts, in this order:
    // a non-null UTF-8 pointer, a non-null UTF-16 pointer, a non-empty narrow string,
    // a non-empty wide string. A view holding none of them is an error where used.
    struct StrView {
        const char* utf8CString = nullptr;
        const wchar_t* utf16CString = nullptr;
        std::string utf8String;
        std::wstring utf16String;

        StrView() = default;
        StrView(const char* text) : utf8CString(text) {}
        StrView(const wchar_t* text) : utf16CString(text) {}
        StrView(std::string text) : utf8String(std::move(text)) {}
        StrView(std::wstring text) : utf16String(std::move(text)) {}
    };

    // Explicit, so that "path / text" goes through StrView.
    explicit BoostPath(const char* utf8);
    explicit BoostPath(const std::string& utf8);
    explicit BoostPath(const boost::filesystem::path& path);
    BoostPath(const BoostPath& other);
    // Leaves other without a path: it may then only be assigned to or destroyed.
    BoostPath(BoostPath&& other) noexcept;
    BoostPath& operator=(const BoostPath& other);
    BoostPath& operator=(BoostPath&& other) noexcept;
    BoostPath& operator=(const boost::filesystem::path& path);
    virtual ~BoostPath();

    static BoostPath FromUtf8(const char* utf8);
    static BoostPath FromUtf8(const std::string& utf8);
    static BoostPath FromUtf16(const wchar_t* utf16);
    static BoostPath FromUtf16(const std::wstring& utf16);
    // Throws std::runtime_error("Error in BoostPath::From") for an empty view.
    static BoostPath From(const StrView& view);
    static BoostPath FromCurrentDirectory();

    std::string ToNative() const;
    std::string ToNativeUtf8() const;
    std::wstring ToNativeUtf16() const;
    const boost::filesystem::path& GetBoostPath() const { return *m_path; }

    // Appends by the library's rules: an empty right side changes nothing, a separator
    // goes between unless one is there, and an absolute right side does not replace
    // the left. Appending a path to itself with /= leaves it unchanged.
    BoostPath operator/(const BoostPath& other) const;
    BoostPath& operator/=(const BoostPath& other);
    // The view's text made into a path first; an empty view throws
    // "Error in BoostPath::operator/" or "Error in BoostPath::operator/=".
    BoostPath operator/(const StrView& view) const;
    BoostPath& operator/=(const StrView& view);

    BoostPath filename() const;
    BoostPath stem() const;
    // Strips extensions until none is left: a name with extensions comes back bare
    // (folders gone, as stem drops them); a path without one comes back whole.
    BoostPath stem_all() const;
    // Removes up to count extensions; folders stay.
    BoostPath with_extensions_stripped(unsigned count) const;
    // Exactly one trailing '/' (the empty path stays empty).
    BoostPath with_slash() const;

private:
    static BoostPath FromView(const StrView& view, const char* errorMessage);

    std::unique_ptr<boost::filesystem::path> m_path;
};

} // namespace QorSoftware
