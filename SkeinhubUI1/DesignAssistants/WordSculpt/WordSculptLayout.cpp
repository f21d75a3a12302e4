// The word sculpt assistant's layout: the outline page and the words page in a tab view
// without tabs, the page title above, the help button and three buttons below.
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculpt.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include <mutex>

using namespace QorPlatform;
using Foundation::MakeRect;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// Coordinates count from the bottom: the title sits at kHeight - 32, above the pages, which end at
// kHeight - 40.
constexpr double kWidth = WordSculpt::kMinimumWidth, kHeight = WordSculpt::kMinimumHeight;
// The bottom buttons start at 16 and are 28 high, so they end at 44, clear of the pages' lower
// edge at 56.
constexpr double kPageTop = kHeight - 40, kPageBottom = 56;
constexpr double kPageHeight = kPageTop - kPageBottom;
// The previews start at 290 + 12 = 302 and leave 16 free at the right, so their width is kWidth -
// 318.
constexpr double kControlsWidth = 290, kPreviewX = kControlsWidth + 12, kPreviewWidth = kWidth - kPreviewX - 16;

// Makes the controls of both pages. Each helper creates a control, adds it to the given view and
// then binds or connects it, with the owner as the root of the key paths. The context is held by
// reference, so a Builder must not outlive the call that builds the layout.
struct Builder {
    AppKit::LayoutContext& ctx;
    std::shared_ptr<Foundation::Object> owner;

    // Callers pass untranslated text, which is looked up here. The label is raised by 3 so that
    // its text lines up with a 22 high field placed at the same y.
    std::shared_ptr<AppKit::TextField> Label(AppKit::View& in, const std::string& text, double x, double y,
                                             double width = 90)
    {
        auto label = AppKit::TextField::Label(ProgramLocalizedString(text), MakeRect(x, y + 3, width, 20));
        in.AddSubview(label);
        return label;
    }
    // The key serves both as identifier and as the path bound on the owner. A null tip leaves the
    // label without a tool tip binding.
    std::shared_ptr<AppKit::TextField> BoundLabel(AppKit::View& in, const char* key, const char* tip, double x, double y)
    {
        auto value = AppKit::TextField::Label("", MakeRect(x, y + 3, 90, 20));
        value->SetIdentifier(key);
        in.AddSubview(value);
        ctx.Bind(value, "value", owner, key);
        if (tip)
            ctx.Bind(value, "toolTip", owner, tip);
        return value;
    }
    // With x = 16 the field runs from 100 to 180 and the stepper from 184 to 199. Neither gets a
    // value binding here, unlike the check boxes; they are connected under the names given.
    void Measurement(AppKit::View& in, const char* title, const char* field, const char* stepper, double x, double y)
    {
        Label(in, title, x, y, 80);
        auto tf = ctx.Make<AppKit::TextField>(MakeRect(x + 84, y, 80, 22));
        auto st = ctx.Make<AppKit::Stepper>(MakeRect(x + 168, y, 15, 22));
        tf->SetIdentifier(field);
        st->SetIdentifier(stepper);
        in.AddSubview(tf);
        in.AddSubview(st);
        ctx.Connect(field, tf);
        ctx.Connect(stepper, st);
    }
    // The key is a path from the owner, so most callers reach into the model with
    // "wordSculptParams." in front. The border rows pass Radio as the type.
    std::shared_ptr<AppKit::Button> Check(AppKit::View& in, const char* title, const char* id, const char* key, double x,
                                          double y, AppKit::ButtonType type = AppKit::ButtonType::Switch)
    {
        auto check = ctx.Make<AppKit::Button>(MakeRect(x, y, 200, 22), type);
        check->SetTitle(ProgramLocalizedString(title));
        check->SetIdentifier(id);
        in.AddSubview(check);
        ctx.Bind(check, "value", owner, key);
        return check;
    }
    // With a null action the target is ignored and the button gets no action here; such buttons
    // are connected by name instead, so that code outside the layout can reach them.
    std::shared_ptr<AppKit::Button> Push(AppKit::View& in, const char* title, const char* id, double x, double y,
                                         double width, const char* action, std::shared_ptr<Foundation::Object> target)
    {
        auto button = ctx.Make<AppKit::Button>(MakeRect(x, y, width, 28));
        button->SetTitle(ProgramLocalizedString(title));
        button->SetIdentifier(id);
        in.AddSubview(button);
        if (action)
            ctx.SetAction(button, action, target);
        return button;
    }
    // A preview with its zoom, stitches, colours and size beneath.
    void Preview(AppKit::View& in, const char* outlet, const char* prefix)
    {
        // The scroll view starts at 56 because the two rows beneath it, at 28 and 4, reach up to
        // 28 + 3 + 20 = 51.
        auto scroll = ctx.Make<AppKit::ScrollView>(MakeRect(kPreviewX, 56, kPreviewWidth, kPageHeight - 60));
        auto preview = ctx.Make<QorViewPhoto>(MakeRect(0, 0, kPreviewWidth, kPageHeight - 60));
        preview->SetIdentifier(outlet);
        scroll->SetDocumentView(preview);
        in.AddSubview(scroll);
        ctx.Connect(outlet, preview);
        const std::string p = prefix;
        // The prefix chooses the design shown: "borderDesign" gives the keys "borderDesign_width"
        // and "borderDesignTTip_width". The stitch and colour counts have no tip.
        const struct {
            const char* title;
            std::string key, tip;
            double x, y;
        } rows[] = {{"Width:", p + "_width", p + "TTip_width", kPreviewX, 28},
                    {"Height:", p + "_height", p + "TTip_height", kPreviewX + 150, 28},
                    {"Stitches:", p + "_stitchCount", {}, kPreviewX, 4},
                    {"Colors:", p + "_colourCount", {}, kPreviewX + 150, 4}};
        for (const auto& r : rows) {
            Label(in, r.title, r.x, r.y, 60);
            BoundLabel(in, r.key.c_str(), r.tip.empty() ? nullptr : r.tip.c_str(), r.x + 62, r.y);
        }
    }

