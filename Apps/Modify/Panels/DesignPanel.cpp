/*
 * Builds and drives the design page: a thumbnail list of the document's designs, four facts,
 * command buttons, the active design's thread table and a notes or settings text with its edit
 * sheet. The layout functions create the views and connect them by name to the outlets, actions
 * and properties that the Describe methods declare, so the names on both sides must match.
 * updateUI carries data from the document into the panel's members and from there into the views.
 * User actions go the other way, straight into the document. The document may be absent at any
 * time, so handlers fetch it afresh and test it.
 */
#include "Apps/Modify/Panels/DesignPanel.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Panels/HoverThreadTableView.h"
#include "Apps/Modify/Miscellaneous/SmallInterfaceClasses.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tooltips.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Pickers/SmallEditors/EditNotesController.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/EffectIcons.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;
using Foundation::MakeRect;
using Foundation::Value;
using QorPlatform::Foundation::Point;
using QorPlatform::Foundation::Rect;

namespace {

// With these values the usable width inside the margins is 220 - 2 * 6 = 208.
constexpr double kPageWidth = 220, kMargin = 6;
constexpr double kListHeight = 150, kTableHeight = 170, kNotesHeight = 56;
constexpr double kButtonWidth = 100, kButtonHeight = 22, kButtonStep = 24;
constexpr double kItemWidth = 64, kItemHeight = 84;
// Column identifiers, not titles: the data source, the cell preparation and the click handler
// compare against them to decide what a column shows or does.
constexpr const char* kVisibleColumn = "visible";
constexpr const char* kNumberColumn = "number";
constexpr const char* kEffectColumn = "effect";

// A 1 x 1 picture in place of a null pointer, so the thumbnail code can hand on its result without
// a test.
std::shared_ptr<QorPlatform::Graphics::Image> BlankThumbnail() { return std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{1, 1}); }

// One design in the list: its label over its thumbnail.
class DesignListItem : public AppKit::CollectionViewItem {
    QOR_OBJECT(Modify::DesignListItem, QorPlatform::AppKit::CollectionViewItem)
public:
    // Reads the label and picture from the dictionary that setupDesigns puts in the list's
    // content. The keys "userIndex" and "image" must stay the same in both places. A missing key
    // or a represented object that is no dictionary leaves the label empty and the picture null.
    void LoadView() override
    {
        auto box = Foundation::Make<IconViewBox>(MakeRect(0, 0, kItemWidth, kItemHeight));
        box->SetTitlePosition(AppKit::TitlePosition::NoTitle);
        const auto* info = RepresentedObject().Dictionary();
        std::string label;
        std::shared_ptr<QorPlatform::Graphics::Image> image;
        if (info) {
            if (auto it = info->find("userIndex"); it != info->end())
                label = it->second.AsString();
            if (auto it = info->find("image"); it != info->end())
                if (auto v = it->second.As<AppKit::ImageValue>())
                    image = v->Image();
        }
        // Here y grows upward: the label spans 84 - 20 = 64 to 80, and the picture below it spans
        // 2 to 62, so the two don't overlap.
        auto text = AppKit::TextField::Label(label, MakeRect(2, kItemHeight - 20, kItemWidth - 4, 16));
        text->SetAlignment(AppKit::TextAlignment::Center);
        auto picture = Foundation::Make<AppKit::ImageView>(MakeRect(2, 2, kItemWidth - 4, kItemHeight - 24));
        picture->SetImage(image);
        picture->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
        box->AddSubview(text);
        box->AddSubview(picture);
        SetView(box);
    }
};

