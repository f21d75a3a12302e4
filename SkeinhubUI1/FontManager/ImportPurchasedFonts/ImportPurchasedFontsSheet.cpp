/*
 * Runs the sheet that builds an alphabet font from embroidery designs, one for each character, and
 * the name picker that comes before a new font. The controller holds designs, baselines and font
 * data; the sheet keeps the current character and passes edits on. A new font needs a name and
 * then a design for "A" before m_sheetStage becomes 2, which opens loading by click and by drop;
 * an existing font, set up before the window loads, starts there. Changes of character, loads and
 * deletions all end in BumpCurrentChar, which refreshes what is shown. Finished saves are reported
 * from another queue and handled on the main one.
 */
#include "SkeinhubUI1/FontManager/ImportPurchasedFonts/ImportPurchasedFontsSheet.h"

#include "Fundamentals/TextConversions.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace QorPlatform;
using Foundation::Value;
namespace fs = std::filesystem;
namespace Lettering = QorSoftware::Lettering;

namespace {

// The edit fields and the setters share these bounds, so typed, stepped and dragged values end in
// the same range.
constexpr float kBaselineMinMm = -500, kBaselineMaxMm = 500, kFontSizeMinMm = 3, kFontSizeMaxMm = 200;
constexpr double kGridPictureSide = 20;
// Timer delays that let the current callback return before the next dialog opens.
constexpr double kPickerDelay = 0.01, kQuestionDelay = 0.1;
// The longest design file read for a character.
constexpr std::uint64_t kMaxCharacterFileBytes = QorSoftware::StitchFormats::kMaxStitchFileBytes;
const Graphics::Color kLightGreen{211 / 255.0, 246 / 255.0, 225 / 255.0, 1};

std::string ImportLocalized(const char* text) { return QorSoftware::Localization::ProgramLocalizedString(text); }

// Halves go away from zero: 12.5 gives 13 and -12.5 gives -13.
int32_t RoundHalfAway(double v) { return int32_t(std::lround(v)); }

// Draws a 20 by 20 tile: the outer colour fills it, the inner one covers all but a frame one unit
// wide, and the character is centred on top. Gives null when the bitmap or its context can't be
// made, so a grid item may have no picture.
std::shared_ptr<Graphics::Image> SquarePicture(const Graphics::Color& outer, const Graphics::Color& inner,
                                               const std::string& character)
{
    const int side = int(kGridPictureSide);
    auto rep = Graphics::BitmapImageRep::Create(side, side, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    context->FillRect({0, 0, kGridPictureSide, kGridPictureSide}, outer, Graphics::CompositingOperation::Copy);
    context->FillRect({1, 1, kGridPictureSide - 2, kGridPictureSide - 2}, inner, Graphics::CompositingOperation::Copy);
    if (!character.empty()) {
        Graphics::TextRun run;
        run.text = character;
        Graphics::TextLayoutOptions options;
        options.alignment = Graphics::TextAlignment::Centre;
        context->DrawText({run}, {2, 2, kGridPictureSide - 4, kGridPictureSide - 4}, options);
    }
    context->Flush();
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{kGridPictureSide, kGridPictureSide});
    image->AddRepresentation(rep);
    return image;
}

// Makes a string of one wide character, so the code point must fit into a wchar_t.
std::string Utf8Of(unsigned codePoint)
{
    return QorSoftware::Utf16ToUtf8(std::wstring(1, wchar_t(codePoint)));
}

} // namespace

// One character of the grid.
class ImportPurchasedFontsGridItem : public Foundation::Object {
    QOR_OBJECT(ImportPurchasedFontsGridItem, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<ImportPurchasedFontsGridItem>& c)
    {
        c.Property("unichar", [](const ImportPurchasedFontsGridItem& i) { return int64_t(i.unichar); });
    }
    unsigned unichar = 0;
    std::shared_ptr<Graphics::Image> image;
};

// The grid's item: the picture alone; drops go to the grid.
class ImportPurchasedFontsCVI : public QorGalleryPictureCVI {
    QOR_OBJECT(ImportPurchasedFontsCVI, QorGalleryPictureCVI)
public:
    // The name must match the layout registered by RegisterImportPurchasedFontsLayouts.
    ImportPurchasedFontsCVI() : QorGalleryPictureCVI("ImportPurchasedFontsCVI") {}

protected:
    std::shared_ptr<Graphics::Image> PictureOf(const QorGalleryItem& item) override
    {
        auto i = item.As<ImportPurchasedFontsGridItem>();
        return i ? i->image : nullptr;
    }
    std::string NameOf(const QorGalleryItem&) override { return {}; }
};

namespace {

void BuildImportCVI(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 24, 24));
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(2, 2, 20, 20));
    // Has no size because NameOf gives no text; the outlet is connected all the same.
    auto name = ctx.Make<FontViewerItemTF>(Foundation::MakeRect(0, 0, 0, 0));
    view->AddSubview(image);
    view->AddSubview(name);
    ctx.Connect("view", view);
    ctx.Connect("imageView", image);
    ctx.Connect("nameField", name);
}

