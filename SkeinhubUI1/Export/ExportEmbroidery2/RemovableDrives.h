#pragma once
// What the export asks of a removable machine medium after writing it: remount the
// stick so the system sees the new files, or reformat it. The default goes through the
// system's disk service; tests install their own.
#include <memory>
#include <string>

namespace QorSoftware::ExportEmbroideryOSX {

enum class RemovableDriveResult { Done, Failed, NotAvailable };

class IRemovableDrives {
public:
    virtual ~IRemovableDrives() = default;
    // The volume mounted at the path; each call returns when the system has finished.
    virtual RemovableDriveResult Remount(const std::string& mountPath) = 0;
    virtual RemovableDriveResult Reformat(const std::string& mountPath) = 0;
    // The volume's label, for questions that name it; empty when unknown.
    virtual std::string Label(const std::string& /*mountPath*/) { return {}; }
};

std::shared_ptr<IRemovableDrives> MakeUDisksRemovableDrives();
// Never null: the installed drives, else the default.
std::shared_ptr<IRemovableDrives> RemovableDrives();
// Null brings the default back.
void InstallRemovableDrives(std::shared_ptr<IRemovableDrives> drives);

} // namespace QorSoftware::ExportEmbroideryOSX