// Places everything with a running y that grows downward, which relies on ControlPageView being
// flipped. Each block adds its own height and a gap to y, so a new block can be put between two
// others without touching their numbers.
void BuildDesignPanel(AppKit::LayoutContext& ctx)
{
    auto owner = std::static_pointer_cast<DesignPanel>(ctx.Owner());
    auto view = ctx.Make<ControlPageView>(MakeRect(0, 0, kPageWidth, 660));
    view->SetIdentifier(kDesignPanelLayout);
    view->SetAutoresizingMask(AppKit::kViewHeightSizable);
    const double inner = kPageWidth - 2 * kMargin;
    double y = kMargin;

    auto listScroll = ctx.Make<AppKit::ScrollView>(MakeRect(kMargin, y, inner, kListHeight));
    listScroll->SetHasVerticalScroller(true);
    // The list is 16 narrower than its scroll view, which leaves room for the vertical scroller.
    auto list = ctx.Make<AppKit::CollectionView>(MakeRect(0, 0, inner - 16, kListHeight));
    AppKit::FlowLayout flow;
    flow.itemSize = {kItemWidth, kItemHeight};
    flow.minimumInteritemSpacing = 2;
    flow.minimumLineSpacing = 2;
    list->SetCollectionViewLayout(flow);
    list->SetSelectable(true);
    // One design stays selected, in step with the document having an active design.
    list->SetAllowsEmptySelection(false);
    list->SetItemPrototype([] { return Foundation::Make<DesignListItem>(); });
    list->SetIdentifier("designList");
    listScroll->SetDocumentView(list);
    view->AddSubview(listScroll);
    ctx.Connect("collectionView", list);
    ctx.Connect("collectionViewScrollView", listScroll);
    y += kListHeight + kMargin;

    const char* facts[] = {"factStitches", "factColours", "factWidth", "factHeight"};
    for (std::size_t i = 0; i < 4; ++i) {
        // Fills a grid of two columns and two rows. For i = 3 the label sits at x = 6 + 1 * 104 =
        // 110 and one row of 18 further down.
        auto label = AppKit::TextField::Label("", MakeRect(kMargin + double(i % 2) * (inner / 2), y + double(i / 2) * 18, inner / 2, 16));
        label->SetIdentifier(facts[i]);
        view->AddSubview(label);
        ctx.Connect(facts[i], label);
    }
    y += 2 * 18 + kMargin;

    // The order of these tags matters: 10055 has to come after the other document commands and
    // before the colour commands, because the loop inserts the thread table when it meets that
    // tag.
    const auto& commands = ButtonsOfPage(0).commands;
    // The design commands go to the document; the colour commands are this page's.
    std::size_t placed = 0;
    for (int64_t tag : commands) {
        // Tags from 10056 on are answered by this page, so their buttons get the owner as target.
        // The lower tags get no target and find their receiver through the first responder.
        const bool own = tag >= 10056;
        const double x = kMargin + double(placed % 2) * (kButtonWidth + 4);
        const double top = y + double(placed / 2) * kButtonStep;
        std::shared_ptr<AppKit::Button> button;
        if (own) {
            button = ctx.Make<AppKit::Button>(MakeRect(x, top, kButtonWidth, kButtonHeight));
            ctx.SetAction(button, ActionOfCommandTag(tag), owner);
        } else {
            button = ctx.Make<QORValidatedButton>(MakeRect(x, top, kButtonWidth, kButtonHeight));
            ctx.SetAction(button, ActionOfCommandTag(tag));
        }
        button->SetTitle(TitleOfCommandTag(tag));
        button->SetTag(tag);
        view->AddSubview(button);
        // The button for 10055 has been placed by now, so y moves below its row. If it was the
        // fifth button (placed = 4), top is y + 2 * 24 and the table starts at y + 48 + 24 + 6 = y
        // + 78.
        if (tag == 10055) {
            // The colour commands start a row of their own under the table.
            y = top + kButtonStep + kMargin;
            placed = 0;
            auto tableScroll = ctx.Make<AppKit::ScrollView>(MakeRect(kMargin, y, inner, kTableHeight));
            tableScroll->SetHasVerticalScroller(true);
            auto table = ctx.Make<HoverThreadTableView>(MakeRect(0, 0, inner - 16, kTableHeight));
            struct Col {
                const char* id;
                double width;
                AppKit::TableColumn::CellKind kind;
                bool editable;
            };
            // Only the check box column can be edited. The two image columns get their pictures
            // from PreparedCellAtColumn, not from ObjectValueFor.
            for (const Col& c : {Col{kVisibleColumn, 20, AppKit::TableColumn::CellKind::CheckBox, true},
                                 Col{kNumberColumn, 24, AppKit::TableColumn::CellKind::Text, false},
                                 Col{kThreadColumn, 84, AppKit::TableColumn::CellKind::Image, false},
                                 Col{kEffectColumn, 24, AppKit::TableColumn::CellKind::Image, false}}) {
                auto column = ctx.Make<AppKit::TableColumn>(c.id);
                column->SetMinWidth(c.width);
                column->SetWidth(c.width);
                column->SetCellKind(c.kind);
                column->SetEditable(c.editable);
                table->AddTableColumn(column);
            }
            // Rows are as high as the swatches that setupThreads draws, so a change of the swatch
            // height carries over to the table.
            table->SetRowHeight(double(kThreadSwatchHeight));
            table->SetIdentifier("threadsTable");
            tableScroll->SetDocumentView(table);
            view->AddSubview(tableScroll);
            ctx.Connect("threadsTable", table);
            y += kTableHeight + kMargin;
            // Skips the count at the end of the loop, so the first colour command lands in slot 0
            // of the new grid.
            continue;
        }
        if (own) {
            // These keys are properties from DesignPanel::Describe, and SelectionDidChange
            // announces their changes. Every own tag after 10057 shares "canMoveThreadUp", as
            // moving up and merging upward both need a row above.
            const char* enabling = tag == 10056 ? "threadSelected" : tag == 10057 ? "canMoveThreadDown" : tag == 10058 ? "canMoveThreadUp" : "canMoveThreadUp";
            ctx.Bind(button, "enabled", owner, enabling);
        }
        ++placed;
    }
    // Rounds up to whole rows: three or four buttons both take (3 + 1) / 2 = (4 + 1) / 2 = 2 rows.
    y += double((placed + 1) / 2) * kButtonStep + kMargin;

    auto matrix = ctx.Make<AppKit::Matrix>(MakeRect(kMargin, y, inner, kButtonHeight), AppKit::MatrixMode::Radio);
    matrix->RenewRows(1, 3);
    // Three cells and two gaps of 4 fill the inner width: 3 * (208 - 8) / 3 + 8 = 208.
    matrix->SetCellSize({(inner - 8) / 3, kButtonHeight});
    matrix->SetIntercellSpacing({4, 0});
    const char* titles[] = {"Notes", "Settings", "Edit\u2026"};
    for (std::size_t i = 0; i < 3; ++i)
        if (auto cell = matrix->CellAtRowColumn(0, i)) {
            cell->SetTitle(titles[i]);
            // Tags run from 1 to 3 in the order of the titles. notesAndSettingsAction switches on
            // them through the cell tag constants, so reordering the titles changes what a cell
            // does.
            cell->SetTag(int64_t(i + 1));
        }
    matrix->SelectCellWithTag(kNotesCellTag);
    ctx.SetAction(matrix, "notesAndSettingsAction:", owner);
    view->AddSubview(matrix);
    ctx.Connect("ctrlNotesAndSettings", matrix);
    y += kButtonHeight + 4;
    auto text = ctx.Make<AppKit::TextField>(MakeRect(kMargin, y, inner, kNotesHeight));
    // The text is for reading only; changes go through the sheet that editNotesOrSettings opens.
    text->SetEditable(false);
    text->SetIdentifier("notes");
    view->AddSubview(text);
    ctx.Connect("notes", text);
    ctx.Connect("view", view);
}