    std::shared_ptr<AppKit::View> OutlinePage()
    {
        auto page = ctx.Make<AppKit::View>(MakeRect(0, 0, kWidth, kPageHeight));
        // y is a cursor that starts at the top row and is lowered before each further row, so a
        // row added or removed shifts all the rows after it.
        double y = kPageHeight - 36;
        Label(*page, "Shape:", 16, y, 80);
        auto shape = Push(*page, "", "shapePopupButton", 100, y - 12, 48, nullptr, nullptr);
        shape->SetImagePosition(AppKit::ImagePosition::ImageOnly);
        ctx.Connect("shapePopupButton", shape);
        y -= 40;
        // An outline of one's own, from a drawing; drawing and editing need the paint-and-draw program.
        const struct {
            // With y now at kPageHeight - 76, y + 28 puts "Open BWD File" at kPageHeight - 48,
            // level with the shape button, and the other two buttons go one row below.
            const char *title, *id, *action;
            double x, y, width;
            bool needsEditor;
        } own[] = {{"Open BWD File", "openShapeButton", "openShapeAction:", 156, y + 28, 134, false},
                   {"New Shape", "newShapeButton", "newShapeAction:", 16, y - 4, 134, true},
                   {"Edit Shape", "editShapeButton", "editShapeAction:", 156, y - 4, 134, true}};
        for (const auto& o : own) {
            auto button = Push(*page, o.title, o.id, o.x, o.y, o.width, o.action, owner);
            if (o.needsEditor)
                ctx.Bind(button, "enabled", owner, "canEditShapes");
        }
        y -= 36;
        Label(*page, "Color theme:", 16, y, 80);
        auto theme = Push(*page, "", "colorThemePopupButton", 100, y - 3, 100, nullptr, nullptr);
        theme->SetImagePosition(AppKit::ImagePosition::ImageOnly);
        ctx.Bind(theme, "toolTip", owner, "wordSculptParams.titleForColorTheme");
        ctx.Connect("colorThemePopupButton", theme);
        y -= 36;
        Measurement(*page, "Width:", "tfWidth", "stWidth", 16, y);
        // The padlock is 28 high and starts 14 below the width row, so it straddles that row and
        // the height row 28 beneath it. At x = 204 it clears the steppers, which end at 199.
        auto lock = ctx.Make<AppKit::Button>(MakeRect(204, y - 14, 28, 28), AppKit::ButtonType::PushOnPushOff);
        lock->SetIdentifier("proportionalButton");
        lock->SetImagePosition(AppKit::ImagePosition::ImageOnly);
        page->AddSubview(lock);
        ctx.Bind(lock, "value", owner, "wordSculptParams.isProportional");
        ctx.Connect("proportionalButton", lock);
        y -= 28;
        Measurement(*page, "Height:", "tfHeight", "stHeight", 16, y);
        y -= 32;
        Push(*page, "Fit to Hoop", "fitToHoopButton", 16, y, 120, "fitToHoopAction:", owner);
        y -= 30;
        Check(*page, "Mirror", "mirrorButton", "wordSculptParams.mirror", 16, y);
        y -= 30;
        Label(*page, "Border:", 16, y, 80);
        // A title's position is its stitch type number: "Motif line" is 2 and is bound to
        // isStitchType2. Reordering the titles alone would make each choose another type.
        const char* stitches[] = {"None", "Satin line", "Motif line", "Running stitch", "Triple stitch"};
        for (int k = 0; k < 5; ++k) {
            y -= 22;
            const std::string id = "stitchType" + std::to_string(k), key = "wordSculptParams.isStitchType" + std::to_string(k);
            // The model keeps one radio button on: setStitchType announces all five keys, so the
            // buttons that lost the choice read false.
            Check(*page, stitches[k], id.c_str(), key.c_str(), 32, y, AppKit::ButtonType::Radio);
        }
        y -= 32;
        // The options action belongs to the model, not to the assistant, so the model is the
        // target. The cast is unchecked, so the owner of this layout has to be a WordSculpt.
        auto params = std::static_pointer_cast<WordSculpt>(owner)->wordSculptParams();
        Push(*page, "Options...", "optionsButton", 32, y, 120, "optionsAction:", params);
        Preview(*page, "previewBorder", "borderDesign");
        return page;
    }

