/*
 * Lays out the sheet in code and keeps its controls in step with the model. The layout binds
 * controls to key paths on the controller, so its strings have to agree with the names in
 * Describe. A pop-up writes a tag to the controller, whose handler turns it into the model's
 * index; the gap, the repeat switch and the read-outs are bound straight to the model.
 * WindowDidLoad first runs the other way, from model to tags, and then watches previewImage so
 * that a new picture reaches the view. Closing ends an open edit before the bindings are dropped.
 */
#include "SkeinhubUI1/DesignAssistants/Endless/EndlessAssistant.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <cmath>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 900, kHeight = 560;
// A stored zoom closer than this (relative) to the view's own is the same zoom.
constexpr double kZoomTolerance = 0.0001;

// One labelled pop-up: tagKey is the controller property its selected tag is bound to, action the
// handler run after a choice, and titles are listed in the order of the model's indexes.
struct Choice {
    const char* label;
    const char* id;
    const char* tagKey;
    const char* action;
    std::vector<const char*> titles;
};

void BuildEndlessAssistant(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    window->SetTitle(ProgramLocalizedString("Endless Embroidery"));
    auto& content = *window->ContentView();

    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 60, 480, kHeight - 76));
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, 480, kHeight - 76));
    preview->SetIdentifier("ctrlPreview");
    scroll->SetDocumentView(preview);
    content.AddSubview(scroll);
    ctx.Connect("ctrlPreview", preview);

    const double x = 516;
    // Rows run downwards as y falls: the pop-ups stand at 512, 476 and 440, the gap at 404, the
    // switch at 370 and the six read-outs from 330 to 210, which leaves the zoom row at 70 clear.
    double y = kHeight - 48;
    const Choice choices[] = {
        {"Direction:", "directionPopUp", "directionTag", "onDirectionChanged:", {"Down", "Up", "Right", "Left"}},
        {"End marker:", "endMarkerPopUp", "endMarkerTag", "onEndMarkerChanged:", {"Corner", "Points only", "Tie", "Line"}},
        {"Marker position:", "markerPositionPopUp", "markerPositionTag", "onMarkerPositionChanged:",
         {"Both sides", "First side", "Second side"}},
    };
    for (const Choice& c : choices) {
        content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(c.label), Foundation::MakeRect(x, y + 4, 120, 20)));
        auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(x + 124, y, 170, 26));
        popup->SetIdentifier(c.id);
        // Tags start at 1 while the model counts from 0, so "Right", third in its list, has tag 3
        // and becomes direction 2. Reordering the titles would change what a choice means.
        int64_t tag = 1;
        for (const char* title : c.titles)
            popup->AddItemWithTitle(ProgramLocalizedString(title))->SetTag(tag++);
        content.AddSubview(popup);
        // The binding stores the tag in the controller and the action passes it on to the model.
        // The handlers read the stored tag and ignore the sender, so both are needed.
        ctx.Bind(popup, "selectedTag", owner, c.tagKey);
        ctx.SetAction(popup, c.action, owner);
        y -= 36;
    }

    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Gap:"), Foundation::MakeRect(x, y + 4, 120, 20)));
    auto gap = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x + 124, y, 90, 24));
    gap->SetIdentifier("ctrlGapTF");
    auto stepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(x + 218, y, 15, 24));
    stepper->SetIdentifier("ctrlGapST");
    content.AddSubview(gap);
    content.AddSubview(stepper);
    ctx.Connect("ctrlGapTF", gap);
    ctx.Connect("ctrlGapST", stepper);
    y -= 34;

    auto repeat = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, y, 290, 22));
    repeat->SetButtonType(AppKit::ButtonType::Switch);
    repeat->SetTitle(ProgramLocalizedString("Fill the hoop with repeats"));
    repeat->SetIdentifier("repeatEmbroideryCB");
    content.AddSubview(repeat);
    ctx.Bind(repeat, "value", owner, "model.repeatEmbroidery");
    y -= 40;

    struct Row {
        const char* label;
        const char* value;
        const char* tooltip;
    };
    const Row rows[] = {{"Hoop:", "model.hoopName", nullptr},
                        {"Hoop size:", "model.hoopSizeStr", nullptr},
                        {"Stitches:", "model.stitchCount", nullptr},
                        {"Colors:", "model.colorCount", nullptr},
                        {"Width:", "model.designWidthStr", "model.designWidthTooltip"},
                        {"Height:", "model.designHeightStr", "model.designHeightTooltip"}};
    for (const Row& r : rows) {
        content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(r.label), Foundation::MakeRect(x, y, 120, 20)));
        auto value = AppKit::TextField::Label("", Foundation::MakeRect(x + 124, y, 250, 20));
        value->SetIdentifier(r.value);
        content.AddSubview(value);
        ctx.Bind(value, "value", owner, r.value);
        if (r.tooltip)
            ctx.Bind(value, "toolTip", owner, r.tooltip);
        y -= 24;
    }

    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Zoom:"), Foundation::MakeRect(x, 70, 120, 20)));
    auto zoom = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x + 124, 68, 70, 24));
    zoom->SetIdentifier("zoomPercentage");
    auto percent = ctx.Make<AppKit::NumberFormatter>();
    percent->SetFormat("0");
    zoom->SetFormatter(percent);
    content.AddSubview(zoom);
    ctx.Bind(zoom, "value", owner, "zoomPercentage");

    auto button = [&](const char* title, const char* id, Foundation::Rect frame, const char* action, bool toOwner) {
        auto b = ctx.Make<AppKit::Button>(frame);
        b->SetTitle(ProgramLocalizedString(title));
        b->SetIdentifier(id);
        content.AddSubview(b);
        if (toOwner)
            ctx.SetAction(b, action, owner);
        else
            ctx.SetAction(b, action); // no target: up the responder chain
        return b;
    };
    auto help = button("?", "ctrlHelpBtn", Foundation::MakeRect(16, 16, 28, 28), "qorUiFrameworkActnShowHelp:", false);
    ctx.Connect("ctrlHelpBtn", help);
    button("Quit", "quitBtn", Foundation::MakeRect(kWidth - 200, 16, 90, 28), "onQuitPressed:", true);
    button("Done", "doneBtn", Foundation::MakeRect(kWidth - 106, 16, 90, 28), "onDonePressed:", true);
    ctx.Connect("window", window);
}

} // namespace

