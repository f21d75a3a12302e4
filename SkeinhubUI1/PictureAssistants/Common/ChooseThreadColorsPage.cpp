/*
 * Builds and drives the assistant page where a picture's colors are matched to threads, with two
 * previews, a manufacturer pop-up, a color count and a table of rows. BuildPage serves two kinds
 * of page and adds background controls when quickCreate is set. The rows live in the array
 * controller m_threadsAC, which the table is bound to; SetRows replaces them together with the
 * selection. The picking state lives in the source preview, not in the page. Outlets are empty
 * until the view is loaded, so initializePage loads it before filling the pop-up.
 */
#include "SkeinhubUI1/PictureAssistants/Common/ChooseThreadColorsPage.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <algorithm>

using namespace QorPlatform;
using Foundation::MakeRect;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 760, kHeight = 470;
// The previews reach from 214 to 444, with their titles above them up to 468 of the page's 470.
// They stand side by side at 16 and 384, which leaves a gap of 8.
constexpr double kPreviewWidth = 360, kPreviewHeight = 230, kPreviewY = 214;
constexpr double kButtonX = 640, kButtonWidth = 110;

// The action string is also the button's identifier, so renaming an action changes how the button
// is found as well.
std::shared_ptr<AppKit::Button> AddButton(AppKit::LayoutContext& ctx, AppKit::View& view, const char* title,
                                          const char* action, Foundation::Rect frame)
{
    auto button = ctx.Make<AppKit::Button>(frame);
    button->SetTitle(ProgramLocalizedString(title));
    button->SetIdentifier(action);
    view.AddSubview(button);
    ctx.SetAction(button, action, ctx.Owner());
    return button;
}

void AddPreview(AppKit::LayoutContext& ctx, AppKit::View& view, const char* title, const char* outlet, double x)
{
    view.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(title),
                                             MakeRect(x, kPreviewY + kPreviewHeight + 4, kPreviewWidth, 20)));
    // The zoom view fills its superview: a scroll view of the preview's size.
    auto scroll = ctx.Make<AppKit::ScrollView>(MakeRect(x, kPreviewY, kPreviewWidth, kPreviewHeight));
    auto preview = ctx.Make<QorViewPhoto>(MakeRect(0, 0, kPreviewWidth, kPreviewHeight));
    preview->SetIdentifier(outlet);
    scroll->SetDocumentView(preview);
    view.AddSubview(scroll);
    ctx.Connect(outlet, preview);
}

