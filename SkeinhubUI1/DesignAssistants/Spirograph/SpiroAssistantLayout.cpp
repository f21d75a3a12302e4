// The spirograph assistant's window: the preview on the left, the colours table and the
// value rows on the right, the buttons along the bottom.
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroAssistant.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroView.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// The right-hand buttons are placed from the width: Cancel spans 700 to 790 and OK 794 to 884,
// leaving a margin of 16.
constexpr double kWindowWidth = 900, kWindowHeight = 600;

// One value: label, box, slider and stepper over the slider's range.
struct ValueRowLayout {
    // The English text, which is also the key for the translated one.
    const char* label;
    const char* name; // outlet stem
    // Used for both the slider and the stepper, so the two cover the same range.
    double lo, hi;
};

// Listed from top to bottom as shown. The upper end of 36 for the petals repeats
// kPetalCountSliderMaximum in the assistant. The last two rows are signed, with zero in the middle
// of the slider.
constexpr ValueRowLayout kRows[8] = {
    {"Percent of diameter:", "percentDiameter", 10, 100}, {"Number of petals:", "numPetals", 0, 36},
    {"Petal type:", "petalType", 1, 22},                  {"Curvature:", "curvature", 0, 100},
    {"Rotation:", "rotation", 0, 64},                     {"Number of lines:", "numLines", 1, 20},
    {"Curvature spacing:", "curvatureSpacing", -20, 20},  {"Rotation offset:", "rotationOffset", -32, 32},
};

// Makes a button whose action goes to the layout's owner. The action string has to be one that the
// owner registers.
std::shared_ptr<AppKit::Button> Push(AppKit::LayoutContext& ctx, AppKit::View& content, Foundation::Rect frame,
                                     const char* title, const char* outlet, const char* action)
{
    auto button = ctx.Make<AppKit::Button>(frame);
    button->SetTitle(ProgramLocalizedString(title));
    content.AddSubview(button);
    // A null outlet leaves the button without identifier or connection; "Thread..." is made this
    // way.
    if (outlet) {
        button->SetIdentifier(outlet);
        ctx.Connect(outlet, button);
    }
    ctx.SetAction(button, action, ctx.Owner());
    return button;
}

// Makes a caption and, 92 points to its right, an empty label that the assistant fills in later.
// It is a label and not an edit box, so the user cannot type in it.
std::shared_ptr<AppKit::TextField> Display(AppKit::LayoutContext& ctx, AppKit::View& content, double x, double y,
                                           const char* label, const char* outlet)
{
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(x, y, 90, 20)));
    auto box = AppKit::TextField::Label("", Foundation::MakeRect(x + 92, y, 90, 20));
    box->SetIdentifier(outlet);
    content.AddSubview(box);
    ctx.Connect(outlet, box);
    return box;
}

