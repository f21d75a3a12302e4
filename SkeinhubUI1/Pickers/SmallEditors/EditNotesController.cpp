/*
 * Builds the notes sheet in code and runs it, both as its window controller and as the data source
 * of the keyword tree. The constructor registers the layout under its name; once the window is
 * loaded, the keyword file is read into m_categories, and the tree's questions are answered from
 * that list. Typed text and appended keywords meet in the `notes` property, to which the text view
 * is bound. OK and the keyword button first end the edit in progress, so that they work on the
 * current text.
 */
#include "SkeinhubUI1/Pickers/SmallEditors/EditNotesController.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 600, kHeight = 400, kTree = 200, kButtons = 48;

void BuildEditNotesPanel(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto content = window->ContentView();

    auto treeScroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, kButtons, kTree, kHeight - kButtons - 16));
    treeScroll->SetHasVerticalScroller(true);
    treeScroll->SetAutoresizingMask(AppKit::kViewHeightSizable);
    auto tree = ctx.Make<AppKit::OutlineView>(Foundation::MakeRect(0, 0, kTree, kHeight - kButtons - 16));
    auto column = ctx.Make<AppKit::TableColumn>("keyword");
    column->SetEditable(false);
    column->SetWidth(kTree - 20);
    tree->AddTableColumn(column);
    tree->SetIdentifier("keywordView");
    treeScroll->SetDocumentView(tree);
    content->AddSubview(treeScroll);
    ctx.Connect("keywordView", tree);

    // The text takes what the tree leaves: it starts at 16 + 200 + 12 = 228 and is 600 - 228 - 16
    // = 356 wide.
    const double textX = 16 + kTree + 12;
    auto textScroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(textX, kButtons, kWidth - textX - 16, kHeight - kButtons - 16));
    textScroll->SetHasVerticalScroller(true);
    textScroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto text = ctx.Make<AppKit::TextView>(Foundation::MakeRect(0, 0, kWidth - textX - 16, kHeight - kButtons - 16));
    text->SetIdentifier("notesView");
    textScroll->SetDocumentView(text);
    content->AddSubview(textScroll);
    ctx.Connect("notesView", text);
    // Links the text view with `notes` on the controller; text still being typed is brought across
    // by EndEditing.
    ctx.Bind(text, "value", owner, "notes");

    auto add = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 12, 130, 28));
    add->SetTitle(ProgramLocalizedString("Add Keyword"));
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 212, 12, 90, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 106, 12, 90, 28));
    ok->SetTitle(ProgramLocalizedString("OK"));
    for (const auto& b : {add, cancel, ok})
        content->AddSubview(b);
    ctx.SetAction(add, "addKeyword:", owner);
    ctx.SetAction(cancel, "clickCancel:", owner);
    ctx.SetAction(ok, "clickOK:", owner);
    ctx.Connect("window", window);
}

} // namespace

void RegisterEditNotesLayout()
{
    // Each new controller comes through here, and the flag keeps the layout from being added again
    // under the same name.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{EditNotesController::kLayoutName, BuildEditNotesPanel}}); });
}

void EditNotesController::Describe(Foundation::ClassBuilder<EditNotesController>& c)
{
    // The names here must match the strings used in BuildEditNotesPanel, which reaches the
    // controller through them. Writing goes through setNotes, so a change from the text view is
    // observed like one made in code.
    c.Property("notes", &EditNotesController::notes, [](EditNotesController& s, std::string v) { s.setNotes(std::move(v)); })
        .Outlet("keywordView", &EditNotesController::m_keywordView)
        .Outlet("notesView", &EditNotesController::m_notesView)
        .Action("clickOK:", &EditNotesController::clickOK)
        .Action("clickCancel:", &EditNotesController::clickCancel)
        .Action("addKeyword:", &EditNotesController::addKeyword);
}

// The base class gets just the layout's name; the layout itself must be registered before the
// window is loaded from it.
EditNotesController::EditNotesController() : WindowController(kLayoutName) { RegisterEditNotesLayout(); }

