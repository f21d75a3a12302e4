#include "Platform/Foundation/Volumes.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/statvfs.h>
#include <unistd.h>

namespace QorPlatform::Foundation {

namespace {

std::mutex& rootsMutex()
{
    static std::mutex m;
    return m;
}
VolumeRootsForTesting& roots()
{
    static VolumeRootsForTesting r;
    return r;
}

VolumeRootsForTesting currentRoots()
{
    std::lock_guard<std::mutex> guard(rootsMutex());
    VolumeRootsForTesting r = roots();
    if (r.mountInfoPath.empty())
        r.mountInfoPath = "/proc/self/mountinfo";
    if (r.sysfsRoot.empty())
        r.sysfsRoot = "/sys";
    return r;
}

struct MountEntry {
    std::string mountPoint;
    std::string device; // "major:minor"
    std::string fsType;
    std::string source;
    bool readOnly = false;
};

// The mount table writes space, tab, newline and backslash as three octal digits.
std::string Unescape(const std::string& field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>(((a - '0') << 6) | ((b - '0') << 3) | (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool HasOption(const std::string& options, const std::string& option)
{
    std::stringstream in(options);
    std::string item;
    while (std::getline(in, item, ','))
        if (item == option)
            return true;
    return false;
}

// A mount point is at most PATH_MAX bytes, four times that when escaped: a longer
// line is no line of the mount table and is not held in memory.
constexpr size_t kMaxMountLine = 64 * 1024;

// False at the end of the input; tooLong tells that the line was cut.
bool ReadBoundedLine(std::istream& in, std::string& line, bool& tooLong)
{
    line.clear();
    tooLong = false;
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n')
            return true;
        if (line.size() < kMaxMountLine)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return any;
}

// "major:minor", nothing else: the field names a node below the sysfs root.
bool IsDeviceNumber(const std::string& field)
{
    const size_t colon = field.find(':');
    if (colon == 0 || colon == std::string::npos || colon + 1 == field.size())
        return false;
    for (size_t i = 0; i < field.size(); ++i)
        if (i != colon && (field[i] < '0' || field[i] > '9'))
            return false;
    return true;
}

// Lines that do not have the documented layout are skipped.
std::vector<MountEntry> ReadMountTable(const std::string& path)
{
    std::vector<MountEntry> entries;
    std::ifstream in(path);
    std::string line;
    bool tooLong = false;
    while (ReadBoundedLine(in, line, tooLong)) {
        if (tooLong)
            continue;
        std::vector<std::string> fields;
        std::stringstream words(line);
        std::string word;
        while (words >> word)
            fields.push_back(word);
        size_t separator = 6;
        while (separator < fields.size() && fields[separator] != "-")
            ++separator;
        if (separator + 1 >= fields.size() || !IsDeviceNumber(fields[2]))
            continue;
        MountEntry entry;
        entry.device = fields[2];
        entry.mountPoint = Unescape(fields[4]);
        entry.fsType = fields[separator + 1];
        if (separator + 2 < fields.size())
            entry.source = Unescape(fields[separator + 2]);
        entry.readOnly = HasOption(fields[5], "ro") ||
                         (separator + 3 < fields.size() && HasOption(fields[separator + 3], "ro"));
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool ReadFlag(const std::filesystem::path& file)
{
    std::ifstream in(file);
    char c = 0;
    return in.get(c) && c == '1';
}

// A partition carries no flag of its own: its disk, the parent folder in sysfs, does.
bool IsRemovableDevice(const std::string& sysfsRoot, const std::string& device)
{
    std::error_code ec;
    const auto node = std::filesystem::canonical(std::filesystem::path(sysfsRoot) / "dev" / "block" / device, ec);
    if (ec)
        return false;
    if (std::filesystem::exists(node / "removable", ec))
        return ReadFlag(node / "removable");
    if (std::filesystem::exists(node / "partition", ec))
        return ReadFlag(node.parent_path() / "removable");
    return false;
}

std::string FamilyName(const std::string& fsType)
{
    if (fsType == "vfat" || fsType == "msdos" || fsType == "fat")
        return "msdos";
    if (fsType == "hfs" || fsType == "hfsplus")
        return "hfs";
    return fsType;
}

// The folders of the running system: a removable disk mounted there is still the system's.
bool IsSystemMountPoint(const std::string& mountPoint)
{
    static const char* const kSystemFolders[] = {"/boot", "/usr", "/var", "/etc", "/opt", "/srv", "/efi"};
    if (mountPoint == "/")
        return true;
    for (const char* folder : kSystemFolders) {
        const std::string f(folder);
        if (mountPoint == f || mountPoint.rfind(f + "/", 0) == 0)
            return true;
    }
    return false;
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

void SetVolumeRootsForTesting(VolumeRootsForTesting r)
{
    std::lock_guard<std::mutex> guard(rootsMutex());
    roots() = std::move(r);
}

std::vector<Url> MountedVolumeUrls()
{
    std::vector<Url> urls;
    for (const auto& entry : ReadMountTable(currentRoots().mountInfoPath))
        urls.push_back(Url::FileUrlWithPath(entry.mountPoint));
    return urls;
}

std::optional<FileSystemInfo> FileSystemInfoForPath(const std::string& path)
{
    const auto r = currentRoots();
    const std::string wanted = WithoutTrailingSlash(path);
    std::optional<MountEntry> found;
    // A later mount on the same folder hides the earlier one.
    for (auto& entry : ReadMountTable(r.mountInfoPath))
        if (entry.mountPoint == wanted)
            found = std::move(entry);
    if (!found)
        return std::nullopt;
    FileSystemInfo info;
    info.removable = IsRemovableDevice(r.sysfsRoot, found->device);
    info.unmountable = info.removable;
    info.writable = !found->readOnly && ::access(found->mountPoint.c_str(), W_OK) == 0;
    info.description = found->fsType;
    info.type = FamilyName(found->fsType);
    info.system = IsSystemMountPoint(found->mountPoint);
    info.device = found->source;
    return info;
}

std::optional<std::uint64_t> FileSystemSize(const std::string& path)
{
    const auto r = currentRoots();
    if (r.sizeOfPath)
        return r.sizeOfPath(path);
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.f_blocks) * static_cast<std::uint64_t>(st.f_frsize);
}

} // namespace QorPlatform::Foundation