// Lays out the settings sheet: a scrolling text above Cancel and OK. Window coordinates grow
// upward, so the buttons at y = 12 are at the bottom and the text runs from 48 to 244, 16 below
// the top edge.
void BuildEditNotesWC(AppKit::LayoutContext& ctx)
{
    constexpr double w = 420, h = 260;
    auto owner = ctx.Owner();
    auto window = ctx.Make<AppKit::Window>(MakeRect(0, 0, w, h));
    auto content = window->ContentView();
    auto scroll = ctx.Make<AppKit::ScrollView>(MakeRect(16, 48, w - 32, h - 64));
    scroll->SetHasVerticalScroller(true);
    auto text = ctx.Make<AppKit::TextView>(MakeRect(0, 0, w - 32, h - 64));
    text->SetIdentifier("text");
    scroll->SetDocumentView(text);
    content->AddSubview(scroll);
    // Ties the text view to the controller's "text" property, through which the panel puts the
    // settings in before the sheet opens and reads them back after OK.
    ctx.Bind(text, "value", owner, "text");
    auto cancel = ctx.Make<AppKit::Button>(MakeRect(w - 212, 12, 90, 28));
    cancel->SetTitle("Cancel");
    auto ok = ctx.Make<AppKit::Button>(MakeRect(w - 106, 12, 90, 28));
    ok->SetTitle("OK");
    content->AddSubview(cancel);
    content->AddSubview(ok);
    ctx.SetAction(cancel, "clickCancel:", owner);
    ctx.SetAction(ok, "clickOK:", owner);
    ctx.Connect("window", window);
}

} // namespace

// Both constructors call this, so it can run many times; the once flag makes the registration
// happen a single time, also when calls come from several threads.
void RegisterDesignPanelLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout(kDesignPanelLayout, BuildDesignPanel);
        AppKit::RegisterLayout(kEditNotesWCLayout, BuildEditNotesWC);
    });
}

// Gives the letter of a special entry type, or the running number for other types. Types 1 and 2
// share "A". The ordinal is ignored for types 1 to 6, which is why setupDesigns can pass 0 for
// them.
std::string DesignListLabel(int32_t type, int32_t ordinal)
{
    switch (type) {
    case 1:
    case 2: return "A";
    case 3: return "D";
    case 4: return "R";
    case 5: return "Y";
    case 6: return "B";
    default: return std::to_string(ordinal);
    }
}

// Fits the design's width plus a margin into the thumbnail side, but never goes below the minimum
// scale. Wide designs therefore stop shrinking at that limit. The finite test catches a zero
// divisor and a width that is not a number, and both give the minimum too.
float ThumbnailScaleForWidth(double width)
{
    const double scale = double(kThumbnailSide) / (width + double(kThumbnailMargin));
    return std::isfinite(scale) && scale > double(kThumbnailMinScale) ? float(scale) : kThumbnailMinScale;
}

// Puts the maker on the first line and number and name on the second: "M", "12" and "Red" give
// "M;" followed by "12; Red".
std::string ThreadToolTip(const Qh4::CEmbThread& thread)
{
    return ModifyValidUtf8(thread.manufacturerName) + ";\n" + ModifyValidUtf8(thread.serialNumber) + "; " +
           ModifyValidUtf8(thread.nickName);
}

// ---- EditNotesWC

void EditNotesWC::Describe(Foundation::ClassBuilder<EditNotesWC>& c)
{
    // The layout binds its text view to "text" and its buttons to the two actions, so renaming one
    // here breaks the sheet without a compile error.
    c.Property("text", &EditNotesWC::text, [](EditNotesWC& w, std::string v) { w.setText(std::move(v)); })
        .Action("clickOK:", &EditNotesWC::clickOK)
        .Action("clickCancel:", &EditNotesWC::clickCancel);
}

// The base class receives just the layout's name; the layout itself has to be registered before
// the window is first asked for.
EditNotesWC::EditNotesWC() : WindowController(kEditNotesWCLayout) { RegisterDesignPanelLayouts(); }

void EditNotesWC::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    auto window = GetWindow();
    // Taking the focus away from the text view ends its editing, so the typed text reaches the
    // bound property before the sheet closes. If the text view refuses to give up the focus, the
    // sheet stays open. Code 1 is what the completion in editNotesOrSettings takes as acceptance.
    if (window && window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        AppKit::EndSheetOf(window, 1);
}

// Closes with code 0, for which the completion discards the text. No focus change is needed, since
// nothing has to be committed.
void EditNotesWC::clickCancel(const std::shared_ptr<Foundation::Object>&) { AppKit::EndSheetOf(GetWindow(), 0); }

// ---- DesignPanel

