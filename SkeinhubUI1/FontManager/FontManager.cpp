/*
 * Runs the window in which users rename, move, duplicate, delete and import their lettering fonts.
 * InitialiseFontsWithSelection reads the fonts from disk into the gallery, the category box and
 * m_modelItems, and SetSelectedFont then fills the fields from the selection. Commands that change
 * font files update the list and post a distributed signal, on which a loaded manager reads its
 * list again. Alphabet sheets save on a queue of their own, so their results are handed to the
 * main thread through weak pointers, and closing a sheet waits for the newest save.
 */
#include "SkeinhubUI1/FontManager/FontManager.h"

#include "Fundamentals/Uuid.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Lettering/ImportPurchasedFonts/CreateFontFileSuite.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StringFormat.h"
#include "Platform/Foundation/TextComparison.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/FindBinary.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/FontManager/ImportPurchasedFonts/ImportPurchasedFontsSheet.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"
#include "SkeinhubUI1/Viewers/GalleryController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace QorPlatform;
using Foundation::Value;
namespace fs = std::filesystem;
namespace Lettering = QorSoftware::Lettering;

namespace {

constexpr AppKit::Size kFontManagerItemSize{238, 108};
// The owed announcement follows the manager's end by this much.
constexpr double kOwedAnnouncementDelay = 1.0;
// Seconds without a further save of the same font before its notice goes out, as a new save
// restarts the timer.
constexpr double kFontEditedNoticeDelay = 1.5;
constexpr int kSaveWaitStepMilliseconds = 200;
// The limit is checked between sleeps of 200 ms, so a wait can run over it by about one step.
constexpr int kFontSaveWaitMilliseconds = 5000;
// What a font name may not hold (validateFileNameString:).
constexpr const char* kForbiddenNameCharacters = ":/\\?%*|\"<>";

std::string FontManagerLocalized(const char* text) { return QorSoftware::Localization::ProgramLocalizedString(text); }

std::u32string Folded(const std::string& text) { return Foundation::FoldedText(text, true, false); }

// Serves names, categories, UUIDs and the font source alike. A name retyped as "rose" for "Rose"
// therefore counts as unchanged.
bool SameIgnoringCase(const std::string& a, const std::string& b) { return Folded(a) == Folded(b); }

std::string WithoutForbiddenCharacters(const std::string& name)
{
    std::string out;
    for (char c : name)
        if (std::string_view(kForbiddenNameCharacters).find(c) == std::string_view::npos)
            out += c;
    return out;
}

// An empty path and a path that cannot be examined both count as absent. The error_code form keeps
// the file system from throwing here.
bool FontFileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(fs::path(path), ec);
}

// Where a listed font's files are: its folder and the name its files carry.
struct FontPlace {
    std::string folder, name;
};
// Takes the name from the file and not from fontName, because the copy and delete functions work
// on files. The extension is cut only when something stands before it, so a file called just like
// the extension keeps its name.
FontPlace PlaceOf(const FontManagerItemModel& item)
{
    const fs::path p(item.pathOfEfntFile);
    std::string name = p.filename().string();
    const std::string ext = Lettering::kFontFileExtension;
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.resize(name.size() - ext.size());
    return {p.parent_path().string(), name};
}

// The copy functions are given whole sizes. Halves go away from zero, so 12.5 becomes 13.
int RoundedSize(float mm) { return int(std::lround(mm)); }