EditNotesController::~EditNotesController()
{
    // The tree is held weakly and may already be gone, or may outlive this controller if something
    // else holds it, so it is told to let go of its data source here.
    if (auto tree = keywordView())
        tree->SetOutlineDataSource(nullptr);
}

void EditNotesController::WindowDidLoad()
{
    const std::string path = SkeinhubUI1Locator::PathForResource(kKeywordResource, kKeywordExtension);
    // Without a file the list is empty and the sheet still works as a plain text editor. The list
    // must be filled before the data source is set, because the row count taken below comes from
    // it.
    m_categories = path.empty() ? KeywordList{} : ReadKeywordCategories(path);
    auto tree = keywordView();
    if (!tree)
        return;
    // The data source is the second base class, so the pointer is cast across the hierarchy and
    // shares ownership with the controller.
    tree->SetOutlineDataSource(std::dynamic_pointer_cast<AppKit::OutlineViewDataSource>(shared_from_this()));
    if (tree->NumberOfRows() > 0)
        tree->SelectRowIndexes(Foundation::IndexSet(0), false);
}

// Takes the focus away from the text view, which makes it give up its edit. The result is false
// when no window is loaded or the focus change is refused, and the callers then leave everything
// as it was.
bool EditNotesController::EndEditing()
{
    auto window = IsWindowLoaded() ? GetWindow() : nullptr;
    return window && window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this()));
}

// If the edit cannot be ended the sheet stays open, so the result 1 is not given while typed text
// is still outstanding.
void EditNotesController::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    if (EndEditing())
        AppKit::EndSheetOf(GetWindow(), 1);
}

// Does not end the edit first, so a refused focus change cannot hold the sheet open.
void EditNotesController::clickCancel(const std::shared_ptr<Foundation::Object>&)
{
    if (IsWindowLoaded())
        AppKit::EndSheetOf(GetWindow(), 0);
}

void EditNotesController::addKeyword(const std::shared_ptr<Foundation::Object>&)
{
    auto tree = keywordView();
    const int64_t row = tree ? tree->SelectedRow() : -1;
    auto keyword = row < 0 ? nullptr : tree->ItemAtRow(row).As<Keyword>();
    // The edit must end before m_notes is read: otherwise the new value would be built from the
    // older text and what was just typed would be missing from it.
    if (!keyword || !EndEditing())
        return;
    const std::string& name = keyword->name();
    // With "soft wool" and the keyword "Lace" this gives "soft wool Lace"; empty notes become
    // "Lace" without a leading blank.
    setNotes(m_notes.empty() ? name : m_notes + " " + name);
}

// A nil item stands for the invisible root, whose children are the categories. An item that is no
// Keyword has no children.
uint64_t EditNotesController::NumberOfChildrenOfItem(AppKit::OutlineView&, const Value& item)
{
    if (item.IsNil())
        return m_categories.size();
    auto k = item.As<Keyword>();
    return k ? k->children().size() : 0;
}

// Picks the list by the same rule as the count above; a foreign item or an index past the end
// gives nil instead of reading outside the list.
Value EditNotesController::ChildOfItem(AppKit::OutlineView&, uint64_t index, const Value& item)
{
    const KeywordList* list = &m_categories;
    if (!item.IsNil()) {
        auto k = item.As<Keyword>();
        list = k ? &k->children() : nullptr;
    }
    return list && index < list->size() ? Value((*list)[index]) : Value();
}

// A category without subcategories is a leaf and cannot be opened.
bool EditNotesController::IsItemExpandable(AppKit::OutlineView&, const Value& item)
{
    if (item.IsNil())
        return true;
    auto k = item.As<Keyword>();
    return k && !k->children().empty();
}

// The column is ignored because the tree has just one.
Value EditNotesController::ObjectValueFor(AppKit::OutlineView&, AppKit::TableColumn&, const Value& item)
{
    auto k = item.As<Keyword>();
    return k ? Value(k->name()) : Value();
}