void DesignPanel::Describe(Foundation::ClassBuilder<DesignPanel>& c)
{
    // Outlet and action names match those used in BuildDesignPanel. The properties have getters
    // only, so code that changes the members behind them must announce the change itself, as
    // updateUI and SelectionDidChange do.
    c.Outlet("collectionView", &DesignPanel::m_collectionView)
        .Outlet("collectionViewScrollView", &DesignPanel::m_collectionViewScrollView)
        .Outlet("threadsTable", &DesignPanel::m_threadsTable)
        .Outlet("notes", &DesignPanel::m_notes)
        .Outlet("ctrlNotesAndSettings", &DesignPanel::m_ctrlNotesAndSettings)
        .Outlet("factStitches", &DesignPanel::m_factStitches)
        .Outlet("factColours", &DesignPanel::m_factColours)
        .Outlet("factWidth", &DesignPanel::m_factWidth)
        .Outlet("factHeight", &DesignPanel::m_factHeight)
        .Action("panelActnEditThread:", &DesignPanel::panelActnEditThread)
        .Action("panelActnCheckThread:", &DesignPanel::panelActnCheckThread)
        .Action("panelActnSelectedColourMoveDown:", &DesignPanel::panelActnSelectedColourMoveDown)
        .Action("panelActnSelectedColourMoveUp:", &DesignPanel::panelActnSelectedColourMoveUp)
        .Action("panelActnSelectedColourMergeToAboveUp:", &DesignPanel::panelActnSelectedColourMergeToAboveUp)
        .Action("notesAndSettingsAction:", &DesignPanel::notesAndSettingsAction)
        .Property("threadSelected", &DesignPanel::threadSelected)
        .Property("canMoveThreadDown", &DesignPanel::canMoveThreadDown)
        .Property("canMoveThreadUp", &DesignPanel::canMoveThreadUp)
        .Property("widthString", &DesignPanel::widthString)
        .Property("heightString", &DesignPanel::heightString)
        .Property("widthTooltip", &DesignPanel::widthTooltip)
        .Property("heightTooltip", &DesignPanel::heightTooltip)
        .Property("isMetric", &DesignPanel::isMetric)
        .Property("isEditNotesSelected", &DesignPanel::isEditNotesSelected);
}

DesignPanel::DesignPanel() : ViewController(kDesignPanelLayout) { RegisterDesignPanelLayouts(); }

// Cuts the links from longer-lived objects back to the panel. The table may still be held
// elsewhere after the panel is gone, so its data source, its delegate and the tool tips owned by
// the panel have to be withdrawn.
DesignPanel::~DesignPanel()
{
    // A pending timer holds only a weak reference and would do nothing; invalidating it spares the
    // pointless call.
    if (m_selectionTimer)
        m_selectionTimer->Invalidate();
    m_selectionObservation.reset();
    if (auto table = threadsTable()) {
        table->SetDataSource(nullptr);
        table->SetDelegate(nullptr);
        AppKit::RemoveAllToolTips(*table);
    }
}

void DesignPanel::ViewDidLoad()
{
    auto self = std::static_pointer_cast<DesignPanel>(shared_from_this());
    if (auto table = threadsTable()) {
        table->SetDataSource(self);
        table->SetDelegate(self);
        table->SetTarget(self);
        // A single click goes to the visibility check, which ignores clicks outside the check box
        // column; a double click opens the colour editor.
        table->SetAction(Foundation::Selector("panelActnCheckThread:"));
        table->SetDoubleAction(Foundation::Selector("panelActnEditThread:"));
    }
    if (auto list = collectionView()) {
        std::weak_ptr<DesignPanel> weak = self;
        // The panel owns the token and the token owns the callback, so a strong reference captured
        // here would form a cycle and keep the panel alive forever.
        m_selectionObservation = std::make_shared<Foundation::ObservationToken>(
            Foundation::Observe(list, "selectionIndexes", 0, [weak](const Foundation::ObservedChange&) {
                if (auto p = weak.lock())
                    p->SelectionChangedInDesignList();
            }));
    }
}

// Passes the list's selection on to the document. A selection set by setupDesigns goes through the
// observed property too, so this must cope with an index that is active already.
void DesignPanel::SelectionChangedInDesignList()
{
    auto list = collectionView();
    auto doc = document();
    if (!list || !doc)
        return;
    const auto selection = list->SelectionIndexes();
    // An empty selection, such as one seen while the content is replaced, leaves the document's
    // active design alone.
    if (selection && !selection->Empty())
        doc->setActiveDesign(uint32_t(selection->FirstIndex()));
}

// ---- actions

void DesignPanel::panelActnEditThread(const std::shared_ptr<Foundation::Object>&)
{
    auto table = threadsTable();
    auto doc = document();
    if (!table || !doc)
        return;
    const int64_t row = table->SelectedRow();
    // The row is -1 when nothing is selected, so the sign is tested before the cast to an unsigned
    // type, where -1 would become a huge index.
    if (row >= 0 && uint64_t(row) < m_threads.size())
        doc->editNthColour(int32_t(row));
}

// Hands a clicked check box to the document. It acts only when the click hit an existing row in
// the visibility column; clicks elsewhere in the table arrive here as well and are dropped.
void DesignPanel::panelActnCheckThread(const std::shared_ptr<Foundation::Object>& sender)
{
    auto table = std::dynamic_pointer_cast<AppKit::TableView>(sender);
    auto doc = document();
    if (!table || !doc)
        return;
    const int64_t row = table->ClickedRow();
    if (row < 0 || uint64_t(row) >= m_threads.size() || table->ClickedColumn() != table->ColumnWithIdentifier(kVisibleColumn))
        return;
    // Sends the state that SetObjectValueFor has stored in the row, so the table must deliver the
    // edited value before it sends this action. The other way round, the document would get the
    // old state.
    doc->setColourVisibilityForIndex(int32_t(row), m_threads[std::size_t(row)].isChecked);
}

// Moves the selected colour one place down and lets the selection follow it, so repeated clicks
// carry the same colour on.
void DesignPanel::panelActnSelectedColourMoveDown(const std::shared_ptr<Foundation::Object>&)
{
    auto table = threadsTable();
    auto doc = document();
    const int64_t r = table ? table->SelectedRow() : -1;
    // The last row cannot move down: with 5 colours, row 4 stops here because 4 + 1 >= 5, while
    // row 3 passes. The count is the one from the last updateUI.
    if (!doc || r < 0 || r + 1 >= m_colourCount)
        return;
    if (doc->moveColourDown(int32_t(r)))
        selectColourTableRow(r + 1);
}

