#include "SkeinhubUI1/Export/ExportEmbroidery2/RemovableDrives.h"

#include "Platform/Foundation/Log.h"

#include <mutex>

namespace QorSoftware::ExportEmbroideryOSX {

namespace {

class NoRemovableDrives : public IRemovableDrives {
public:
    RemovableDriveResult Remount(const std::string& path) override
    {
        QorPlatform::Foundation::Log("remounting %s is not available\n", path.c_str());
        return RemovableDriveResult::NotAvailable;
    }
    RemovableDriveResult Reformat(const std::string& path) override
    {
        QorPlatform::Foundation::Log("reformatting %s is not available\n", path.c_str());
        return RemovableDriveResult::NotAvailable;
    }
};

std::mutex g_lock;
std::shared_ptr<IRemovableDrives> g_installed;

} // namespace

std::shared_ptr<IRemovableDrives> RemovableDrives()
{
    const std::lock_guard<std::mutex> guard(g_lock);
    if (g_installed)
        return g_installed;
    static const auto fallback = std::make_shared<NoRemovableDrives>();
    return fallback;
}

void InstallRemovableDrives(std::shared_ptr<IRemovableDrives> drives)
{
    const std::lock_guard<std::mutex> guard(g_lock);
    g_installed = std::move(drives);
}

} // namespace QorSoftware::ExportEmbroideryOSX