// Called for each controller built; the once flag turns later calls into no-ops, so the layout is
// added a single time.
void RegisterEndlessAssistantLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{EndlessAssistant::kLayoutName, BuildEndlessAssistant}}); });
}

void EndlessAssistant::Describe(Foundation::ClassBuilder<EndlessAssistant>& c)
{
    c.Property("model", [](const EndlessAssistant& a) { return a.model(); })
        .Property("directionTag", &EndlessAssistant::directionTag, &EndlessAssistant::setDirectionTag)
        .Property("endMarkerTag", &EndlessAssistant::endMarkerTag, &EndlessAssistant::setEndMarkerTag)
        .Property("markerPositionTag", &EndlessAssistant::markerPositionTag, &EndlessAssistant::setMarkerPositionTag)
        .Property("minGap", &EndlessAssistant::minGap)
        .Property("maxGap", &EndlessAssistant::maxGap)
        .Property("zoomPercentage", &EndlessAssistant::zoomPercentage, &EndlessAssistant::setZoomPercentage)
        .Outlet("ctrlPreview", &EndlessAssistant::ctrlPreview)
        .Outlet("ctrlGapTF", &EndlessAssistant::ctrlGapTF)
        .Outlet("ctrlGapST", &EndlessAssistant::ctrlGapST)
        .Outlet("ctrlHelpBtn", &EndlessAssistant::ctrlHelpBtn)
        .Action("onDirectionChanged:", &EndlessAssistant::onDirectionChanged)
        .Action("onEndMarkerChanged:", &EndlessAssistant::onEndMarkerChanged)
        .Action("onMarkerPositionChanged:", &EndlessAssistant::onMarkerPositionChanged)
        .Action("onQuitPressed:", &EndlessAssistant::onQuitPressed)
        .Action("onDonePressed:", &EndlessAssistant::onDonePressed);
}