void DesignPanel::panelActnSelectedColourMoveUp(const std::shared_ptr<Foundation::Object>&)
{
    auto table = threadsTable();
    auto doc = document();
    const int64_t r = table ? table->SelectedRow() : -1;
    // Rejects both no selection (-1) and the top row (0), which has nothing above it.
    if (!doc || r <= 0 || r >= m_colourCount)
        return;
    if (doc->moveColourUp(int32_t(r)))
        selectColourTableRow(r - 1);
}

void DesignPanel::panelActnSelectedColourMergeToAboveUp(const std::shared_ptr<Foundation::Object>&)
{
    auto table = threadsTable();
    auto doc = document();
    const int64_t r = table ? table->SelectedRow() : -1;
    if (!doc || r <= 0 || r >= m_colourCount)
        return;
    // After the merge the colour lives on in the row above, so that row becomes the selected one.
    // On failure the selection stays where it was.
    if (doc->mergeColourToAbove(int32_t(r)))
        selectColourTableRow(r - 1);
}

// Switches the radio cells and the field together, so they agree whichever path led here. It shows
// the cached texts, so callers refresh m_notesText or m_settingsText first.
void DesignPanel::ShowNotesOrSettings(bool showNotes)
{
    m_notesShown = showNotes;
    if (auto matrix = ctrlNotesAndSettings())
        matrix->SelectCellWithTag(showNotes ? kNotesCellTag : kSettingsCellTag);
    if (auto field = notes())
        field->SetStringValue(showNotes ? m_notesText : m_settingsText);
}

// Reads the chosen text from the document again before showing it; without a document or a stored
// text the field becomes empty.
void DesignPanel::notesAndSettingsAction(const std::shared_ptr<Foundation::Object>& sender)
{
    auto matrix = std::dynamic_pointer_cast<AppKit::Matrix>(sender);
    if (!matrix)
        return;
    auto doc = document();
    switch (matrix->SelectedTag()) {
    case kNotesCellTag:
        m_notesText = doc ? doc->txNotes().value_or("") : "";
        ShowNotesOrSettings(true);
        break;
    case kSettingsCellTag:
        m_settingsText = doc ? doc->txSettings().value_or("") : "";
        ShowNotesOrSettings(false);
        break;
    case kEditNotesCellTag:
        // The cell of the shown text stays chosen.
        matrix->SelectCellWithTag(m_notesShown ? kNotesCellTag : kSettingsCellTag);
        editNotesOrSettings();
        break;
    default: break;
    }
}

void DesignPanel::selectColourTableRow(int64_t row)
{
    auto table = threadsTable();
    // Callers compute the row from an earlier selection, and the table may have been reloaded
    // since, so the row is checked against the current count.
    if (!table || row < 0 || uint64_t(row) >= table->NumberOfRows())
        return;
    table->SelectRowIndexes(Foundation::IndexSet(uint64_t(row)), false);
    table->ScrollRowToVisible(uint64_t(row));
}

// Opens a sheet on the panel's window for whichever text is shown. The notes and the settings use
// different controllers but follow the same steps.
void DesignPanel::editNotesOrSettings()
{
    auto doc = document();
    // Tests whether the view is loaded first, so that looking for a window does not itself load
    // the view.
    auto view = IsViewLoaded() ? GetView() : nullptr;
    auto parent = view ? view->GetWindow() : nullptr;
    // Either controller being set means that a sheet is still open, so a second one is refused.
    if (!doc || !parent || m_editNotesController || m_editSettingsWC)
        return;
    std::weak_ptr<DesignPanel> weak = std::static_pointer_cast<DesignPanel>(shared_from_this());
    if (m_notesShown) {
        // The member keeps the controller alive while its sheet is up and also serves as the mark
        // that an editor is open.
        m_editNotesController = Foundation::Make<EditNotesController>();
        m_editNotesController->setNotes(doc->txNotes().value_or(""));
        parent->BeginSheet(m_editNotesController->GetWindow(), [weak](long code) {
            auto panel = weak.lock();
            if (!panel)
                return;
            // Taken out of the member whatever the code is, so that a cancelled sheet also clears
            // the way for the next one. The local keeps the controller alive until its text has
            // been read.
            auto controller = std::move(panel->m_editNotesController);
            auto d = panel->document();
            if (code == 1 && controller && d) {
                // The checkpoint comes before the change, so that it records the document with the
                // old notes.
                d->checkpointWithActionName("Edit Notes");
                d->setTxNotes(controller->notes());
                panel->m_notesText = controller->notes();
                panel->ShowNotesOrSettings(true);
            }
        });
    } else {
        m_editSettingsWC = Foundation::Make<EditNotesWC>();
        m_editSettingsWC->setText(doc->txSettings().value_or(""));
        parent->BeginSheet(m_editSettingsWC->GetWindow(), [weak](long code) {
            auto panel = weak.lock();
            if (!panel)
                return;
            // Same order as for the notes: release the member first, then checkpoint, then store
            // the text and show it.
            auto sheet = std::move(panel->m_editSettingsWC);
            auto d = panel->document();
            if (code == 1 && sheet && d) {
                d->checkpointWithActionName("Edit Settings");
                d->setTxSettings(sheet->text());
                panel->m_settingsText = sheet->text();
                panel->ShowNotesOrSettings(false);
            }
        });
    }
}

// ---- derived values

bool DesignPanel::isMetric() const { return SharedData::configureSettings().IsMetricAsBool(); }