// The gallery, the name field, the category box, the size labels, the commands, help
// and OK.
void BuildFontManager(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 640, 520));
    window->SetTitle("Manage Fonts");
    auto content = window->ContentView();
    auto gallery = ctx.Make<QorGalleryView>(Foundation::MakeRect(12, 150, 616, 358));
    gallery->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto nameLabel = AppKit::TextField::Label("Name:", Foundation::MakeRect(12, 116, 70, 20));
    auto name = ctx.Make<AppKit::TextField>(Foundation::MakeRect(86, 114, 220, 24));
    auto categoryLabel = AppKit::TextField::Label("Category:", Foundation::MakeRect(316, 116, 70, 20));
    auto category = ctx.Make<AppKit::ComboBox>(Foundation::MakeRect(390, 114, 238, 24));
    auto sizeLabel = AppKit::TextField::Label("Size:", Foundation::MakeRect(12, 86, 70, 20));
    auto sizeMin = AppKit::TextField::Label("", Foundation::MakeRect(86, 86, 90, 20));
    auto sizeMax = AppKit::TextField::Label("", Foundation::MakeRect(180, 86, 90, 20));
    // Actions are bound by text: the name given here has to match an Action name in Describe, and
    // the compiler cannot check it.
    auto button = [&](const char* title, double x, double y, double w, const char* action) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, y, w, 28));
        b->SetTitle(title);
        ctx.SetAction(b, action, ctx.Owner());
        content->AddSubview(b);
        return b;
    };
    auto change = button("Change", 528, 80, 100, "onChangeFont:");
    auto duplicate = button("Duplicate", 12, 46, 100, "onDuplicateFont:");
    auto remove = button("Delete", 118, 46, 100, "onDeleteFont:");
    auto import = button("New Font…", 224, 46, 110, "onImportExternalFont:");
    auto edit = button("Edit Font…", 340, 46, 110, "onEditImportedFont:");
    auto glyphon = button("Glyphon…", 456, 46, 100, "onGlyphon:");
    auto ok = button("OK", 528, 10, 100, "onOKPressed:");
    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(12, 10, 24, 24));
    // The lambda has already added its own buttons to the content view, so these are just the
    // remaining views.
    for (const std::shared_ptr<AppKit::View>& v : std::initializer_list<std::shared_ptr<AppKit::View>>{
             gallery, nameLabel, name, categoryLabel, category, sizeLabel, sizeMin, sizeMax, help})
        content->AddSubview(v);
    window->SetDefaultButton(ok);
    // As delegate, the owner receives controlTextDidChange: while the user types, which is what
    // keeps the Change button up to date.
    name->SetDelegate(ctx.Owner());
    ctx.SetAction(category, "onChangeFontCategory:", ctx.Owner());
    ctx.SetAction(gallery, "onFontSelected:", ctx.Owner());
    // Apart from the window, these names must equal the Outlet names in Describe. OK has no
    // outlet, as nothing enables or disables it later.
    ctx.Connect("window", window);
    ctx.Connect("galleryView", gallery);
    ctx.Connect("filenameTextField", name);
    ctx.Connect("fontCategoryComboBox", category);
    ctx.Connect("fontSizeMin", sizeMin);
    ctx.Connect("fontSizeMax", sizeMax);
    ctx.Connect("ctrlHelpBtn", help);
    ctx.Connect("changeButton", change);
    ctx.Connect("duplicateButton", duplicate);
    ctx.Connect("deleteButton", remove);
    ctx.Connect("importButton", import);
    ctx.Connect("editButton", edit);
    ctx.Connect("glyphonButton", glyphon);
}

} // namespace

void RegisterFontManagerLayouts()
{
    // The constructor comes here for each new manager, and the flag keeps the layouts from being
    // registered twice.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterQorFontViewerLayouts();
        AddQorUIFrameworkLayouts({{"FontManager", BuildFontManager}});
    });
}

// --- Item model and save records --------------------------------------------------------

void FontManagerItemModel::Describe(Foundation::ClassBuilder<FontManagerItemModel>& c)
{
    c.Property("pathOfEfntFile", [](const FontManagerItemModel& m) { return m.pathOfEfntFile; })
        .Property("fontSource", [](const FontManagerItemModel& m) { return m.fontSource; });
}

// Starts arrive on the main thread and finishes on the saving queue, while FontManagerWaitForSaves
// polls the same sets. Hence the lock in all three methods.
void FontManagerSaveProgress::Started(unsigned id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started.insert(id);
}

void FontManagerSaveProgress::Finished(unsigned id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished.insert(id);
}

// Relies on identifiers that grow with each save, as the last entry of the ordered set is taken
// for the newest. With 1, 2 and 3 started, finishing 1 and 3 ends the wait, but finishing 1 and 2
// does not.
bool FontManagerSaveProgress::AllFinished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The queue drops a waiting save for a newer one, which writes the same and more: a
    // dropped save never finishes, so the newest one finishing ends the wait.
    return m_started.empty() || m_finished.count(*m_started.rbegin()) != 0;
}

// Returns at once when no save was started, and false when the time runs out. It sleeps on the
// calling thread, so a finish must be recorded from another thread to be seen. The steady clock
// keeps a change of the system time from stretching or cutting the wait.
bool FontManagerWaitForSaves(const FontManagerSaveProgress& progress, int timeoutMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!progress.AllFinished()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kSaveWaitStepMilliseconds));
    }
    return true;
}

// --- Manager ----------------------------------------------------------------------------