void BuildPage(AppKit::LayoutContext& ctx, bool quickCreate)
{
    const auto owner = ctx.Owner();
    // An owner of another class gives null here, and the table is then built without its bindings
    // to threadsAC.
    const auto page = std::dynamic_pointer_cast<ChooseThreadColorsPage>(owner);
    auto view = ctx.Make<AppKit::View>(MakeRect(0, 0, kWidth, kHeight));
    AddPreview(ctx, *view, "Picture", "ctrlSourcePreview", 16);
    AddPreview(ctx, *view, "Thread Colors", "ctrlOutputPreview", 384);

    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Thread manufacturer:"), MakeRect(16, 184, 160, 20)));
    auto manufacturer = ctx.Make<AppKit::PopUpButton>(MakeRect(16, 156, 250, 26));
    manufacturer->SetIdentifier("ctrlManufacturer");
    view->AddSubview(manufacturer);
    ctx.Connect("ctrlManufacturer", manufacturer);
    // The two kinds of page answer to different selector names. The strings must stay exactly as
    // the owner declares them, spelling included.
    ctx.SetAction(manufacturer, quickCreate ? "onManufacturerChanged:" : "onManufactererChanged:", owner);

    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Number of colors:"), MakeRect(16, 126, 130, 20)));
    auto count = ctx.Make<AppKit::TextField>(MakeRect(148, 124, 50, 22));
    count->SetIdentifier("colorCount");
    // The field's formatter keeps the count to whole numbers from 0 to 255; setColorCount itself
    // takes whatever it is given.
    auto whole = Foundation::Make<AppKit::NumberFormatter>();
    whole->SetMaximumFractionDigits(0);
    whole->SetAllowsFloats(false);
    whole->SetMinimum(0.0);
    whole->SetMaximum(255.0);
    count->SetFormatter(whole);
    view->AddSubview(count);
    ctx.Bind(count, "value", owner, "colorCount");
    AddButton(ctx, *view, "Apply", "onApplyPressed:", MakeRect(206, 121, 80, 28));
    AddButton(ctx, *view, "Reset", "onResetPressed:", MakeRect(290, 121, 80, 28));

    auto scroll = ctx.Make<AppKit::ScrollView>(MakeRect(384, 16, kButtonX - 392, 186));
    scroll->SetHasVerticalScroller(true);
    auto table = ctx.Make<AppKit::TableView>(MakeRect(0, 0, kButtonX - 392, 186));
    table->SetIdentifier("threadTableView");
    table->SetViewBased(false);
    table->SetRowHeight(18);
    table->SetAllowsEmptySelection(true);
    const struct {
        const char* identifier;
        const char* title;
        double width;
        bool image;
    } columns[] = {{"originalColorImage", "Picture", 30, true},
                   {"threadImage", "Thread", 60, true},
                   {"title", "Name", 150, false}};
    for (const auto& c : columns) {
        auto column = Foundation::Make<AppKit::TableColumn>(c.identifier);
        // The identifier is also the key path, so the row objects must offer originalColorImage,
        // threadImage and title under these names.
        column->SetValueKeyPath(c.identifier);
        column->SetTitle(ProgramLocalizedString(c.title));
        column->SetWidth(c.width);
        column->SetEditable(false);
        if (c.image)
            column->SetCellKind(AppKit::TableColumn::CellKind::Image);
        table->AddTableColumn(column);
    }
    scroll->SetDocumentView(table);
    view->AddSubview(scroll);
    if (page) {
        // Rows and selection both go through the array controller, so a click in the table and
        // setSelectedThreadIndex change the same selection.
        ctx.Bind(table, "content", page->threadsAC(), "arrangedObjects");
        ctx.Bind(table, "selectionIndexes", page->threadsAC(), "selectionIndexes");
    }
    // On the quick-create page a double click edits the row.
    if (quickCreate) {
        table->SetDoubleAction(Foundation::Selector("onEditColorPressed:"));
        table->SetTarget(owner);
    }
    ctx.Connect("threadTableView", table);

    std::vector<std::pair<const char*, const char*>> buttons = {{"Pick Color", "onPickColorPressed:"},
                                                                {"Edit...", "onEditColorPressed:"},
                                                                {"Remove", "onRemoveColorPressed:"},
                                                                {"Remove All", "onRemoveAllColorsPressed:"}};
    if (quickCreate) {
        buttons.insert(buttons.end(), {{"Move Up", "onMoveUpColorPressed:"},
                                       {"Move Down", "onMoveDownColorPressed:"},
                                       {"Set Background", "onSetBgColorPressed:"}});
    }
    // The buttons stack downwards without gaps, 26 apart: the first at 174, the fourth at 96 and,
    // with quickCreate, the seventh at 18. An eighth would start below the page's lower edge.
    double y = 174;
    for (const auto& [title, action] : buttons) {
        auto button = AddButton(ctx, *view, title, action, MakeRect(kButtonX, y, kButtonWidth, 26));
        if (std::string(action) == "onSetBgColorPressed:")
            ctx.Bind(button, "enabled", owner, "bgOptionsEnabled");
        y -= 26;
    }

    if (quickCreate) {
        auto remove = ctx.Make<AppKit::Button>(MakeRect(16, 88, 250, 22), AppKit::ButtonType::Switch);
        remove->SetTitle(ProgramLocalizedString("Remove background"));
        remove->SetIdentifier("removeBackground");
        view->AddSubview(remove);
        ctx.Bind(remove, "value", owner, "removeBackground");
        ctx.Bind(remove, "enabled", owner, "bgOptionsEnabled");
        ctx.SetAction(remove, "onRemoveBackgroundChanged:", owner);

        auto matrix = ctx.Make<AppKit::Matrix>(MakeRect(36, 36, 320, 48), AppKit::MatrixMode::Radio);
        matrix->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
        // The cells must exist before the loop below indexes them: two rows in one column, given
        // the tags 0 and 1. The tag is what reaches removeBackgroundTag, 0 for the surrounding
        // background and 1 for all areas.
        matrix->RenewRows(2, 1);
        matrix->SetCellSize({320, 24});
        const char* titles[] = {"Surrounding background only", "All background areas"};
        for (int64_t tag = 0; tag < 2; ++tag) {
            auto& cell = matrix->Cells()[size_t(tag)];
            cell->SetTag(tag);
            cell->SetTitle(ProgramLocalizedString(titles[tag]));
        }
        matrix->SetIdentifier("removeBackgroundTag");
        view->AddSubview(matrix);
        ctx.Bind(matrix, "selectedTag", owner, "removeBackgroundTag");
        ctx.Bind(matrix, "enabled", owner, "bgOptionsEnabled");
        ctx.SetAction(matrix, "onRemoveBackgroundChanged:", owner);

        AddButton(ctx, *view, "Picture Options...", "onPictureOptionsPressed:", MakeRect(16, 4, 160, 28));
    }
    ctx.Connect("view", view);
}

} // namespace

