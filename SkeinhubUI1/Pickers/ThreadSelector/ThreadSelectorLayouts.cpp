/*
 * Builds the views of the thread selector in code, in a plain form and in a taller one with effect
 * controls. Both go through BuildSelector, which places the common controls above a given height,
 * so the taller form only adds its band underneath. Controls reach the controller in three ways:
 * actions by name, bindings by key, and outlets through Connect. Those strings must match what the
 * controller announces and looks up. RegisterThreadSelectorLayouts makes both builders available
 * under their layout names and has to run before either is requested.
 */
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorLayouts.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ColorDataView.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/EffectIcons.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <mutex>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using Foundation::MakeRect;

namespace {

// The columns below are placed for this width: right-hand controls end at 448, leaving the same 12
// points free as on the left.
constexpr double kWidth = 460;
constexpr double kPlainHeight = 420;
// Height added beneath the plain form, making the larger one 420 + 150 = 570 points high.
constexpr double kEffectsBand = 150;

// Turns a text field into a plain caption: not editable, without bezel or background. The caller
// still has to add it to a view.
std::shared_ptr<AppKit::TextField> Label(AppKit::LayoutContext& ctx, const std::string& text, Foundation::Rect frame)
{
    auto label = ctx.Make<AppKit::TextField>(frame);
    label->SetStringValue(text);
    label->SetEditable(false);
    label->SetBezeled(false);
    label->SetDrawsBackground(false);
    return label;
}

std::shared_ptr<AppKit::Button> PushButton(AppKit::LayoutContext& ctx, const std::string& title, Foundation::Rect frame,
                                           const std::string& action)
{
    auto button = ctx.Make<AppKit::Button>(frame);
    button->SetTitle(title);
    ctx.SetAction(button, action, ctx.Owner());
    return button;
}

// Everything both forms share, `y0` points above the bottom of the view.
void BuildSelector(AppKit::LayoutContext& ctx, const std::shared_ptr<AppKit::View>& view, double y0)
{
    // Null when the layout's owner is some other class. The table bindings and the availability
    // binding are then left out, and the range kind starts at all ranges.
    const auto owner = std::dynamic_pointer_cast<ThreadSelectorViewController>(ctx.Owner());
    // Upper controls are measured down from top and lower ones up from y0, which keeps the
    // arrangement the same in both forms.
    const double top = y0 + kPlainHeight;

    auto rangeKind = ctx.Make<AppKit::PopUpButton>(MakeRect(12, top - 36, 170, 26));
    // The tags are the values of isAllThreadRanges, 1 for all and 0 for the user's own, so the
    // current setting selects its item directly.
    rangeKind->AddItemWithTitle("All Thread Ranges")->SetTag(1);
    rangeKind->AddItemWithTitle("My Thread Ranges")->SetTag(0);
    rangeKind->SelectItemWithTag(owner ? owner->isAllThreadRanges() : 1);
    ctx.SetAction(rangeKind, "threadRangesDidChange:", ctx.Owner());
    if (owner)
        ctx.Bind(rangeKind, "enabled", ctx.Owner(), "isMyThreadRangesAvailable");
    auto ranges = ctx.Make<AppKit::PopUpButton>(MakeRect(190, top - 36, 258, 26));
    ranges->SetMenu(Foundation::Make<ThreadSelectorPopupMenu>());
    ctx.SetAction(ranges, "chooseManufacturer:", ctx.Owner());
    auto rangeSearch = ctx.Make<AppKit::SearchField>(MakeRect(12, top - 66, 210, 24));
    rangeSearch->SetIdentifier("manufacturerSearch");
    auto threadSearch = ctx.Make<AppKit::SearchField>(MakeRect(238, top - 66, 210, 24));
    threadSearch->SetIdentifier("threadSearch");
    AppKit::BindingOptions live;
    // Sends the filter text on with each change while typing, instead of only when editing ends.
    live.continuouslyUpdatesValue = true;
    ctx.Bind(rangeSearch, "value", ctx.Owner(), "manufacturerFilterText", live);
    ctx.Bind(threadSearch, "value", ctx.Owner(), "threadFilterText", live);

    // The height comes to 214 points in either form: with y0 = 0 it is 420 - 76 - 130, and with y0
    // = 150 it is 570 - 76 - 280.
    auto scroll = ctx.Make<AppKit::ScrollView>(MakeRect(12, y0 + 130, 320, top - 76 - (y0 + 130)));
    scroll->SetHasVerticalScroller(true);
    auto table = ctx.Make<AppKit::TableView>(MakeRect(0, 0, 320, top - 76 - (y0 + 130)));
    table->SetIdentifier("threads");
    // Cells are drawn without a view per row; each column fetches its value from the row's object
    // through its key path.
    table->SetViewBased(false);
    table->SetRowHeight(16);
    auto picture = Foundation::Make<AppKit::TableColumn>("image");
    picture->SetCellKind(AppKit::TableColumn::CellKind::Image);
    picture->SetValueKeyPath("image");
    picture->SetWidth(70);
    picture->SetTitle("Colour");
    table->AddTableColumn(picture);
    auto number = Foundation::Make<AppKit::TableColumn>("serialNumber");
    number->SetValueKeyPath("serialNumber");
    number->SetWidth(80);
    number->SetTitle("Number");
    table->AddTableColumn(number);
    auto name = Foundation::Make<AppKit::TableColumn>("nickname");
    name->SetValueKeyPath("nickname");
    name->SetWidth(160);
    name->SetTitle("Name");
    table->AddTableColumn(name);
    scroll->SetDocumentView(table);
    if (owner) {
        ctx.Bind(table, "content", owner->threadsArrayController(), "arrangedObjects");
        // Rows and selection both live in the array controller, so a selection made in code and a
        // click in the table end up in the same place.
        ctx.Bind(table, "selectionIndexes", owner->threadsArrayController(), "selectionIndexes");
    }

    auto preview = ctx.Make<QorColorDataView>(MakeRect(344, top - 76 - 104, 104, 104));
    preview->SetIdentifier("preview");
    const char* texts[] = {"strThreadNumber", "strThreadName", "strThreadMaterial", "strThreadWeight"};
    const char* captions[] = {"Number:", "Name:", "Material:", "Weight:"};
    for (int i = 0; i < 4; ++i) {
        // Fills a two by two grid, left to right and then down. Index 3, the weight, has column 1
        // and row 1: its caption sits at x = 232 and y = y0 + 78.
        auto caption = Label(ctx, captions[i], MakeRect(12 + (i % 2) * 220, y0 + 100 - (i / 2) * 22, 66, 18));
        auto value = Label(ctx, "", MakeRect(80 + (i % 2) * 220, y0 + 100 - (i / 2) * 22, 150, 18));
        value->SetIdentifier(texts[i]);
        // The same string serves as identifier and as binding key, so each field follows the
        // controller's property of that name.
        ctx.Bind(value, "value", ctx.Owner(), texts[i]);
        view->AddSubview(caption);
        view->AddSubview(value);
    }
    auto colour = PushButton(ctx, "Colour...", MakeRect(344, top - 220, 104, 26), "clickColourButton:");
    colour->SetIdentifier("colourButton");
    auto manage = PushButton(ctx, "Skeinhub Spoolery...", MakeRect(12, y0 + 12, 170, 28), "clickManage:");
    manage->SetIdentifier("manageButton");
    auto cancel = PushButton(ctx, "Cancel", MakeRect(kWidth - 200, y0 + 12, 90, 28), "clickCancel:");
    auto ok = PushButton(ctx, "OK", MakeRect(kWidth - 102, y0 + 12, 90, 28), "clickOK:");
    for (const std::shared_ptr<AppKit::View>& v :
         std::initializer_list<std::shared_ptr<AppKit::View>>{rangeKind, ranges, rangeSearch, threadSearch, scroll, preview,
                                                              colour, manage, cancel, ok})
        view->AddSubview(v);
    // These names are the controller's outlets. The table, the pop-ups and the preview are
    // connected here because bindings alone would not let the controller reach them.
    ctx.Connect("view", view);
    ctx.Connect("tableView", table);
    ctx.Connect("threadRangeSelector", rangeKind);
    ctx.Connect("manufacturerPopup", ranges);
    ctx.Connect("ctrlThreadPreview", preview);
}

void BuildThreadSelectorView(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(MakeRect(0, 0, kWidth, kPlainHeight));
    BuildSelector(ctx, view, 0);
}

// The plain selector above a band of six effect buttons with their sizes and second
// threads.
void BuildThreadEffectsSelectorView(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(MakeRect(0, 0, kWidth, kPlainHeight + kEffectsBand));
    // Raising the shared part by the band's height leaves y from 0 to 150 free for the controls
    // below.
    BuildSelector(ctx, view, kEffectsBand);
    // One row per button; flag is the controller key that decides whether the button looks
    // pressed, and icon is called while the view is being built.
    struct Effect {
        const char* title;
        const char* action;
        const char* flag;
        std::shared_ptr<QorPlatform::Graphics::Image> (*icon)();
    };
    const Effect effects[] = {{"Puffy Foam", "clickPuffyFoam:", "isPuffyFoam", &qorCePuffyFoam},
                              {"Twin Needle", "clickTwinNeedle:", "isTwinNeedle", &qorCeTwinNeedle},
                              {"Dual Thread", "clickDualThread:", "isDualThread", &qorCeDualThread},
                              {"Wing Needle", "clickWingNeedle:", "isWingNeedle", &qorCeWingNeedle},
                              {"Felting Needle", "clickFeltingNeedle:", "isFeltingNeedle", &qorCeFeltingNeedle},
                              {"Cutwork Needle", "clickCutworkNeedle:", "isCutworkNeedle", &qorCeCutworkNeedle}};
    for (int i = 0; i < 6; ++i) {
        // Three buttons to a row. Index 4, the felting needle, lands at x = 12 + 148 = 160 and y =
        // 150 - 40 - 70 = 40; the first row is at y = 110.
        const double x = 12 + (i % 3) * 148, y = kEffectsBand - 40 - (i / 3) * 70;
        auto button = ctx.Make<AppKit::Button>(MakeRect(x, y, 140, 30), AppKit::ButtonType::PushOnPushOff);
        button->SetTitle(effects[i].title);
        button->SetIdentifier(effects[i].action);
        // A button whose icon has no picture keeps its title alone.
        if (const auto icon = effects[i].icon(); qorCeIconHasPicture(icon.get())) {
            button->SetImage(icon);
            button->SetImagePosition(AppKit::ImagePosition::ImageLeft);
        }
        ctx.SetAction(button, effects[i].action, ctx.Owner());
        // The pressed look comes from the controller's flag, so choosing one effect releases the
        // button of the previous one.
        ctx.Bind(button, "value", ctx.Owner(), effects[i].flag);
        view->AddSubview(button);
    }
    // The size controls fit between the two button rows, from y = 80 to 104. Both pop-ups are
    // created empty; initEffectControls fills them once they are connected.
    auto foam = ctx.Make<AppKit::PopUpButton>(MakeRect(12, kEffectsBand - 70, 90, 24));
    foam->SetIdentifier("puffyFoamSize");
    ctx.SetAction(foam, "updateThreadEffect:", ctx.Owner());
    auto gap = ctx.Make<AppKit::PopUpButton>(MakeRect(160, kEffectsBand - 70, 90, 24));
    gap->SetIdentifier("twinNeedleGap");
    ctx.SetAction(gap, "updateThreadEffect:", ctx.Owner());
    auto twinColour = ctx.Make<QorColorDataView>(MakeRect(256, kEffectsBand - 70, 40, 24));
    twinColour->SetIdentifier("twinNeedleColor");
    auto twinButton = PushButton(ctx, "...", MakeRect(298, kEffectsBand - 70, 30, 24), "clickTwinNeedleColor:");
    twinButton->SetIdentifier("twinNeedleColorButton");
    auto dualColour = ctx.Make<QorColorDataView>(MakeRect(336, kEffectsBand - 70, 76, 24));
    dualColour->SetIdentifier("dualThreadColor");
    auto dualButton = PushButton(ctx, "...", MakeRect(414, kEffectsBand - 70, 34, 24), "clickDualThreadColor:");
    dualButton->SetIdentifier("dualThreadColorButton");
    auto cutType = ctx.Make<AppKit::TextField>(MakeRect(308, kEffectsBand - 140, 60, 22));
    cutType->SetIdentifier("cutworkNeedleType");
    // updateThreadEffect reads the controller's cutworkNeedleType and not this field, so it is the
    // binding that carries the typed number over.
    ctx.Bind(cutType, "value", ctx.Owner(), "cutworkNeedleType");
    ctx.SetAction(cutType, "updateThreadEffect:", ctx.Owner());
    for (const std::shared_ptr<AppKit::View>& v : std::initializer_list<std::shared_ptr<AppKit::View>>{
             foam, gap, twinColour, twinButton, dualColour, dualButton, cutType})
        view->AddSubview(v);
    // The effect code looks up these four controls by outlet. The plain form has none of them,
    // which is why that code checks each for null.
    ctx.Connect("ctrlPuffyFoamPopup", foam);
    ctx.Connect("ctrlTwinNeedlePopup", gap);
    ctx.Connect("ctrlTwinNeedleColor", twinColour);
    ctx.Connect("ctrlDualThreadColor", dualColour);
}

} // namespace

void RegisterThreadSelectorLayouts()
{
    static std::once_flag once;
    // Repeated or simultaneous calls add the layouts a single time, so callers need not track
    // whether it has already been done.
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts(
            {{kThreadSelectorLayout, BuildThreadSelectorView}, {kThreadEffectsSelectorLayout, BuildThreadEffectsSelectorView}});
    });
}
