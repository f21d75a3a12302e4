#pragma once
// Mounted volumes and their file-system information, read from the kernel's mount
// table (/proc/self/mountinfo) and sysfs. Both roots can be pointed at a fake tree.
#include "Platform/Foundation/Url.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {

// File URLs of every mounted volume, in mount-table order.
std::vector<Url> MountedVolumeUrls();

struct FileSystemInfo {
    bool removable = false;
    bool writable = false;
    bool unmountable = false;
    // Mounted on a folder the system itself lives on ("/", "/boot", "/usr", ...): never
    // offered as a machine medium, whatever its flags.
    bool system = false;
    // The mount source, as the mount table gives it ("/dev/sdb1").
    std::string device;
    // The kernel's name of the file system ("vfat", "ext4", ...).
    std::string description;
    // The platform's family name: "msdos" for FAT, "hfs" for HFS and HFS+, otherwise
    // the kernel's name.
    std::string type;
};

// Information on the volume mounted exactly at path; nothing when no volume is.
std::optional<FileSystemInfo> FileSystemInfoForPath(const std::string& path);

// Total size in bytes of the file system that holds path.
std::optional<std::uint64_t> FileSystemSize(const std::string& path);

struct VolumeRootsForTesting {
    std::string mountInfoPath; // in place of /proc/self/mountinfo
    std::string sysfsRoot;     // in place of /sys
    // In place of asking the file system for its size, when set.
    std::function<std::optional<std::uint64_t>(const std::string&)> sizeOfPath;
};
// Empty fields restore the real sources.
void SetVolumeRootsForTesting(VolumeRootsForTesting roots);

} // namespace QorPlatform::Foundation