void FontManager::Describe(Foundation::ClassBuilder<FontManager>& c)
{
    using Sender = const std::shared_ptr<Foundation::Object>&;
    // Links the names used by the layout to members and handlers. Typing a name, typing a category
    // and picking one all end in the same handler, which compares both fields with the selected
    // font again.
    c.Outlet("galleryView", &FontManager::m_gallery)
        .Outlet("filenameTextField", &FontManager::m_filename)
        .Outlet("fontCategoryComboBox", &FontManager::m_category)
        .Outlet("fontSizeMin", &FontManager::m_sizeMin)
        .Outlet("fontSizeMax", &FontManager::m_sizeMax)
        .Outlet("ctrlHelpBtn", &FontManager::m_help)
        .Outlet("changeButton", &FontManager::m_change)
        .Outlet("duplicateButton", &FontManager::m_duplicate)
        .Outlet("deleteButton", &FontManager::m_delete)
        .Outlet("importButton", &FontManager::m_import)
        .Outlet("editButton", &FontManager::m_edit)
        .Outlet("glyphonButton", &FontManager::m_glyphon)
        .Property("isFontEditable", &FontManager::IsFontEditableNow)
        .Property("isFontEdited", &FontManager::IsFontEdited)
        .Property("isFontImportEnabled", &FontManager::IsFontImportEnabled)
        .Action("onFontSelected:", [](FontManager& m, Sender) { m.OnFontSelected(); })
        .Action("onChangeFontName:", [](FontManager& m, Sender) { m.OnChangeFontNameOrCategory(); })
        .Action("onChangeFontCategory:", [](FontManager& m, Sender) { m.OnChangeFontNameOrCategory(); })
        .Action("controlTextDidChange:", [](FontManager& m, Sender) { m.OnChangeFontNameOrCategory(); })
        .Action("onChangeFont:", [](FontManager& m, Sender) { m.OnChangeFont(); })
        .Action("onDuplicateFont:", [](FontManager& m, Sender) { m.OnDuplicateFont(); })
        .Action("onDeleteFont:", [](FontManager& m, Sender) { m.OnDeleteFont(); })
        .Action("onGlyphon:", [](FontManager& m, Sender) { m.OnGlyphon(); })
        .Action("onImportExternalFont:", [](FontManager& m, Sender) { m.OnImportExternalFont(); })
        .Action("onEditImportedFont:", [](FontManager& m, Sender) { m.OnEditImportedFont(); })
        .Action("onOKPressed:", [](FontManager& m, Sender) { m.OnOKPressed(); })
        .Method("notifyFontIsEditedWithUuid:", [](FontManager& m, const Value& uuid) {
            m.NotifyFontIsEditedWithUuid(uuid.AsString());
            return Value();
        });
}

// The wanted UUID is just kept here, because the gallery that can select it does not exist until
// WindowDidLoad. The layout has to be registered before the window is loaded by its name.
FontManager::FontManager(std::string selectedUUID, bool importEnabled)
    : WindowController("FontManager"), m_preselectedFontUUID(std::move(selectedUUID)),
      m_isFontImportEnabled(importEnabled)
{
    RegisterFontManagerLayouts();
    m_isMetric = QORConfigureSettingsBase().IsMetricAsBool();
}

// The observer is zero if the window was never loaded. No weak or shared pointer to this object
// can be had any more, so the timer for the owed announcement captures nothing and calls a static
// function.
FontManager::~FontManager()
{
    if (m_observer != 0)
        Foundation::RemoveDistributedNotificationObserver(m_observer);
    for (auto& [uuid, timer] : m_editedNotices)
        timer->Invalidate();
    // The announcement owed for a saved font goes out after the manager, from the class.
    if (m_pendingFontsChanged)
        Foundation::Timer::Scheduled(kOwedAnnouncementDelay, false,
                                     [](Foundation::Timer&) { SendFontsChangedNotificationToAll(); });
}

void FontManager::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // The observer holds a weak pointer because it is removed in the destructor. A strong one
    // would keep the manager alive, and the destructor would never run.
    std::weak_ptr<FontManager> weak = std::static_pointer_cast<FontManager>(shared_from_this());
    m_observer = Foundation::AddDistributedNotificationObserver(QorEmbroideryFontsChangedSignal(), [weak](const std::string&) {
        if (auto self = weak.lock())
            self->HandleEmbroideryFontsChanged();
    });
    // Item class and delegate are set before the fonts are loaded, since loading already fills the
    // gallery and selects an item.
    if (auto g = GalleryView()) {
        g->SetShowEmptySections(false);
        g->SetSizeForItem(kFontManagerItemSize);
        g->SetClassForItem([] { return Foundation::Make<QorFontViewerCVI>(); });
        g->SetDelegate(std::static_pointer_cast<FontManager>(shared_from_this()));
    }
    InitialiseFontsWithSelection(m_preselectedFontUUID);
    if (auto help = HelpButton())
        help->SetIdentifier("FontManager");
}

