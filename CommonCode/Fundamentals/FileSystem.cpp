#include "Fundamentals/FileSystem.h"

#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Volumes.h"

#include <fstream>

namespace QorSoftware {

namespace {
constexpr std::uint64_t kFloppySizeLimit = 2097152;
} // namespace

// Surrogate pairs are joined so that a name above the basic plane becomes valid UTF-8;
// any other element is encoded as it is, so distinct names stay distinct.
std::string WidePathToUtf8(const wchar_t* text)
{
    std::string out;
    if (text == nullptr)
        return out;
    for (const wchar_t* p = text; *p != 0; ++p) {
        const auto c = static_cast<std::uint32_t>(*p);
        const auto next = static_cast<std::uint32_t>(p[1]);
        if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            AppendUtf8(0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00), out);
            ++p;
            continue;
        }
        AppendUtf8(c, out);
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
        if (!info || !info->removable || !info->writable)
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