    std::shared_ptr<AppKit::View> WordsPage()
    {
        auto page = ctx.Make<AppKit::View>(MakeRect(0, 0, kWidth, kPageHeight));
        double y = kPageHeight - 36;
        Label(*page, "Words:", 16, y, 80);
        y -= 26;
        auto text = ctx.Make<AppKit::TextField>(MakeRect(16, y, kControlsWidth - 16, 24));
        text->SetIdentifier("wordsField");
        page->AddSubview(text);
        ctx.Bind(text, "value", owner, "wordSculptParams.text");
        y -= 32;
        Check(*page, "Upper case only", "uppercaseButton", "wordSculptParams.uppercaseOnly", 16, y);
        y -= 26;
        Check(*page, "Use each word only once", "wordsOnceButton", "wordSculptParams.useWordsOnlyOnce", 16, y);
        y -= 32;
        // The check box sets a number in the model, 0 for all fonts and anything else for one
        // font. canSelectAFont changes with it and enables the font button below.
        Check(*page, "Select a font", "selectAFontButton", "wordSculptParams.fontsToUseIsSelectAFont", 16, y);
        y -= 30;
        auto font = ctx.Make<QorFontButton>(MakeRect(32, y, 200, 28));
        font->SetIdentifier("fontButton");
        page->AddSubview(font);
        ctx.Bind(font, "enabled", owner, "wordSculptParams.canSelectAFont");
        // The chosen font is not bound to the model; it reaches the owner through this action.
        ctx.SetAction(font, "fontDidChange:", owner);
        ctx.Connect("fontButton", font);
        y -= 34;
        Measurement(*page, "Font size:", "tfFontSize", "stFontSize", 16, y);
        y -= 28;
        Measurement(*page, "Margin:", "tfMargin", "stMargin", 16, y);
        y -= 36;
        Push(*page, "Refresh", "refreshButton", 16, y, 100, "refreshPreview:", owner);
        // The button ends at 116, so the indicator stands 8 to its right; y + 6 centres its 16 in
        // the button's height of 28.
        auto busy = ctx.Make<AppKit::ProgressIndicator>(MakeRect(124, y + 6, 16, 16));
        busy->SetIdentifier("busyIndicator");
        page->AddSubview(busy);
        // The indicator's hidden state is the opposite of the processing flag, so the flag is
        // negated on its way.
        AppKit::BindingOptions negate;
        negate.transformerName = Foundation::kNegateBooleanTransformerName;
        ctx.Bind(busy, "hidden", owner, "isProcessingWordsDesigns", negate);
        Preview(*page, "previewWords", "totalDesign");
        return page;
    }
};