void RegisterChooseThreadColorsLayout(const char* name, bool quickCreate)
{
    // Each name once; a name already known is kept by the library.
    AddQorUIFrameworkLayouts({{name, [quickCreate](AppKit::LayoutContext& ctx) { BuildPage(ctx, quickCreate); }}});
}

// Of the actions wired in BuildPage, only onPickColorPressed: is declared here. The others, and
// the removeBackground and bgOptionsEnabled properties, must come from the owner's own class.
void ChooseThreadColorsPage::Describe(Foundation::ClassBuilder<ChooseThreadColorsPage>& c)
{
    using P = ChooseThreadColorsPage;
    c.Property("manufacturers",
               [](const P& p) {
                   Foundation::ValueArray list;
                   for (const auto& m : p.m_manufacturers)
                       list.push_back(Foundation::Value(m));
                   return Foundation::Value(std::move(list));
               })
        .Property("colorCount", &P::colorCount, &P::setColorCount)
        .Property("selectedThreadIndex",
                  [](const P& p) { return Foundation::Value(std::make_shared<IndexSet>(p.selectedThreadIndex())); },
                  [](P& p, const Foundation::Value& v) {
                      // A value that holds no index set clears the selection.
                      auto indexes = v.As<IndexSet>();
                      p.setSelectedThreadIndex(indexes ? *indexes : IndexSet());
                  })
        .Property("threadsAC", [](const P& p) { return Foundation::Value(p.m_threadsAC); })
        .Outlet("ctrlSourcePreview", &P::ctrlSourcePreview)
        .Outlet("ctrlOutputPreview", &P::ctrlOutputPreview)
        .Outlet("ctrlManufacturer", &P::ctrlManufacturer)
        .Outlet("threadTableView", &P::threadTableView)
        .Action("onPickColorPressed:", &P::onPickColorPressed);
}

ChooseThreadColorsPage::ChooseThreadColorsPage() : m_threadsAC(Foundation::Make<AppKit::ArrayController>())
{
    // With these off, the controller does not pick or keep a selection by itself when the rows
    // change, so what is selected is what SetRows or the user put there.
    m_threadsAC->SetAvoidsEmptySelection(false);
    m_threadsAC->SetSelectsInsertedObjects(false);
    m_threadsAC->SetPreservesSelection(false);
}

ChooseThreadColorsPage::~ChooseThreadColorsPage() = default;

std::string ChooseThreadColorsPage::title() const { return ProgramLocalizedString("Choose Thread Colors"); }

void ChooseThreadColorsPage::initializePage(const std::shared_ptr<Foundation::Object>& assistant)
{
    QorAssistantPage::initializePage(assistant);
    GetView(); // the outlets
    if (!m_threadCollections)
        m_threadCollections = Foundation::Make<ThreadCollections>();
    m_manufacturers = m_threadCollections->getManufacturerNames();
    if (auto popUp = ctrlManufacturer.lock()) {
        // Without this the names would pile up if the page is initialized again.
        popUp->RemoveAllItems();
        auto menu = popUp->GetMenu();
        for (const auto& m : m_manufacturers) {
            if (!m)
                continue;
            if (m->isSeparator()) {
                menu->AddItem(AppKit::MenuItem::SeparatorItem());
                continue;
            }
            // The shown text has gone through ThreadDisplayText, so the manufacturer itself
            // travels in the item for later lookup. Null entries are skipped, which means that
            // pop-up positions need not match those in m_manufacturers.
            popUp->AddItemWithTitle(ThreadDisplayText(m->description()))->SetRepresentedObject(Foundation::Value(m));
        }
    }
    SelectCurrentManufacturer();
    for (const auto& view : {sourcePreview(), outputPreview()})
        if (view)
            view->SetZoomBuddyIdentifier(zoomBuddyIdentifier());
}

void ChooseThreadColorsPage::deactivatePage()
{
    // The picture is not picked from while the page is not shown.
    if (isPickingColor())
        StopPicking();
    QorAssistantPage::deactivatePage();
}

void ChooseThreadColorsPage::setColorCount(int64_t count)
{
    Foundation::SetObserved(*this, "colorCount", m_colorCount, count);
}

ChooseThreadColorsPage::IndexSet ChooseThreadColorsPage::selectedThreadIndex() const
{
    return m_threadsAC->SelectionIndexes();
}

void ChooseThreadColorsPage::setSelectedThreadIndex(const IndexSet& indexes)
{
    // The change object must live until the controller has the new selection, so that observers
    // are told around the change.
    Foundation::KeyValueChange change(*this, "selectedThreadIndex");
    m_threadsAC->SetSelectionIndexes(indexes);
}