EndlessAssistant::EndlessAssistant() : EndlessAssistant({}, QorSoftware::Qh4::MakeSoldierBlue(), nullptr) {}

EndlessAssistant::EndlessAssistant(const SubDesigns& designs, const QorSoftware::Qh4::CEmbThread& alignmentStitchThread,
                                   const std::shared_ptr<const QORHoopIdentifier>& hoop)
    : WindowController(kLayoutName), m_model(std::make_shared<EAModel>(designs, alignmentStitchThread, hoop)),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterEndlessAssistantLayout();
}

EndlessAssistant::~EndlessAssistant() { m_previewObservation.Cancel(); }

// Not a plain read: the model brings its result up to date first unless its updates are locked, so
// a change still waiting for the delay is included.
EndlessAssistant::SubDesigns EndlessAssistant::endlessDesigns() const
{
    return m_model ? m_model->endlessDesigns() : SubDesigns{};
}

// The tag setters store and announce; they neither check the range nor touch the model, which is
// left to the handlers.
void EndlessAssistant::setDirectionTag(int64_t tag) { Foundation::SetObserved(*this, "directionTag", m_directionTag, tag); }
void EndlessAssistant::setEndMarkerTag(int64_t tag) { Foundation::SetObserved(*this, "endMarkerTag", m_endMarkerTag, tag); }
void EndlessAssistant::setMarkerPositionTag(int64_t tag)
{
    Foundation::SetObserved(*this, "markerPositionTag", m_markerPositionTag, tag);
}

void EndlessAssistant::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    auto self = std::static_pointer_cast<EndlessAssistant>(shared_from_this());
    if (auto v = ctrlPreview.lock()) {
        v->hasStitch = true;
        v->isPreview = true;
        v->setController(self);
    }
    const int32_t type = m_model->isMetric() ? 1 : 3;
    auto formatter = QorMeasurementEditHelper::SetFormatterByType(type, self, ctrlGapTF.lock(), ctrlGapST.lock(),
                                                                  "model.gap", "minGap", "maxGap", m_unbinder);
    // The length patterns show negatives without their sign, and an overlap of the
    // repeats must not read as a gap: the negative form gets its minus.
    if (formatter)
        if (auto field = ctrlGapTF.lock()) {
            // The part after the semicolon is the form for negatives. A pattern "0.0;0.0" splits
            // at 3 and becomes "0.0;-0.0", so -1.5 no longer reads as 1.5; a pattern without a
            // semicolon is left as it is.
            const std::string& pattern = QorMeasurementEditHelper::FormatPattern(type);
            const auto split = pattern.find(';');
            if (split != std::string::npos && formatter->SetFormat(pattern.substr(0, split + 1) + "-" + pattern.substr(split + 1)))
                field->SetFormatter(formatter);
        }
    // Each tag is set from the model before its handler runs, because the handler writes the tag
    // back: a stored direction 2 gives tag 3, which maps to 2 again. An index out of range leaves
    // the initial tag 1, and the handler then puts the model on its first choice.
    if (const int d = m_model->direction(); d >= 0 && d <= EAModel::kLastDirection)
        setDirectionTag(d + 1);
    // Run even when the direction is unchanged, since both gap limits are 0 until this computes
    // them.
    onDirectionChanged(nullptr);
    if (const int m = m_model->endMarker(); m >= 0 && m <= EAModel::kLastEndMarker)
        setEndMarkerTag(m + 1);
    onEndMarkerChanged(nullptr);
    if (const int p = m_model->markerPosition(); p >= 0 && p <= EAModel::kLastMarkerPosition)
        setMarkerPositionTag(p + 1);
    onMarkerPositionChanged(nullptr);

    refreshPreview();
    // The controller owns the observation's token, so a strong pointer in the callback could keep
    // the controller alive through its own member.
    std::weak_ptr<EndlessAssistant> weak = self;
    m_previewObservation = Foundation::Observe(m_model, "previewImage", Foundation::kObserveNew, [weak](const auto&) {
        if (auto s = weak.lock())
            s->refreshPreview();
    });
    if (auto help = ctrlHelpBtn.lock())
        help->SetIdentifier(kHelpIdentifier);
}