// The outlet and action names used here must match those in ImportPurchasedFontsSheet::Describe.
// The baseline and size fields get no action: WindowDidLoad binds them to properties.
void BuildImportSheet(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 760, 520));
    window->SetTitle("Font from Designs");
    auto content = window->ContentView();
    auto charsets = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(12, 484, 220, 26));
    auto gallery = ctx.Make<QorGalleryView>(Foundation::MakeRect(12, 60, 360, 416));
    // The preview is a scroll view's document: zoom views size themselves to theirs.
    auto previewScroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(384, 130, 364, 380));
    auto preview = ctx.Make<QorToolView>(Foundation::MakeRect(0, 0, 364, 380));
    previewScroll->SetDocumentView(preview);
    auto baselineLabel = AppKit::TextField::Label("Baseline:", Foundation::MakeRect(384, 96, 80, 20));
    auto baseline = ctx.Make<AppKit::TextField>(Foundation::MakeRect(468, 94, 80, 24));
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(550, 94, 16, 24));
    auto sizeLabel = AppKit::TextField::Label("Font size:", Foundation::MakeRect(584, 96, 80, 20));
    auto size = ctx.Make<AppKit::TextField>(Foundation::MakeRect(668, 94, 80, 24));
    // Each of these buttons sends its action to the layout's owner, the sheet controller.
    auto button = [&](const char* title, double x, double y, const char* action) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, y, 96, 28));
        b->SetTitle(title);
        ctx.SetAction(b, action, ctx.Owner());
        content->AddSubview(b);
        return b;
    };
    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(12, 10, 24, 24));
    for (const std::shared_ptr<AppKit::View>& v : std::initializer_list<std::shared_ptr<AppKit::View>>{
             charsets, gallery, previewScroll, baselineLabel, baseline, stepper, sizeLabel, size, help})
        content->AddSubview(v);
    auto load = button("Load…", 384, 56, "clickLoad:");
    auto remove = button("Delete", 486, 56, "clickDelete:");
    button("Cancel", 548, 10, "clickCancel:");
    auto close = button("Close", 652, 10, "clickClose:");
    window->SetDefaultButton(close);
    ctx.SetAction(charsets, "charsetChosen:", ctx.Owner());
    ctx.SetAction(gallery, "galleryItemClicked:", ctx.Owner());
    ctx.Connect("window", window);
    ctx.Connect("galleryView", gallery);
    ctx.Connect("previewView", preview);
    ctx.Connect("btnCharsets", charsets);
    ctx.Connect("btnHelp", help);
    ctx.Connect("baselineField", baseline);
    ctx.Connect("baselineStepper", stepper);
    ctx.Connect("fontSizeTextField", size);
    ctx.Connect("loadButton", load);
    ctx.Connect("deleteButton", remove);
}

void BuildPickName(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 360, 130));
    window->SetTitle("Font Name");
    auto content = window->ContentView();
    auto label = AppKit::TextField::Label("Name of the new font:", Foundation::MakeRect(12, 96, 336, 20));
    auto name = ctx.Make<AppKit::TextField>(Foundation::MakeRect(12, 66, 336, 24));
    auto warning = AppKit::TextField::Label("A font of this name exists already.", Foundation::MakeRect(12, 44, 336, 18));
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(152, 8, 96, 28));
    cancel->SetTitle("Cancel");
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(252, 8, 96, 28));
    ok->SetTitle("OK");
    for (const std::shared_ptr<AppKit::View>& v :
         std::initializer_list<std::shared_ptr<AppKit::View>>{label, name, warning, cancel, ok})
        content->AddSubview(v);
    window->SetDefaultButton(ok);
    // Makes the picker the field's delegate, so that "controlTextDidChange:" reaches it and the
    // name is checked while it is typed.
    name->SetDelegate(ctx.Owner());
    ctx.SetAction(ok, "onOK:", ctx.Owner());
    ctx.SetAction(cancel, "onCancel:", ctx.Owner());
    ctx.Connect("window", window);
    ctx.Connect("nameTextField", name);
    ctx.Connect("warningField", warning);
    ctx.Connect("okButton", ok);
}

} // namespace

// Both controllers call this from their constructors; call_once makes the later calls do nothing.
// The font viewer's layouts are registered first.
void RegisterImportPurchasedFontsLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterQorFontViewerLayouts();
        AddQorUIFrameworkLayouts({{"ImportPurchasedFontsSheet", BuildImportSheet},
                                  {"ImportPurchasedFontsCVI", BuildImportCVI},
                                  {"ImportPurchasedFontsPickName", BuildPickName}});
    });
}

// Gives a reference to one string that lasts as long as the program. LoadWithURL assigns to it, so
// the next panel, in any sheet, opens in the folder used last. It starts under HOME; with HOME
// unset the path begins at the root.
std::string& ImportPurchasedFontsLastFolder()
{
    static std::string folder = [] {
        const char* home = std::getenv("HOME");
        return std::string(home ? home : "") + "/Skeinhub/My Designs/";
    }();
    return folder;
}