namespace {
// A negative length means that there is no active design and gives an empty text, whereas 0 is a
// real length and is formatted. Formatter type 1 is used for metric and 3 otherwise.
std::string LengthText(float mm, bool metric)
{
    return mm < 0 ? std::string() : EmbroideryEditing::QorMeasurementGetValueString(mm, EmbroideryEditing::MmFormatterType(metric ? 1 : 3), false);
}
std::string LengthTip(float mm, bool metric)
{
    return mm < 0 ? std::string()
                  : EmbroideryEditing::QorMeasurementGetTooltipString(mm, EmbroideryEditing::MmFormatterType((metric ? 1 : 3) | 0x30000000),
                                                                      0, 0);
}
} // namespace

// These four are worked out on each read from the stored millimetres and the current unit setting,
// so a changed unit needs no conversion of the members, only a new read.
std::string DesignPanel::widthString() const { return LengthText(m_width, isMetric()); }
std::string DesignPanel::heightString() const { return LengthText(m_height, isMetric()); }
std::string DesignPanel::widthTooltip() const { return LengthTip(m_width, isMetric()); }
std::string DesignPanel::heightTooltip() const { return LengthTip(m_height, isMetric()); }

// ---- refresh

void DesignPanel::updateUI()
{
    auto doc = document();
    // Called for its effect: it makes sure that the layout is loaded and the outlets are connected
    // before they are used below.
    GetView();
    if (auto table = threadsTable())
        table->setDocument(doc);
    setupDesigns();
    setupThreads();
    const char* keys[] = {"widthString", "heightString", "widthTooltip", "heightTooltip"};
    // The four strings derive from m_width and m_height, so observers can't notice a change by
    // themselves. Both members must be written between this loop and the matching one with
    // DidChangeValueForKey.
    for (const char* k : keys)
        WillChangeValueForKey(k);
    m_colourCount = m_stitchCount = 0;
    // -1 stands for no active design and makes the fact labels empty. An entry without stitches
    // gets 0 instead, so its facts still show.
    m_width = m_height = -1.0f;
    m_hasMultipleDesigns = m_canMoveDesignForwards = m_canMoveDesignBackwards = m_canCombineDesignWithPrevious = false;
    bool editable = false;
    auto entry = doc ? doc->ActiveEntry() : nullptr;
    if (entry) {
        const auto* sub = entry->HasSubDesign() ? entry->zudizoRuzodeDesign->subDesign.get() : nullptr;
        // The counts are clamped to the largest int32_t before the cast, so a huge count cannot
        // turn negative.
        m_colourCount = sub ? int32_t(std::min<size_t>(sub->GetColourCount(), INT32_MAX)) : 0;
        m_stitchCount = sub ? int32_t(std::min<size_t>(sub->GetStitchCount(), INT32_MAX)) : 0;
        if (sub) {
            const auto b = Qh4::GetBounds(*sub, Qh4::EGetBounds::Stitches);
            const double w = double(b.right) - double(b.left), h = double(b.bottom) - double(b.top);
            // The bounds are in tenths of a millimetre: from -250 to 250 is 500 units, which gives
            // 50 mm. Empty or inverted bounds become 0, since a negative value would be read as no
            // design.
            m_width = w > 0 ? float(w * 0.1) : 0.0f;
            m_height = h > 0 ? float(h * 0.1) : 0.0f;
            editable = sub->GetType() == Qh4::EmbSubDesignType::Embroidery;
        } else {
            m_width = m_height = 0;
        }
    }
    if (doc) {
        m_hasMultipleDesigns = doc->designList().designs.size() >= 2;
        m_canMoveDesignForwards = doc->canMoveDesignForwards();
        m_canMoveDesignBackwards = doc->canMoveDesignBackwards();
        m_canCombineDesignWithPrevious = doc->canCombineDesignWithPrevious();
        m_notesText = doc->txNotes().value_or("");
        m_settingsText = doc->txSettings().value_or("");
    } else {
        m_notesText.clear();
        m_settingsText.clear();
    }
    for (const char* k : keys)
        DidChangeValueForKey(k);
    // Both texts are refreshed above, but the field gets only the one the user has chosen, so a
    // refresh does not switch between notes and settings.
    if (auto field = notes())
        field->SetStringValue(m_notesShown ? m_notesText : m_settingsText);
    // An open editor stays open with what the user typed: a refresh comes with every
    // document change and must not throw the typing away.
    m_designIsEditable = entry && editable;
    m_designIsSplitable = doc && doc->enable_mdfyActnSplitter();
    // Runs last because the labels read the counts and sizes set above.
    UpdateFactLabels();
}

void DesignPanel::UpdateFactLabels()
{
    auto set = [](const std::weak_ptr<AppKit::TextField>& f, const std::string& text, const std::string& tip) {
        if (auto field = f.lock()) {
            field->SetStringValue(text);
            field->SetToolTip(tip);
        }
    };
    // updateUI leaves the width at -1 only without an active entry, so this one test decides for
    // all four labels, and a size of 0 still counts as present.
    const bool any = m_width >= 0;
    set(m_factStitches, any ? "Stitches: " + std::to_string(m_stitchCount) : "", "");
    set(m_factColours, any ? "Colors: " + std::to_string(m_colourCount) : "", "");
    set(m_factWidth, any ? "W: " + widthString() : "", widthTooltip());
    set(m_factHeight, any ? "H: " + heightString() : "", heightTooltip());
}

