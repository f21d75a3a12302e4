/*
 * Builds the manager's window and carries out import, export and delete on the shared user fill
 * database. The entry function at the end creates the manager, sets its start fill and user
 * source, and shows it as a sheet or application-modal. The actions touch the database only under
 * ClassLock, and alerts and panels run after that lock is released. After a successful import or
 * delete the catalogue is bumped, the pages are rebuilt with a fill selected, and modifyCount goes
 * up. Closing ends the sheet or modal loop, and the completion then learns from modifyCount
 * whether anything changed.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector_ManageMyFills.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Databases/UserFillBitmap/FillBitmapFilter.h"
#include "Databases/UserFills.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/ConfirmOKCancel.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include <algorithm>
#include <climits>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Catalogue = ShapeListObjects::FillPatternCatalogue;

namespace {

// A picture file bigger than this is not read.
constexpr std::uintmax_t kMaxImportFileBytes = 256u << 20;
// Pictures are drawn no larger than this on either side before the size check: every
// picture with a side over the import's limit is still refused, and a huge page or
// bitmap never becomes a huge allocation.
constexpr int32_t kImportDrawLimit = FillPatternSelector_ManageMyFills::kMaxImportSide * 2;

// Action strings such as "fpsImport:" must equal those registered in Describe, and the names given
// to Connect match the owner's fields, such as categoriesPopup.
void BuildManageMyFills(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 460, 340));
    window->SetTitle(ProgramLocalizedString("My Patterns"));
    auto& content = *window->ContentView();
    const auto owner = ctx.Owner();

    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(15, 304, 230, 24));
    popup->SetIdentifier("categoriesPopup");
    content.AddSubview(popup);
    ctx.SetAction(popup, "categoryChosen:", owner);
    ctx.Connect("categoriesPopup", popup);

    auto placeholder = ctx.Make<AppKit::View>(Foundation::MakeRect(15, 80, 430, 216));
    content.AddSubview(placeholder);
    ctx.Connect("placeholderForFillPatternSelector", placeholder);

    // A null enabledBy leaves the button unbound, so Import stays usable when there are no fills
    // yet. Export and Delete follow the owner's keys of those names.
    const struct {
        const char* title;
        const char* action;
        double x, y, width;
        const char* enabledBy;
    } buttons[] = {{"<", "btnClickPageBack:", 15, 48, 40, nullptr},
                   {">", "btnClickPageForward:", 59, 48, 40, nullptr},
                   {"Import", "fpsImport:", 15, 12, 90, nullptr},
                   {"Export", "fpsExport:", 110, 12, 90, "canExportMyFill"},
                   {"Delete", "fpsDelete:", 205, 12, 90, "canDeleteMyFill"},
                   {"Close", "clickClose:", 355, 12, 90, nullptr}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, b.y, b.width, 28));
        // The arrows are shown as they stand and the other titles are translated. The identifier
        // keeps the untranslated title, so it is the same in every language.
        button->SetTitle(b.title[0] == '<' || b.title[0] == '>' ? b.title : ProgramLocalizedString(b.title));
        button->SetIdentifier(b.title);
        content.AddSubview(button);
        ctx.SetAction(button, b.action, owner);
        if (b.enabledBy)
            ctx.Bind(button, "enabled", owner, b.enabledBy);
    }
    ctx.Connect("window", window);
}

void RegisterManageMyFillsLayout()
{
    // Each new manager calls this, but the layout is added once per process, even when two threads
    // arrive together.
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{FillPatternSelector_ManageMyFills::kLayoutName, BuildManageMyFills}});
    });
}

std::string LastPathComponent(const std::string& path)
{
    // "/a/b.png" gives "b.png"; a path without a slash comes back whole.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowImportError(const std::string& path, bool sizeRefused)
{
    // The whole format is the translation key, so a translation has to keep the %@ that receives
    // the file name.
    const char* format = sizeRefused ? "Import failed - cannot load picture - %@.\nThe width and height must be "
                                       "between 120 to 700 pixels."
                                     : "Import failed - cannot load picture - %@.";
    RunAlertPanel_Critical(Foundation::LocalizedStringWithFormat(ProgramLocalizedString(format),
                                                                 {Foundation::Value(LastPathComponent(path))}));
}

void ShowExportError() { RunAlertPanel_Critical(ProgramLocalizedString("Unable to Export My Fill image")); }

// The database index of a fill number; nothing below the first user number.
std::optional<unsigned> IndexOfFill(int32_t number)
{
    // The unsigned subtraction folds two checks into one: 501 gives 0 and 503 gives 2, while 500
    // wraps to 4294967295 and the -1 of an empty selection to 4294966794, both past the limit and
    // so refused.
    const uint32_t index = uint32_t(number) - uint32_t(FillPatternSelector::kFirstUserFill);
    return index < uint32_t(INT32_MAX) ? std::optional<unsigned>(index) : std::nullopt;
}

// Keeps the window alive while it is a sheet and carries the completion.
struct QorRunManageMyFills {
    std::shared_ptr<FillPatternSelector_ManageMyFills> fps;
    std::function<void(bool)> fn;

    void sheetDidEnd(const std::shared_ptr<AppKit::Window>& sheet, long /*returnCode*/)
    {
        // The sheet is taken off the screen before the completion runs, so whatever the completion
        // shows does not appear beneath it.
        if (sheet)
            sheet->OrderOut();
        if (fn && fps)
            fn(fps->modifyCount() > 0);
    }
};

} // namespace