// --- The name picker --------------------------------------------------------------------

void ImportPurchasedFontsPickName::Describe(Foundation::ClassBuilder<ImportPurchasedFontsPickName>& c)
{
    using Sender = const std::shared_ptr<Foundation::Object>&;
    c.Outlet("nameTextField", &ImportPurchasedFontsPickName::m_name)
        .Outlet("warningField", &ImportPurchasedFontsPickName::m_warning)
        .Outlet("okButton", &ImportPurchasedFontsPickName::m_ok)
        .Action("controlTextDidChange:", [](ImportPurchasedFontsPickName& p, Sender) { p.Validate(); })
        .Action("onOK:", [](ImportPurchasedFontsPickName& p, Sender) {
            // OK is ignored while the name is not valid or while the field refuses to give up the
            // focus. The sheet ends with 1 here and with 0 on cancel, and BeginFilenamePickerSheet
            // tells the two apart by that code.
            auto window = p.GetWindow();
            if (!p.m_isOKEnabled || !window || !window->MakeFirstResponder(nullptr))
                return;
            AppKit::EndSheetOf(window, 1);
        })
        .Action("onCancel:", [](ImportPurchasedFontsPickName& p, Sender) {
            if (auto window = p.GetWindow())
                AppKit::EndSheetOf(window, 0);
        });
}

// The picker has a controller of its own, used just to check names; it is not the one that builds
// the font.
ImportPurchasedFontsPickName::ImportPurchasedFontsPickName()
    : WindowController("ImportPurchasedFontsPickName"), m_checker(Lettering::MakeImportPurchasedFontsController())
{
    RegisterImportPurchasedFontsLayouts();
}

std::string ImportPurchasedFontsPickName::FontName() const
{
    auto field = NameTextField();
    return field ? field->DisplayedText() : std::string();
}

// An empty name disables OK without a warning, a name the checker refuses does both. It runs on
// each change of the text and once before the picker is shown, so OK starts out right.
void ImportPurchasedFontsPickName::Validate()
{
    const std::string name = FontName();
    m_displayWarning = !name.empty() && !m_checker->IsFontNameValid(name);
    m_isOKEnabled = !name.empty() && !m_displayWarning;
    if (auto w = m_warning.lock())
        w->SetHidden(!m_displayWarning);
    if (auto ok = m_ok.lock())
        ok->SetEnabled(m_isOKEnabled);
}

// --- The sheet --------------------------------------------------------------------------

void ImportPurchasedFontsSheet::Describe(Foundation::ClassBuilder<ImportPurchasedFontsSheet>& c)
{
    using Sender = const std::shared_ptr<Foundation::Object>&;
    using S = ImportPurchasedFontsSheet;
    // "baseline" and "fontSize" are written through their setters, so values from the bound fields
    // are held to the bounds and reach the controller.
    c.Outlet("galleryView", &S::m_gallery)
        .Outlet("previewView", &S::m_previewView)
        .Outlet("btnCharsets", &S::m_charsets)
        .Outlet("btnHelp", &S::m_help)
        .Outlet("baselineStepper", &S::m_baselineStepper)
        .Outlet("loadButton", &S::m_loadButton)
        .Outlet("deleteButton", &S::m_deleteButton)
        .Outlet("baselineField", &S::m_baselineField)
        .Outlet("fontSizeTextField", &S::m_fontSizeField)
        .Property("baseline", &S::Baseline, [](S& s, float v) { s.SetBaseline(v); })
        .Property("fontSize", &S::FontSize, [](S& s, float v) { s.SetFontSize(v); })
        .Property("isBaselineEnabled", &S::IsBaselineEnabled)
        .Property("isDeleteEnabled", &S::IsDeleteEnabled)
        .Action("clickLoad:", [](S& s, Sender) { s.ClickLoad(); })
        .Action("clickDelete:", [](S& s, Sender) { s.ClickDelete(); })
        .Action("clickClose:", [](S& s, Sender) { s.ClickClose(); })
        .Action("clickCancel:", [](S& s, Sender) { s.ClickCancel(); })
        .Action("pageUp:", [](S& s, Sender) { s.PageUp(); })
        .Action("pageDown:", [](S& s, Sender) { s.PageDown(); })
        .Action("charsetChosen:", [](S& s, Sender sender) {
            if (auto pop = std::dynamic_pointer_cast<AppKit::PopUpButton>(sender))
                if (auto item = pop->SelectedItem())
                    s.SetTagOfCharset(int32_t(item->Tag()));
        })
        .Action("galleryItemClicked:", [](S& s, Sender) {
            // Clicking a character without a design opens the load panel once "A" is in place,
            // because SetUnichar is allowed to show it. With several items selected the last one
            // stays current.
            if (auto g = s.GalleryView())
                for (const auto& v : g->SelectedItems())
                    if (auto i = v.As<ImportPurchasedFontsGridItem>())
                        s.SetUnichar(i->unichar, true);
        })
        .Action("fileWasDropped:", [](S& s, Sender sender) {
            // A drop counts only when it lands on a character's item; that item, not the current
            // character, decides where the design goes.
            auto drop = std::dynamic_pointer_cast<QorGalleryViewFileDropSender>(sender);
            auto g = s.GalleryView();
            if (!drop || !g)
                return;
            auto i = g->ItemAt(drop->pathOfItemForDrop).As<ImportPurchasedFontsGridItem>();
            if (i)
                s.FileWasDropped(drop->fullFilePathDropped, i->unichar);
        });
}