// Builds everything anew from disk and may be called at any time on a loaded window. The uuid
// names the font to select; if it is empty or not found, the first font listed is selected.
void FontManager::InitialiseFontsWithSelection(const std::string& uuid)
{
    QorFontEnumerator enumerator;
    m_fontCategories.clear();
    for (const auto& folder : enumerator.AvailableFontFolders())
        m_fontCategories.push_back(folder->Name());
    // This order compares bytes, so "Zoo" comes before "apple" in the category list. The gallery
    // sections are sorted again further down with case folded, which puts "apple" first.
    std::sort(m_fontCategories.begin(), m_fontCategories.end());

    m_modelItems.clear();
    QorGallerySections sections;
    std::shared_ptr<FontManagerItemModel> chosen;
    for (const auto& category : m_fontCategories) {
        const auto fonts = enumerator.AvailableFonts(category);
        if (fonts.empty())
            continue;
        Foundation::ValueArray items;
        for (const auto& font : fonts) {
            auto preview = font->PreviewImage();
            if (!preview)
                continue;
            auto m = Foundation::Make<FontManagerItemModel>();
            m->pathOfEfntFile = font->Path();
            m->preview = std::move(preview);
            m->fontName = font->Name();
            m->fontCategory = category;
            m->fontUUID = font->Uuid();
            m->fontSource = font->Source();
            m->sizeLo = font->SizeLo();
            m->sizeHi = font->SizeHi();
            m->isUserFont = font->Location() == kQorFontLocationUser;
            m->isEnabled = font->CanBeOpened();
            // Only the user's own fonts are the manager's to change.
            if (!IsFontEditable(m.get()) || !m->isUserFont)
                continue;
            // Keeps the enumerator's font beside the model, because BumpFontImageWithUUID needs it
            // to read a new preview.
            m_modelItems[m->fontUUID] = {m, font};
            // The first font passes as a fallback, and a later one replaces it only on a matching
            // UUID.
            if (!chosen || (!uuid.empty() && SameIgnoringCase(m->fontUUID, uuid)))
                chosen = m;
            items.push_back(Value(m));
        }
        // A category whose fonts were all passed over still gets a section here. The gallery was
        // told in WindowDidLoad not to show empty ones.
        sections.push_back(QorGallerySectionModel::WithItems(category, std::move(items)));
    }
    std::stable_sort(sections.begin(), sections.end(),
                     [](const auto& a, const auto& b) { return Folded(a->Name()) < Folded(b->Name()); });
    // Has to come before the sections are moved into the gallery. OnDeleteFont goes through this
    // list to take out one font without reading the disk again.
    m_fontCollections = sections;
    if (auto g = GalleryView()) {
        g->SetSections(std::move(sections));
        g->ReloadData();
        if (chosen)
            g->SetSelectedItemNow(Value(chosen), true);
    }
    // The box offers categories without fonts too, so a font can be moved into an empty one.
    if (auto box = FontCategoryComboBox()) {
        box->RemoveAllItems();
        for (const auto& category : m_fontCategories)
            box->AddItemWithObjectValue(Value(category));
    }
    // Comes last because it looks up the font's category in the box filled just above.
    SetSelectedFont();
}

// Null without a gallery, without a selection, or when the selected value is not a font model. The
// GetSelected methods below turn that into an empty string or zero, so callers that must tell the
// difference ask for the item itself.
std::shared_ptr<FontManagerItemModel> FontManager::GetSelectedItem() const
{
    auto g = GalleryView();
    return g ? g->SelectedItem().As<FontManagerItemModel>() : nullptr;
}

std::string FontManager::GetSelectedFontName() const
{
    auto item = GetSelectedItem();
    return item ? item->fontName : std::string();
}

std::string FontManager::GetSelectedFontCategory() const
{
    auto item = GetSelectedItem();
    return item ? item->fontCategory : std::string();
}

std::string FontManager::GetSelectedFontUUID() const
{
    auto item = GetSelectedItem();
    return item ? item->fontUUID : std::string();
}

float FontManager::GetSelectedFontMinimumSize() const
{
    auto item = GetSelectedItem();
    return item ? item->sizeLo : 0;
}

float FontManager::GetSelectedFontMaximumSize() const
{
    auto item = GetSelectedItem();
    return item ? item->sizeHi : 0;
}

// What stands in the field now, as opposed to GetSelectedFontName, which gives the stored name.
// NameOrCategoryChanged depends on that difference.
std::string FontManager::GetFontName() const
{
    auto field = FilenameTextField();
    return field ? field->DisplayedText() : std::string();
}

std::string FontManager::GetFontCategory() const
{
    auto box = FontCategoryComboBox();
    if (!box)
        return {};
    // A picked entry wins over the text; the text counts when the user typed a category that is
    // not picked from the list.
    if (box->IndexOfSelectedItem() >= 0)
        return box->ObjectValueOfSelectedItem().AsString();
    return box->DisplayedText();
}

