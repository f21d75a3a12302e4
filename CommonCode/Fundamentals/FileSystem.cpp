#include "Fundamentals/FileSystem.h"

#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Volumes.h"

#include <fstream>

namespace QorSoftware {

namespace {
constexpr std::uint64_t kFloppySizeLimit = 2097152;
} // namespace

namespace {
constexpr std::uint32_t kKeptByteBase = 0xDC00;
constexpr std::uint32_t kKeptByteFirst = kKeptByteBase + 0x80; // only bytes above ASCII are ever kept

// Surrogate pairs are joined so that a name above the basic plane becomes valid UTF-8;
// a kept byte is given back; any other element is encoded as it is, so distinct names
// stay distinct.
void AppendPathElements(const wchar_t* p, const wchar_t* end, std::string& out)
{
    for (; p != end; ++p) {
        const auto c = static_cast<std::uint32_t>(*p);
        const auto next = p + 1 != end ? static_cast<std::uint32_t>(p[1]) : 0u;
        if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            AppendUtf8(0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00), out);
            ++p;
            continue;
        }
        if (c >= kKeptByteFirst && c <= kKeptByteBase + 0xFF) {
            out += static_cast<char>(c - kKeptByteBase);
            continue;
        }
        AppendUtf8(c, out);
    }
}
} // namespace

std::string WidePathToUtf8(const wchar_t* text)
{
    std::string out;
    if (text != nullptr)
        AppendPathElements(text, text + std::char_traits<wchar_t>::length(text), out);
    return out;
}

// Every element, a zero included, so a caller can see what a C string would cut.
std::string WidePathToUtf8(const std::wstring& path)
{
    std::string out;
    AppendPathElements(path.data(), path.data() + path.size(), out);
    return out;
}

std::wstring Utf8PathToWide(const std::string& path)
{
    std::wstring out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        char32_t value = 0;
        const std::size_t length = DecodeUtf8Sequence(path, i, value);
        if (length == 0) {
            out += static_cast<wchar_t>(kKeptByteBase + static_cast<unsigned char>(path[i]));
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(value);
        i += length;
    }
    return out;
}

bool waccess_read(const wchar_t* path)
{
    try {
        std::ifstream in(Utf16ToUtf8(path));
        const bool open = in.is_open();
        in.close();
        return open;
    } catch (...) {
        return false;
    }
}

FILE* wfopen(const wchar_t* path, const wchar_t* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    return std::fopen(WidePathToUtf8(path).c_str(), WidePathToUtf8(mode).c_str());
}

namespace FileSystem {

std::vector<std::pair<QorPlatform::Foundation::Url, EMountType>> EnumerateRemovableWritableMounts(bool verbose)
{
    namespace pf = QorPlatform::Foundation;
    std::vector<std::pair<pf::Url, EMountType>> result;
    for (const auto& url : pf::MountedVolumeUrls()) {
        if (!url.IsFileUrl())
            continue;
        const auto info = pf::FileSystemInfoForPath(url.path);
        if (!info || !info->removable || !info->writable || info->system)
            continue;
        EMountType kind = Other;
        if (info->type == "msdos") {
            const auto size = pf::FileSystemSize(url.path);
            kind = size && *size > kFloppySizeLimit ? LargeFatOrHfs : FloppySizedFat;
        } else if (info->type == "hfs") {
            kind = LargeFatOrHfs;
        }
        result.emplace_back(url, kind);
        if (verbose) {
            pf::Log("%s", url.path.c_str());
            pf::Log("  isRemovable=%d", info->removable ? 1 : 0);
            pf::Log("  isWritable=%d", info->writable ? 1 : 0);
            pf::Log("  description=%s", info->description.c_str());
            pf::Log("  type=%s", info->type.c_str());
        }
    }
    return result;
}

} // namespace FileSystem

namespace Debugging {
void TraceAlways0(const char* utf8) { QorPlatform::Foundation::Log("%s", utf8 != nullptr ? utf8 : "(null)"); }
} // namespace Debugging

} // namespace QorSoftware