// A caller may hand in a controller; with null the sheet makes its own. The measuring system is
// read once, here, so a later change of the setting does not reach an open sheet.
ImportPurchasedFontsSheet::ImportPurchasedFontsSheet(std::unique_ptr<Controller> controller)
    : WindowController("ImportPurchasedFontsSheet"),
      m_controller(controller ? std::move(controller) : Lettering::MakeImportPurchasedFontsController()),
      m_preview(std::make_shared<ImportPurchasedFontsPreviewStruct>()),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterImportPurchasedFontsLayouts();
    m_isMetric = QORConfigureSettingsBase().IsMetricAsBool();
}

// The observer exists only if the window was loaded, hence the flag.
ImportPurchasedFontsSheet::~ImportPurchasedFontsSheet()
{
    if (m_observing)
        m_controller->RemoveSaveObserver(m_observer);
}

// Runs on the main thread for each finished save. Only the first save written is announced and
// only the first failure is shown, so repeated saves do not flood the user. The two flags are
// independent: a failure followed by a success gives one alert and one announcement.
void ImportPurchasedFontsSheet::OnSaveFinished(bool written)
{
    if (written && !m_firstSaveDone) {
        m_firstSaveDone = true;
        FireFontChangedSystemNotification();
    } else if (!written && !m_firstSaveErrorShown) {
        m_firstSaveErrorShown = true;
        auto alert = Foundation::Make<AppKit::Alert>();
        alert->SetStyle(AppKit::AlertStyle::Warning);
        alert->SetMessageText(ImportLocalized(kImportFontsFirstSaveFailed));
        alert->RunModal();
    }
}

void ImportPurchasedFontsSheet::FireFontChangedSystemNotification()
{
    Foundation::PostDistributedNotification(QorEmbroideryFontsChangedSignal(), "");
}

// Call this before the window loads: WindowDidLoad looks at m_editing to choose between editing
// and the name picker. It returns the controller's code, 0 for success; on any other code the
// sheet's own fields stay as they were. The size is stored directly, so it is neither clamped nor
// sent back to the controller.
int ImportPurchasedFontsSheet::SetupForEditingExistingFont(const std::string& name, const std::string& folder,
                                                           bool isUserFont)
{
    const auto [failed, size] = m_controller->SetupFromExistingFont(name, folder, isUserFont);
    if (failed == 0) {
        m_editing = Editing{name, folder, isUserFont};
        m_fontSize = float(size);
        m_fontName = name;
    }
    return failed;
}

