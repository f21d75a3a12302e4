// The document's sheets that change the project as a whole (another hoop) or export sewing
// aids (the decoration template with its alignment design, the appliqué pieces).
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"
#include "SkeinhubUI1/Export/CutterExports/ExportAppliquePieces.h"
#include "SkeinhubUI1/Export/CutterExports/ExportDecorationTemplate.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"

#include <cstdlib>
#include <filesystem>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using Localization::ProgramLocalizedString;

namespace {

// A window holding the dialog's view, without the resizable style, `extraHeight` points
// taller than the view.
std::shared_ptr<AppKit::Window> SheetWindowForDialog(AppKit::ViewController& dialog, double extraHeight)
{
    // A dialog without a view gives a null window, which both callers test before they begin a
    // sheet.
    auto view = dialog.GetView();
    if (!view)
        return nullptr;
    auto size = view->Frame().size;
    auto window = Foundation::Make<AppKit::Window>(AppKit::Rect{{0, 0}, size}, AppKit::kTitledWindowMask);
    window->SetContentView(view);
    // The height is added to the frame the window computed around the content, not to the view's
    // size, so the room taken by the title bar is kept. An extra of 10 makes the frame 10 points
    // taller; 0 leaves it alone.
    if (extraHeight != 0) {
        auto frame = window->Frame();
        frame.size.height += extraHeight;
        window->SetFrame(frame);
    }
    return window;
}

} // namespace

void EmbroideryDocument::selectHoop()
{
    auto window = WindowForSheet();
    if (!window)
        return;
    auto picker = Foundation::Make<HoopPicker>();
    picker->setIsMetric(SharedData::Shared().configureSettings().isMetric());
    // The picker is given only a raw pointer to this catalogue, so the shared pointer has to be
    // held for as long as the picker may read it.
    auto db = SharedData::Shared().hoopDatabase();
    picker->setHoopDb(db.get());
    // Sets the current hoop before the sheet is shown, so the picker starts from the document's
    // choice.
    picker->setHoopId(hoopId(), true);
    auto sheet = picker->GetWindow();
    if (!sheet)
        return;
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // The picker and the catalogue it reads stay until the sheet has ended.
    window->BeginSheet(sheet, [weak, picker, db](long code) {
        auto doc = weak.lock();
        // The picker is asked only when the document still exists and the sheet ended with OK.
        // Otherwise the hoop stays null and the document is left as it was.
        auto hoop = doc && code == AppKit::kModalResponseOK ? picker->currentHoop() : nullptr;
        if (!hoop)
            return;
        // The same hoop again still regenerates and rechecks.
        doc->setHoopId(hoop);
        // The order matters: the designs are regenerated with the new hoop in place, the in-hoop
        // state is then worked out from the result, and the control panel is refreshed last.
        doc->UpdateAllDesigns();
        doc->updateInHoop();
        if (doc->m_mainWindowController)
            doc->m_mainWindowController->updateControlPanel();
    });
}

// Without a design list the answer is false; otherwise the list itself decides. The appliqué query
// below works the same way.
bool EmbroideryDocument::canExportDecorationTemplate() const
{
    auto list = getDesignsList();
    return list && list->CanExportBeads();
}

bool EmbroideryDocument::hasApplique() const
{
    auto list = getDesignsList();
    return list && list->CanExportApplique();
}

void EmbroideryDocument::exportDecorationTemplate()
{
    auto list = getDesignsList();
    auto window = WindowForSheet();
    if (!m_commonDoc || !list || !window)
        return;
    // An empty result ends the command without a sheet.
    auto designs = getDesignsForExportFunctionsWithDocument(m_commonDoc, Qh4::EmbSubDesignType::Beads, true);
    if (!designs)
        return;
    auto dialog = Foundation::Make<ExportDecorationTemplate>();
    // The stored parameters are loaded before the sheet appears and written back only after OK, so
    // cancelling leaves the earlier ones in place.
    dialog->restoreParameters();
    auto sheet = SheetWindowForDialog(*dialog, 10);
    if (!sheet)
        return;
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // The callback runs after this method has returned, so it owns the designs and the dialog. The
    // document is held weakly and may be gone by then.
    window->BeginSheet(sheet, [weak, dialog, designs = std::move(*designs)](long code) {
        auto doc = weak.lock();
        if (!doc || code != AppKit::kModalResponseOK)
            return;
        // A null alignment design skips the insertion only; the parameters are stored either way.
        if (std::shared_ptr<Qh4::IEmbSubDesign> alignment = dialog->applyAlgorithmWithDesigns(designs, doc->DisplayName()))
            doc->insertDecorationAlignmentDesign(std::move(alignment));
        dialog->storeParameters();
    });
}