// Renders the thumbnail anew on each call. It returns the blank picture, never null, when there is
// no design, nothing to draw or the rendering fails.
std::shared_ptr<QorPlatform::Graphics::Image> DesignPanel::makeImageForDesignPlain(const CModifyDesign* entry)
{
    const auto* sub = entry && entry->HasSubDesign() ? entry->zudizoRuzodeDesign->subDesign.get() : nullptr;
    if (!sub)
        return BlankThumbnail();
    const auto b = Qh4::GetBounds(*sub, Qh4::EGetBounds::Stitches);
    const double width = double(b.right) - double(b.left);
    // Written as negated comparisons so that a value that is not a number is rejected along with
    // inverted bounds. A width of exactly 0, as in a single vertical line of stitches, is allowed.
    if (!(width >= 0) || !(double(b.bottom) - double(b.top) >= 0) || sub->GetStitchCount() == 0)
        return BlankThumbnail();
    Make3DBitmapScaleAndMaxDim scale;
    scale.scale = ThumbnailScaleForWidth(width);
    // The scale depends on the width alone, so this separate limit on the dimension is what bounds
    // the picture of a tall, narrow design.
    scale.maxDimension = Make3DBitmapScaleAndMaxDim::defaultMax();
    auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill{}, -1.0f, Qh4::Drawing::NoFlags, {});
    const Qh4::COneOrManyDesigns designs(*sub);
    Qh4::Drawing::PrepareDrawingParamsForEmptySpaceDrawing(params, kThumbnailEmptySpaceFactor, designs);
    auto image = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(scale, &designs, &params, nullptr);
    return image ? image : BlankThumbnail();
}

// Returns the kept picture as long as the entry's content state is unchanged, because updateUI
// asks for every listed design on each refresh and rendering them all again would be slow.
std::shared_ptr<QorPlatform::Graphics::Image> DesignPanel::makeImageForDesign(const std::shared_ptr<CModifyDesign>& entry)
{
    if (!entry)
        return BlankThumbnail();
    // The lookup inserts an empty pair for a new uid; its null picture then forces the first
    // rendering below.
    auto& kept = m_thumbnails[entry->uid];
    if (!kept.second || kept.first != entry->designContentState) {
        kept = {entry->designContentState, makeImageForDesignPlain(entry.get())};
        ++m_thumbnailsMade;
    }
    return kept.second;
}

// Rebuilds the list's content, the cached items and the thumbnails from the document, then
// restores the selection and schedules a scroll to it. The members are updated even when the list
// view does not exist.
void DesignPanel::setupDesigns()
{
    auto doc = document();
    std::vector<DesignItem> items;
    Foundation::ValueArray content;
    std::map<uint32_t, std::pair<uint32_t, std::shared_ptr<QorPlatform::Graphics::Image>>> kept;
    int32_t ordinal = 0;
    if (doc)
        for (const auto& entry : doc->designList().designs) {
            if (!entry || !entry->HasSubDesign())
                continue;
            const int32_t type = EntryType(entry.get());
            const bool ordinary = type == 0 || type > 6;
            // Only ordinary entries use up a number: types 0, 3, 0 are labelled "1", "D", "2".
            DesignItem item{DesignListLabel(type, ordinary ? ++ordinal : 0), entry->uid, makeImageForDesign(entry)};
            // makeImageForDesign has just filled this cache entry, so the copy carries the current
            // picture over to the new map.
            kept[entry->uid] = m_thumbnails[entry->uid];
            Foundation::ValueDictionary d;
            d["userIndex"] = Value(item.userIndex);
            d["designUID"] = Value(int64_t(item.designUID));
            // The picture travels as an ImageValue object, which is the type DesignListItem looks
            // for when it unpacks the dictionary.
            d["image"] = Value(std::static_pointer_cast<Foundation::Object>(Foundation::Make<AppKit::ImageValue>(item.image)));
            content.push_back(Value(std::move(d)));
            items.push_back(std::move(item));
        }
    // Only the entries still listed keep their pictures.
    m_thumbnails = std::move(kept);
    m_designs = std::move(items);
    auto list = collectionView();
    if (!list)
        return;
    list->SetContent(Value(std::move(content)));
    if (!doc || m_designs.empty() || doc->designList().activeDesign >= m_designs.size())
        return;
    // The content has to be set first, since the index refers to the new items. The observer from
    // ViewDidLoad watches this property.
    list->SetSelectionIndexes(std::make_shared<Foundation::IndexSet>(uint64_t(doc->designList().activeDesign)));
    // Each refresh replaces the pending timer, so a quick series of refreshes ends in one scroll.
    if (m_selectionTimer)
        m_selectionTimer->Invalidate();
    std::weak_ptr<DesignPanel> weak = std::static_pointer_cast<DesignPanel>(shared_from_this());
    m_selectionTimer = Foundation::Timer::Scheduled(kDesignListScrollDelay, false, [weak](Foundation::Timer&) {
        if (auto p = weak.lock())
            p->selectionTimerFunc();
    });
}

void DesignPanel::selectionTimerFunc()
{
    auto doc = document();
    auto list = collectionView();
    auto scroll = collectionViewScrollView();
    // The document, the views or the active design may have changed during the delay, so
    // everything is fetched and checked again instead of being captured by the timer.
    if (!doc || !list || !scroll || doc->designList().activeDesign >= list->NumberOfItemsInSection(0))
        return;
    AppKit::ScrollRectToVisible(*list, list->FrameForItemAtIndex(doc->designList().activeDesign));
}