// The order matters: the baseline closure and the bindings come first, then the character set,
// then the grid that is built from it, then the preview. The last step splits into editing an
// existing font and asking for the name of a new one.
void ImportPurchasedFontsSheet::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    std::weak_ptr<ImportPurchasedFontsSheet> weak = std::static_pointer_cast<ImportPurchasedFontsSheet>(shared_from_this());
    if (!m_observing) {
        // Finished saves arrive on the saving queue; the sheet hears them on the main queue.
        m_observer = m_controller->AddSaveObserver([weak](Lettering::SaveNotification n) {
            // Only phase 1 with a result counts as a finished save; a result of 0 means the font
            // was written.
            if (n.phase != 1 || !n.result)
                return;
            const bool written = *n.result == 0;
            // The weak pointer lets a save finish after the sheet has gone; the report is then
            // dropped.
            Foundation::DispatchAsyncMain([weak, written] {
                if (auto s = weak.lock())
                    s->OnSaveFinished(written);
            });
        });
        m_observing = true;
    }
    // Must be set before SetupPreviewView makes the sheet the view's delegate, because drawing,
    // mouse and cursor callbacks all call it. It holds the sheet weakly, as the sheet itself owns
    // the struct.
    m_preview->m_isBaselineEnabled = [weak] {
        auto s = weak.lock();
        return s && s->m_isBaselineEnabled;
    };
    const int32_t baselineType = m_isMetric ? 1 : 3, sizeType = m_isMetric ? 0 : 2;
    // Binds the field and the stepper to the "baseline" property. The unbinder collects the
    // bindings so that EndSheet can release them together; the font size has no stepper.
    QorMeasurementEditHelper::SetFormatterByType(baselineType, shared_from_this(), BaselineField(), m_baselineStepper.lock(), "baseline",
                                                 kBaselineMinMm, kBaselineMaxMm, m_unbinder);
    QorMeasurementEditHelper::SetFormatterByType(sizeType, shared_from_this(), FontSizeField(), nullptr, "fontSize",
                                                 kFontSizeMinMm, kFontSizeMaxMm, m_unbinder);
    if (auto g = GalleryView()) {
        g->SetHasSectionHeaders(false);
        g->AdjustFlowLayout([](QorCVLeftFlowLayout& layout) {
            // Items are 24 wide with a 20 wide picture inset by 2. Overlapping them by 2 puts
            // pictures at 2 to 22 and 24 to 44, which leaves a gap of 2 between neighbours.
            layout.settings.minimumInteritemSpacing = -2;
            layout.settings.minimumLineSpacing = -2;
            layout.settings.sectionInset = {1, 1, 1, 1};
        });
        g->SetSizeForItem({24, 24});
        g->SetClassForItem([] { return Foundation::Make<ImportPurchasedFontsCVI>(); });
        g->EnableFileDropWithTarget(shared_from_this(), Foundation::Sel("fileWasDropped:"));
    }
    const Lettering::CharSetChoice sets = m_controller->GetCharSets();
    if (auto pop = CharsetsButton()) {
        for (auto set : sets.sets)
            pop->AddItemWithTitle(m_controller->EnglishNameOfCharSet(set))->SetTag(set);
    }
    // Falls back to set 1 when the suggested index lies outside the list, which includes an empty
    // list.
    m_tagOfCharset = sets.initialIndex < sets.sets.size() ? sets.sets[sets.initialIndex] : 1;
    if (auto pop = CharsetsButton())
        pop->SelectItemWithTag(m_tagOfCharset);
    SetupGalleryData();
    SetupPreviewView();
    if (auto help = m_help.lock())
        help->SetIdentifier("ImportPurchasedFonts");
    // An existing font starts at stage 2 with "A" current, and false keeps the load panel closed
    // even if "A" has no design.
    if (m_editing) {
        m_sheetStage = 2;
        SetUnichar(kImportFontsCharA, false);
        m_acceptDrops = true;
    } else {
        m_acceptDrops = false;
        // The picker waits for a timer so that this method can return and the sheet be shown
        // first.
        Foundation::Timer::Scheduled(kPickerDelay, false, [weak](Foundation::Timer&) {
            if (auto s = weak.lock())
                s->BeginFilenamePickerSheet();
        });
    }
}

// Fills m_grid and the gallery in the same order from the chosen set. PageUp and PageDown walk
// m_grid, so the two must stay in step.
void ImportPurchasedFontsSheet::SetupGalleryData()
{
    m_grid = m_controller->GetUnicodeValuesForCharSet(Lettering::EImportCharSets(m_tagOfCharset));
    Foundation::ValueArray items;
    items.reserve(m_grid.size());
    for (unsigned cp : m_grid) {
        auto item = Foundation::Make<ImportPurchasedFontsGridItem>();
        item->unichar = cp;
        item->image = GridPicture(cp);
        items.push_back(Value(item));
    }
    if (auto g = GalleryView()) {
        g->SetSections({QorGallerySectionModel::WithItems("", std::move(items))});
        g->ReloadData();
    }
}

bool ImportPurchasedFontsSheet::HasDesign(unsigned codePoint)
{
    return m_controller->GetCharacterProperty(codePoint).count(Lettering::HasContent) != 0;
}

// Green marks a character with a design, white one without.
std::shared_ptr<Graphics::Image> ImportPurchasedFontsSheet::GridPicture(unsigned codePoint) const
{
    const bool has = m_controller->GetCharacterProperty(codePoint).count(Lettering::HasContent) != 0;
    return SquarePicture(Graphics::Color{0.8, 0.8, 0.8, 1}, has ? kLightGreen : Graphics::Color{1, 1, 1, 1},
                         Utf8Of(codePoint));
}

void ImportPurchasedFontsSheet::BeginFilenamePickerSheet()
{
    auto window = GetWindow();
    if (!window)
        return;
    m_sheetStage = 1;
    auto picker = Foundation::Make<ImportPurchasedFontsPickName>();
    // Asking for the window comes before Validate, which needs the loaded fields to set the
    // warning and the OK button.
    auto sheet = picker->GetWindow();
    picker->Validate();
    std::weak_ptr<ImportPurchasedFontsSheet> weak = std::static_pointer_cast<ImportPurchasedFontsSheet>(shared_from_this());
    // The callback holds the picker strongly, which keeps it alive until the sheet ends. The name
    // is read at once, while the field still exists; the answer is acted on from a timer, after
    // the picker's sheet has finished closing its callback.
    window->BeginSheet(sheet, [weak, picker](long code) {
        const std::string name = picker->FontName();
        Foundation::Timer::Scheduled(kPickerDelay, false, [weak, code, name](Foundation::Timer&) {
            auto s = weak.lock();
            if (!s)
                return;
            if (code == 1)
                s->OnFontNamePicked(name);
            else
                s->ClickCancel();
        });
    });
}