void FillPatternSelector_ManageMyFills::Describe(Foundation::ClassBuilder<FillPatternSelector_ManageMyFills>& c)
{
    c.Property("countOfMyFills", &FillPatternSelector_ManageMyFills::countOfMyFills)
        .Action("clickClose:", &FillPatternSelector_ManageMyFills::clickClose)
        .Action("fpsImport:", &FillPatternSelector_ManageMyFills::fpsImport)
        .Action("fpsExport:", &FillPatternSelector_ManageMyFills::fpsExport)
        .Action("fpsDelete:", &FillPatternSelector_ManageMyFills::fpsDelete);
}

// The base constructor gets only the layout's name and runs before the registration, so the layout
// must not be looked up until this body has run.
FillPatternSelector_ManageMyFills::FillPatternSelector_ManageMyFills() : FillPatternSelector(kLayoutName)
{
    RegisterManageMyFillsLayout();
}

// The mutex is not recursive: code that holds it must not call forgetUserFills, which takes it
// again.
std::mutex& FillPatternSelector_ManageMyFills::ClassLock()
{
    static std::mutex m;
    return m;
}

namespace {
std::shared_ptr<QorSoftware::Data::CUserFills>& SharedUserFills()
{
    static std::shared_ptr<QorSoftware::Data::CUserFills> fills;
    return fills;
}
} // namespace

// Takes no lock itself; callers hold ClassLock across this call and their use of the handle. A
// failed open leaves the shared slot empty, which is what makes the next call try again.
std::shared_ptr<QorSoftware::Data::CUserFills> FillPatternSelector_ManageMyFills::tryToGetUserFills()
{
    auto& fills = SharedUserFills();
    if (!fills) {
        auto opened = std::make_shared<QorSoftware::Data::CUserFills>();
        if (opened->TryOpen(false))
            fills = std::move(opened);
    }
    return fills;
}

void FillPatternSelector_ManageMyFills::forgetUserFills()
{
    // Only the shared slot is emptied. A caller that still holds a copy of the pointer keeps the
    // old database object alive until it lets go.
    std::lock_guard guard(ClassLock());
    SharedUserFills().reset();
}

int32_t FillPatternSelector_ManageMyFills::countOfMyFills() const
{
    // Thirteen fills lie on pages of 12 and 1 and give 13. Rows emptied by a delete are on no
    // page, so the count can be lower than the highest index plus one.
    std::size_t n = 0;
    for (const Value& record : categories())
        n += PageValues(record).size();
    return int32_t(n);
}

void FillPatternSelector_ManageMyFills::updateDisplayedMyFillsSelecting(int32_t index)
{
    // The records must be rebuilt first, since the numbers below are read from them and the old
    // ones may still list a deleted fill.
    fillCategories();
    std::vector<int32_t> numbers;
    for (const Value& record : categories()) {
        const auto values = PageValues(record);
        numbers.insert(numbers.end(), values.begin(), values.end());
    }
    if (numbers.empty()) {
        setSelectedCategory(Value());
        return;
    }
    // A deleted fill leaves a gap in the numbers: the first fill at or after the wanted
    // place, else the last.
    std::sort(numbers.begin(), numbers.end());
    // With 501, 502 and 504 left, index 2 asks for 503 and lands on 504; index 4 asks for 505,
    // finds nothing at or after it and takes 504. A negative index counts as 0.
    const int32_t wanted = kFirstUserFill + std::max(index, 0);
    const auto it = std::lower_bound(numbers.begin(), numbers.end(), wanted);
    jumpToFillPattern(it == numbers.end() ? numbers.back() : *it);
}

