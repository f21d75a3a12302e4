/*
 * Puts designs onto a floppy or the first design disk of an embroidery stick, replacing or keeping
 * what is there. The designs are cloned, processed, counted against the disk's capacity and placed
 * into the menus of an object tree that was first read from the medium. WriteTo runs only after
 * the placing has succeeded, and it is called on the whole medium, not just the target disk.
 * Errors gather as flags in the tree and are turned into a single result code.
 */
#include "StitchFormatsAtelierI/ExportToMachineMedia.h"

#include "StitchFormatsAtelierI/DMVFDD.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/DMVUSB.h"
#include "StitchList/DesignNotes.h"

#include <iterator>

namespace QorSoftware::Export {

using namespace QorSoftware::AtelierI;

namespace {

constexpr unsigned kMenusOnADisk = 4;
constexpr unsigned kDesignsOnADisk = kMenusOnADisk * CDMVMenu::kSlots;

// Several flags can be set at once, and the first match in this order wins: failed file access
// together with a failed stick write answers MediaExportFileAccess. With none of these flags the
// answer is MediaExportFailed.
int CodeFromErrors(std::uint64_t errors)
{
    if (errors & CDMVObject::FileAccessFailed)
        return MediaExportFileAccess;
    if (errors & CDMVObject::DesignDecodeFailed)
        return MediaExportDecode;
    if (errors & CDMVObject::StickWriteFailed)
        return MediaExportStickWrite;
    if (errors & CDMVObject::DesignTooLarge)
        return MediaExportTooLarge;
    if (errors & CDMVObject::FloppyFull)
        return MediaExportFloppyFull;
    if (errors & CDMVObject::StickReadFailed)
        return MediaExportStickRead;
    return MediaExportFailed;
}

using Designs = std::vector<std::shared_ptr<IDesign>>;

// Appends to out, so that calls for single designs gather into one list. After a false answer out
// is unchanged.
bool Process(const MachineMediaSettings& settings, const Designs& clones, Designs& out)
{
    if (!settings.process) {
        out.insert(out.end(), clones.begin(), clones.end());
        return true;
    }
    Designs processed;
    if (!settings.process(clones, processed))
        return false;
    out.insert(out.end(), processed.begin(), processed.end());
    return true;
}

// The folder the medium is read from and written to.
std::wstring DriveOf(const std::wstring& folder)
{
    // Cuts at the last slash, so the folder needs a closing one: /media/disk/ gives /media/disk,
    // but /media/disk gives /media. A name without a slash is taken whole.
    const auto slash = folder.rfind(L'/');
    return slash == std::wstring::npos ? folder : folder.substr(0, slash);
}

std::unique_ptr<CDMVFolder> MakeMedium(bool usb)
{
    if (usb)
        return std::make_unique<CDMVUSB>();
    return std::make_unique<CDMVFDD>();
}

} // namespace

unsigned DesignsADiskHolds()
{
    return kDesignsOnADisk;
}

unsigned DesignsOnMedia(const std::wstring& folder, bool usb)
{
    const std::wstring drive = DriveOf(folder);
    if (drive.empty())
        return 0;
    std::unique_ptr<CDMVFolder> medium = MakeMedium(usb);
    if (medium->ReadFrom(drive, 0) != 1)
        return 0;
    const CDMVFolder* target = medium.get();
    // A stick's tree has its design disks as children and object 0 is the target, while a floppy
    // is itself the disk.
    if (usb)
        target = dynamic_cast<const CDMVFolder*>(medium->GetDMVObjectConst(0));
    return target == nullptr ? 0 : target->GetNumberOfObjectsWithFlag(CDMVObject::HasData, CDMVFolder::CountInChildren);
}

int ExportSHVDesigns(const std::vector<const IDesign*>& designs, const std::wstring& folder, bool separateProcessing,
                     const MachineMediaSettings& settings)
{
    const std::wstring drive = DriveOf(folder);
    const std::wstring base = GetFilenameFromPath(settings.filePath);
    if (drive.empty() || designs.empty())
        return MediaExportNothingToExport;

    Designs processed;
    bool ok = true;
    // Processed one at a time, designs cannot be combined with each other.
    if (separateProcessing && designs.size() >= 2) {
        for (const IDesign* design : designs) {
            if (design == nullptr)
                continue;
            Designs one;
            if (std::shared_ptr<IDesign> clone = design->Clone())
                one.push_back(std::move(clone));
            else
                continue;
            if (!Process(settings, one, processed)) {
                ok = false;
                break;
            }
        }
    } else {
        Designs clones;
        for (const IDesign* design : designs)
            if (design != nullptr)
                if (std::shared_ptr<IDesign> clone = design->Clone())
                    clones.push_back(std::move(clone));
        ok = Process(settings, clones, processed);
    }
    // MediaExportOk also covers the case where processing answered false or left no designs; the
    // medium has not been touched then.
    if (!ok || processed.empty())
        return MediaExportOk;
    // A disk holds four menus of 36: more designs would be lost without a word.
    if (processed.size() > kDesignsOnADisk)
        return MediaExportTooManyDesigns;
    // The SHV writer takes each design to the old colour rules itself; doing it here as
    // well would add a needle point to every colour block at every save.

    std::unique_ptr<CDMVFolder> medium = MakeMedium(settings.atelierIOptions.usb);
    // Set before ReadFrom so that reading can report progress too.
    medium->m_pStepProgress = settings.atelierIOptions.stepProgress;
    medium->m_pAddProgressRange = settings.atelierIOptions.addProgressRange;
    const int read = medium->ReadFrom(drive, settings.atelierIOptions.defaultManufacturer);
    CDMVFolder* target = medium.get();
    if (settings.atelierIOptions.usb) {
        // The stick's target is looked up in the tree that was read, so a failed read ends the
        // export. For a floppy the medium itself is the target and the export goes on.
        if (read != 1)
            return CodeFromErrors(medium->m_ErrorFlags);
        target = dynamic_cast<CDMVFolder*>(medium->GetDMVObject(0));
        if (target == nullptr)
            return MediaExportFailed;
    }
    if (!settings.addToHeldDesigns) {
        // The name is put back after DeleteData so that the emptied disk keeps it.
        const std::wstring name = target->m_Name;
        target->DeleteData();
        target->m_Name = name;
    } else {
        const unsigned held = target->GetNumberOfObjectsWithFlag(CDMVObject::HasData, CDMVFolder::CountInChildren);
        // With 140 designs held, 4 more fit exactly and 5 are refused.
        if (held + processed.size() > kDesignsOnADisk)
            return MediaExportTooManyDesigns;
    }

    unsigned menu = 0, slot = 0;
    bool placed = true;
    for (const auto& design : processed) {
        if (!design)
            continue;
        auto* m = dynamic_cast<CDMVMenu*>(target->GetDMVObject(menu));
        // Added designs take the free slots: past a full menu, on to the next.
        while (settings.addToHeldDesigns && m != nullptr && (slot = m->GetFirstFreeSlot()) == CDMVMenu::kSlots)
            m = dynamic_cast<CDMVMenu*>(target->GetDMVObject(++menu));
        // Every disk kind here holds menus; anything else is a tree this export does not know.
        if (m == nullptr) {
            placed = false;
            break;
        }
        // The number is the slot within the menu, so it starts again in each one: when replacing,
        // the 37th design goes to menu 1, slot 0 and ends in _01 again. A single design gets the
        // base name alone.
        const std::wstring designName = processed.size() < 2 ? base : base + CDMVHelpers::FormatString(L"_%02d", static_cast<int>(slot + 1));
        if (m->ReadObjFromDesignToIndex(*design, slot, &designName) != 1) {
            placed = false;
            break;
        }
        // Moves on after 36 slots when replacing. When adding, the search above sets the slot
        // afresh for the next design.
        if (++slot == CDMVMenu::kSlots) {
            slot = 0;
            ++menu;
        }
    }
    // A failed placement skips WriteTo, so the medium keeps its old content.
    if (placed && medium->WriteTo(drive) == 1)
        return MediaExportOk;
    return CodeFromErrors(medium->m_ErrorFlags);
}

} // namespace QorSoftware::Export