// Stage is still 1 here, so SetUnichar opens no load panel although it is allowed to;
// ForceLoad_A_char asks for the file itself. The name is stored first because UpdateFontInfo does
// nothing without one.
void ImportPurchasedFontsSheet::OnFontNamePicked(const std::string& name)
{
    m_fontName = name;
    SetUnichar(kImportFontsCharA, true);
    std::weak_ptr<ImportPurchasedFontsSheet> weak = std::static_pointer_cast<ImportPurchasedFontsSheet>(shared_from_this());
    Foundation::DispatchAsyncMain([weak] {
        if (auto s = weak.lock())
            s->UpdateFontInfo();
    });
    ForceLoad_A_char();
}

// Repeats until "A" has a design or the user gives up, since a new font can't go on without it.
// Each round shows the panel, then on failure or cancel a question: OK starts another round,
// Cancel ends the sheet.
void ImportPurchasedFontsSheet::ForceLoad_A_char()
{
    if (m_unichar == 0)
        SetUnichar(kImportFontsCharA, false);
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    panel->SetMessage(ImportLocalized(kImportFontsLoadA));
    panel->SetDirectoryURL(ImportPurchasedFontsLastFolder());
    panel->SetAllowsMultipleSelection(false);
    panel->SetCanChooseDirectories(false);
    panel->SetAllowedFileTypes({"qh4", "vp3", "vip", "10o", "art", "dst", "exp", "hus", "jef", "pcs", "pec", "pes",
                                "sew", "xxx", "shv", "dxw"});
    bool failed = false, loaded = false;
    if (panel->RunModal() == 1 && !panel->URLs().empty()) {
        failed = LoadWithURL(panel->URLs().front()).has_value();
        // No error is not enough: LoadWithURL also returns none when the user declines to
        // overwrite, so the design itself is checked.
        loaded = !failed && HasDesign(kImportFontsCharA);
    }
    if (loaded) {
        // From here on clicks on empty characters open the load panel and the grid takes drops.
        m_acceptDrops = true;
        m_sheetStage = 2;
        return;
    }
    std::weak_ptr<ImportPurchasedFontsSheet> weak = std::static_pointer_cast<ImportPurchasedFontsSheet>(shared_from_this());
    // A file that failed to load and a panel that was cancelled get different questions.
    Foundation::Timer::Scheduled(kQuestionDelay, false, [weak, failed](Foundation::Timer&) {
        auto s = weak.lock();
        if (!s)
            return;
        if (!s->AskOKCancel(ImportLocalized(failed ? kImportFontsLoadFailedA : kImportFontsMustDigitizeA))) {
            s->ClickCancel();
            return;
        }
        // Goes through the main queue instead of calling itself, so repeated tries do not nest.
        Foundation::DispatchAsyncMain([weak] {
            if (auto again = weak.lock())
                again->ForceLoad_A_char();
        });
    });
}

// The first button added answers 1000, so OK must stay the first one. Every other answer counts as
// a refusal.
bool ImportPurchasedFontsSheet::AskOKCancel(const std::string& message) const
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(message);
    alert->AddButton(QorSoftware::Localization::ProgramLocalizedString("OK"));
    alert->AddButton(QorSoftware::Localization::ProgramLocalizedString("Cancel"));
    return alert->RunModal() == 1000;
}

// Makes a character current, with 0 for none. The load panel opens only if the caller allows it,
// the sheet is at stage 2 and the character has no design yet; paging, drops and the start of
// editing pass false.
void ImportPurchasedFontsSheet::SetUnichar(unsigned codePoint, bool mayShowLoadUI)
{
    m_unichar = codePoint;
    BumpCurrentChar();
    if (codePoint != 0 && mayShowLoadUI && m_sheetStage == 2 && !m_controller->GetEmbroideryForCharacter(codePoint))
        ClickLoad();
    if (auto window = GetWindow())
        window->MakeFirstResponder(window);
}

// Brings buttons, facts, preview and baseline in line with m_unichar. Call it after each change of
// the current character or its design.
void ImportPurchasedFontsSheet::BumpCurrentChar()
{
    m_characterDescription = m_unichar ? m_controller->GetTextRepresentationForCharacter(m_unichar) : std::string();
    if (m_unichar)
        BumpStateForChar(m_unichar);
    const bool has = m_unichar && HasDesign(m_unichar);
    // Set before the preview is refreshed, because the view asks for it whenever it draws.
    m_isBaselineEnabled = has;
    // "A" can't be deleted: the font size and the preview's scale come from its height.
    m_isDeleteEnabled = has && m_unichar != kImportFontsCharA;
    if (auto b = m_deleteButton.lock())
        b->SetEnabled(m_isDeleteEnabled);
    if (auto f = BaselineField())
        f->SetEnabled(m_isBaselineEnabled);
    BumpPreviewInfo();
    BumpDesignPreview();
    // Comes last, since BumpDesignPreview may just have set the baseline to 0. Stored tenths
    // become millimetres: 123 gives 12.3.
    if (m_unichar)
        if (auto b = m_controller->GetCharacterBaseline(m_unichar))
            SetBaseline(float(*b) * 0.1f);
}

