#pragma once
// Removable volumes through the system's disk service (udisks2 over D-Bus): the block
// device mounted at a folder, unmounting and mounting it (each call waits for the
// service's answer) and making a new file system on it.
#include <cstdint>
#include <optional>
#include <string>

namespace QorPlatform::Foundation {

struct UDisksVolume {
    std::string objectPath; // the block device's object ("/org/freedesktop/UDisks2/block_devices/sdb1")
    std::string device;     // "/dev/sdb1"
    std::string label;      // the file system's label, may be empty
    std::string idType;     // "vfat", ...
    std::uint64_t size = 0; // bytes
};

// The block device whose file system is mounted at the folder; nothing when none is or
// the service cannot be reached.
std::optional<UDisksVolume> UDisksVolumeMountedAt(const std::string& mountPath);

// False with the service's message in error.
bool UDisksUnmount(const std::string& objectPath, std::string* error = nullptr);
// The folder it was mounted at; nothing on failure.
std::optional<std::string> UDisksMount(const std::string& objectPath, std::string* error = nullptr);
// A new file system of the type with the label; the volume must not be mounted.
bool UDisksFormat(const std::string& objectPath, const std::string& type, const std::string& label,
                  std::string* error = nullptr);

// Tests talk to a fake service on the session bus; false brings the system bus back.
void SetUDisksOnSessionBusForTesting(bool session);

} // namespace QorPlatform::Foundation