// Gives the folder for the category in the box, or an empty string if the category cannot be used
// or the folder is not there. OnChangeFont reports the empty result as a name conflict.
std::string FontManager::GetFontDirectory() const
{
    const std::string category = GetFontCategory();
    // The typed category becomes a folder: one plain folder name below the user root.
    if (category.empty() || category == "." || category.find_first_of("/\\") != std::string::npos)
        return {};
    QorFontEnumerator enumerator;
    // The "x" is just a name to try the path with: root and category must form valid file names
    // before the folder is asked for.
    if (enumerator.UserFolderRoot().empty() || !Lettering::MakeFilenames(enumerator.UserFolderRoot(), category, "x"))
        return {};
    const std::string folder = enumerator.FullPathForCategoryName(category, true, true);
    std::error_code ec;
    return fs::is_directory(fs::path(folder), ec) ? folder : std::string();
}

// Copies the selected font into the fields and resets the edited state, as fields and font then
// agree. With nothing selected the fields keep their text, and UpdateControls disables Change,
// Duplicate and Delete.
void FontManager::SetSelectedFont()
{
    auto item = GetSelectedItem();
    m_isFontEditable = item && IsFontEditable(item.get());
    m_isFontEdited = false;
    if (item) {
        if (auto name = FilenameTextField())
            name->SetStringValue(item->fontName);
        if (auto box = FontCategoryComboBox()) {
            box->SetStringValue(item->fontCategory);
            // GetFontCategory prefers the selected entry to the text, so the entry must be set
            // along with the text. Otherwise an entry picked earlier could be read as this font's
            // category.
            box->SelectItemAtIndex(box->IndexOfItemWithStringValue(item->fontCategory));
        }
        const auto type = QorSoftware::EmbroideryEditing::QorMakeHiFormatter(m_isMetric);
        if (auto lo = FontSizeMin())
            lo->SetStringValue(QorSoftware::EmbroideryEditing::QorMeasurementGetValueString(item->sizeLo, type, false));
        if (auto hi = FontSizeMax())
            hi->SetStringValue(QorSoftware::EmbroideryEditing::QorMeasurementGetValueString(item->sizeHi, type, false));
    }
    UpdateControls();
}

// Compares what stands in the fields with the selected font, case ignored. Typing the old name
// back therefore disables Change again.
bool FontManager::NameOrCategoryChanged() const
{
    auto item = GetSelectedItem();
    if (!item)
        return false;
    if (!SameIgnoringCase(GetFontName(), item->fontName))
        return true;
    return !SameIgnoringCase(GetFontCategory(), item->fontCategory);
}

void FontManager::OnFontSelected() { SetSelectedFont(); }

void FontManager::OnChangeFontNameOrCategory()
{
    m_isFontEdited = NameOrCategoryChanged();
    UpdateControls();
}

// Change needs a difference in the fields, while Duplicate and Delete just need an editable
// selection. The edit button is not touched here, because OnEditImportedFont answers an unsuitable
// selection with a message.
void FontManager::UpdateControls()
{
    const bool selected = GetSelectedItem() != nullptr;
    if (auto b = m_change.lock())
        b->SetEnabled(m_isFontEditable && m_isFontEdited);
    for (const auto& weak : {m_duplicate, m_delete})
        if (auto b = weak.lock())
            b->SetEnabled(selected && m_isFontEditable);
    if (auto b = m_import.lock())
        b->SetEnabled(m_isFontImportEnabled);
}

// The message itself is the key for its translation. The call blocks until the user answers, so
// OnChangeFont removes leftover files before it alerts.
void FontManager::Alert(const std::string& message) const
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Informational);
    alert->SetMessageText(FontManagerLocalized(message.c_str()));
    alert->RunModal();
}

// The list is rebuilt before the signal goes out. If the signal comes back to this manager,
// HandleEmbroideryFontsChanged finds the font already selected and keeps it.
void FontManager::ReloadAndAnnounce(const std::string& uuid)
{
    InitialiseFontsWithSelection(uuid);
    SendFontsChangedNotification();
}