void BuildSpiroAssistant(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWindowWidth, kWindowHeight));
    window->SetTitle(ProgramLocalizedString("Spiro"));
    auto& content = *window->ContentView();

    // The square of 416 less the view's inset of 8 on each side leaves 400 points for the picture.
    // The view is not given its assistant here, and until it has one it draws only background and
    // frame.
    auto view = ctx.Make<QORSpiroView>(Foundation::MakeRect(16, 120, 416, 416));
    view->SetIdentifier("m_embroideryView");
    content.AddSubview(view);
    ctx.Connect("m_embroideryView", view);
    Display(ctx, content, 16, 92, "Width:", "m_widthTextBox");
    Display(ctx, content, 220, 92, "Height:", "m_heightTextBox");
    Display(ctx, content, 16, 68, "Stitches:", "m_stitchCountTextBox");
    Display(ctx, content, 220, 68, "Colours:", "m_numColoursTextBox");

    // Colours
    const double x = 450;
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(x, 440, 200, 120));
    auto table = ctx.Make<AppKit::TableView>(Foundation::MakeRect(0, 0, 200, 120));
    // Makes the table ask its delegate for cell views; the assistant's plain object values are
    // empty.
    table->SetViewBased(true);
    // Keeps the user from clearing the selection, as the value rows always edit a selected colour.
    table->SetAllowsEmptySelection(false);
    for (const char* id : {"number", "thread"}) {
        auto column = ctx.Make<AppKit::TableColumn>(id);
        // The width is chosen by the first letter of the identifier: "number" gets 36 and "thread"
        // 150. Another column starting with n would be narrow as well.
        column->SetWidth(id[0] == 'n' ? 36 : 150);
        table->AddTableColumn(column);
    }
    // The scroll view keeps the table alive from here on, since the assistant's outlet to it is
    // weak.
    scroll->SetDocumentView(table);
    content.AddSubview(scroll);
    ctx.Connect("m_coloursTable", table);
    auto swatch = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(x + 210, 530, 116, 30));
    content.AddSubview(swatch);
    ctx.Connect("m_colourImageView", swatch);
    Push(ctx, content, Foundation::MakeRect(x + 210, 496, 100, 26), "Add", "m_addColourButton", "addColorAction:");
    Push(ctx, content, Foundation::MakeRect(x + 314, 496, 100, 26), "Delete", "m_deleteColourButton", "removeColorAction:");
    Push(ctx, content, Foundation::MakeRect(x + 210, 466, 100, 26), "Move Up", "m_moveUpButton", "moveUpColorAction:");
    Push(ctx, content, Foundation::MakeRect(x + 314, 466, 100, 26), "Move Down", "m_moveDownButton",
         "moveDownColorAction:");
    Push(ctx, content, Foundation::MakeRect(x + 210, 436, 100, 26), "Thread...", nullptr, "colourAction:");

    // Maximum size
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Maximum size:"), Foundation::MakeRect(x, 403, 150, 20)));
    // Unlike the eight value boxes, this one gets no delegate and its stepper no action, so the
    // owner has to attach both after loading.
    auto dimension = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x + 156, 400, 80, 22));
    dimension->SetIdentifier("m_dimensionTextBox");
    auto dimensionStepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(x + 240, 400, 15, 22));
    dimensionStepper->SetIdentifier("m_dimensionStepper");
    // Limits in millimetres, whatever unit the sheet later shows.
    dimensionStepper->SetMinValue(QORSpiroAssistant::kMinDimensionMm);
    dimensionStepper->SetMaxValue(QORSpiroAssistant::kMaxDimensionMm);
    content.AddSubview(dimension);
    content.AddSubview(dimensionStepper);
    ctx.Connect("m_dimensionTextBox", dimension);
    ctx.Connect("m_dimensionStepper", dimensionStepper);

    // The eight values
    double y = 366;
    // Each pass builds one row, starting at 366 and moving down by 32, so the eighth lies at 366 -
    // 7 * 32 = 142, clear of the buttons.
    for (const auto& row : kRows) {
        // The stem "m_numPetals" yields "m_numPetalsTextBox", "m_numPetalsSlider" and
        // "m_numPetalsClicker", which have to be the names of the assistant's outlets.
        const std::string stem = std::string("m_") + row.name;
        content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(row.label), Foundation::MakeRect(x, y + 3, 150, 20)));
        auto box = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x + 156, y, 50, 22));
        box->SetIdentifier(stem + "TextBox");
        // Sends typing to the assistant's controlTextDidChange; the slider and stepper report
        // through their actions instead.
        box->SetDelegate(ctx.Owner());
        auto slider = ctx.Make<AppKit::Slider>(Foundation::MakeRect(x + 212, y, 190, 22));
        slider->SetIdentifier(stem + "Slider");
        slider->SetMinValue(row.lo);
        slider->SetMaxValue(row.hi);
        auto clicker = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(x + 408, y, 15, 22));
        clicker->SetIdentifier(stem + "Clicker");
        clicker->SetMinValue(row.lo);
        clicker->SetMaxValue(row.hi);
        // The three pointers differ in type, so each is converted to a view pointer to fit in one
        // list.
        for (const std::shared_ptr<AppKit::View>& v : {std::shared_ptr<AppKit::View>(box), std::shared_ptr<AppKit::View>(slider),
                                                       std::shared_ptr<AppKit::View>(clicker)})
            content.AddSubview(v);
        ctx.Connect(stem + "TextBox", box);
        ctx.Connect(stem + "Slider", slider);
        ctx.Connect(stem + "Clicker", clicker);
        // All eight sliders share one action and all eight steppers another, so the assistant has
        // to find the row from the sender.
        ctx.SetAction(slider, "sliderAction:", ctx.Owner());
        ctx.SetAction(clicker, "clickerAction:", ctx.Owner());
        // A row height of 22 plus a gap of 10.
        y -= 32;
    }

    // Buttons
    Push(ctx, content, Foundation::MakeRect(16, 16, 28, 28), "?", "m_helpButton", "helpAction:");
    Push(ctx, content, Foundation::MakeRect(52, 16, 90, 28), "Random", "m_randomButton", "randomAction:");
    Push(ctx, content, Foundation::MakeRect(146, 16, 90, 28), "Reset", "m_resetButton", "resetAction:");
    Push(ctx, content, Foundation::MakeRect(240, 16, 120, 28), "Stitch Options", "m_stitchOptionsButton",
         "stitchOptionsAction:");
    Push(ctx, content, Foundation::MakeRect(364, 16, 70, 28), "Play", "m_playButton", "previewAction:");
    Push(ctx, content, Foundation::MakeRect(438, 16, 70, 28), "Ghost", "m_ghostButton", "ghostAction:");
    Push(ctx, content, Foundation::MakeRect(kWindowWidth - 200, 16, 90, 28), "Cancel", "m_cancelButton", "cancelAction:");
    Push(ctx, content, Foundation::MakeRect(kWindowWidth - 106, 16, 90, 28), "OK", "m_OKButton", "OKAction:");
    // Connected last, when the content is complete.
    ctx.Connect("window", window);
}

} // namespace

void RegisterSpiroAssistantLayouts()
{
    // Only the first call adds the layout; later calls, from any thread, return without adding it
    // again.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QORSpiroAssistant::kLayoutName, BuildSpiroAssistant}}); });
}