// Replaces the picture inside the existing item, without rebuilding the grid. The gallery has a
// single section, so looking at the first is enough; a character outside the shown set changes
// nothing.
void ImportPurchasedFontsSheet::BumpStateForChar(unsigned codePoint)
{
    auto g = GalleryView();
    if (!g || g->Sections().empty())
        return;
    const auto picture = GridPicture(codePoint);
    for (const auto& v : g->Sections().front()->Items()->ContentArray())
        if (auto i = v.As<ImportPurchasedFontsGridItem>(); i && i->unichar == codePoint)
            i->image = picture;
}

// Goes back to the nearest character that has a design. With designs for just A and D in a grid of
// A, B, C, D, paging up from D lands on A. If there is none, or the current character is not in
// the shown set, nothing changes.
void ImportPurchasedFontsSheet::PageUp()
{
    auto it = std::find(m_grid.begin(), m_grid.end(), m_unichar);
    if (it == m_grid.end())
        return;
    while (it != m_grid.begin()) {
        --it;
        if (HasDesign(*it)) {
            SetUnichar(*it, false);
            return;
        }
    }
}

// The counterpart of PageUp: the search starts after the current character and stops at the first
// one with a design.
void ImportPurchasedFontsSheet::PageDown()
{
    auto it = std::find(m_grid.begin(), m_grid.end(), m_unichar);
    if (it == m_grid.end())
        return;
    for (++it; it != m_grid.end(); ++it)
        if (HasDesign(*it)) {
            SetUnichar(*it, false);
            return;
        }
}

void ImportPurchasedFontsSheet::ClickLoad()
{
    auto window = GetWindow();
    // Giving up the focus ends any typing in a field first; if the field refuses, no panel opens.
    if (!window || !window->MakeFirstResponder(nullptr) || m_unichar == 0)
        return;
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    panel->SetDirectoryURL(ImportPurchasedFontsLastFolder());
    panel->SetAllowsMultipleSelection(false);
    panel->SetCanChooseDirectories(false);
    // While the panel runs, RespondsTo refuses drops, so a drop can't change the current character
    // under it.
    m_panelOpen = true;
    const bool chosen = panel->RunModal() == 1 && !panel->URLs().empty();
    m_panelOpen = false;
    if (!chosen)
        return;
    const auto error = LoadWithURL(panel->URLs().front());
    if (!error)
        return;
    // The bare code is wrapped in a LoadReturn because HandleLoadErrors chooses the message from
    // that.
    QorSoftware::StitchFormats::LoadReturn r;
    r.error = *error;
    QorSoftware::StitchFormats::HandleLoadErrors(r, [](int, const std::string& message) {
        auto alert = Foundation::Make<AppKit::Alert>();
        alert->SetStyle(AppKit::AlertStyle::Warning);
        alert->SetMessageText(ImportLocalized(message.c_str()));
        alert->RunModal();
    });
}

// Loads a file into the current character and returns an error code for the caller to show. No
// code means either that the design was taken or that the user declined to overwrite.
std::optional<int32_t> ImportPurchasedFontsSheet::LoadWithURL(const std::string& path)
{
    // Remembered before the file is read, so a failed load also moves the starting folder.
    ImportPurchasedFontsLastFolder() = fs::path(path).parent_path().string() + "/";
    const auto read = QorPlatform::Foundation::ReadRegularFile(path, kMaxCharacterFileBytes);
    if (!read.Succeeded())
        return QorSoftware::StitchFormats::ErrLoadCannotOpen;
    QorSoftware::Qh4::Qh4DesignData design;
    const int chart = int(QORConfigureSettingsBase::ThreadManufacturerForImport());
    const auto result = QorSoftware::StitchFormats::Load(read.bytes, fs::path(path).filename().wstring(), design, chart,
                                                         true, nullptr);
    if (!result.Succeeded())
        return *result.error;
    // A file that gives no design counts as corrupt.
    if (design.subDesigns.empty() || !design.subDesigns.front())
        return QorSoftware::StitchFormats::ErrVp3Corrupt;
    // Asked only after the file has proved readable, so a bad file never leads to a needless
    // question.
    if (m_controller->GetEmbroideryForCharacter(m_unichar) && !AskOKCancel(kImportFontsOverwrite))
        return std::nullopt;
    // Only the first design of the file is used. The baseline is passed in tenths of a millimetre:
    // 12.3 mm gives 123.
    m_controller->SetEmbroideryForCharacter(m_unichar, *design.subDesigns.front(), RoundHalfAway(m_baseline * 10.0));
    // The guess needs the design in place, so it comes second; when there is one it replaces the
    // baseline just passed. BumpCurrentChar then reads the stored value back into the field.
    if (auto guess = m_controller->GuessBaselineForCharacter(m_unichar))
        m_controller->SetCharacterBaseline(m_unichar, guess);
    BumpCurrentChar();
    return std::nullopt;
}