// Renames or moves a font by copying it to the new place under the same UUID and then deleting the
// old files. The old font stays whole until the copy has succeeded.
void FontManager::OnChangeFont()
{
    auto item = GetSelectedItem();
    if (!item || !IsFontEditable(item.get()))
        return;
    const std::string name = WithoutForbiddenCharacters(GetFontName());
    if (name.empty())
        return;
    const std::string destination = GetFontDirectory();
    const std::string target = Lettering::UserFontFilePath(destination, name);
    // One message covers three cases: an unusable category, an unusable name, and a font file
    // already at the target. An existing font is thus not overwritten.
    if (destination.empty() || target.empty() || FontFileExists(target)) {
        Alert(kFontManagerNameConflict);
        return;
    }
    const FontPlace from = PlaceOf(*item);
    const std::string uuid = item->fontUUID;
    if (!Lettering::CopyUserFont(from.folder, from.name, destination, name, uuid, RoundedSize(item->sizeLo),
                                 RoundedSize(item->sizeHi))) {
        // A failed copy may have written some of its files. The check above found no font file at
        // the target, so this removes the remains of the attempt.
        Lettering::DeleteUserFont(destination, name);
        Alert(kFontManagerMoveFailed);
        return;
    }
    if (Lettering::DeleteUserFont(from.folder, from.name)) {
        ReloadAndAnnounce(uuid);
        return;
    }
    // Nothing of the old place went: the move is undone. Some went: the new copy is the
    // only whole one left and stays.
    if (FontFileExists(Lettering::UserFontFilePath(from.folder, from.name))) {
        Lettering::DeleteUserFont(destination, name);
        Alert(kFontManagerMoveFailed);
        return;
    }
    // Reached when the old font file is gone but the deletion did not fully succeed. The list is
    // refreshed before the message, so the moved font is already shown under its new name.
    ReloadAndAnnounce(uuid);
    Alert(kFontManagerMoveUnfinished);
}

// Copies the font within its own folder under a free name and selects the copy.
void FontManager::OnDuplicateFont()
{
    auto item = GetSelectedItem();
    if (!item || !IsFontEditable(item.get()))
        return;
    const FontPlace from = PlaceOf(*item);
    const std::string first = Foundation::LocalizedStringWithFormat(FontManagerLocalized("Copy of %@"), {Value(item->fontName)});
    std::string candidate = first;
    // Each try starts from the first name, so numbers do not pile up: "Copy of Rose", then "Copy
    // of Rose 1", then "Copy of Rose 2".
    for (int n = 1; FontFileExists(Lettering::UserFontFilePath(from.folder, candidate)); ++n)
        candidate = Foundation::LocalizedStringWithFormat(FontManagerLocalized("%@ %d"), {Value(first), Value(int64_t(n))});
    // The hyphenated lower-case form the font descriptions carry.
    const std::string uuid = QorSoftware::UuidAsHexString2(QorSoftware::MakeUuidRandom());
    // The copy gets a UUID of its own because m_modelItems is keyed by it. With a shared one, the
    // later font would replace the earlier in the map, and the reload could not tell which to
    // select.
    if (!Lettering::CopyUserFont(from.folder, from.name, from.folder, candidate, uuid, RoundedSize(item->sizeLo),
                                 RoundedSize(item->sizeHi))) {
        Lettering::DeleteUserFont(from.folder, candidate);
        Alert(kFontManagerCopyFailed);
        return;
    }
    ReloadAndAnnounce(uuid);
}

// Puts a second copy of the files aside, deletes the originals, and copies them back if the
// deletion fails. After a success the font is taken out of the loaded lists directly, without a
// new read from disk.
void FontManager::OnDeleteFont()
{
    auto item = GetSelectedItem();
    if (!item || !IsFontEditable(item.get()))
        return;
    auto question = Foundation::Make<AppKit::Alert>();
    question->SetStyle(AppKit::AlertStyle::Informational);
    question->SetMessageText(FontManagerLocalized(kFontManagerDeleteQuestion));
    question->AddButton(QorUIFramework_BnTextYes());
    question->AddButton(QorUIFramework_BnTextNo());
    // 1000 is AppKit's answer for the button added first, here Yes. Swapping the two AddButton
    // calls would turn the answers round.
    if (question->RunModal() != 1000)
        return;
    const FontPlace place = PlaceOf(*item);
    // The UUID in front keeps the name of the spare copy apart from the other fonts in the same
    // folder.
    const std::string safety = item->fontUUID + place.name;
    const bool haveSafety = Lettering::CopyUserFontAssociatedFiles(place.folder, place.name, place.folder, safety);
    const bool deleted = Lettering::DeleteUserFont(place.folder, place.name);
    // Must run before the spare copy is removed below. A failed deletion may have taken some of
    // the files already, and this puts them back.
    if (!deleted && haveSafety)
        Lettering::CopyUserFontAssociatedFiles(place.folder, safety, place.folder, place.name);
    if (haveSafety)
        Lettering::DeleteUserFont(place.folder, safety);
    if (!deleted) {
        Alert(kFontManagerDeleteFailed);
        return;
    }
    m_modelItems.erase(item->fontUUID);
    auto g = GalleryView();
    for (const auto& section : m_fontCollections) {
        const auto& all = section->Items()->ContentArray();
        Foundation::ValueArray kept;
        for (const auto& v : all) {
            auto m = v.As<FontManagerItemModel>();
            if (!m || m->fontUUID != item->fontUUID)
                kept.push_back(v);
        }
        // Nothing was taken out, so the font is not in this section and the search goes on.
        if (kept.size() == all.size())
            continue;
        section->Items()->SetContent(Value(kept));
        if (g) {
            g->ReloadData();
            // Selects the first font left in the same category. If the category is now empty,
            // nothing is selected here and SetSelectedFont works with what the gallery reports.
            for (const auto& v : kept) {
                auto m = v.As<FontManagerItemModel>();
                if (m && SameIgnoringCase(m->fontCategory, item->fontCategory)) {
                    g->SetSelectedItemNow(v, true);
                    break;
                }
            }
        }
        SetSelectedFont();
        SendFontsChangedNotification();
        return;
    }
}