void EndlessAssistant::onDirectionChanged(const ObjectPtr&)
{
    const int direction = m_directionTag == 4 ? 3 : m_directionTag == 3 ? 2 : m_directionTag == 2 ? 1 : 0;
    const auto [lo, hi] = EAModel::GapLimits(direction, m_model->srcDesignSize(), m_model->hoopSize());
    Foundation::SetObserved(*this, "minGap", m_minGap, lo);
    Foundation::SetObserved(*this, "maxGap", m_maxGap, hi);
    double gap = m_model->gap();
    // Raised to the minimum first and lowered to the maximum last, so the maximum holds when the
    // limits cross: with a minimum of -10 and a maximum of -20, a gap of -30 goes to -10 and then
    // to -20.
    if (gap < m_minGap)
        gap = m_minGap;
    if (gap > m_maxGap)
        gap = m_maxGap;
    // Set ahead of the direction, so that the model normally takes the new direction with a gap
    // already within its limits. setGap may refuse, judging by the direction still in force.
    m_model->setGap(gap);
    m_model->setDirection(direction);
    // A gap the old direction could not take is set along the new one.
    if (m_model->gap() != gap)
        m_model->setGap(gap);
}

void EndlessAssistant::onEndMarkerChanged(const ObjectPtr&)
{
    // Tags 1 to 4 become 0 to 3. Another tag leaves the model as it was, whereas
    // onDirectionChanged reads an unknown tag as direction 0.
    if (m_endMarkerTag >= 1 && m_endMarkerTag <= EAModel::kLastEndMarker + 1)
        m_model->setEndMarker(int(m_endMarkerTag - 1));
}

void EndlessAssistant::onMarkerPositionChanged(const ObjectPtr&)
{
    if (m_markerPositionTag >= 1 && m_markerPositionTag <= EAModel::kLastMarkerPosition + 1)
        m_model->setMarkerPosition(int(m_markerPositionTag - 1));
}

void EndlessAssistant::onQuitPressed(const ObjectPtr&) { closeWithCode(0); }
void EndlessAssistant::onDonePressed(const ObjectPtr&) { closeWithCode(1); }

void EndlessAssistant::closeWithCode(long code)
{
    auto window = GetWindow();
    // Taking first responder makes a field being edited commit its text while the bindings still
    // carry it to the model. Unbinding before this would lose a gap typed just before Done.
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    m_previewObservation.Cancel();
    m_unbinder->UnbindAll();
    // Comes last, as ending the sheet hands over the code, and after Done the caller reads the
    // result.
    AppKit::EndSheetOrOrderOut(window, code);
}

void EndlessAssistant::refreshPreview()
{
    if (auto v = ctrlPreview.lock()) {
        v->setPhotoInput(m_model->previewImage());
        // The scale depends on the picture just set, so it is worked out after it. Each new
        // preview is fitted afresh, whatever zoom was chosen before.
        v->ZoomFitOrRealScale();
    }
}

void EndlessAssistant::setZoomPercentage(double percent)
{
    if (!std::isfinite(percent) || percent <= 0)
        return;
    // Stored before the view is zoomed, so if the view reports its scale back the two agree, apart
    // from the rounding to float, which the tolerance absorbs.
    Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, percent);
    if (auto v = ctrlPreview.lock()) {
        v->ZoomPercentOfRealSize(float(percent), true);
        v->SetNeedsDisplay(true);
    }
}

void EndlessAssistant::setZoomPercentageFromViewScale(float)
{
    auto v = ctrlPreview.lock();
    if (!v)
        return;
    const double current = v->CurrentPercentOfRealSize();
    // The positive check also guards the division. From a stored 100, a view at 100.005 differs by
    // 0.00005 and is ignored, one at 101 by about 0.0099 and is taken. The member is written
    // directly, as setZoomPercentage would zoom the view again.
    if (current > 0 && std::fabs(m_zoomPercentage - current) / current >= kZoomTolerance)
        Foundation::SetObserved(*this, "zoomPercentage", m_zoomPercentage, current);
}