void ChooseThreadColorsPage::SetRows(Foundation::ValueArray rows, const IndexSet& selection)
{
    IndexSet kept = selection;
    // Clipped while rows still has its size, since it is moved away below. With three rows, a
    // selection of 1 and 4 keeps just 1.
    kept.ClipToCount(rows.size());
    Foundation::KeyValueChange change(*this, "selectedThreadIndex");
    // The content goes in first: the indexes refer to the new rows, and set earlier they would
    // apply to the old ones.
    m_threadsAC->SetContent(Foundation::Value(std::move(rows)));
    m_threadsAC->SetSelectionIndexes(kept);
    if (auto table = threadTableView.lock())
        table->ReloadData();
}

bool ChooseThreadColorsPage::isPickingColor() const
{
    auto view = sourcePreview();
    return view && view->isPickingColor;
}

void ChooseThreadColorsPage::StopPicking()
{
    auto view = sourcePreview();
    if (!view)
        return;
    view->setController(nullptr);
    view->isPickingColor = false;
    // Focus goes back to the window only if the picture still has it, so a field the user has
    // moved to keeps its own.
    if (auto window = view->GetWindow(); window && window->FirstResponder() == view)
        window->MakeFirstResponder(window);
}

void ChooseThreadColorsPage::onPickColorPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto view = sourcePreview();
    if (!view)
        return;
    auto window = view->GetWindow();
    // The button is a toggle: a second press ends picking. When picking starts, the picture
    // becomes first responder and so receives the keys.
    if (view->isPickingColor) {
        StopPicking();
    } else {
        if (window)
            window->MakeFirstResponder(view);
        view->setController(shared_from_this());
        view->isPickingColor = true;
    }
    // The eyedropper shows over the picture while picking.
    if (window)
        window->InvalidateCursorRects();
}

// No selection, or an item without a manufacturer such as a separator, changes nothing.
void ChooseThreadColorsPage::TakeManufacturerFromPopUp()
{
    auto popUp = ctrlManufacturer.lock();
    auto item = popUp ? popUp->SelectedItem() : nullptr;
    if (auto m = item ? item->RepresentedObject().As<Manufacturer>() : nullptr)
        takeManufacturer(m);
}

// Matches on the manufacturer's own description, not on the shown title, which ThreadDisplayText
// may have changed. When no item matches, the pop-up keeps the selection it has.
void ChooseThreadColorsPage::SelectCurrentManufacturer()
{
    auto popUp = ctrlManufacturer.lock();
    if (!popUp)
        return;
    const std::string name = currentManufacturerName();
    for (std::size_t i = 0; i < popUp->NumberOfItems(); ++i) {
        auto m = popUp->ItemAtIndex(i)->RepresentedObject().As<Manufacturer>();
        if (m && m->description() == name) {
            popUp->SelectItemAtIndex(long(i));
            return;
        }
    }
}

void ChooseThreadColorsPage::EnableForward(bool enable)
{
    // A page without a parent assistant has no button to change.
    if (auto assistant = parentAssistant())
        assistant->setButtoEnabled(QorAssistantProtocol::kContinueButton, enable);
}

void ChooseThreadColorsPage::ShowPicture(const std::shared_ptr<QorViewPhoto>& view, const std::shared_ptr<Image>& picture,
                                         bool keepZoom)
{
    if (!view)
        return;
    // With keepZoom the present zoom stays; otherwise the new picture is fitted afresh. A null
    // picture on that second path leaves nothing to fit, so the zoom is not touched here.
    if (keepZoom) {
        view->setPhotoToCurrentZoom(picture);
        return;
    }
    view->setPhotoInput(picture);
    if (picture)
        view->ZoomFitOrRealScale();
}

// Making the window its own first responder ends editing in a field, which stores the typed value.
// False means that the field refused, so a caller should stop before it uses colorCount. A page
// with no window has nothing to end and gives true.
bool ChooseThreadColorsPage::EndEditing()
{
    auto window = pageWindow();
    return !window || window->MakeFirstResponder(window);
}

std::shared_ptr<AppKit::Window> ChooseThreadColorsPage::pageWindow() const
{
    // IsViewLoaded is asked first because GetView would load the view as a side effect. The cast
    // is needed because this method is const and GetView is not.
    return IsViewLoaded() ? const_cast<ChooseThreadColorsPage*>(this)->GetView()->GetWindow() : nullptr;
}

bool ChooseThreadColorsPage::RunThreadSelector(const QorSoftware::optional<CEmbThread>& initial,
                                               std::function<void(const CEmbThread&)> chosen)
{
    // The handler is moved into the sheet and may run after this returns, so it must not refer to
    // the caller's locals.
    return m_threadSheet.begin(pageWindow(), false, isMetric(), initial, std::move(chosen));
}