void FontManager::OnGlyphon()
{
    if (!QorSoftware::FindBinary::LaunchSuiteProgram(kGlyphonProgram, kGlyphonDesktopId))
        Alert(kFontManagerNoGlyphon);
}

// A manager shown as a sheet is ended with the code. Otherwise EndSheetOf reports false, the
// window is simply closed, and the code has no receiver.
void FontManager::CloseWithCode(long code)
{
    auto window = GetWindow();
    if (window && !AppKit::EndSheetOf(window, code))
        window->Close();
}

// Carries the selection over by UUID, as the reload makes new model objects. If the font has gone,
// the first one listed takes its place.
void FontManager::HandleEmbroideryFontsChanged() { InitialiseFontsWithSelection(GetSelectedFontUUID()); }

// Refreshes one preview after an alphabet sheet closes. A font that is not listed or has no
// preview path is left alone, and the old picture stays if no new one can be read.
void FontManager::BumpFontImageWithUUID(const std::string& uuid)
{
    if (uuid.empty())
        return;
    auto it = m_modelItems.find(uuid);
    if (it == m_modelItems.end() || it->second.second->PreviewPath().empty())
        return;
    auto fresh = it->second.second->Copy(); // a copy reads the picture from the file again
    if (auto image = fresh->PreviewImage()) {
        it->second.first->preview = image;
        if (auto g = GalleryView())
            g->ReloadData();
    }
}

// A font that cannot be opened is still listed but cannot be selected.
bool FontManager::CanBeSelectedInQorGalleryView(QorGalleryView&, const QorGalleryItem& item)
{
    auto m = item.As<FontManagerItemModel>();
    return m && m->isEnabled;
}

// Null counts as editable, so a caller that needs a font has to check for null first, as
// SetSelectedFont and the commands do.
bool FontManager::IsFontEditable(const FontManagerItemModel* item)
{
    return !item || !SameIgnoringCase(item->fontSource, "system");
}

void FontManager::SendFontsChangedNotificationToAll()
{
    Foundation::PostDistributedNotification(QorEmbroideryFontsChangedSignal(), "");
}

// Clearing the flag keeps the destructor from announcing the same change once more.
void FontManager::SendFontsChangedNotification()
{
    m_pendingFontsChanged = false;
    SendFontsChangedNotificationToAll();
}

// May be called from the saving queue, so the timers in m_editedNotices are touched only after the
// hop to the main thread. There is one timer per font: saves at 0 s and 1 s give one notice, at
// about 2.5 s.
void FontManager::ScheduleFontIsEditedNotifyWithUuid(const std::string& uuid)
{
    std::weak_ptr<FontManager> weak = std::static_pointer_cast<FontManager>(shared_from_this());
    Foundation::DispatchAsyncMain([weak, uuid] {
        auto self = weak.lock();
        if (!self)
            return;
        // The first save of a font creates an empty entry here, hence the check before Invalidate.
        auto& pending = self->m_editedNotices[uuid];
        if (pending)
            pending->Invalidate();
        // The timer holds a weak pointer as well, so a waiting notice does not prolong the
        // manager's life.
        pending = Foundation::Timer::Scheduled(kFontEditedNoticeDelay, false, [weak, uuid](Foundation::Timer&) {
            if (auto manager = weak.lock())
                manager->NotifyFontIsEditedWithUuid(uuid);
        });
    });
}

