#pragma once
// Saving a confirmed export dialog: the target from a save panel (or the SHV device),
// the question before replacing a file, the options model mapped to the engine's
// export settings, the export pipeline, and an alert naming the file on failure. SHV
// output runs on the global queue under a progress sheet.
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "StitchFormatsExport/ExportSettings.h"
#include "Platform/AppKit/Application.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Export {

// 0: the design files were written; 1: nothing was, or the outcome is still open.
enum EExportResult : int { kExportResultWritten = 0, kExportResultNotWritten = 1 };

// The alert of a failed export naming the file's last path component ("?" without a
// file); no alert for the kinds that need none.
void DisplayExportError(const std::optional<std::string>& filePath, int error, bool shvToUsbStick);
// The informative text of an error kind; none for kinds shown by the message alone.
std::optional<std::string> ExportErrorInformativeText(int error, bool shvToUsbStick);
bool ExportErrorShowsAlert(int error);

} // namespace QorSoftware::Export

namespace QorSoftware::ExportEmbroideryOSX {

using ProgressCallback = std::function<void(int)>;

// An SHV output kind outside 0 to 2 where the device path is formed.
struct ShvPathError : std::runtime_error {
    ShvPathError() : std::runtime_error("Internal error.") {}
};

// The device or folder of the SHV output type, with "Untitled" appended when asked.
std::string GetShvPath(const ExportEmbroidery2Settings& options, bool withDefaultFileName);

// The options model as the engine's export settings for the path and extension.
Export::Settings MakeExportSettings(const ExportEmbroidery2Settings& options, const std::string& path,
                                    const std::string& extension, ProgressCallback stepProgress = {},
                                    ProgressCallback addProgressRange = {});

// The hoop part of the settings for a format with its own hoop choice (Qh4 and VP3, PES,
// JEF), installed with that format's page; the others' rule applies until then.
using HoopSettingsPreparer = std::function<void(const ExportEmbroidery2Settings&, Export::Settings&)>;
void RegisterHoopSettingsPreparer(EFormats format, HoopSettingsPreparer preparer);

// The catalogue hoop's part areas, turned a quarter when not natural; multipart with
// more than one area. Read from the user-interface catalogue.
void SetupMultipartHoopInfo(Export::Settings::Hoop& hoop, const std::string& hoopId, bool natural);

} // namespace QorSoftware::ExportEmbroideryOSX

// The user defaults of the running program written by the saving.
inline constexpr const char* kQorExportLastFormat = "QorExportLastFormat";
inline constexpr const char* kLastExportDirectoryURL = "lastExportDirectoryURL";

namespace ExportLogic {

// The designs folder below the home folder that saving and reading propose first.
inline constexpr const char* kMyDesignsFolder = "/Skeinhub/My Designs/";

// A panel's answer as a local path; nothing for another kind of URL.
std::optional<std::string> ChosenPath(const std::string& answer);

// Runs the whole save and calls the handler exactly once before returning; the handle
// keeps the options model and the hoop alive until the caller's next export.
std::shared_ptr<void> finishExportWithHandler(ExportEmbroidery2& dialog,
                                              const std::function<void(QorSoftware::Export::EExportResult)>& handler,
                                              const std::shared_ptr<QorPlatform::AppKit::Window>& parentWindow);
// Shows the dialog as a sheet over the document's window. On OK the export finishes inside
// the completion, and the handle it answers stays in the document's `keep` member (holding
// the options and the hoop) until its result comes. Nothing happens without a window.
template <class Document>
void runExportSheet(const std::shared_ptr<Document>& document, std::shared_ptr<void> Document::*keep,
                    const std::shared_ptr<ExportEmbroidery2>& dialog, const char* frameName)
{
    auto parent = document->WindowForSheet();
    if (!parent)
        return;
    std::weak_ptr<Document> weak = document;
    auto sheet = std::make_shared<std::shared_ptr<QorPlatform::AppKit::Window>>();
    *sheet = dialog->BeginSheetOn(parent, [weak, keep, dialog, sheet](long code) {
        auto doc = weak.lock();
        if (doc && code == QorPlatform::AppKit::kModalResponseOK) {
            auto finish = finishExportWithHandler(
                *dialog,
                [weak, keep](QorSoftware::Export::EExportResult) {
                    if (auto d = weak.lock())
                        ((*d).*keep).reset();
                },
                doc->WindowForSheet());
            (*doc).*keep = std::move(finish);
        }
        // The sheet's window goes with the completion.
        sheet->reset();
    });
    if (*sheet)
        (*sheet)->SetFrameAutosaveName(frameName);
}

// The settings with an empty path and extension, and the format's extension.
std::pair<QorSoftware::Export::Settings, std::string> exportSettings(const ExportEmbroidery2& dialog);
// The designs written for the path (without extension); the export error, 0 on success.
int saveDesigns(const ExportEmbroidery2& dialog, const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs,
                const std::string& path, const std::string& extension, QorSoftware::ExportEmbroideryOSX::ProgressCallback step,
                QorSoftware::ExportEmbroideryOSX::ProgressCallback addRange, bool exportAsSeparateFiles);

} // namespace ExportLogic