// Rebuilds one row per colour of the active design, reloads the table and its tool tips, and
// scrolls to the visible colours. Without an active design the table ends up empty.
void DesignPanel::setupThreads()
{
    auto doc = document();
    auto entry = doc ? doc->ActiveEntry() : nullptr;
    std::vector<ThreadRow> rows;
    int64_t firstVisible = -1, lastVisible = -1;
    if (entry && entry->HasSubDesign()) {
        const auto& z = *entry->zudizoRuzodeDesign;
        const size_t count = z.subDesign->GetColourCount();
        rows.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            ThreadRow row;
            row.userIndex = int32_t(std::min<size_t>(i + 1, INT32_MAX));
            // The visibility list may be shorter than the colour list; colours beyond its end
            // count as visible.
            row.isChecked = i < z.colourVisibility.size() ? z.colourVisibility[i] : true;
            row.threadData = entry->GetThread(i);
            row.image = EmbroideryDrawing::MakeSatinThreadBitmapWithWidth(int64_t(kThreadSwatchWidth), kThreadSwatchHeight,
                                                                          &row.threadData, 0, 0);
            row.effect = qorCeForThread(&row.threadData);
            // Remembers the first and last checked rows: checks of off, on, on, off, on give 1 and
            // 4, and both stay -1 when no row is checked.
            if (row.isChecked) {
                if (firstVisible < 0)
                    firstVisible = int64_t(i);
                lastVisible = int64_t(i);
            }
            rows.push_back(std::move(row));
        }
    }
    // Must come before the reload, because the table reads its rows back from m_threads.
    m_threads = std::move(rows);
    auto table = threadsTable();
    if (!table)
        return;
    table->ReloadData();
    // A tool tip rectangle per row over its swatch.
    AppKit::RemoveAllToolTips(*table);
    // The result is negative when the table has no such column, and then no rectangles are added.
    // Each rectangle carries its row number, which StringForToolTip gets back as user data.
    const int64_t threadColumn = table->ColumnWithIdentifier(kThreadColumn);
    auto owner = std::static_pointer_cast<DesignPanel>(shared_from_this());
    if (threadColumn >= 0)
        for (uint64_t r = 0; r < m_threads.size(); ++r)
            AppKit::AddToolTipRect(*table, table->FrameOfCellAtColumnRow(uint64_t(threadColumn), r), owner, Value(int64_t(r)));
    // The order of the two scrolls matters: going to the last checked row first and to the first
    // one afterwards leaves the first in view even when they are too far apart to show together.
    if (lastVisible >= 0)
        table->ScrollRowToVisible(uint64_t(lastVisible));
    if (firstVisible >= 0)
        table->ScrollRowToVisible(uint64_t(firstVisible));
}

// ---- the thread table

uint64_t DesignPanel::NumberOfRows(AppKit::TableView&) { return m_threads.size(); }

// Supplies the check box state and the row number. The image columns get an empty value here,
// which PreparedCellAtColumn replaces.
Value DesignPanel::ObjectValueFor(AppKit::TableView&, AppKit::TableColumn& column, uint64_t row)
{
    // The table may ask for a row that a rebuild has just removed; it then gets an empty value.
    if (row >= m_threads.size())
        return {};
    const auto& r = m_threads[row];
    if (column.Identifier() == kVisibleColumn)
        return Value(r.isChecked);
    if (column.Identifier() == kNumberColumn)
        return Value(std::to_string(r.userIndex));
    return {};
}

// Stores the new check mark in the panel's row only. The document learns of it from
// panelActnCheckThread, which reads this same field.
void DesignPanel::SetObjectValueFor(AppKit::TableView&, const Value& value, AppKit::TableColumn& column, uint64_t row)
{
    if (row < m_threads.size() && column.Identifier() == kVisibleColumn)
        m_threads[row].isChecked = value.AsBool();
}

void DesignPanel::PreparedCellAtColumn(AppKit::TableView& table, AppKit::TableColumn& column, uint64_t row, Value& value)
{
    // Compares addresses so that only this panel's own table is served, and guards against rows
    // that no longer exist.
    if (&table != threadsTable().get() || row >= m_threads.size())
        return;
    if (column.Identifier() == kThreadColumn)
        value = Value(std::static_pointer_cast<Foundation::Object>(Foundation::Make<AppKit::ImageValue>(m_threads[row].image)));
    else if (column.Identifier() == kEffectColumn)
        value = Value(std::static_pointer_cast<Foundation::Object>(Foundation::Make<AppKit::ImageValue>(m_threads[row].effect)));
}

// Recomputes which colour buttons are enabled. With several rows selected the last one decides;
// with none the row is -1 and all three flags become false.
void DesignPanel::SelectionDidChange(AppKit::TableView& table, const Foundation::IndexSet& selection)
{
    auto doc = document();
    const int64_t row = selection.Empty() ? -1 : int64_t(selection.LastIndex());
    // These locals live to the end of the method, so the three members are assigned while the
    // changes are open. The buttons bound in BuildDesignPanel depend on these announcements.
    Foundation::KeyValueChange a(*this, "threadSelected"), b(*this, "canMoveThreadDown"), c(*this, "canMoveThreadUp");
    m_threadSelected = doc && row >= 0;
    m_canMoveThreadDown = doc && row >= 0 && doc->canMoveThreadDown(int32_t(row));
    m_canMoveThreadUp = doc && row >= 0 && doc->canMoveThreadUp(int32_t(row));
    (void)table;
}

// Asks the document instead of m_threads, so the tip shows the thread as it is now. Other columns
// and rows outside the design give an empty tip.
std::string DesignPanel::toolTipForCell(const std::string& columnIdentifier, int64_t row) const
{
    auto doc = document();
    auto entry = doc ? doc->ActiveEntry() : nullptr;
    if (columnIdentifier != kThreadColumn || !entry || !entry->HasSubDesign() || row < 0 ||
        uint64_t(row) >= entry->zudizoRuzodeDesign->subDesign->GetColourCount())
        return {};
    return ThreadToolTip(entry->GetThread(uint64_t(row)));
}

std::string DesignPanel::StringForToolTip(AppKit::View&, int64_t, Point, const Value& userData)
{
    // Tool tip rectangles are set up for the thread column alone, so the column is fixed and the
    // user data is the row.
    return toolTipForCell(kThreadColumn, userData.AsInteger());
}

} // namespace Modify