void BuildWordSculpt(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    // The layout makes the parameter model unless the assistant was given one.
    if (auto assistant = std::dynamic_pointer_cast<WordSculpt>(owner); assistant && !assistant->wordSculptParams())
        assistant->setWordSculptParams(WordSculptParams::Make());
    // The pages come after the model is in place, because OutlinePage takes it as the target of
    // its options button and many bindings run through it.
    Builder b{ctx, owner};
    auto root = ctx.Make<AppKit::View>(MakeRect(0, 0, kWidth, kHeight));
    auto title = AppKit::TextField::Label("", MakeRect(16, kHeight - 32, kWidth - 32, 22));
    title->SetIdentifier("titleForPage");
    root->AddSubview(title);
    ctx.Bind(title, "value", owner, "titleForPage");

    auto tabs = ctx.Make<AppKit::TabView>(MakeRect(0, kPageBottom, kWidth, kPageHeight));
    tabs->SetIdentifier("tabView");
    tabs->SetTabViewType(AppKit::TabViewType::NoTabsNoBorder);
    // Both pages are built at once, so the outlets of the words page are connected even while the
    // outline page is showing.
    for (const auto& [id, page] : {std::pair{"outline", b.OutlinePage()}, std::pair{"words", b.WordsPage()}}) {
        auto item = ctx.Make<AppKit::TabViewItem>(id);
        item->SetView(page);
        tabs->AddTabViewItem(item);
    }
    root->AddSubview(tabs);
    ctx.Connect("tabView", tabs);

    auto help = b.Push(*root, "?", "btnHelp", 16, 16, 28, nullptr, nullptr);
    ctx.Connect("btnHelp", help);
    const char* buttons[] = {"btn1", "btn2", "btn3"};
    for (int i = 0; i < 3; ++i) {
        // The buttons are 110 apart and 104 wide. btn1 starts at kWidth - 346 and btn3 at kWidth -
        // 126, so btn3 ends 22 short of the right edge.
        auto button = b.Push(*root, "", buttons[i], kWidth - 16 - 110 * (3 - i), 16, 104, nullptr, nullptr);
        const std::string key = buttons[i];
        ctx.Bind(button, "title", owner, key + "Title");
        ctx.Bind(button, "hidden", owner, key + "IsHidden");
        ctx.Connect(buttons[i], button);
    }
    // This counts on btn3 being the last object made through the context. Making another one
    // between the loop and this line would bind the wrong object.
    ctx.Bind(b.ctx.Objects().back(), "enabled", owner, "btn3IsEnabled");
    ctx.Connect("view", root);
}

} // namespace

void RegisterWordSculptLayout()
{
    // Repeated calls, from whatever thread, add the layout once.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{WordSculpt::kLayoutName, BuildWordSculpt}}); });
}
