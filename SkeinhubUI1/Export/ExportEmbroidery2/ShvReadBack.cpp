/*
 * Copies the designs on an embroidery stick or floppy into a folder as VP3 files. A sheet asks for
 * the target folder, and when it closes with code 1 the medium's path is resolved and a reading
 * thread started. That thread loads the medium into a tree of folders and designs, then walks the
 * tree and writes one file per design. Its panels are handed to the main thread while it waits.
 * The target folder is shared between sheets through one string behind a mutex, and a stop token
 * can end the walk between two objects.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/ShvReadBack.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ProgressController.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchFormatsAtelierI/DMVFDD.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/DMVUSB.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

using namespace QorPlatform;
using namespace QorSoftware;
using QorSoftware::Localization::ProgramLocalizedString;
using namespace QorSoftware::AtelierI;
using namespace QorSoftware::ExportEmbroideryOSX;
namespace fs = std::filesystem;

namespace {

constexpr const char* kVp3Extension = ".vp3";
// A file name holds at most 255 bytes; the extension takes its share.
constexpr std::size_t kMaxFileNameBytes = 255 - 4;

// Held for each access to the string below, which is reached only through SavedShvReadPath and
// SetSavedShvReadPath.
std::mutex g_readPathLock;
std::string g_savedShvReadPath;

// The identifiers, outlet names and action names used here must match those in
// ReadStickOrDiskController::Describe, or the controller's fields stay empty and its buttons do
// nothing.
void BuildReadSheet(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 460, 130), AppKit::kTitledWindowMask);
    auto content = window->ContentView();
    const auto label = [&](double y, const char* id) {
        auto t = ctx.Make<AppKit::TextField>(Foundation::MakeRect(20, y, 420, 20));
        t->SetIdentifier(id);
        content->AddSubview(t);
        return t;
    };
    // A text field stripped of editing, border and background so that it reads as a plain label;
    // WindowDidLoad fills in its wording.
    auto text = label(96, "text");
    text->SetEditable(false);
    text->SetBezeled(false);
    text->SetDrawsBackground(false);
    auto folder = ctx.Make<AppKit::TextField>(Foundation::MakeRect(20, 62, 320, 22));
    folder->SetIdentifier("saveToFolder");
    content->AddSubview(folder);
    const auto button = [&](double x, double y, const char* id, const char* title, const char* action) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, y, 100, 28));
        b->SetIdentifier(id);
        b->SetTitle(ProgramLocalizedString(title));
        ctx.SetAction(b, action, ctx.Owner());
        content->AddSubview(b);
        return b;
    };
    auto choose = button(346, 60, "bnSaveToFolder", "Choose…", "chooseFolder:");
    button(230, 14, "cancel", "Cancel", "clickCancel:");
    // The carriage return as key equivalent lets the Return key press OK.
    button(340, 14, "ok", "OK", "clickOK:")->SetKeyEquivalent("\r");
    ctx.Connect("window", window);
    ctx.Connect("text", text);
    ctx.Connect("saveToFolder", folder);
    ctx.Connect("bnSaveToFolder", choose);
}

// The writer reports success as 0, which is turned into true in ok for the counting in SaveLevel.
void WriteDesign(const CDMVSHVDataFile& file, const std::wstring& path, bool& ok)
{
    Vp3Lib::CVP3ReadWrite writer;
    ok = writer.WriteToFile(Vp3Lib::CDesignHolder(static_cast<const IDesign&>(file.Design())), path.c_str(), PointI{0, 0}, true) == 0;
}

// One instance serves the whole recursion and both trees, so a yes to overwriting and the counts
// carry over from the medium to the Dxw menu. The questions are held by reference and must outlive
// the walk.
struct SaveState {
    const ShvReadQuestions& questions;
    std::stop_token stop;
    bool overwriteAll = false;
    ShvReadOutcome outcome;
};

// False stops the whole read.
bool SaveLevel(CDMVFolder* folder, const std::wstring& saveFolder, const std::wstring& prefix, SaveState& state)
{
    // A missing folder counts as a stop, the same result as a refusal to overwrite.
    if (!folder)
        return false;
    for (unsigned i = 0; i < folder->GetNumberOfObjects(); ++i) {
        // Tested before each object, so a design already being written is finished first, and
        // files written so far stay in place.
        if (state.stop.stop_requested()) {
            state.outcome.stopped = true;
            return false;
        }
        CDMVObject* child = folder->GetDMVObject(i);
        if (!child)
            continue;
        auto* childFolder = dynamic_cast<CDMVFolder*>(child);
        const bool dxw = child->CheckStatus(CDMVObject::DxwDesign);
        // The number is the object's one-based place in its folder, and folders and skipped
        // objects count too: with a folder at i = 0 and a design at i = 1, the design gets number
        // 2.
        const std::wstring name = ShvReadChildName(prefix, child->m_Name, i + 1, childFolder != nullptr, dxw);
        if (childFolder) {
            // The folder's own name becomes the prefix of its contents. No directories are made,
            // so the tree is flattened into file names, and a false from below is passed straight
            // up.
            if (!SaveLevel(childFolder, saveFolder, name, state))
                return false;
            continue;
        }
        auto* file = dynamic_cast<CDMVSHVDataFile*>(child);
        // Objects of another type or without loaded data are passed over and count neither as
        // written nor as failed.
        if (!file || !file->CheckStatus(CDMVObject::HasData))
            continue;
        std::wstring path = saveFolder;
        CDMVHelpers::PathAppend(path, Utf8PathToWide(ShvSafeFileName(name) + kVp3Extension));
        // Asked at the first clash only. Yes covers the rest of the read; no, or a missing
        // callback, ends it without setting stopped.
        if (!state.overwriteAll && CDMVHelpers::FileExists(path)) {
            if (!state.questions.overwriteAll || !state.questions.overwriteAll())
                return false;
            state.overwriteAll = true;
        }
        bool ok = false;
        WriteDesign(*file, path, ok);
        // A design that can't be written is counted and the walk goes on, so one bad design
        // doesn't cost the others.
        ++(ok ? state.outcome.written : state.outcome.failed);
    }
    return true;
}

} // namespace

// Each controller constructor calls this, and the once flag keeps the layout from being added
// again.
void RegisterReadStickOrDiskLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kReadStickOrDiskControllerLayout, BuildReadSheet}}); });
}

void ReadStickOrDiskController::Describe(Foundation::ClassBuilder<ReadStickOrDiskController>& c)
{
    c.Outlet("text", &ReadStickOrDiskController::m_text)
        .Outlet("saveToFolder", &ReadStickOrDiskController::m_saveToFolder)
        .Outlet("bnSaveToFolder", &ReadStickOrDiskController::m_bnSaveToFolder)
        .Property("saveToPath", &ReadStickOrDiskController::saveToPath, &ReadStickOrDiskController::setSaveToPath)
        .Property("useUSB", &ReadStickOrDiskController::useUSB, &ReadStickOrDiskController::setUseUSB)
        .Action("chooseFolder:", &ReadStickOrDiskController::chooseFolder)
        .Action("clickOK:", &ReadStickOrDiskController::clickOK)
        .Action("clickCancel:", &ReadStickOrDiskController::clickCancel);
}

ReadStickOrDiskController::ReadStickOrDiskController() : WindowController(kReadStickOrDiskControllerLayout)
{
    RegisterReadStickOrDiskLayout();
}

// The wording depends on m_useUSB, so setUseUSB has to be called before the window is loaded. The
// folder is taken from the first source that has one: a path already set, the saved path, then the
// default designs folder under HOME, which is created if needed and saved.
void ReadStickOrDiskController::WindowDidLoad()
{
    if (auto t = text())
        t->SetStringValue(ProgramLocalizedString(m_useUSB ? "Saving the contents of the USB Embroidery Stick."
                                                          : "Saving the contents of the Floppy Disk."));
    if (m_saveToPath.empty()) {
        m_saveToPath = SavedShvReadPath();
        if (m_saveToPath.empty()) {
            const char* home = std::getenv("HOME");
            // getenv gives null when HOME is unset, and a std::string must not be built from null.
            m_saveToPath = std::string(home ? home : "") + ExportLogic::kMyDesignsFolder;
            CreateFolderIfNotExist(m_saveToPath, false);
            SetSavedShvReadPath(m_saveToPath);
        }
    }
    if (auto field = saveToFolder())
        field->SetStringValue(m_saveToPath);
}

// The choice goes into the text field only; m_saveToPath and the saved path change when OK is
// clicked, so Cancel still discards it.
void ReadStickOrDiskController::chooseFolder(const std::shared_ptr<Foundation::Object>&)
{
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    panel->SetCanChooseFiles(false);
    panel->SetCanChooseDirectories(true);
    panel->SetDirectoryURL(Foundation::Url::FileUrlWithPath(m_saveToPath).AbsoluteString());
    if (panel->RunModal() != 1 || panel->URLs().empty())
        return;
    if (const auto path = ExportLogic::ChosenPath(panel->URLs().front()))
        if (auto field = saveToFolder())
            field->SetStringValue(*path);
}

void ReadStickOrDiskController::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    // The field is the source of truth here, since the user may have typed a path instead of
    // choosing one.
    if (auto field = saveToFolder())
        m_saveToPath = field->StringValue();
    SetSavedShvReadPath(m_saveToPath);
    End(1);
}

void ReadStickOrDiskController::clickCancel(const std::shared_ptr<Foundation::Object>&) { End(0); }

// The code reaches the completion handler given to BeginSheet in ShvReadDiskWithType, where 1
// starts the read and anything else drops it.
void ReadStickOrDiskController::End(long code)
{
    AppKit::EndSheetOf(GetWindow(), code);
}

namespace QorSoftware::ExportEmbroideryOSX {

std::string SavedShvReadPath()
{
    // The string is copied while the lock is held, so the caller's copy is unaffected by a later
    // set.
    const std::lock_guard<std::mutex> guard(g_readPathLock);
    return g_savedShvReadPath;
}

void SetSavedShvReadPath(std::string path)
{
    const std::lock_guard<std::mutex> guard(g_readPathLock);
    g_savedShvReadPath = std::move(path);
}

// The folder test comes first, so a folder is never given a number or the Dxw mark. Folder
// "Flowers" under prefix "Menu" gives "Menu-Flowers". A Dxw design "Rose" gives "Dxw-Rose",
// without prefix or number.
std::wstring ShvReadChildName(const std::wstring& prefix, const std::wstring& name, unsigned index, bool folder, bool dxw)
{
    if (folder)
        return prefix.empty() ? name : CDMVHelpers::FormatString(L"%ls-%ls", prefix.c_str(), name.c_str());
    if (dxw)
        return CDMVHelpers::FormatString(L"Dxw-%ls", name.c_str());
    // The precision of 2 pads to at least two digits: prefix "Menu", index 3 and name "Rose" give
    // "Menu-Des03-Rose", while index 120 stays "120". Without a prefix the number is left out as
    // well.
    return prefix.empty() ? name : CDMVHelpers::FormatString(L"%ls-Des%0.2d-%ls", prefix.c_str(), int(index), name.c_str());
}

// Makes one path component from a name that may carry folder prefixes: "A/B" becomes "A_B", so a
// slash on the medium can't lead into another directory. The caller adds the extension.
std::string ShvSafeFileName(const std::wstring& name)
{
    std::wstring safe;
    safe.reserve(name.size());
    for (wchar_t c : name)
        safe.push_back(c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F ? L'_' : c);
    // Cut after conversion because the limit is in bytes and one character can take several in
    // UTF-8.
    std::string utf8 = CutUtf8(WidePathToUtf8(safe), kMaxFileNameBytes);
    if (utf8.empty() || utf8 == "." || utf8 == "..")
        utf8 = "_";
    return utf8;
}

// Counts the designs first so that an empty medium leads to one message and no writing. The count
// covers objects with data, while SaveLevel also checks the type, and it may end early, so written
// plus failed can be less than found.
ShvReadOutcome SaveMediumIntoFolder(CDMVFolder& medium, CDMVFolder* dxwMenu, const std::string& folder,
                                    const ShvReadQuestions& questions, std::stop_token stop)
{
    SaveState state{questions, std::move(stop)};
    state.outcome.found = medium.GetNumberOfObjectsWithFlag(CDMVObject::HasData, CDMVFolder::CountChildren | CDMVFolder::CountInChildren);
    if (dxwMenu)
        state.outcome.found += dxwMenu->GetNumberOfObjectsWithFlag(CDMVObject::HasData, CDMVFolder::CountChildren | CDMVFolder::CountInChildren);
    if (state.outcome.found == 0) {
        if (questions.noDesignsFound)
            questions.noDesignsFound();
        return state.outcome;
    }
    const std::wstring target = Utf8PathToWide(folder);
    // The Dxw menu is walked only if the medium's own tree ran to its end; a stop or a refused
    // overwrite there ends both.
    if (SaveLevel(&medium, target, {}, state) && dxwMenu)
        SaveLevel(dxwMenu, target, {}, state);
    // Reported once with the total, also when the walk ended early.
    if (state.outcome.failed > 0 && questions.reportFailures)
        questions.reportFailures(state.outcome.failed);
    return state.outcome;
}

// The medium follows the output type in the settings, not the kind of read asked for. An unset or
// empty path, or another output type, throws, and ShvReadDiskWithType shows the text in a panel.
std::string ShvReadPath(const ExportEmbroidery2Settings& settings)
{
    ExportEmbroidery2Settings::Text path;
    switch (settings.shvOutputType) {
    case usbStickDevice: path = settings.shvUsbStickDevice; break;
    case floppyDevice: path = settings.shvFloppyDevice; break;
    case floppyToFolder: path = settings.shvFloppySaveToFolder; break;
    default: break;
    }
    if (!path || path->empty())
        throw std::runtime_error("com.skeinhub.dirozarida1.qoruiframework.export.getShvPath: Internal error.");
    return *path;
}

ShvReadThread::~ShvReadThread()
{
    // The stop request must come before the join, or the destructor would wait for the whole
    // medium to be read and written.
    m_thread.request_stop();
    Join();
}

void ShvReadThread::Start(std::function<void(std::stop_token)> work)
{
    // Cleared before the thread exists; done afterwards, it could wipe out the true set by a very
    // short run.
    m_finished->store(false);
    // The thread holds its own share of the flag, so it can still set it after being detached and
    // outliving this object. Assigning over a jthread that is still joinable first requests its
    // stop and joins it.
    m_thread = std::jthread([work = std::move(work), finished = m_finished](std::stop_token stop) {
        work(std::move(stop));
        finished->store(true);
    });
}

void ShvReadThread::Join()
{
    // Covers a thread that was never started and one already joined or detached.
    if (!m_thread.joinable())
        return;
    try {
        m_thread.join();
    } catch (const std::system_error& e) {
        Foundation::Log("reading thread not joined (%s): left to run\n", e.what());
        // Once detached, the jthread is no longer joinable, so its destructor won't try the join
        // again.
        m_thread.detach();
    }
}

namespace {

// Body of the reading thread. Exceptions are caught here because one that leaves a thread's
// function terminates the program.
void RunRead(EShvReadStick type, const std::string& mediumPath, const std::string& folder,
             const std::weak_ptr<AppKit::Window>& parentWindow, std::stop_token stop)
{
    try {
        std::shared_ptr<IProgressForSHV> progress = MakeProgressForSHV(parentWindow.lock(), stop);
        progress->InitUI();
        // The medium keeps plain pointers to these two callbacks, so they are declared before it
        // and destroyed after it. Each holds a share of the progress object.
        const CDMVObject::ProgressCallback step = [progress](int n) { progress->StepProgress(n); };
        const CDMVObject::ProgressCallback range = [progress](int n) { progress->AddProgressRange(n); };
        std::unique_ptr<CDMVFolder> medium;
        CDMVMenu* dxw = nullptr;
        if (type == readFloppy) {
            medium = std::make_unique<CDMVFDD>();
        } else {
            auto stick = std::make_unique<CDMVUSB>();
            // Points into the stick object. Moving the unique_ptr hands over ownership without
            // moving the object, so the pointer stays valid as long as medium lives. For a floppy
            // it stays null and only one tree is saved.
            dxw = &stick->m_DxwMenu;
            medium = std::move(stick);
        }
        medium->m_pStepProgress = &step;
        medium->m_pAddProgressRange = &range;
        // A result of 0 ends the read before anything is counted or written, so no "No designs
        // found." panel appears either.
        if (medium->ReadFrom(Utf8PathToWide(mediumPath), int(QORConfigureSettingsBase::ThreadManufacturerForImport())) == 0)
            return;
        // Panels belong on the main thread. The hand-over is synchronous, which is what allows the
        // work to capture locals such as yes by reference.
        const auto onMain = [&stop](const std::function<void()>& work) { Foundation::DispatchSyncMain(work, stop); };
        ShvReadQuestions questions;
        questions.noDesignsFound = [&] { onMain([] { RunAlertPanel_Warning(ProgramLocalizedString("No designs found."), {}, {AppKit::AlertStyle::Informational}); }); };
        questions.overwriteAll = [&] {
            bool yes = false;
            onMain([&yes] {
                auto alert = Foundation::Make<AppKit::Alert>();
                alert->SetStyle(AppKit::AlertStyle::Informational);
                alert->SetMessageText(ProgramLocalizedString("Overwriting all embroideries with same name. Is this OK?"));
                alert->AddButton(QorUIFramework_BnTextYes());
                alert->AddButton(QorUIFramework_BnTextNo());
                // 1000 is AppKit's code for the first button added, so Yes must be added before
                // No.
                yes = alert->RunModal() == 1000;
            });
            return yes;
        };
        questions.reportFailures = [&](unsigned failed) {
            onMain([failed] {
                RunAlertPanel_Warning(ProgramLocalizedString("Some designs could not be saved."),
                                      std::to_string(failed) + " " + ProgramLocalizedString("designs could not be written as VP3 files."));
            });
        };
        SaveMediumIntoFolder(*medium, dxw, folder, questions, stop);
    } catch (const Foundation::HandOverStopped&) {
        // The page is going: nothing more is shown.
    } catch (const std::exception& e) {
        Foundation::Log("reading %s back failed: %s\n", mediumPath.c_str(), e.what());
    }
}

} // namespace

// Returns once the sheet has been begun; the rest happens in its completion handler. Nothing
// happens if the settings, parent or thread slot is missing.
void ShvReadDiskWithType(EShvReadStick type, const std::shared_ptr<ExportEmbroidery2Settings>& settings,
                         const std::shared_ptr<AppKit::Window>& parent, const std::shared_ptr<ShvReadThread>& threadSlot)
{
    if (!settings || !parent || !threadSlot)
        return;
    auto sheet = Foundation::Make<ReadStickOrDiskController>();
    // Set before GetWindow, because WindowDidLoad picks its wording from it.
    sheet->setUseUSB(type == readUsbStick);
    auto window = sheet->GetWindow();
    // The handler shares the sheet to keep it alive until it closes, but holds the parent and the
    // thread slot weakly. If the slot's owner has gone by then, no read is started.
    parent->BeginSheet(window, [sheet, type, settings, parentWindow = std::weak_ptr<AppKit::Window>(parent),
                               slot = std::weak_ptr<ShvReadThread>(threadSlot)](long code) {
        const auto thread = slot.lock();
        if (code != 1 || !thread)
            return;
        sheet->GetWindow()->OrderOut();
        std::string mediumPath;
        try {
            // Resolved here, when OK is clicked, so the thread gets plain strings and never reads
            // the shared settings itself.
            mediumPath = ShvReadPath(*settings);
        } catch (const std::exception& e) {
            RunAlertPanel_Critical(ProgramLocalizedString("Internal error."), e.what());
            return;
        }
        try {
            thread->Start([type, mediumPath, folder = sheet->saveToPath(), parentWindow](std::stop_token stop) {
                RunRead(type, mediumPath, folder, parentWindow, std::move(stop));
            });
        } catch (const std::system_error&) {
            RunAlertPanel_Critical(ProgramLocalizedString("thread constructor failed"));
        }
    });
}

} // namespace QorSoftware::ExportEmbroideryOSX
