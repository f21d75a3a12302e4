#pragma once
// Export of designs onto a machine disk: a floppy, or the first design disk of an
// embroidery stick. The designs are processed, rewritten to the older colour rules,
// placed in order into the four menus of the disk and written as SHV files.
#include "StitchList/SimpleDesign.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Export {

// The processing of the export pipeline (combining, overlap removal, colour sort,
// short stitches, splitting), run on clones: the export drivers above this library
// hand theirs in. Without one the clones are exported as they are.
using ProcessDesignsForMedia = std::function<bool(const std::vector<std::shared_ptr<IDesign>>& designs,
                                                  std::vector<std::shared_ptr<IDesign>>& processed)>;

// What the export to machine media takes of the export settings.
struct MachineMediaSettings {
    std::wstring filePath;
    struct AtelierIOptions {
        bool usb = false;
        int defaultManufacturer = 0;
        const std::function<void(int)>* stepProgress = nullptr;
        const std::function<void(int)>* addProgressRange = nullptr;
    } atelierIOptions;
    ProcessDesignsForMedia process;
    // Keep the designs the medium holds and put the new ones into its free slots, menu by
    // menu, instead of emptying it first; MediaExportTooManyDesigns when they do not fit.
    bool addToHeldDesigns = false;
};

enum MachineMediaResult : int {
    MediaExportOk = 0,
    MediaExportNothingToExport = 2,
    MediaExportFailed = 5,
    MediaExportFileAccess = 6,
    MediaExportDecode = 7,
    MediaExportStickWrite = 8,
    MediaExportTooLarge = 9,
    MediaExportFloppyFull = 10,
    MediaExportStickRead = 11,
    // More designs than the four menus of a disk hold (144); nothing is written. Not 12,
    // which the export drivers answer when their caller stops them.
    MediaExportTooManyDesigns = 13,
};

int ExportSHVDesigns(const std::vector<const IDesign*>& designs, const std::wstring& folder, bool separateProcessing,
                     const MachineMediaSettings& settings);

// The designs the medium in the folder (given as to ExportSHVDesigns) holds already,
// which an export there replaces; 0 for a folder that holds no readable medium.
unsigned DesignsOnMedia(const std::wstring& folder, bool usb);
// How many designs a disk holds: four menus of 36.
unsigned DesignsADiskHolds();

} // namespace QorSoftware::Export