void FillPatternSelector_ManageMyFills::clickClose(const std::shared_ptr<Object>&)
{
    // Stopping the modal loop lets RunModalForWindow return in the function that opened the
    // window, which then calls the completion. A sheet reaches its completion through EndSheetWith
    // instead.
    if (isRunModalForWindow) {
        AppKit::Application::Shared()->StopModal();
        if (auto window = GetWindow())
            window->OrderOut();
        return;
    }
    EndSheetWith(0);
}

void FillPatternSelector_ManageMyFills::fpsImport(const std::shared_ptr<Object>&)
{
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    panel->SetAllowedFileTypes(Graphics::Image::ReadableFileTypes());
    // The panel answers later, so its handler holds the manager weakly: if the manager has gone by
    // then, the choice is dropped.
    std::weak_ptr<FillPatternSelector_ManageMyFills> weak =
        std::static_pointer_cast<FillPatternSelector_ManageMyFills>(shared_from_this());
    panel->BeginSheetModal(GetWindow(), [weak, panel](long code) {
        auto self = weak.lock();
        if (!self || code != AppKit::kModalResponseOK || panel->URL().empty())
            return;
        // The panel is hidden before the import starts, because a refused picture brings up a
        // modal alert.
        if (auto w = panel->GetWindow())
            w->OrderOut();
        self->fspImportFromURL(panel->URL());
    });
}

void FillPatternSelector_ManageMyFills::fspImportFromURL(const std::string& path)
{
    // A file that is too big, unreadable, empty or not a picture ends in the same general alert;
    // the alert naming the limits is kept for pictures that load but have the wrong size.
    const auto bytes = QorReadFileBytes(path, kMaxImportFileBytes);
    const auto image = bytes && !bytes->empty() ? Graphics::Image::WithData(bytes->data(), bytes->size()) : nullptr;
    QorSoftware::Graphics::CColourMap32bit picture;
    if (!image || !QorSoftware::Graphics::NSImageToCM32LimitSize(*image, picture, 0, kImportDrawLimit)) {
        ShowImportError(path, false);
        return;
    }
    const int32_t width = picture.GetSize().width, height = picture.GetSize().height;
    // Both limits are inclusive: 120 and 700 pass, 119 and 701 are refused, and each side is
    // checked separately.
    if (width < kMinImportSide || width > kMaxImportSide || height < kMinImportSide || height > kMaxImportSide) {
        ShowImportError(path, true);
        return;
    }
    // The conversion is done before the lock is taken, so another manager waits only for the
    // database write. An empty result is never stored.
    const auto stored = QorSoftware::Graphics::FillPatternDB::PrepareImageForUserFillDB(picture);
    bool added = false;
    {
        std::lock_guard guard(ClassLock());
        if (auto fills = tryToGetUserFills())
            added = !stored.empty() && fills->AddUserFill(width, height, stored);
    }
    if (!added) {
        ShowImportError(path, false);
        return;
    }
    // The bump comes before the pages are rebuilt, because thumbnails of user fills are cached by
    // number and have to be dropped before the grid asks for them again. The index -1 then selects
    // the lowest fill number.
    Catalogue::BumpUserFillsDB();
    updateDisplayedMyFillsSelecting(-1);
    setModifyCount(modifyCount() + 1);
}

