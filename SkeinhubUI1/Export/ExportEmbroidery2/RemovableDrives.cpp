/*
 * Remounts or reformats a removable volume through UDisks2 and holds the process-wide choice of
 * who does such work. Callers ask RemovableDrives() for the current implementation, which is the
 * installed one or a lazily made default. Each operation first looks the volume up by its mount
 * path, then runs its steps in order and logs the one that failed.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/RemovableDrives.h"

#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UDisks2.h"
#include "StitchFormatsAtelierI/DMVUSB.h"

#include <mutex>

namespace QorSoftware::ExportEmbroideryOSX {

namespace {

namespace pf = QorPlatform::Foundation;

// The system's disk service: the volume is found by its mount point, and each step is
// waited for before the next.
class UDisksRemovableDrives : public IRemovableDrives {
public:
    RemovableDriveResult Remount(const std::string& path) override
    {
        const auto volume = Find(path);
        if (!volume)
            return RemovableDriveResult::NotAvailable;
        std::string error;
        // Mounting is tried only after a successful unmount, so error belongs to whichever step
        // failed.
        if (!pf::UDisksUnmount(volume->objectPath, &error) || !pf::UDisksMount(volume->objectPath, &error))
            return Failed("remounting", path, error);
        return RemovableDriveResult::Done;
    }
    // A new FAT file system under the same label, then the stick's own disk images.
    RemovableDriveResult Reformat(const std::string& path) override
    {
        const auto volume = Find(path);
        if (!volume)
            return RemovableDriveResult::NotAvailable;
        std::string error;
        // A volume that cannot be unmounted is left as it was; formatting is not attempted.
        if (!pf::UDisksUnmount(volume->objectPath, &error))
            return Failed("unmounting", path, error);
        const bool formatted = pf::UDisksFormat(volume->objectPath, "vfat", volume->label, &error);
        std::string mountError;
        // Mounting comes before the format result is checked, so a stick whose formatting failed
        // is still mounted again if possible. It has its own error text to keep the formatting
        // error intact.
        const auto mounted = pf::UDisksMount(volume->objectPath, &mountError);
        if (!formatted)
            return Failed("formatting", path, error);
        if (!mounted)
            return Failed("mounting", path, mountError);
        // The system may choose another mount point than before, so the images go to the path the
        // mount returned, not to the one passed in.
        if (!AtelierI::CDMVUSB::Format(Utf8PathToWide(*mounted), true))
            return Failed("writing the disk images to", *mounted, "");
        return RemovableDriveResult::Done;
    }
    std::string Label(const std::string& path) override
    {
        // Looks the volume up directly rather than through Find, so asking for the label of an
        // unknown path leaves no log line.
        const auto volume = pf::UDisksVolumeMountedAt(path);
        return volume ? volume->label : std::string();
    }

private:
    static std::optional<pf::UDisksVolume> Find(const std::string& path)
    {
        auto volume = pf::UDisksVolumeMountedAt(path);
        if (!volume)
            pf::Log("no removable volume is mounted at %s\n", path.c_str());
        return volume;
    }
    static RemovableDriveResult Failed(const char* what, const std::string& path, const std::string& error)
    {
        pf::Log("%s %s failed: %s\n", what, path.c_str(), error.c_str());
        return RemovableDriveResult::Failed;
    }
};

// Guards g_installed, which may be replaced while another thread fetches it.
std::mutex g_lock;
std::shared_ptr<IRemovableDrives> g_installed;

} // namespace

std::shared_ptr<IRemovableDrives> MakeUDisksRemovableDrives() { return std::make_shared<UDisksRemovableDrives>(); }

std::shared_ptr<IRemovableDrives> RemovableDrives()
{
    const std::lock_guard<std::mutex> guard(g_lock);
    // The caller gets its own shared reference, so an implementation replaced in the middle of an
    // operation lives until that operation ends.
    if (g_installed)
        return g_installed;
    static const auto fallback = MakeUDisksRemovableDrives();
    return fallback;
}

void InstallRemovableDrives(std::shared_ptr<IRemovableDrives> drives)
{
    const std::lock_guard<std::mutex> guard(g_lock);
    g_installed = std::move(drives);
}

} // namespace QorSoftware::ExportEmbroideryOSX
