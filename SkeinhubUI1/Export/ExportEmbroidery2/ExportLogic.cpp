/*
 * Turns the dialog's options into the engine's export settings and carries out the save.
 * finishExportWithHandler stores the format, finds a path, lets ExpEmbLogic write the designs and
 * tells the handler the outcome. SHV takes its own route: the path comes from the chosen device or
 * folder instead of a save panel, and the writing runs as a background job with a progress sheet.
 * Other formats are written before the call returns. Format pages can register a preparer that
 * fills in the hoop part; that table is shared and guarded by a lock.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"

#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ProgressController.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/RemovableDrives.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
using namespace QorSoftware;
using namespace QorSoftware::ExportEmbroideryOSX;
namespace fs = std::filesystem;

namespace QorSoftware::Export {

// These four codes raise no alert. Silence does not mean success: SaveDesignTo counts only 0 as
// written, so 4 still ends as a failed save without a message.
bool ExportErrorShowsAlert(int error) { return !(error == 0 || error == 1 || error == 4 || error == 12); }

std::optional<std::string> ExportErrorInformativeText(int error, bool usb)
{
    // Codes 6 and 7 choose their text by medium, while 8 and 11 speak of the USB stick whatever
    // the flag says. A code without a case, such as 2, leaves the alert with its headline alone.
    switch (error) {
    case 3: return ProgramLocalizedString("The design was too big for the export format.");
    case 6:
    case 7:
        return ProgramLocalizedString(usb ? "USB Embroidery Stick has not been created properly - it may be full."
                                          : "Floppy Disk has not been created properly - it may be full.");
    case 8:
    case 11: return ProgramLocalizedString("Could not prepare the USB Embroidery Stick. The USB stick may be full or read-only.");
    case 10: return ProgramLocalizedString("Could not write to Floppy Disk - the disk is full.");
    default: return std::nullopt;
    }
}

void DisplayExportError(const std::optional<std::string>& filePath, int error, bool usb)
{
    if (!ExportErrorShowsAlert(error))
        return;
    std::string name = "?";
    if (filePath)
        name = fs::path(*filePath).filename().string();
    // The text is looked up with its placeholder still in place and the name filled in afterwards;
    // a finished sentence would match no translation key.
    const std::string message =
        Foundation::LocalizedStringWithFormat(ProgramLocalizedString("Exporting to “%@” failed."), {Foundation::Value(name)});
    RunAlertPanel_Critical(message, ExportErrorInformativeText(error, usb).value_or(std::string()));
}

} // namespace QorSoftware::Export

namespace QorSoftware::ExportEmbroideryOSX {

namespace {

std::array<HoopSettingsPreparer, kEE2FormatCount>& HoopPreparers()
{
    // Callers must hold g_preparerLock while they use the returned reference, as the registration
    // and MakeExportSettings do.
    static std::array<HoopSettingsPreparer, kEE2FormatCount> preparers;
    return preparers;
}
std::mutex g_preparerLock;

std::wstring Wide(const ExportEmbroidery2Settings::Text& text) { return text ? makeWString(*text) : std::wstring(); }

// Takes copies because both strings are lowered in place.
bool EqualsIgnoringCase(std::string a, std::string b)
{
    const auto lower = [](std::string& s) {
        // The cast matters: tolower is undefined for negative values, which a plain char can have
        // for bytes above 127.
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(a);
    lower(b);
    return a == b;
}

// (x, y) becomes (-y, x), each rounded with halves away from zero, the sides ordered.
CommonTypes::RectI TurnedQuarter(const CommonTypes::RectI& r)
{
    const auto round = [](double v) { return int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); };
    int32_t left = round(-double(r.top)), top = round(double(r.left));
    int32_t right = round(-double(r.bottom)), bottom = round(double(r.right));
    // Negation reverses the order of the x sides. Left 10, top 20, right 30, bottom 60 first gives
    // left -20 and right -60; after the swap the result is -60 to -20 across and 10 to 30 down, so
    // 20 by 40 has become 40 by 20.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    CommonTypes::RectI out;
    out.left = left;
    out.top = top;
    out.right = right;
    out.bottom = bottom;
    return out;
}

} // namespace

void RegisterHoopSettingsPreparer(EFormats format, HoopSettingsPreparer preparer)
{
    if (!IsEE2Format(format))
        return;
    // A later registration for the same format replaces the earlier one. An empty preparer puts
    // the format back on the default hoop settings.
    const std::lock_guard<std::mutex> guard(g_preparerLock);
    HoopPreparers()[size_t(format)] = std::move(preparer);
}

void SetupMultipartHoopInfo(Export::Settings::Hoop& hoop, const std::string& hoopId, bool natural)
{
    // Cleared first, so a reused hoop keeps no areas from an earlier call. They are filled only
    // when the id matches exactly one record; with no catalogue, no match or several matches the
    // list stays empty.
    hoop.hoopAreas.clear();
    const auto catalogue = Hoops::UserInterfaceHoopCatalogue();
    const auto records = catalogue ? catalogue->GetHoops({hoopId}) : std::vector<Hoops::Hoop>();
    if (records.size() == 1)
        for (const auto& part : records.front().multiparts)
            hoop.hoopAreas.push_back(natural ? part.area : TurnedQuarter(part.area));
    // A single part is still listed, but does not make the hoop multipart.
    hoop.multipart = hoop.hoopAreas.size() > 1;
}

std::string GetShvPath(const ExportEmbroidery2Settings& o, bool withDefaultFileName)
{
    const ExportEmbroidery2Settings::Text* device = nullptr;
    switch (o.shvOutputType) {
    case usbStickDevice: device = &o.shvUsbStickDevice; break;
    case floppyDevice: device = &o.shvFloppyDevice; break;
    case floppyToFolder: device = &o.shvFloppySaveToFolder; break;
    // An output type outside the three has no path. finishExportWithHandler catches this, shows
    // the text and reports the export as not written.
    default: throw ShvPathError();
    }
    fs::path path = device->value_or(std::string());
    // Appending an empty name still adds the separator: "/Volumes/STICK" becomes "/Volumes/STICK/"
    // without the default name and "/Volumes/STICK/Untitled" with it.
    path /= withDefaultFileName ? "Untitled" : "";
    return path.string();
}

// The order of the steps counts. The preparer sees the processing options already filled in, while
// the progress callbacks, the flip, the file path and the background are set after it and replace
// whatever it put there. Stored numbers are checked before they are cast to engine enums, with a
// default for those out of range.
Export::Settings MakeExportSettings(const ExportEmbroidery2Settings& o, const std::string& path, const std::string& ext,
                                    ProgressCallback step, ProgressCallback addRange)
{
    using P = Export::ProcessingSettings;
    Export::Settings s;
    P& p = s.processing;
    const auto format = EFormats(o.selectedFormat());
    s.format = ToExportFormatID(format);
    // Only the containers may keep their designs apart.
    p.combine = format == eQh4 || format == eVp3 ? o.optimizeCombine_vpx.value_or(false) : true;
    p.removeOverlap = o.optimizeRemoveOverlap.value_or(false);
    p.colorSort = o.optimizeColorSort.value_or(false);
    // A stored 5, for example, becomes centre markers instead of an enum value the engine does not
    // define.
    p.decoration = o.decorationOptions >= 0 && o.decorationOptions <= 2 ? P::Decoration(o.decorationOptions) : P::createAsCenterMarkers;
    auto& shv = p.atelierIOptions;
    // Filled in for all formats, not just SHV. An unknown output type leaves the engine's defaults
    // here, whereas GetShvPath throws for it.
    switch (o.shvOutputType) {
    case usbStickDevice:
        shv.driveMountFolder = Wide(o.shvUsbStickDevice);
        shv.saveToFolder = false;
        shv.usb = true;
        break;
    case floppyDevice:
        shv.driveMountFolder = Wide(o.shvFloppyDevice);
        shv.saveToFolder = false;
        shv.usb = false;
        break;
    case floppyToFolder:
        shv.folderPath = Wide(o.shvFloppySaveToFolder);
        shv.saveToFolder = true;
        shv.usb = false;
        break;
    default: break;
    }
    shv.defaultManufacturer = int(QORConfigureSettingsBase::ThreadManufacturerForImport());
    p.optimizeStitchLength = o.optimizeProcessStitchLength.value_or(false);
    const int32_t sensitivity = o.optimizeStitchLengthOptions.sensitivity;
    p.optimizerOptions.removalSensChoice = sensitivity >= 0 && sensitivity <= 2 ? P::RemovalSens(sensitivity) : P::removalSens0;
    p.optimizerOptions.minLength = o.optimizeStitchLengthOptions.minSigStitchLength;
    // Anything other than the straight line number selects the intelligent method.
    p.splitMethod = o.splittingMethod == P::splitMethodStraightLine ? P::splitMethodStraightLine : P::splitMethodIntelligent;
    // Millimetres to tenths, as the services' settings do it.
    p.splitOptions.intelligentTolerance = ObjC::IntelligentToleranceFromMillimetres(int64_t(o.splittingTolerance));
    const int32_t compensation = o.splittingStraightLineCompensation;
    p.splitOptions.straightLineCompensation =
        compensation >= 0 && compensation <= 2 ? P::SplitOptions::StraightLineCompensation(compensation) : P::SplitOptions::none;
    p.splitOptions.alignmentStitchesForTurnableHoop = o.splittingAddAlignmentStitchesForTurnable;
    HoopSettingsPreparer preparer;
    if (IsEE2Format(format)) {
        const std::lock_guard<std::mutex> guard(g_preparerLock);
        // Copied under the lock and called after its release, so a preparer may take its time, or
        // register another, without blocking or deadlocking.
        preparer = HoopPreparers()[size_t(format)];
    }
    if (preparer) {
        // A registered preparer is responsible for the whole hoop part; the defaults below are not
        // applied before or after it.
        preparer(o, s);
    } else {
        s.hoop.brand = Export::Settings::Hoop::brandNone;
        s.hoop.hoopIsRotated = false;
        s.hoop.rotateDesign90 = o.stitchesRotate90Clockwise;
    }
    shv.stepProgress = std::move(step);
    shv.addProgressRange = std::move(addRange);
    p.flipDesign = o.hoopOrntFlipForFelting.value_or(false);
    // The extension comes with its dot, which is removed before comparing. With "pes",
    // "/a/rose.PES" stays as it is and "/a/rose.v2" becomes "/a/rose.v2.pes". When path and
    // extension are both empty they compare equal, so the file path stays empty and gets no stray
    // dot.
    std::string own = fs::path(path).extension().string();
    if (!own.empty())
        own.erase(0, 1);
    s.filePath = makeWString(EqualsIgnoringCase(own, ext) ? path : path + "." + ext);
    s.AssignQh4Background(o.exportInputSource().optBackground);
    return s;
}

} // namespace QorSoftware::ExportEmbroideryOSX

namespace {

// What one save holds: the options model and its hoop, for as long as the caller (or a
// background SHV job) keeps it.
class ExpEmbLogic {
public:
    // The hoop is read from m_options, not from the parameter, which has been moved from by then.
    // This relies on m_options being declared before m_hoop.
    explicit ExpEmbLogic(std::shared_ptr<ExportEmbroidery2Settings> options)
        : m_options(std::move(options)), m_hoop(m_options->hoopId())
    {
    }

    Export::Settings ExportSettings(const std::string& path, const std::string& ext, ProgressCallback step,
                                    ProgressCallback addRange) const
    {
        return MakeExportSettings(*m_options, path, ext, std::move(step), std::move(addRange));
    }
    int SaveDesigns(const StitchFormats::SubDesignList& designs, const std::string& path, const std::string& ext,
                    ProgressCallback step, ProgressCallback addRange) const
    {
        return StitchFormats::ExportDesignsToFiles(designs, ExportSettings(path, ext, std::move(step), std::move(addRange)), false);
    }
    bool SaveDesignTo(const std::shared_ptr<AppKit::Window>& parent, const std::string& path, const std::string& ext) const;
    std::string GetShvPath(bool withDefaultFileName) const { return ExportEmbroideryOSX::GetShvPath(*m_options, withDefaultFileName); }
    const ExportEmbroidery2Settings& Options() const { return *m_options; }

private:
    std::shared_ptr<ExportEmbroidery2Settings> m_options;
    std::shared_ptr<QORHoopIdentifier> m_hoop;
};

// The alert on the main thread, waited for by a background job.
void ReportError(const std::string& file, int error, bool usb)
{
    const auto show = [&] { Export::DisplayExportError(file, error, usb); };
    try {
        // The call waits for the alert, so the lambda can capture the arguments by reference. If
        // the main loop has already ended, no alert can be shown and the failure goes to the log.
        Foundation::DispatchSyncMain(show);
    } catch (const Foundation::MainLoopGone&) {
        Foundation::Log("export of %s failed with %d while the program ended\n", file.c_str(), error);
    }
}

bool AskToReplace()
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Informational);
    alert->SetMessageText(ProgramLocalizedString("One or more files already exist.\nDo you want to replace them?"));
    // Yes has to be added first: AppKit numbers alert buttons from 1000 in the order they were
    // added, and the result is compared with 1000.
    alert->AddButton(QorUIFramework_BnTextYes());
    alert->AddButton(QorUIFramework_BnTextNo());
    return alert->RunModal() == 1000;
}

// Carries its own copies of the paths, designs and callbacks, as it runs after SaveDesignTo has
// returned.
struct ShvJob {
    std::shared_ptr<const ExpEmbLogic> logic;
    StitchFormats::SubDesignList designs;
    std::string path, ext, devicePath;
    ProgressCallback step, addRange;
    int32_t outputType = 0;

    void Run() const
    {
        // Runs on a background queue, so a failure goes through ReportError to reach the main
        // thread. The drive is remounted only after a successful write to a USB stick.
        const int error = logic->SaveDesigns(designs, path, ext, step, addRange);
        if (error != 0)
            ReportError(path, error, outputType == usbStickDevice);
        else if (outputType == usbStickDevice)
            RemovableDrives()->Remount(devicePath);
    }
};

// Returns true only when the file has been written by the time it returns. A refused replacement,
// an error and a started SHV job all give false.
bool ExpEmbLogic::SaveDesignTo(const std::shared_ptr<AppKit::Window>& parent, const std::string& path, const std::string& ext) const
{
    const StitchFormats::SubDesignList designs = m_options->designs();
    const std::string fullPath = path + "." + ext;
    std::error_code ec;
    // With the error code overload a failed lookup counts as "not there" instead of throwing, and
    // the user is asked only when a file was found.
    if (fs::exists(fs::u8path(fullPath), ec) && !AskToReplace())
        return false;
    const bool shv = m_options->selectedFormat() == eShv;
    if (!shv) {
        const int error = SaveDesigns(designs, path, ext, {}, {});
        if (error == 0)
            return true;
        Export::DisplayExportError(fullPath, error, m_options->shvOutputType == usbStickDevice);
        return false;
    }
    std::shared_ptr<IProgressForSHV> progress = MakeProgressForSHV(parent);
    progress->SetText(ProgramLocalizedString(m_options->shvOutputType != usbStickDevice ? "Writing to Floppy Disk"
                                                                                        : "Writing to USB Embroidery Stick"));
    auto job = std::make_shared<ShvJob>();
    // The copy shares the options and the hoop, so the job keeps both alive even if the caller
    // drops its own object.
    job->logic = std::make_shared<const ExpEmbLogic>(*this);
    job->designs = designs;
    job->path = path;
    job->ext = ext;
    // Each callback holds a share of the progress object, so it lives as long as the job's
    // callbacks do.
    job->step = [progress](int n) { progress->StepProgress(n); };
    job->addRange = [progress](int n) { progress->AddProgressRange(n); };
    job->outputType = m_options->shvOutputType;
    job->devicePath = GetShvPath(false);
    progress.reset(); // the callbacks own it now; the sheet ends with the job
    Foundation::DispatchAsyncGlobal([job]() mutable {
        job->Run();
        // Releases this share of the job as soon as it has run, instead of whenever the queue
        // destroys the closure. The lambda is mutable for this reason.
        job.reset();
    });
    // The job may still be running, so its outcome is unknown here; finishExportWithHandler
    // therefore reports "not written" for SHV even if the job succeeds later.
    return false;
}

// The folder the panel starts in: the last export's, else "My Designs" when it can be made.
std::optional<std::string> StartFolder(const Foundation::UserDefaults* defaults)
{
    // The stored value counts only if it is a string that parses as a file URL; anything else
    // falls through to the home folder.
    if (defaults) {
        const Foundation::Value last = defaults->ObjectForKey(kLastExportDirectoryURL);
        if (const std::string* text = last.String())
            if (auto url = Foundation::Url::UrlWithString(*text); url && url->IsFileUrl())
                return url->path;
    }
    const char* home = std::getenv("HOME");
    // With no home folder there is no suggestion, and the caller leaves the panel's own starting
    // folder alone.
    if (!home || !*home)
        return std::nullopt;
    return CreateFolderIfNotExist(std::string(home) + ExportLogic::kMyDesignsFolder, true);
}


Foundation::UserDefaults* ProgramDefaults()
{
    auto app = AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

} // namespace

namespace ExportLogic {

std::optional<std::string> ChosenPath(const std::string& answer)
{
    if (answer.empty())
        return std::nullopt;
    if (answer.front() == '/')
        return answer;
    const auto url = Foundation::Url::UrlWithString(answer);
    if (!url || !url->IsFileUrl() || url->path.empty() || url->path.front() != '/')
        return std::nullopt;
    return url->path;
}

std::pair<Export::Settings, std::string> exportSettings(const ExportEmbroidery2& dialog)
{
    const std::string ext = to_string(EFormats(dialog.ee2stgs()->selectedFormat()));
    // Path and extension are passed empty, so the settings carry no file path; the extension is
    // returned beside them for the caller to use.
    return {MakeExportSettings(*dialog.ee2stgs(), "", ""), ext};
}

int saveDesigns(const ExportEmbroidery2& dialog, const StitchFormats::SubDesignList& designs, const std::string& path,
                const std::string& ext, ProgressCallback step, ProgressCallback addRange, bool /*separateFiles*/)
{
    // Writes directly, with no panel, replace question or alert; the caller gets the engine's
    // error code and has to report it.
    return ExpEmbLogic(dialog.ee2stgs()).SaveDesigns(designs, path, ext, std::move(step), std::move(addRange));
}