void FontManager::FontSaveFinished(FontManagerSaveProgress& progress, unsigned id, bool written,
                                   const std::optional<std::string>& editedUuid)
{
    // Done first and on the calling thread. The closing sheet may be blocking its own thread in
    // FontManagerWaitForSaves, and a finish sent by way of the main thread could then arrive too
    // late.
    progress.Finished(id);
    // A failed save changed nothing worth announcing, and without an edited UUID there is no font
    // to name in the notice.
    if (!written || !editedUuid)
        return;
    std::weak_ptr<FontManager> weak = std::static_pointer_cast<FontManager>(shared_from_this());
    Foundation::DispatchAsyncMain([weak] {
        if (auto self = weak.lock())
            self->ScheduleNeedsSendFontsChangedNotification();
    });
    ScheduleFontIsEditedNotifyWithUuid(*editedUuid);
}

// --- Fonts from alphabet designs --------------------------------------------------------

void FontManager::OnImportExternalFont()
{
    if (!m_isFontImportEnabled)
        return;
    OpenAlphabetSheet(Foundation::Make<ImportPurchasedFontsSheet>(), {});
}

void FontManager::OnEditImportedFont()
{
    auto window = GetWindow();
    auto item = GetSelectedItem();
    // Shows the message as a sheet on the manager's window and falls back to a modal alert when
    // there is no window to attach it to.
    auto alertOnWindow = [&](const char* message) {
        auto alert = Foundation::Make<AppKit::Alert>();
        alert->SetStyle(AppKit::AlertStyle::Informational);
        alert->SetMessageText(FontManagerLocalized(message));
        if (window)
            alert->BeginSheetModal(window, [](long) {});
        else
            alert->RunModal();
    };
    // No selection and a font that may not be edited get the same message.
    if (!item || !m_isFontEditable) {
        alertOnWindow(kFontManagerSystemFont);
        return;
    }
    auto sheet = Foundation::Make<ImportPurchasedFontsSheet>();
    // Anything but zero means the font could not be set up for editing, and the sheet is dropped
    // without being shown.
    if (sheet->SetupForEditingExistingFont(PlaceOf(*item).name, item->fontCategory, item->isUserFont) != 0) {
        alertOnWindow(kFontManagerFontUnavailable);
        return;
    }
    const auto uuid = sheet->GetController().GetUuidIfEditingFont();
    OpenAlphabetSheet(sheet, uuid ? std::optional<std::string>(*uuid) : std::nullopt);
}

// Shows the sheet and follows its saves. An edited UUID marks the editing of an existing font;
// without one the sheet makes a new font.
void FontManager::OpenAlphabetSheet(const std::shared_ptr<ImportPurchasedFontsSheet>& sheet,
                                    const std::optional<std::string>& editedUuid)
{
    auto window = GetWindow();
    if (!window)
        return;
    // Shared by the save observer and the closing handler, so it outlives this call and, if need
    // be, the manager.
    auto progress = std::make_shared<FontManagerSaveProgress>();
    std::weak_ptr<FontManager> weak = std::static_pointer_cast<FontManager>(shared_from_this());
    // Started saves arrive on the main thread, finished ones on the saving queue.
    const auto token = sheet->GetController().AddSaveObserver([weak, progress, editedUuid](QorSoftware::Lettering::SaveNotification n) {
        if (n.phase == 0) {
            progress->Started(n.saveIdentifier);
            return;
        }
        // If the manager has gone, the finish is still recorded. Otherwise a closing handler
        // waiting for this save would sit out its full time.
        auto self = weak.lock();
        if (!self) {
            progress->Finished(n.saveIdentifier);
            return;
        }
        // A save counts as written only if it brought a result and that result is zero.
        self->FontSaveFinished(*progress, n.saveIdentifier, n.result && *n.result == 0, editedUuid);
    });
    // The handler owns the sheet, which keeps its controller alive until the last save has been
    // waited for.
    window->BeginSheet(sheet->GetWindow(), [weak, sheet, progress, token, editedUuid](long) {
        auto& controller = sheet->GetController();
        // Queued before the wait, so that the wait covers the user's latest changes.
        controller.EnqueueLastSave();
        // The result is not used: after a timeout the closing goes on, and the preview is read
        // from whatever is on disk by then.
        FontManagerWaitForSaves(*progress, kFontSaveWaitMilliseconds);
        // Must follow the wait, because the observer is what records the finishes. Removed
        // earlier, a pending save would seem unfinished until the time ran out.
        controller.RemoveSaveObserver(token);
        auto self = weak.lock();
        if (!self)
            return;
        // For a new font the UUID was not known when the sheet opened, so the controller is asked
        // for it now.
        if (editedUuid)
            self->BumpFontImageWithUUID(*editedUuid);
        else if (const auto created = controller.GetUuidIfCreatingFont())
            self->BumpFontImageWithUUID(*created);
    });
}