void ImportPurchasedFontsSheet::FileWasDropped(const std::string& path, unsigned onCodePoint)
{
    // Checks the same conditions as the gallery's question to its target, so a direct call is held
    // to them too.
    if (!RespondsTo(Foundation::Sel("fileWasDropped:")))
        return;
    // LoadWithURL writes to the current character, so the one dropped on must become current
    // first. The file is known already, hence no load panel.
    SetUnichar(onCodePoint, false);
    const auto error = LoadWithURL(path);
    if (!error)
        return;
    QorSoftware::StitchFormats::LoadReturn r;
    r.error = *error;
    auto window = GetWindow();
    QorSoftware::StitchFormats::HandleLoadErrors(r, [window](int, const std::string& message) {
        auto alert = Foundation::Make<AppKit::Alert>();
        alert->SetStyle(AppKit::AlertStyle::Warning);
        alert->SetMessageText(ImportLocalized(message.c_str()));
        if (window)
            alert->BeginSheetModal(window, [](long) {});
        else
            alert->RunModal();
    });
}

// Makes the drop action come and go with the sheet's state: it exists only at stage 2, with drops
// accepted and no load panel open.
bool ImportPurchasedFontsSheet::RespondsTo(Foundation::Selector selector) const
{
    if (selector == Foundation::Sel("fileWasDropped:"))
        return m_acceptDrops && m_sheetStage == 2 && !m_panelOpen;
    return WindowController::RespondsTo(selector);
}

// Does nothing without a design or for "A", whatever the button shows, and asks before it clears.
// BumpCurrentChar then turns the grid picture white and disables the baseline and the button.
void ImportPurchasedFontsSheet::ClickDelete()
{
    auto window = GetWindow();
    if (!window || !window->MakeFirstResponder(nullptr) || m_unichar == 0 || !HasDesign(m_unichar) ||
        m_unichar == kImportFontsCharA)
        return;
    if (!AskOKCancel(kImportFontsDelete))
        return;
    m_controller->ClearContentInCharacter(m_unichar);
    BumpCurrentChar();
}

void ImportPurchasedFontsSheet::SetBaseline(float mm)
{
    // Typed text that is no number, or a value past the bounds, is held to them.
    if (!std::isfinite(mm))
        mm = 0;
    mm = std::clamp(mm, kBaselineMinMm, kBaselineMaxMm);
    // Reports the change as "baseline", which keeps the bound field and stepper up to date.
    Foundation::SetObserved(*this, "baseline", m_baseline, mm);
    if (m_unichar == 0)
        return;
    // The controller stores whole tenths of a millimetre: 12.34 mm becomes 123. With no current
    // character only the sheet's own value changes.
    m_controller->SetCharacterBaseline(m_unichar, RoundHalfAway(double(mm) * 10.0));
    if (auto view = PreviewView())
        view->SetNeedsDisplay(true);
}

// For use during a drag: changes the shown value without telling the controller or redrawing the
// whole view. The mouse release must follow with SetBaseline, or the value is not stored.
void ImportPurchasedFontsSheet::SetBaselineLite(float mm)
{
    Foundation::SetObserved(*this, "baseline", m_baseline, std::clamp(mm, kBaselineMinMm, kBaselineMaxMm));
}

void ImportPurchasedFontsSheet::SetFontSize(float mm)
{
    // Needed before the clamp, which would let a NaN through.
    if (!std::isfinite(mm))
        mm = kFontSizeMinMm;
    Foundation::SetObserved(*this, "fontSize", m_fontSize, std::clamp(mm, kFontSizeMinMm, kFontSizeMaxMm));
    std::weak_ptr<ImportPurchasedFontsSheet> weak = std::static_pointer_cast<ImportPurchasedFontsSheet>(shared_from_this());
    // The controller is told on a later turn of the main queue, and only if the sheet still
    // exists.
    Foundation::DispatchAsyncMain([weak] {
        if (auto s = weak.lock())
            s->UpdateFontInfo();
    });
}

// Without a name nothing is sent, which covers the time before the picker is answered. The size
// goes out in whole millimetres: 25.4 gives 25.
void ImportPurchasedFontsSheet::UpdateFontInfo()
{
    if (!m_fontName.empty())
        m_controller->SetFontInfo(m_fontName, RoundHalfAway(m_fontSize));
}

// Rebuilds the grid for the new set but keeps the current character. If that is not in the new
// set, paging does nothing until another one is chosen.
void ImportPurchasedFontsSheet::SetTagOfCharset(int32_t set)
{
    m_tagOfCharset = set;
    SetupGalleryData();
}

// The fields are unbound first, so that closing the window can't write to the properties any more.
// A window that was not run as a sheet is closed directly.
void ImportPurchasedFontsSheet::EndSheet()
{
    m_unbinder->UnbindAll();
    if (auto window = GetWindow())
        if (!AppKit::EndSheetOf(window, 0))
            window->Close();
}

// Ends any typing first, so the last value is taken over; a field that refuses keeps the sheet
// open.
void ImportPurchasedFontsSheet::ClickClose()
{
    auto window = GetWindow();
    if (window && !window->MakeFirstResponder(nullptr))
        return;
    EndSheet();
}

// Unlike ClickClose, doesn't ask the focused field to finish, so a value it refuses can't hold the
// sheet open.
void ImportPurchasedFontsSheet::ClickCancel() { EndSheet(); }