// The handler is called before this returns, also on cancel and failure, and may be empty. The
// returned pointer hides its type; holding it keeps the options and the hoop alive.
std::shared_ptr<void> finishExportWithHandler(ExportEmbroidery2& dialog, const std::function<void(Export::EExportResult)>& handler,
                                              const std::shared_ptr<AppKit::Window>& parentWindow)
{
    auto logic = std::make_shared<ExpEmbLogic>(dialog.ee2stgs());
    const auto call = [&handler](bool written) {
        if (handler)
            handler(written ? Export::kExportResultWritten : Export::kExportResultNotWritten);
    };
    const ExportEmbroidery2Settings& options = logic->Options();
    const int32_t format = options.selectedFormat();
    const std::string ext = to_string(EFormats(format));
    Foundation::UserDefaults* defaults = ProgramDefaults();
    if (defaults) {
        // Stored before any panel opens, so the format is remembered even if the user cancels. The
        // folder is stored only after a successful write.
        defaults->SetObject(kQorExportLastFormat, Foundation::Value(int64_t(format)));
        defaults->Synchronize();
    }
    if (format == eShv) {
        try {
            call(logic->SaveDesignTo(parentWindow, logic->GetShvPath(true), ext));
        } catch (const ShvPathError& e) {
            RunAlertPanel_Critical(ProgramLocalizedString(e.what()));
            call(false);
        }
        return logic;
    }
    auto panel = Foundation::Make<AppKit::SavePanel>();
    std::string name = options.filename();
    const ObjC::ExportSettings preferences = ObjC::ReadSharedExportPreferences();
    // Needs both the switch and a text: "rose" with "v2" is offered as "rose v2".
    if (preferences.filenameShouldAppend && !preferences.filenameToAppend.empty())
        name += " " + preferences.filenameToAppend;
    panel->SetNameFieldStringValue(name);
    panel->SetMessage("Saving as " + ext + " file.");
    panel->SetAllowedFileTypes({ext});
    if (const auto folder = StartFolder(defaults))
        panel->SetDirectoryURL(*folder);
    if (panel->RunModal() != 1) {
        call(false);
        return logic;
    }
    const auto chosen = ChosenPath(panel->URL());
    if (!chosen) {
        // Code 2 raises the alert without a further explanation. An empty answer is passed as no
        // path, so the alert shows "?" for the name.
        Export::DisplayExportError(panel->URL().empty() ? std::optional<std::string>() : panel->URL(), 2, false);
        call(false);
        return logic;
    }
    // Whatever extension the user typed gives way to the format's.
    fs::path target = fs::u8path(*chosen);
    // The root counts as a component: "/rose.qh4" has two and loses its extension, while "/" alone
    // has one and is left untouched. SaveDesignTo adds the format's extension again.
    if (std::distance(target.begin(), target.end()) >= 2)
        target.replace_extension();
    const bool written = logic->SaveDesignTo(parentWindow, target.string(), ext);
    if (written && defaults) {
        const std::string folder = fs::u8path(*chosen).parent_path().string();
        // The closing slash marks the URL as a folder: "/a/b/rose.qh4" is remembered as "/a/b/".
        // StartFolder reads it back under the same key for the next export.
        defaults->SetObject(kLastExportDirectoryURL, Foundation::Value(Foundation::Url::FileUrlWithPath(folder + "/").AbsoluteString()));
        defaults->Synchronize();
    }
    call(written);
    return logic;
}

} // namespace ExportLogic