void FillPatternSelector_ManageMyFills::fpsExport(const std::shared_ptr<Object>&)
{
    if (!canExportMyFill())
        return;
    const int32_t number = selectedPattern();
    std::shared_ptr<Graphics::BitmapImageRep> rep;
    {
        std::lock_guard guard(ClassLock());
        const auto fills = tryToGetUserFills();
        const auto index = IndexOfFill(number);
        const auto rows = fills ? fills->EnumerateUserFills() : std::vector<QorSoftware::Data::UserFillData>();
        // The index is a row position, so fill 503 reads rows[2]. This relies on deleted fills
        // leaving their row in place; an index past the end yields no bitmap and leads to the
        // export alert.
        auto bitmap = index && *index < rows.size() ? QorSoftware::Data::GetBitmap(rows[*index]) : nullptr;
        if (bitmap) {
            QorSoftware::Graphics::MakeOpaque(*bitmap, 0, {});
            Graphics::Image image;
            if (QorSoftware::Graphics::NSImageFromCM32(image, *bitmap, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                       QorSoftware::Graphics::eNSImageNotFlipped))
                for (const auto& r : image.Representations())
                    if (r->GetKind() == Graphics::ImageRep::Kind::Bitmap) {
                        // The first bitmap representation is kept and shared with the save panel's
                        // handler, so the database is not needed again once the lock is released.
                        rep = std::static_pointer_cast<Graphics::BitmapImageRep>(r);
                        break;
                    }
        }
    }
    if (!rep) {
        ShowExportError();
        return;
    }
    auto panel = Foundation::Make<AppKit::SavePanel>();
    panel->SetNameFieldStringValue(std::to_string(number));
    panel->SetAllowedFileTypes({"png"});
    panel->SetAllowsOtherFileTypes(false);
    panel->BeginSheetModal(GetWindow(), [panel, rep](long code) {
        if (code == 0)
            return;
        // The PNG is encoded only once the user has confirmed. A failed encoding, an empty path
        // and a failed write all give the same alert.
        const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
        if (png.empty() || panel->URL().empty() || !Foundation::WriteFileAtomically(panel->URL(), png))
            ShowExportError();
    });
}

void FillPatternSelector_ManageMyFills::fpsDelete(const std::shared_ptr<Object>&)
{
    // The index is fixed before the question is asked, so the fill deleted is the one selected
    // when the button was pressed.
    const auto index = IndexOfFill(selectedPattern());
    {
        // This first look only spares the user a question when the database cannot be opened; the
        // lock ends with the block.
        std::lock_guard guard(ClassLock());
        if (!tryToGetUserFills())
            return;
    }
    // Asked before the lock is taken: a modal alert runs the loop, and another manager's
    // action inside it must not wait on this one.
    if (!QorSoftware::ConfirmOKCancel(ProgramLocalizedString(
            "Are you sure you want to delete the selected pattern?\nThis action cannot be undone.")))
        return;
    bool deleted = false;
    {
        std::lock_guard guard(ClassLock());
        // The handle is fetched again because forgetUserFills may have dropped it while the alert
        // was up.
        const auto fills = tryToGetUserFills();
        deleted = fills && index && fills->DeleteUserFillByIndex(*index);
    }
    if (!deleted)
        return;
    Catalogue::BumpUserFillsDB();
    // The deleted fill's own index is passed, so the selection moves to the next fill, or to the
    // last one when none follows.
    updateDisplayedMyFillsSelecting(int32_t(*index));
    setModifyCount(modifyCount() + 1);
}

void QorRunManageMyFillsWithCompletionHandler(const std::shared_ptr<AppKit::Window>& window,
                                              std::function<void(bool)> completion)
{
    auto runner = std::make_shared<QorRunManageMyFills>();
    runner->fps = Foundation::Make<FillPatternSelector_ManageMyFills>();
    runner->fn = std::move(completion);
    auto& fps = *runner->fps;
    // The start number and the source are set before GetWindow is first called, since the window
    // builds its pages from them as it loads. The system source stays null, which leaves the
    // user's fills alone.
    fps.setFillPattern(FillPatternSelector::kFirstUserFill);
    fps.fnUserGetter = Catalogue::GetUserFillNumbers;
    if (window) {
        fps.isRunModalForWindow = false;
        // The handler's copy of runner is what keeps the manager alive after this function
        // returns.
        window->BeginSheet(fps.GetWindow(), [runner](long code) { runner->sheetDidEnd(runner->fps->GetWindow(), code); });
        return;
    }
    // clickClose reads this flag to choose how to close, so it must be set before the window can
    // be used.
    fps.isRunModalForWindow = true;
    AppKit::Application::Shared()->RunModalForWindow(fps.GetWindow());
    if (runner->fn)
        runner->fn(fps.modifyCount() > 0);
}