void EmbroideryDocument::insertDecorationAlignmentDesign(std::shared_ptr<Qh4::IEmbSubDesign> alignment)
{
    auto designList = getDesignsList();
    if (!alignment || !designList || !m_commonDoc)
        return;
    // The removal comes before the insertion, so it cannot touch the new design.
    designList->RemoveAlignmentDesigns(false, true);
    // The type is set before the design is handed over, so the document receives it already marked
    // as an alignment design.
    alignment->SetType(Qh4::EmbSubDesignType::AlignmentLast);
    m_commonDoc->InsertDesigns({alignment});
    updateDocumentWithOption(0, ProgramLocalizedString("Insert Decoration Alignment Design").c_str());
    updateInHoop();
}

void EmbroideryDocument::exportAppliquePieces()
{
    auto window = WindowForSheet();
    if (!m_commonDoc || !window)
        return;
    auto designs = getDesignsForExportFunctionsWithDocument(m_commonDoc, Qh4::EmbSubDesignType::Embroidery, true);
    if (!designs)
        return;
    Foundation::UserDefaults* defaults = AppKit::Application::Shared()->Defaults();
    // A document without a file leaves this path empty, and the suggested file name below is then
    // empty too.
    const std::string documentPath = HasFile() ? FileUrl().path : std::string();

    const std::string folder = StoredPathOrMyDesignsFolder(kExportAppliquePiecesFolder);
    // Shared because the callback uses it after this method has returned, and because the export
    // can leave a chosen folder in it that is read back afterwards.
    auto files = std::make_shared<FoldersAndFiles>();
    files->folder = Utf8ToUtf16(folder);
    // Only the last part of the path is taken, with its extension; the folder comes from the
    // remembered one above.
    files->filename = Utf8ToUtf16(documentPath.empty() ? std::string() : std::filesystem::path(documentPath).filename().string());

    auto dialog = Foundation::Make<ExportAppliquePieces>();
    // Parameters are applied only if a dictionary was stored; otherwise the dialog keeps its own
    // initial values.
    if (defaults)
        if (const auto* stored = defaults->ObjectForKey(kExportAppliquePiecesParameters).Dictionary())
            dialog->initParametersFromDictionary(*stored);
    auto sheet = SheetWindowForDialog(*dialog, 0);
    if (defaults)
        defaults->Synchronize();
    if (!sheet)
        return;
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    window->BeginSheet(sheet, [weak, dialog, sheet, files, designs = std::move(*designs)](long code) {
        auto doc = weak.lock();
        if (!doc || code != AppKit::kModalResponseOK)
            return;
        // Printing takes its own way out: it returns before the block at the end, so neither
        // folder nor parameters are stored.
        if (dialog->shouldPrintNow()) {
            // The sheet is taken off first, because printing is given the same document window to
            // work on.
            sheet->OrderOut();
            // The dialog lives until its print job has ended.
            dialog->printWithDesigns(designs, doc->WindowForSheet(), [dialog] {});
            return;
        }
        // Only the result 2 goes on to remember the folder and parameters; any other result leaves
        // the defaults unchanged.
        if (ExportAppliquePieces::algorithmWithSettings(*dialog, designs, *files) != 2)
            return;
        if (auto* defaults = AppKit::Application::Shared()->Defaults()) {
            // Without a newly chosen folder the remembered one stays. The text is turned back from
            // UTF-16 to UTF-8, the reverse of the conversion made when the sheet was prepared.
            if (files->chosenFolder)
                defaults->SetObject(kExportAppliquePiecesFolder, Foundation::Value(Utf16ToUtf8(*files->chosenFolder)));
            defaults->SetObject(kExportAppliquePiecesParameters, Foundation::Value(dialog->parametersWithFriendlyNames(false)));
            defaults->Synchronize();
        }
    });
}

} // namespace QorSoftware::Studio
