/*
 * Builds the export dialog and swaps in a page for whichever format is selected. One table
 * describes the formats and feeds the popup, the help ids, the notes and the file endings. The
 * dialog makes a page the first time its format is chosen, keeps it, and resizes its window to
 * fit; page and dialog work on the same settings object through bindings. A caller fills the
 * dialog with SetupEE2, adjusts it with the small functions at the end, opens it with
 * BeginSheetOn, and reads the choice from the settings when the completion gets code 1.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"

#include "Fundamentals/EnumConverter.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportOptionsListing.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/BrandPages.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/FormatPages.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ShvPage.h"
#include "StitchFormatsExport/ExportSettings.h"

#include <array>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;
using namespace QorSoftware::ExportEmbroideryOSX;

namespace {

// The rows must stand in the order of the EFormats values, because the note and simple page
// lookups use the format number as the row index.
struct FormatRow {
    EFormats format;
    const char* extension;
    const char* description;
    // True where the base page with just a note is enough; only then does the dialog hand the note
    // to the page.
    bool simplePage;
    const char* note;
    const char* helpID;
};

// One row per format: what the popup shows, the file ending, the page and its texts.
const FormatRow kFormats[kEE2FormatCount] = {
    {eQh4, "qh4", "Lumarin+ / Brennmark Corvel / Molne (.qh4)", false, "", "ExportEmbroidery_QH4_VP3"},
    {eVp3, "vp3", "Vorn / Brennmark Corvel / Molne (.vp3)", false, "", "ExportEmbroidery_QH4_VP3"},
    {ePes, "pes", "Brother / Baby Lock / Bernina (.pes)", false, "", "ExportEmbroidery_PES"},
    {ePec, "pec", "Brother / Baby Lock / Bernina (.pec)", true,
     "\nColors will be mapped to a palette of 64.\nStops will be converted to color changes.", "ExportEmbroidery_PEC"},
    {eXxx, "xxx", "Compucon / Daltro (.xxx)", true,
     "\nColors will be mapped to a palette of 20.\nStops will be converted to color changes.", "ExportEmbroidery_XXX"},
    {eShv, "shv", "Brennmark Corvel Atelier I (.shv)", false, "", "ExportEmbroidery_SHV"},
    {eVip, "vip", "Brennmark Corvel / Molne (.vip)", true, "\nColors will be mapped to a limited number of thread ranges.",
     "ExportEmbroidery_VIP"},
    {eHus, "hus", "Brennmark (.hus)", true, "\nColors will be mapped to a palette of 29.", "ExportEmbroidery_HUS"},
    {eJef, "jef", "Janome (.jef)", false, "", "ExportEmbroidery_JEF"},
    {eSew, "sew", "Janome (.sew)", true,
     "Maximum size is 122mm x 89mm.\nColors will be mapped to a palette of 78.\nDesign with over 12 colors will be split "
     "into multiple files.\nStops will be converted to color changes.",
     "ExportEmbroidery_SEW"},
    {eExp, "exp", "Melco Expanded (.exp)", true,
     "\nColors will be mapped to a random palette.\nStops will be converted to color changes.", "ExportEmbroidery_EXP"},
    {ePcs, "pcs", "Molne (.pcs)", true, "\nMaximum size is 120mm x 115mm.\nStops will be converted to color changes.",
     "ExportEmbroidery_PCS"},
    {eDst, "dst", "Tajima (.dst)", true,
     "\nColors will be mapped to a random palette.\nStops will be converted to color changes.", "ExportEmbroidery_DST"},
    {eToy, "10o", "Toyota (.10o)", true, "\nColors will be mapped to a random palette.", "ExportEmbroidery_TOY"},
};

// Picks one text column at compile time through a pointer to member and pairs it with each format.
// A new format needs a pair here as well as a row in kFormats.
template <const char* FormatRow::*Column> QorSoftware::EnumConverter<EFormats> MakeTable()
{
    return QorSoftware::EnumConverter<EFormats>(
        {{eQh4, kFormats[0].*Column}, {eVp3, kFormats[1].*Column}, {ePes, kFormats[2].*Column},
         {ePec, kFormats[3].*Column}, {eXxx, kFormats[4].*Column}, {eShv, kFormats[5].*Column},
         {eVip, kFormats[6].*Column}, {eHus, kFormats[7].*Column}, {eJef, kFormats[8].*Column},
         {eSew, kFormats[9].*Column}, {eExp, kFormats[10].*Column}, {ePcs, kFormats[11].*Column},
         {eDst, kFormats[12].*Column}, {eToy, kFormats[13].*Column}},
        eQh4, kFormats[0].*Column);
}

// Built at the first call and kept for the rest of the run, as are the two tables after it.
const QorSoftware::EnumConverter<EFormats>& ExtensionTable()
{
    static const auto table = MakeTable<&FormatRow::extension>();
    return table;
}
const QorSoftware::EnumConverter<EFormats>& DescriptionTable()
{
    static const auto table = MakeTable<&FormatRow::description>();
    return table;
}
const QorSoftware::EnumConverter<EFormats>& HelpTable()
{
    static const auto table = MakeTable<&FormatRow::helpID>();
    return table;
}
// A function-local array exists as soon as it is first asked for, so pages can be registered
// whatever the order in which other statics are set up. A slot stays empty until its format is
// registered.
std::array<ExportEmbPageMaker, kEE2FormatCount>& PageMakers()
{
    static std::array<ExportEmbPageMaker, kEE2FormatCount> makers;
    return makers;
}

// Page set-up steps, in the order the table gives them.
struct StandardSetup {
    std::shared_ptr<ExportEmbroidery2> dialog;
    // Gives the page its dialog and settings and returns it, so the steps can be nested. This has
    // to happen before the page's view is asked for, since ViewDidLoad reads the settings.
    const std::shared_ptr<ExportEmbViewsBase>& apply(const std::shared_ptr<ExportEmbViewsBase>& page) const
    {
        page->setEe2(dialog);
        page->setEe2stgs(dialog->ee2stgs());
        return page;
    }
};
struct ApplyHelpID {
    std::string helpID;
    const std::shared_ptr<ExportEmbViewsBase>& apply(const std::shared_ptr<ExportEmbViewsBase>& page) const
    {
        page->setHelpID(helpID);
        return page;
    }
};
struct ApplyFormatSpecificMessage {
    std::string note;
    const std::shared_ptr<ExportEmbViewsBase>& apply(const std::shared_ptr<ExportEmbViewsBase>& page) const
    {
        // Asks the page itself as well, so a registered page that is not a simple one does not
        // receive the note.
        if (page->IsSimpleFormatPage())
            page->setFormatSpecificMessage(note);
        return page;
    }
};

constexpr double kDialogWidth = 700, kTopBand = 56, kBottomBand = 56, kPlaceholderHeight = 240, kMargin = 20;
constexpr double kPageHeight = 200;
constexpr double kMinContentWidth = 700;

// A missing window gives an empty frame, which spares ViewWillAppear a separate check.
AppKit::Rect FrameOf(const std::shared_ptr<AppKit::Window>& w) { return w ? w->Frame() : AppKit::Rect{}; }

// Lays out three bands, 56 + 240 + 56 = 352 high: the format popup on top, the placeholder for the
// page, and the two buttons. When the window grows only the placeholder stretches; the popup keeps
// its distance to the top and the buttons theirs to the bottom right.
void BuildDialog(AppKit::LayoutContext& ctx)
{
    const double height = kTopBand + kPlaceholderHeight + kBottomBand;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kDialogWidth, height));
    view->SetAutoresizesSubviews(true);

    auto label = ctx.Make<AppKit::TextField>(Foundation::MakeRect(kMargin, height - 40, 120, 20));
    label->SetStringValue(ProgramLocalizedString("Export format:"));
    label->SetEditable(false);
    label->SetBezeled(false);
    label->SetDrawsBackground(false);
    label->SetAutoresizingMask(AppKit::kViewMinYMargin);
    view->AddSubview(label);

    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(kMargin + 130, height - 44, 400, 26));
    popup->SetIdentifier("formatPopup");
    popup->SetAutoresizingMask(AppKit::kViewMinYMargin);
    // The settings hold a disabled flag per format while a menu item wants enabled, so the binding
    // turns the value round.
    AppKit::BindingOptions negate;
    negate.transformerName = Foundation::kNegateBooleanTransformerName;
    for (const FormatRow& row : kFormats) {
        auto item = popup->AddItemWithTitle(row.description);
        // The tag is the format number itself. The selectedTag binding below carries it into the
        // settings, so the titles and their order play no part in the choice.
        item->SetTag(row.format);
        ctx.Bind(item, "enabled", ctx.Owner(), std::string("ee2stgs.") + EE2DisableKey(row.format), negate);
    }
    view->AddSubview(popup);
    ctx.Bind(popup, "selectedTag", ctx.Owner(), "ee2stgs.selectedFormat");
    // The action follows the binding: it reads the format from the settings, not from the popup.
    ctx.SetAction(popup, "selectedFormatChanged:", ctx.Owner());

    auto placeholder = ctx.Make<AppKit::View>(Foundation::MakeRect(0, kBottomBand, kDialogWidth, kPlaceholderHeight));
    placeholder->SetIdentifier("placeholder");
    placeholder->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    placeholder->SetAutoresizesSubviews(true);
    view->AddSubview(placeholder);
    // Fills the dialog's placeholder outlet, through which ShowPage finds where to put a page.
    ctx.Connect("placeholder", placeholder);

    // Starts at 700 - 40 - 220 = 440 and ends at 550, which leaves 20 before the OK button at 570.
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(kDialogWidth - 2 * kMargin - 220, 16, 110, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    cancel->SetIdentifier("cancelButton");
    cancel->SetKeyEquivalent("\x1b");
    cancel->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMaxYMargin);
    view->AddSubview(cancel);
    ctx.SetAction(cancel, "cancel:", ctx.Owner());

    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(kDialogWidth - kMargin - 110, 16, 110, 28));
    ok->SetIdentifier("okButton");
    ok->SetKeyEquivalent("\r");
    ok->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMaxYMargin);
    view->AddSubview(ok);
    // The title comes from the settings so that a caller can name the next step through
    // SetEE2NextButtonTitle.
    ctx.Bind(ok, "title", ctx.Owner(), "ee2stgs.nextButtonTitle");
    ctx.SetAction(ok, "ok:", ctx.Owner());

    ctx.Connect("view", view);
}

// The page of a simple format is one read-only text that fills the view and follows the page's
// formatSpecificMessage.
void BuildPlainPage(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kDialogWidth, kPageHeight));
    auto note = ctx.Make<AppKit::TextField>(Foundation::MakeRect(kMargin, 20, kDialogWidth - 2 * kMargin, kPageHeight - 40));
    note->SetIdentifier("formatSpecificMessage");
    note->SetEditable(false);
    note->SetBezeled(false);
    note->SetDrawsBackground(false);
    note->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    view->AddSubview(note);
    view->SetAutoresizesSubviews(true);
    ctx.Bind(note, "value", ctx.Owner(), "formatSpecificMessage");
    ctx.Connect("view", view);
}

// A format page: the preview on the left; on the right the page's texts and buttons.
struct PageParts {
    // The layouts fill this struct by position, so the order of its fields is part of how it is
    // used. The text doubles as the identifier of the field and the key it is bound to.
    const char* text1 = nullptr; // key of a shown text
    const char* text2 = nullptr;
    // Both kinds put a button at 300, 60, so a layout sets at most one of them.
    bool hoopButton = false, optionButtons = false;
    // Check boxes: combine (Qh4/VP3 only), rotate to the hoop's natural position (pages
    // that keep the caller's hoop); every page offers the felting flip.
    bool combine = false, rotate = false;
    bool pesVersions = false;
};

// Places the parts for one page from top to bottom on the right, with y as the running position,
// while the buttons have fixed places. Two plain texts take y from 160 to 104, where the first
// check box goes.
void BuildFormatPage(AppKit::LayoutContext& ctx, const PageParts& parts)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kDialogWidth, kPageHeight));
    view->SetAutoresizesSubviews(true);
    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(kMargin, 10, 260, kPageHeight - 20));
    preview->SetIdentifier("imagePreviewView");
    preview->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    view->AddSubview(preview);
    ctx.Connect("imagePreviewView", preview);
    double y = kPageHeight - 40;
    for (const char* key : {parts.text1, parts.text2}) {
        if (!key)
            continue;
        // Building a string compares the characters; comparing the two pointers would compare
        // addresses.
        const bool note = key == std::string("formatSpecificMessage");
        // Coordinates run upward, so the taller note starts 50 lower to keep its top edge where a
        // plain text's would be: 110 + 70 = 160 + 20.
        auto text = ctx.Make<AppKit::TextField>(Foundation::MakeRect(300, y - (note ? 50 : 0), 380, note ? 70 : 20));
        text->SetIdentifier(key);
        text->SetEditable(false);
        text->SetBezeled(false);
        text->SetDrawsBackground(false);
        view->AddSubview(text);
        ctx.Bind(text, "value", ctx.Owner(), key);
        y -= note ? 76 : 28;
    }
    // Each call moves y down by 26 through the reference capture, so the order of the calls is the
    // order on the page. The value is bound to the settings, but the enabled state is bound to the
    // page.
    const auto checkBox = [&](const char* id, const char* title, const char* valueKey, const char* action,
                              const char* enabledKey) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(300, y, 380, 22), AppKit::ButtonType::Switch);
        b->SetIdentifier(id);
        b->SetTitle(ProgramLocalizedString(title));
        ctx.Bind(b, "value", ctx.Owner(), std::string("ee2stgs.") + valueKey);
        if (enabledKey)
            ctx.Bind(b, "enabled", ctx.Owner(), enabledKey);
        ctx.SetAction(b, action, ctx.Owner());
        view->AddSubview(b);
        y -= 26;
    };
    if (parts.combine)
        checkBox("combine", "Combine designs", "optimizeCombine_vpx", "combineStateChanged:", "combineIsAvailable");
    if (parts.rotate)
        checkBox("rotateToFitNaturalHoop", "Rotate to fit the hoop's natural position", "hoopOrntRotateToNatural",
                 "rotateToFitNaturalHoopPosition:", "rotateToFitNaturalHoopIsEnabled");
    checkBox("flipForFelting", "Flip for felting", "hoopOrntFlipForFelting", "flipDesignForFeltingDidChange:", nullptr);
    // A null enabled key means no binding, and the button keeps its default state.
    const auto button = [&](double x, double by, const char* id, const char* title, const char* action, const char* enabledKey) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, by, 180, 28));
        b->SetIdentifier(id);
        b->SetTitle(ProgramLocalizedString(title));
        ctx.SetAction(b, action, ctx.Owner());
        if (enabledKey)
            ctx.Bind(b, "enabled", ctx.Owner(), enabledKey);
        view->AddSubview(b);
    };
    if (parts.hoopButton)
        button(300, 60, "changeHoop", "Change Hoop…", "changeHoop:", nullptr);
    // Left without items here; the page reaches it through the outlet and fills in its own
    // versions.
    if (parts.pesVersions) {
        auto versions = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(490, 60, 180, 26));
        versions->SetIdentifier("pesVersions");
        ctx.SetAction(versions, "pesVersionDidChange:", ctx.Owner());
        view->AddSubview(versions);
        ctx.Connect("pesVersionPopup", versions);
    }
    if (parts.optionButtons) {
        button(300, 60, "optimizeStitchLengthOptions", "Stitch Length…", "optimizeStitchLengthOptions:", nullptr);
        button(490, 60, "splittingOptions", "Splitting…", "splittingOptions:", "splittingOptionsIsEnabled");
    }
    button(300, 20, "help", "Help", "onHelpPressed:", nullptr);
    // Connected last, when the view already holds its parts and their bindings.
    ctx.Connect("view", view);
}

} // namespace

// Called whenever a dialog or page loads its view; the once flag makes the later calls do nothing.
// It has to come before the layout is looked up by name.
void RegisterExportEmbroidery2Layouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{kExportEmbroidery2Layout, BuildDialog}, {kExportEmbPlainPageLayout, BuildPlainPage}});
        AddQorUIFrameworkLayouts(
            {{kQorExpEmb2OtherExtLayout, [](AppKit::LayoutContext& c) { BuildFormatPage(c, {"formatSpecificMessage", nullptr, false, false, false, true}); }},
             {kQorExpEmb2VP3_4Layout, [](AppKit::LayoutContext& c) { BuildFormatPage(c, {nullptr, nullptr, false, true, true, true}); }},
             {kQorExpEmb2PESLayout,
              [](AppKit::LayoutContext& c) { BuildFormatPage(c, {"brotherHoopName", "brotherHoopMachineCategory", true, false, false, false, true}); }},
             {kQorExpEmb2JEFLayout,
              [](AppKit::LayoutContext& c) { BuildFormatPage(c, {"janomeHoopName", "janomeHoopMachineCategory", true, false}); }}});
    });
}

// Ignores a number outside the table and replaces an earlier maker for the same format. Pages a
// dialog has already made stay as they are.
void RegisterExportEmbPage(EFormats format, ExportEmbPageMaker maker)
{
    if (IsEE2Format(format))
        PageMakers()[size_t(format)] = std::move(maker);
}

// The names given here are the keys and selectors that the layouts bind to as text, so a name must
// be changed in both places. Properties without a setter function are read-only through their key.
void ExportEmbViewsBase::Describe(Foundation::ClassBuilder<ExportEmbViewsBase>& c)
{
    c.Property("formatSpecificMessage", &ExportEmbViewsBase::formatSpecificMessage,
               [](ExportEmbViewsBase& p, const std::string& m) { p.setFormatSpecificMessage(m); })
        .Property("helpID", &ExportEmbViewsBase::helpID)
        .Property("removeOverlapIsAvailable", &ExportEmbViewsBase::removeOverlapIsAvailable,
                  [](ExportEmbViewsBase& p, bool on) { p.setRemoveOverlapIsAvailable(on); })
        .Property("combineIsAvailable", &ExportEmbViewsBase::combineIsAvailable)
        .Property("splittingOptionsIsEnabled", &ExportEmbViewsBase::splittingOptionsIsEnabled)
        .Property("rotateToFitNaturalHoopIsEnabled", &ExportEmbViewsBase::rotateToFitNaturalHoopIsEnabled)
        .Property("showDecorationsOptions", [](const ExportEmbViewsBase& p) { return int64_t(p.showDecorationsOptions()); })
        .Property("ee2stgs", [](const ExportEmbViewsBase& p) { return p.ee2stgs(); })
        .Outlet("imagePreviewView", &ExportEmbViewsBase::m_imagePreviewView)
        .Action("decorationsDidChange:", &ExportEmbViewsBase::decorationsDidChange)
        .Action("flipDesignForFeltingDidChange:", &ExportEmbViewsBase::flipDesignForFeltingDidChange)
        .Action("onHelpPressed:", &ExportEmbViewsBase::onHelpPressed)
        .Action("optimizeStitchLengthOptions:", &ExportEmbViewsBase::optimizeStitchLengthOptions)
        .Action("splittingOptions:", &ExportEmbViewsBase::splittingOptions);
}

void ExportEmbViewsBase::LoadView()
{
    RegisterExportEmbroidery2Layouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void ExportEmbroidery2::Describe(Foundation::ClassBuilder<ExportEmbroidery2>& c)
{
    c.Property("ee2stgs", [](const ExportEmbroidery2& d) { return d.ee2stgs(); })
        .Outlet("placeholder", &ExportEmbroidery2::m_placeholder)
        .Action("selectedFormatChanged:", &ExportEmbroidery2::selectedFormatChanged)
        .Action("ok:", &ExportEmbroidery2::ok)
        .Action("cancel:", &ExportEmbroidery2::cancel);
}

// Registers the page makers before a format can be shown. Every new dialog does so again, which
// just stores the makers anew.
ExportEmbroidery2::ExportEmbroidery2()
    : ViewController(kExportEmbroidery2Layout), m_settings(Foundation::Make<ExportEmbroidery2Settings>())
{
    RegisterOtherHoopFormatPages();
    RegisterBrandFormatPages();
    RegisterShvFormatPage();
}

void ExportEmbroidery2::LoadView()
{
    RegisterExportEmbroidery2Layouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

// Copies the pointer under the lock, so the caller's store stays alive even if another thread sets
// a new one.
std::shared_ptr<const IPersistentSettings> ExportEmbroidery2::persistentSettings() const
{
    const std::lock_guard<std::mutex> guard(m_storeLock);
    return m_store;
}

void ExportEmbroidery2::setPersistentSettings(std::shared_ptr<const IPersistentSettings> store)
{
    const std::lock_guard<std::mutex> guard(m_storeLock);
    m_store = std::move(store);
}

// Empty until the page has been shown once, since ShowPage is what records the height.
std::optional<float> ExportEmbroidery2::minWindowHeightForView(const ExportEmbViewsBase* page) const
{
    const auto it = m_minWindowHeightForViews.find(page);
    if (it == m_minWindowHeightForViews.end())
        return std::nullopt;
    return it->second.second;
}

// Measures how much the window takes up beyond the placeholder, then shows the selected page. A
// window 380 high with a placeholder of 240 gives 140, so a page 200 high will need 340. The view
// must already be in its window.
void ExportEmbroidery2::ViewWillAppear()
{
    auto window = GetView()->GetWindow();
    auto placeholder = m_placeholder.lock();
    const AppKit::Rect frame = FrameOf(window);
    const AppKit::Rect area = placeholder ? placeholder->Frame() : AppKit::Rect{};
    m_widthMinusPlaceholder = float(frame.size.width - area.size.width);
    m_heightMinusPlaceholder = float(frame.size.height - area.size.height);
    selectedFormatChangedImpl();
}

// Sets the smallest width only; the height ShowPage has set is kept.
void ExportEmbroidery2::ViewDidAppear()
{
    if (auto window = GetView()->GetWindow())
        window->SetMinSize(AppKit::Size{kMinContentWidth, window->MinSize().height});
}

// Finds the page for the selected format or makes it, so what a page holds survives switching to
// another format and back.
void ExportEmbroidery2::selectedFormatChangedImpl()
{
    const int32_t format = m_settings->selectedFormat();
    auto found = m_views.find(format);
    if (found == m_views.end()) {
        // An unknown number leaves the page now on show in place.
        if (!IsEE2Format(format))
            return;
        const auto f = EFormats(format);
        const ExportEmbPageMaker& maker = PageMakers()[size_t(format)];
        std::shared_ptr<ExportEmbViewsBase> page = maker ? maker() : nullptr;
        // With no maker, or a maker that returns null, the base page stands in.
        if (!page)
            page = Foundation::Make<ExportEmbViewsBase>();
        const StandardSetup standard{std::static_pointer_cast<ExportEmbroidery2>(shared_from_this())};
        const ApplyHelpID help{EE2FormatHelpID(f)};
        // The note, then dialog and settings, then the help id are applied, all before ShowPage
        // loads the view.
        if (EE2FormatHasSimplePage(f))
            help.apply(standard.apply(ApplyFormatSpecificMessage{ProgramLocalizedString(EE2FormatNote(f))}.apply(page)));
        else
            help.apply(standard.apply(page));
        // Qh4 and VP3 keep one page between them.
        if (f == eQh4 || f == eVp3) {
            m_views[eQh4] = page;
            m_views[eVp3] = page;
        } else {
            m_views[format] = page;
        }
        found = m_views.find(format);
    }
    ShowPage(found->second);
}

// Puts the page's view into the placeholder, enlarging the window when it is too low. A window
// that is already high enough is not made smaller.
void ExportEmbroidery2::ShowPage(const std::shared_ptr<ExportEmbViewsBase>& page)
{
    auto window = GetView()->GetWindow();
    if (!window)
        return;
    auto pageView = page->GetView();
    const float required = float(pageView->Frame().size.height) + m_heightMinusPlaceholder;
    // The height is recorded at the first showing, because the view is later stretched to the
    // placeholder and would then measure more than the page needs.
    auto& entry = m_minWindowHeightForViews[page.get()];
    // The map is keyed by address, which a new page could reuse after an old one is gone; the weak
    // pointer shows whether the entry still belongs to this page.
    if (entry.first.expired() || entry.first.lock() != page)
        entry = {page, required};
    window->SetMinSize(AppKit::Size{window->MinSize().width, double(entry.second)});
    auto placeholder = m_placeholder.lock();
    AppKit::Rect frame = window->Frame();
    const float grow = required - float(frame.size.height);
    if (grow > 0 && placeholder) {
        // The old view leaves before the window is resized, so the resize does not stretch it. The
        // loop runs over a copy because removing a view changes the list.
        for (const auto& sub : std::vector(placeholder->Subviews()))
            sub->RemoveFromSuperview();
        // The top edge stays where it was.
        frame.origin.y -= grow;
        // With the origin at 300 and a height of 320, a need of 340 moves the origin to 280; the
        // top stays at 280 + 340 = 620.
        frame.size.height += grow;
        window->SetFrame(frame);
    }
    // Read again here, since enlarging the window has also enlarged the placeholder.
    const AppKit::Rect area = placeholder ? placeholder->Frame() : AppKit::Rect{};
    pageView->SetFrame(AppKit::Rect{{0, 0}, area.size});
    if (placeholder) {
        for (const auto& sub : std::vector(placeholder->Subviews()))
            if (sub != pageView)
                sub->RemoveFromSuperview();
        // Choosing Qh4 after VP3, or the reverse, finds the shared view already in place, and it
        // is not added twice.
        if (pageView->Superview().get() != placeholder.get())
            placeholder->AddSubview(pageView);
    }
    // Called once the view is loaded and placed, so the page can update its controls and preview.
    page->activateView();
    window->MakeFirstResponder(page);
    m_current = page;
}

// Remembers the format only when the user changes it; the first showing goes through
// selectedFormatChangedImpl directly and stores nothing.
void ExportEmbroidery2::selectedFormatChanged(const std::shared_ptr<Foundation::Object>&)
{
    selectedFormatChangedImpl();
    const int32_t format = m_settings->selectedFormat();
    if (auto store = persistentSettings(); store && IsEE2Format(format))
        store->SetI(kQorEE2LastSelectedFormat, format);
}

// Ends the sheet with code 1, which tells the completion to go ahead.
void ExportEmbroidery2::ok(const std::shared_ptr<Foundation::Object>&)
{
    auto app = AppKit::Application::Shared();
    const Foundation::UserDefaults* defaults = app ? app->Defaults() : nullptr;
    const Foundation::Value alt = defaults ? defaults->ObjectForKey(kQorExportEmbroidery2AltOnNext) : Foundation::Value();
    const std::string* altText = alt.String();
    // With this default set to the text 1 and the Option key held, the button lists the options
    // and leaves the dialog open.
    if (altText && *altText == "1" && app && (app->CurrentModifierFlags() & AppKit::kAlternateKeyMask)) {
        debugProperties();
        return;
    }
    // A tick left over from another format would otherwise stay in the settings although this page
    // does not offer the option.
    if (auto page = currentVC(); page && !page->removeOverlapIsAvailable())
        m_settings->optimizeRemoveOverlap = false;
    auto window = GetView()->GetWindow();
    // An edit in progress is committed first; a refusal keeps the sheet open.
    if (!window || !window->MakeFirstResponder(window))
        return;
    AppKit::EndSheetOf(window, 1);
}

// Ends with code 0 and does not undo what the bindings have already written to the settings, so
// the completion must look at the code.
void ExportEmbroidery2::cancel(const std::shared_ptr<Foundation::Object>&)
{
    AppKit::EndSheetOf(GetView()->GetWindow(), 0);
}

// Shows the listing in a modal alert and returns the same text once the alert is closed.
std::string ExportEmbroidery2::debugProperties()
{
    const std::string listing = ExportOptionsListing(*m_settings);
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(ProgramLocalizedString("Options selected by the user."));
    auto text = Foundation::Make<AppKit::TextView>(Foundation::MakeRect(0, 0, 500, 100));
    text->SetEditable(false);
    text->SetString(listing);
    text->SizeToFit();
    alert->SetAccessoryView(text);
    alert->RunModal();
    return listing;
}

// Makes a window the size of the dialog's view and runs it as a sheet on the parent.
std::shared_ptr<AppKit::Window> ExportEmbroidery2::BeginSheetOn(const std::shared_ptr<AppKit::Window>& parent,
                                                               std::function<void(long)> completion)
{
    auto view = GetView();
    auto window = Foundation::Make<AppKit::Window>(AppKit::Rect{{0, 0}, view->Frame().size}, AppKit::kTitledWindowMask);
    window->SetContentView(view);
    // Needs the content view set, as it asks the view for its window, and comes before the sheet
    // opens so that the page is in place and the height right from the start.
    ViewWillAppear();
    parent->BeginSheet(window, std::move(completion));
    ViewDidAppear();
    return window;
}

namespace QorSoftware::ExportEmbroideryOSX {

// Loads the dialog with the source, file name, units and hoop, then selects the format. It
// overwrites the selection, so SelectEE2Format has to be called after it.
void SetupEE2(const ExportEmbroidery2Ptr& dialog, const ExportInputSource& source, const std::string& filename,
              signed char isMetric, std::shared_ptr<QORHoopIdentifier> hoop)
{
    const auto& s = dialog->ee2stgs();
    s->setExportInputSource(source);
    s->setFilename(filename);
    dialog->setIsMetric(isMetric);
    s->setHoopId(std::move(hoop));
    std::shared_ptr<const IPersistentSettings> store = MakeSettingsOnSharedPlist(kQorUIFrameworkSharedDomain);
    dialog->setPersistentSettings(store);
    // Qh4 is the starting choice, and stays so when no format is stored or the stored number is
    // not in the table.
    s->setSelectedFormat(eQh4);
    if (const auto last = store->GetI(kQorEE2LastSelectedFormat); last && IsEE2Format(*last))
        s->setSelectedFormat(int32_t(*last));
}

// Adds to the disabled formats, so repeated calls accumulate; numbers outside the table are
// skipped. The current selection is not changed.
void DisableEE2Formats(const ExportEmbroidery2Ptr& dialog, std::initializer_list<int32_t> formats)
{
    for (int32_t f : formats)
        if (IsEE2Format(f))
            dialog->ee2stgs()->setDisabled(f, true);
}

// The page reads this in activateView, so it takes effect when a page is next shown.
void ForceEE2CombineEnabled(const ExportEmbroidery2Ptr& dialog) { dialog->ee2stgs()->combineAvailability = eAvailabilityAlways; }

void ForceEE2RemoveOverlapEnabled(const ExportEmbroidery2Ptr& dialog)
{
    dialog->ee2stgs()->removeOverlapAvailability = eAvailabilityAlways;
}

// Sets the number alone; the page for it is chosen in ViewWillAppear, so call this before opening
// the sheet. The choice is not stored as the last format.
void SelectEE2Format(const ExportEmbroidery2Ptr& dialog, EFormats format) { dialog->ee2stgs()->setSelectedFormat(format); }

void SetEE2NextButtonTitle(const ExportEmbroidery2Ptr& dialog, const std::string& title)
{
    // Set through its key so that the OK button bound to it follows the change.
    dialog->ee2stgs()->SetValueForKey(Foundation::Value(title), "nextButtonTitle");
}

EFormats SelectedEE2Format(const ExportEmbroidery2Ptr& dialog) { return EFormats(dialog->ee2stgs()->selectedFormat()); }

// Gives the ending without a dot, for example 10o for eToy.
const char* to_string(const EFormats& format) { return ExtensionTable().ToString(format); }
std::string to_description(const EFormats& format) { return DescriptionTable().ToString(format); }
const char* EE2FormatHelpID(EFormats format) { return HelpTable().ToString(format); }
// The range test guards the array access; a number outside the table gives an empty note.
const char* EE2FormatNote(EFormats format) { return IsEE2Format(format) ? kFormats[format].note : ""; }
bool EE2FormatHasSimplePage(EFormats format) { return IsEE2Format(format) && kFormats[format].simplePage; }

QorSoftware::Export::FormatID ToExportFormatID(EFormats format)
{
    using namespace QorSoftware::Export;
    // Number for number; stored values depend on it.
    static constexpr std::pair<EFormats, FormatID> kPairs[] = {
        {eQh4, FormatQh4}, {eVp3, FormatVp3}, {ePes, FormatPes}, {ePec, FormatPec}, {eXxx, FormatXxx},
        {eShv, FormatShv}, {eVip, FormatVip}, {eHus, FormatHus}, {eJef, FormatJef}, {eSew, FormatSew},
        {eExp, FormatExp}, {ePcs, FormatPcs}, {eDst, FormatDst}, {eToy, Format10o}};
    // Compares the formats instead of indexing, so the order of the pairs does not matter. A
    // format without a pair comes out as Qh4.
    for (const auto& [ours, engine] : kPairs)
        if (ours == format)
            return engine;
    return FormatQh4;
}

} // namespace QorSoftware::ExportEmbroideryOSX
