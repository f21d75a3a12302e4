/*
 * Keeps a list of strings in one file of length-prefixed items and parses it back. An object holds
 * only the path, so every read and write works on the file itself. SetStrings builds the whole
 * contents in memory before writing, and Strings drops everything at the first malformed item. The
 * strings "ab" and "c" are stored as "QSP1\n2\nab\n1\nc\n"; since lengths mark the ends, items may
 * contain line feeds.
 */
#include "Platform/AppKit/SharedPasteboard.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/RegularFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace QorPlatform::AppKit {

namespace {

// "QSP1\n", then per item its length in decimal, "\n", its bytes and "\n".
constexpr std::string_view kSharedPasteboardMagic = "QSP1\n";
// The largest 64-bit length, 18446744073709551615, has 20 digits.
constexpr std::size_t kMaxLengthDigits = 20;

bool IsFileNameSafe(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 200)
        return false;
    // The name must stay a single path component, so a slash is refused. Reading the bytes as
    // unsigned lets those of UTF-8 names, all above 0x7f, pass the control character test.
    for (unsigned char c : name)
        if (c == '/' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

std::shared_ptr<SharedPasteboard> SharedPasteboard::WithName(const std::string& name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime || !IsFileNameSafe(name))
        return nullptr;
    return std::make_shared<SharedPasteboard>(std::string(runtime) + "/" + name + ".pasteboard");
}

bool SharedPasteboard::ClearContents()
{
    // A file that is already absent counts as cleared.
    return std::remove(m_path.c_str()) == 0 || errno == ENOENT;
}

bool SharedPasteboard::SetStrings(const std::vector<std::string>& strings)
{
    std::string out(kSharedPasteboardMagic);
    for (const auto& s : strings) {
        // The item's own size is tested first, so the sum after it cannot wrap. The sum allows for
        // the longest length line and two line feeds, and so may refuse contents slightly below
        // the cap.
        if (s.size() > kMaxSharedPasteboardBytes || out.size() + s.size() + kMaxLengthDigits + 2 > kMaxSharedPasteboardBytes)
            return false;
        out += std::to_string(s.size());
        out += '\n';
        out += s;
        out += '\n';
    }
    return Foundation::WriteFileAtomically(m_path, std::string_view(out), Foundation::FileAccess::OwnerOnly);
}

std::vector<std::string> SharedPasteboard::Strings() const
{
    const auto read = Foundation::ReadRegularFile(m_path, kMaxSharedPasteboardBytes);
    if (!read.Succeeded())
        return {};
    const std::string_view bytes(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    if (!bytes.starts_with(kSharedPasteboardMagic))
        return {};
    std::vector<std::string> items;
    std::size_t at = kSharedPasteboardMagic.size();
    while (at < bytes.size()) {
        const auto end = bytes.find('\n', at);
        if (end == std::string_view::npos || end - at > kMaxLengthDigits)
            return {};
        std::size_t length = 0;
        const auto parsed = std::from_chars(bytes.data() + at, bytes.data() + end, length);
        // The number must fill its line: an empty line, "12x" and a value too large for the type
        // all fail.
        if (parsed.ec != std::errc() || parsed.ptr != bytes.data() + end)
            return {};
        // This is at most the size of the contents, so the subtractions below cannot wrap,
        // whatever length was read.
        at = end + 1;
        // The item and its closing line feed must lie within what remains.
        if (length > bytes.size() - at || bytes.size() - at - length < 1 || bytes[at + length] != '\n')
            return {};
        items.emplace_back(bytes.substr(at, length));
        at += length + 1;
    }
    return items;
}

std::optional<std::string> SharedPasteboard::StringForType() const
{
    auto items = Strings();
    // No items gives nullopt, whereas a stored empty string comes back as an empty string.
    if (items.empty())
        return std::nullopt;
    return std::move(items.front());
}

} // namespace QorPlatform::AppKit
