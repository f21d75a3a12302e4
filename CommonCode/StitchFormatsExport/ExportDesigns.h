#pragma once
// The export drivers: sub-designs (or legacy designs) prepared for a machine and
// written to one file, one file per design or one per group, in the format the
// settings name. Every file goes through the save transaction: a refused or failed
// write leaves the user's file as it was.
#include "StitchFormatsExport/ExportProcessing.h"
#include "StitchFormats/SaveInformation.h"

#include <functional>
#include <string>
#include <vector>

namespace QorSoftware::StitchFormats {

// 5 to 11 and 13 come from the export to machine media (ExportToMachineMedia.h).
enum ExportError : int {
    ExportOk = 0,
    ExportNothingToExport = 1,
    ExportFailed = 2,
    ExportDesignTooBig = 3,
    // More stitches than the format's writer can count.
    ExportTooManyStitches = 4,
    ExportStoppedByCaller = 12,
};

enum EExportGroupsOverwriteCallback : int { ExportGroupsContinue = 0, ExportGroupsStop = 1 };
using ExportGroupsCallback = std::function<EExportGroupsOverwriteCallback(const std::wstring& path)>;

// stem + "_" + at least two digits + extension; the extension is the last component's.
void CalculateFileNameForExport(const std::wstring& path, std::wstring& result, int number);
// The PES or JEF hoop keys of the settings' hoop brand.
void FillSaveOptions(const Export::Settings& settings, ISaveInformation& options);

int ExportDesignsToFiles(const SubDesignList& designs, const Export::Settings& settings, bool separateFiles,
                         const ExportSteps& steps = MakeDefaultExportSteps());
int ExportGroupsOfSubDesignsAsSeparateFiles(const std::vector<SubDesignList>& groups,
                                            const Export::Settings& settings, const ExportGroupsCallback& callback,
                                            const ExportSteps& steps = MakeDefaultExportSteps());
int ExportAndSaveDesigns(const SubDesignList& designs, const Export::Settings& settings, const std::wstring& path,
                         ISaveInformation* options, const ExportSteps& steps = MakeDefaultExportSteps());

// The legacy design path: the writer by the path's extension (lower-cased).
int ExportDesigns(const std::vector<const IDesign*>& designs, const std::wstring& path, bool separateFiles,
                  const Export::Settings& settings, const ExportSteps& steps = MakeDefaultExportSteps());
// Each group to its own numbered file.
int ExportDesigns(const std::vector<std::vector<const IDesign*>>& groups, const std::wstring& path,
                  const Export::Settings& settings, const ExportSteps& steps = MakeDefaultExportSteps());
bool ExportDesigns(const LegacyDesignList& designs, LegacyDesignList& processed, const Export::Settings& settings,
                   const ExportSteps& steps = MakeDefaultExportSteps());

// SHV designs onto the machine disk below the folder (its text up to the last '/'): a
// floppy, or the first disk of an embroidery stick. The designs are processed with the
// settings' legacy processing, each alone with separateProcessing.
int ExportSHVDesigns(const std::vector<const IDesign*>& designs, const std::wstring& folder, bool separateProcessing,
                     const Export::Settings& settings, const ExportSteps& steps = MakeDefaultExportSteps());
// The sub-designs as legacy designs.
int ExportSHVDesigns(const SubDesignList& designs, const std::wstring& folder, bool separateProcessing,
                     const Export::Settings& settings, const ExportSteps& steps = MakeDefaultExportSteps());

} // namespace QorSoftware::StitchFormats

namespace QorSoftware::Vp3Lib {
enum class Vp3Version : std::uint8_t;
// Sub-designs as one VP3 file (null entries skipped), each with its hoop side.
unsigned WriteVp3(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, const wchar_t* path,
                  Vp3Version version);
unsigned WriteVp3(const std::vector<const Qh4::IEmbSubDesign*>& designs, const wchar_t* path, Vp3Version version);
unsigned WriteVp3(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs, std::vector<std::uint8_t>& out,
                  Vp3Version version);
} // namespace QorSoftware::Vp3Lib
