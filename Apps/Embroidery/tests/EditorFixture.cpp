/*
 * Runs the whole editor inside a test process and gives tests short ways to open documents, write
 * sample files and stand in for outside services. Startup steps run once per process, while
 * settings, warnings and documents are reset around each test. A test first calls Launch, directly
 * or through LaunchWithCopyOf, and then opens or looks up documents through the shared document
 * controller. Work queued by the application is run until idle before results are read.
 */
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "SharedCode/tests/TestDesigns.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

#include <filesystem>
#include <fstream>

namespace QorSoftware::Studio::Testing {

namespace {
// Parent folders are made first because an output stream doesn't create them; binary mode keeps
// the PNG bytes unchanged.
void WriteFontFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}
} // namespace

// Opens the file in a fresh engine document, independent of any editor window, and gives null when
// opening fails.
std::shared_ptr<EmbroideryEditing::CEditingWindowDocument> ReadBackThroughTheEngine(const std::string& path)
{
    auto check = std::make_shared<EmbroideryEditing::CEditingWindowDocument>();
    check->SetEmbroiderySettings(
        std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
    return check->Open(std::filesystem::path(path).wstring()).Succeeded() ? check : nullptr;
}

// Writes three files that share a base name: "Rose" gives Rose.efnt, Rose_200x45.png and
// Rose.qorres, which ties the other two together. The name and UUID go into the JSON unescaped, so
// they must hold no quotes or backslashes. The preview is really 4 by 2 pixels, whatever its file
// name says.
void WriteUserFont(const std::filesystem::path& folder, const std::string& name, const std::string& uuid)
{
    namespace Graphics = QorPlatform::Graphics;
    auto rep = Graphics::BitmapImageRep::Create(4, 2, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
    const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    WriteFontFile(folder / (name + ".efnt"), "font " + uuid);
    WriteFontFile(folder / (name + "_200x45.png"), std::string(png.begin(), png.end()));
    WriteFontFile(folder / (name + ".qorres"),
                  "{\"qorres\":{\"displayName\":{\"en\":\"" + name + "\"},\"UUID\":\"" + uuid +
                      "\",\"type\":\"font\",\"associatedFiles\":{\"font\":\"" + name + ".efnt\",\"preview\":\"" + name +
                      "_200x45.png\"}}}");
}

using namespace QorPlatform;

EditorTest::EditorTest()
{
    // Static, so the bus and startup steps are set up by the first test only and shared by later
    // ones in the process.
    static bool started = false;
    if (!started) {
        // The editor observes and posts on the session bus: a private one, never the user's.
        Foundation::TestSessionBus::Shared();
        RunStartupSteps();
        started = true;
    }
    m_newDocument = false;
    QorSoftware::ObjC::ResetEmbellishmentWarningsForTesting();
    // The settings read this test's defaults, not an earlier test's.
    SharedData::Shared().ResetConfigureSettingsForTesting();
}

EditorTest::~EditorTest()
{
    // Loops over a copy, because closing a document can change the controller's own list.
    for (const auto& doc : std::vector(AppKit::DocumentController::Shared()->Documents()))
        doc->Close();
    harness.RunUntilIdle();
    SetWelcomeSheetMaker({});
    // The editor's machines watcher is process-wide: it stops with its test, so no thread
    // of it reads the environment while the next test's harness sets its own.
    QorSoftware::SendToMachine::ReplaceDiviviredMachinesForTesting(nullptr);
    SharedData::Shared().ResetConfigureSettingsForTesting();
}

void EditorTest::Launch(const std::vector<std::string>& arguments)
{
    auto app = AppKit::Application::Shared();
    app->SetArguments(arguments);
    std::vector<std::string> files;
    // Only file names go to the delegate, though the application gets all arguments: {"-x",
    // "a.qh4"} leaves just "a.qh4". Arguments containing the pasteboard marker are dropped too.
    for (const auto& a : arguments)
        if (!a.starts_with("-") && a.find(kOpenNewDocFromPasteboard) == std::string::npos)
            files.push_back(a);
    delegate = PrepareEditorApplication(files);
    app->FinishLaunching();
    harness.RunUntilIdle();
}

std::string EditorTest::UndoTitle()
{
    auto edit = QorPlatform::AppKit::Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu();
    // The menu is updated first so that the title and enabled state match the current document.
    // The first Edit item is taken as Undo, and a disabled one gives an empty string.
    edit->Update();
    return edit->Items()[0]->IsEnabled() ? edit->Items()[0]->Title() : "";
}

std::shared_ptr<EmbroideryWindowsController> EditorTest::LaunchWithCopyOf(const std::string& sample)
{
    const std::string copy = Temp(std::filesystem::path(sample).filename().string());
    // Working on a copy keeps the sample itself unchanged by edits and saves.
    std::filesystem::copy_file(sample, copy);
    Launch({copy});
    harness.RunUntilIdle();
    auto doc = Document();
    return doc ? doc->mainWindowController() : nullptr;
}

// Records addresses instead of reaching the network or a browser. The opened list is captured by
// reference and must outlive the environment, as must the downloads list, which may be null.
Services::HelpEnvironment EditorTest::RecordingHelpEnvironment(std::vector<std::string>& opened,
                                                               std::vector<std::string>* downloads, bool logging)
{
    Services::HelpEnvironment environment;
    environment.download = [downloads](const std::string& url) {
        if (downloads)
            downloads->push_back(url);
        // Every download succeeds with the same one-line body, whatever address is asked for.
        Skeinhub::UrlRequestResult<std::string> r;
        r.httpStatus = 200;
        r.value = "KeyboardShortcuts, 77\n";
        return r;
    };
    environment.open = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    environment.preference = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    environment.genericHelpLogging = [logging]() -> std::optional<long long> {
        return logging ? std::optional<long long>(1) : std::nullopt;
    };
    return environment;
}

std::shared_ptr<AppDocumentController> EditorTest::Controller()
{
    return std::dynamic_pointer_cast<AppDocumentController>(AppKit::DocumentController::Shared());
}

std::shared_ptr<EmbroideryDocument> EditorTest::OpenWith(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                                         const std::string& name)
{
    const std::string path = Temp(name);
    // A failed write marks the test as failed but doesn't stop it, so the open is still tried.
    EXPECT_TRUE(Services::Testing::WriteQh4(path, designs));
    return OpenFile(path);
}

std::shared_ptr<EmbroideryDocument> EditorTest::OpenFile(const std::string& path)
{
    std::shared_ptr<EmbroideryDocument> opened;
    Controller()->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(path), true,
                                                [&](std::shared_ptr<AppKit::Document> d, bool, const std::string&) {
                                                    // Stays null if the document is of another type or
                                                    // none is delivered, so callers should check the
                                                    // result.
                                                    opened = std::dynamic_pointer_cast<EmbroideryDocument>(d);
                                                });
    harness.RunUntilIdle();
    return opened;
}

std::vector<std::shared_ptr<EmbroideryDocument>> EditorTest::Documents()
{
    std::vector<std::shared_ptr<EmbroideryDocument>> out;
    // A document of another type becomes a null entry, which keeps positions equal to the
    // controller's.
    for (const auto& d : AppKit::DocumentController::Shared()->Documents())
        out.push_back(std::dynamic_pointer_cast<EmbroideryDocument>(d));
    return out;
}

std::shared_ptr<EmbroideryDocument> EditorTest::Document(size_t i)
{
    auto docs = Documents();
    return i < docs.size() ? docs[i] : nullptr;
}

} // namespace QorSoftware::Studio::Testing
