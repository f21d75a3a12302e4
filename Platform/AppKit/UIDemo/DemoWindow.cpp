/*
 * Builds a window whose controls edit one length and one on/off flag, above a zoomable stitch
 * drawing in a scroll view. RegisterDemo stores a layout that creates the views, binds them to the
 * controller's DemoModel and hands the controller the ones it needs later. The bound controls do
 * not know each other: an edit goes to the model, and its observed setters carry the change to the
 * rest. Buttons and menu items instead reach the actions in DemoController::Describe by selector
 * name. The layout has to be registered before the controller asks for its window, and edits
 * become undoable only once that window has loaded.
 */
#include "Platform/AppKit/UIDemo/DemoWindow.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QorPlatform::AppKit::Demo {

using Foundation::MakeRect;
using Foundation::Value;

namespace {
constexpr double kMillimetresPerInch = 25.4;
// Millimetres. The model, the formatter, the slider, the stepper and the pasted form share this
// limit, so a change here moves them together.
constexpr double kMaxLength = 500;
constexpr double kTickSeconds = 0.04;
constexpr double kGridStep = 20;
constexpr double kMarkerSize = 16;
constexpr double kMinZoom = 0.25, kMaxZoom = 8;
constexpr Size kCanvasSize{1200, 900};
// Ticks for one trip along the diagonal: 200 ticks of 0.04 s take 8 s, so out and back takes 16 s.
constexpr int64_t kMarkerCycle = 200;
// The sample design: a satin ring around a running-stitch star, where the window opens.
constexpr Point kDesignCentre{300, 160};
// In canvas units, as distances from kDesignCentre.
constexpr double kRingInner = 90, kRingOuter = 110, kStarOuter = 75, kStarInner = 32;
constexpr int kSatinStitches = 160, kStarPoints = 5, kRunStitchesPerEdge = 6;
constexpr double kThreadWidth = 1.5;
const Graphics::Color kThreadColour{0.85, 0.2, 0.25, 1};

// Returns two sections, the ring and then the star, each ending where it began. The ring has 161
// points: i = 0 lies at radius 90, i = 1 at radius 110 and 2.25 degrees further on, and i = 160
// comes back to the start. kSatinStitches has to stay even, or the last point would land on the
// other radius and leave the ring open.
std::vector<std::vector<Point>> SampleDesign()
{
    std::vector<Point> ring, star;
    const auto at = [](double radius, double angle) {
        return Point{kDesignCentre.x + radius * std::cos(angle), kDesignCentre.y + radius * std::sin(angle)};
    };
    // Satin: across the ring and back, a stitch at a time.
    for (int i = 0; i <= kSatinStitches; ++i)
        ring.push_back(at(i % 2 ? kRingOuter : kRingInner, 2 * std::numbers::pi * i / kSatinStitches));
    // Running stitches along the star's edges.
    std::vector<Point> corners;
    // Eleven corners, 36 degrees apart, alternate between radius 75 and radius 32. The eleventh
    // repeats the first so that the last edge closes the star.
    for (int i = 0; i <= 2 * kStarPoints; ++i)
        corners.push_back(at(i % 2 ? kStarInner : kStarOuter, std::numbers::pi / 2 + std::numbers::pi * i / kStarPoints));
    // The first corner goes in by itself because each edge below starts at k = 1; starting at 0
    // would repeat the point where the previous edge ended. Ten edges of six stitches then give 61
    // points.
    star.push_back(corners[0]);
    for (std::size_t c = 1; c < corners.size(); ++c)
        for (int k = 1; k <= kRunStitchesPerEdge; ++k) {
            const double t = double(k) / kRunStitchesPerEdge;
            star.push_back({corners[c - 1].x + (corners[c].x - corners[c - 1].x) * t, corners[c - 1].y + (corners[c].y - corners[c - 1].y) * t});
        }
    return {ring, star};
}
constexpr const char* kInches = "MillimetresToInches";

// Lets a view show inches while the model keeps millimetres: 254 in the model appears as 10, and
// 10 typed into the view goes back as 254. Nil passes through both ways, so a missing value does
// not turn into 0.
class MillimetresToInches : public Foundation::ValueTransformer {
    QOR_OBJECT(MillimetresToInches, Foundation::ValueTransformer)
public:
    Value Transform(const Value& v) const override { return v.IsNil() ? v : Value(v.AsDouble() / kMillimetresPerInch); }
    // An editable field has to write back through the transformer, which needs the reverse
    // direction.
    bool AllowsReverseTransformation() const override { return true; }
    Value ReverseTransform(const Value& v) const override { return v.IsNil() ? v : Value(v.AsDouble() * kMillimetresPerInch); }
};

// The fixed locale keeps the number format the same whatever the user's region. With no minimum of
// fraction digits, 25 shows without decimals, while 12.25 keeps both of its own.
std::shared_ptr<NumberFormatter> LengthFormatter()
{
    auto f = Make<NumberFormatter>();
    f->SetLocale("en_US_POSIX");
    f->SetMinimumFractionDigits(0);
    f->SetMaximumFractionDigits(2);
    f->SetMinimum(0.0);
    f->SetMaximum(kMaxLength);
    return f;
}

// Packs the two options this layout varies into a BindingOptions. With continuous set, the model
// is updated while the control is still being moved.
void Bind(LayoutContext& ctx, const std::shared_ptr<Object>& view, const char* binding, const std::shared_ptr<Object>& model,
          const char* key, bool continuous = false, const std::string& transformer = {})
{
    BindingOptions o;
    o.continuouslyUpdatesValue = continuous;
    o.transformerName = transformer;
    ctx.Bind(view, binding, model, key, o);
}
} // namespace

// ---- Model ----

void DemoModel::Describe(ClassBuilder<DemoModel>& c)
{
    // These names are the keys that bindings look up. They have to match the strings given to
    // SetObserved and Bind, or a bound view would miss the change.
    c.Property("length", &DemoModel::Length, &DemoModel::SetLength)
        .Property("fieldEnabled", &DemoModel::FieldEnabled, &DemoModel::SetFieldEnabled);
}

// Limits the value before comparing or storing it: 700 becomes 500, -3 becomes 0, and NaN or an
// infinity becomes 0. With an undo manager present, the object must be held by a shared_ptr,
// because the undo step is registered on shared_from_this().
void DemoModel::SetLength(double mm)
{
    mm = std::isfinite(mm) ? std::clamp(mm, 0.0, kMaxLength) : 0.0;
    // The comparison uses the limited value, so setting 700 when the length is already 500 adds no
    // empty undo step. Without a live undo manager the length still changes, just without a
    // record.
    if (auto u = undo.lock(); u && mm != m_length) {
        const double old = m_length;
        // Undoing calls SetLength again, which registers the opposite change while the undo runs;
        // that is what redo plays back. The old value is captured now because the member is
        // overwritten below.
        u->RegisterUndo<DemoModel>(std::static_pointer_cast<DemoModel>(shared_from_this()), [old](DemoModel& m) { m.SetLength(old); });
        u->SetActionName("Length");
    }
    Foundation::SetObserved(*this, "length", m_length, mm);
}

// ---- The copied form ----

DemoForm::DemoForm(Foundation::KeyedUnarchiver& coder)
{
    length = coder.DecodeDouble("length");
    fieldEnabled = coder.DecodeBool("fieldEnabled");
    // Archived data comes from the pasteboard, so an out-of-range length is refused here instead
    // of being limited as in SetLength. NaN needs the isfinite test, since both comparisons are
    // false for it.
    if (!std::isfinite(length) || length < 0 || length > kMaxLength)
        coder.FailWithError("the form's length is out of range");
}

void DemoForm::EncodeWithCoder(Foundation::KeyedArchiver& coder) const
{
    // The keys must stay the same as those the decoding constructor reads.
    coder.EncodeDouble(length, "length");
    coder.EncodeBool(fieldEnabled, "fieldEnabled");
}

// ---- Canvas ----

StitchCanvas::StitchCanvas(Rect frame) : View(frame), m_base(frame.size), m_design(SampleDesign()) {}

// The box around the needle points alone, without the thread's width. For the sample design it is
// about 220 by 220, centred on kDesignCentre.
Rect StitchCanvas::DesignBounds() const
{
    // Starting from reversed infinities lets the first point set all four limits. With no points
    // x0 stays greater than x1, and the result is an empty rectangle.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const auto& section : m_design)
        for (const Point& p : section)
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return x0 <= x1 ? MakeRect(x0, y0, x1 - x0, y1 - y0) : Rect{};
}

StitchCanvas::~StitchCanvas()
{
    // Ends the timer at once instead of leaving it scheduled until its next tick finds the owner
    // gone.
    if (m_timer)
        m_timer->Invalidate();
}

// Keeps at most one timer in the caller's pointer. Turning on a timer that already runs changes
// nothing, not even its interval or modes; to change those, turn it off first.
void SetTicking(std::shared_ptr<Foundation::Timer>& timer, bool on, double interval, unsigned modes,
                const std::shared_ptr<Object>& owner, std::function<void()> tick)
{
    if (!on) {
        if (timer)
            timer->Invalidate();
        // Clearing the pointer is what lets a later start schedule a new timer, since a start
        // returns early while one is held.
        timer.reset();
        return;
    }
    if (timer)
        return;
    // A strong reference would let the timer keep its owner alive. The weak one is tested before
    // each call, so `tick` may capture a raw `this` of the owner, as SetAnimates does.
    std::weak_ptr<Object> weak = owner;
    timer = Foundation::Timer::Scheduled(interval, true, [weak, tick = std::move(tick)](Foundation::Timer& t) {
        if (weak.expired())
            return t.Invalidate();
        tick();
    }, modes);
}

// The marker's place follows from m_ticks alone, so its rectangle is marked for redrawing both
// before and after the count changes. Without the first call the old marker would stay on screen,
// and without the second the new one might not be drawn. Needs a canvas held by a shared_ptr.
void StitchCanvas::SetAnimates(bool on)
{
    SetTicking(m_timer, on, kTickSeconds, Foundation::kCommonModes, shared_from_this(), [this] {
        SetNeedsDisplayInRect(MarkerRect());
        ++m_ticks;
        SetNeedsDisplayInRect(MarkerRect());
    });
}

Rect StitchCanvas::MarkerRect() const
{
    // Along the diagonal and back.
    const int64_t phase = m_ticks % (2 * kMarkerCycle);
    // Folds the phase into a there-and-back motion. At tick 100 t is 0.5 and the marker's corner
    // is at (592, 442); at tick 300 the phase folds back to 100 and gives the same place.
    // Subtracting the marker's size keeps it inside the canvas at t = 1.
    const double t = double(phase < kMarkerCycle ? phase : 2 * kMarkerCycle - phase) / kMarkerCycle;
    return MakeRect(t * (m_base.width - kMarkerSize), t * (m_base.height - kMarkerSize), kMarkerSize, kMarkerSize);
}

// Paints back to front: white, grid, thread, marker. Fill and grid keep to the dirty area, while
// the thread and the marker are issued whole each time. Coordinates are unzoomed, because SetZoom
// leaves the bounds at the base size.
void StitchCanvas::DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx)
{
    using Graphics::Color;
    using Graphics::RectF;
    // The view reports itself opaque, so it has to cover the whole dirty area before drawing
    // anything else.
    ctx.FillRect(RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, Color{1, 1, 1, 1},
                 Graphics::CompositingOperation::Copy);
    const Color grid{0.82, 0.85, 0.9, 1};
    // Rounds down to a grid line so that lines stay in place whatever part is redrawn: a dirty
    // area starting at x = 50 begins with the line at 40.
    const double x0 = std::floor(dirty.origin.x / kGridStep) * kGridStep, y0 = std::floor(dirty.origin.y / kGridStep) * kGridStep;
    for (double x = x0; x <= dirty.MaxX(); x += kGridStep)
        ctx.FillRect(RectF{x, dirty.origin.y, 1, dirty.size.height}, grid, Graphics::CompositingOperation::SourceOver);
    for (double y = y0; y <= dirty.MaxY(); y += kGridStep)
        ctx.FillRect(RectF{dirty.origin.x, y, dirty.size.width, 1}, grid, Graphics::CompositingOperation::SourceOver);
    // Both sections share one path. Moving to each section's first point, instead of drawing a
    // line to it, keeps thread from appearing between the ring and the star.
    Graphics::BezierPath thread;
    for (const auto& section : m_design)
        for (std::size_t i = 0; i < section.size(); ++i)
            i ? thread.LineToPoint({section[i].x, section[i].y}) : thread.MoveToPoint({section[i].x, section[i].y});
    {
        thread.SetLineWidth(kThreadWidth);
        thread.SetLineCap(Graphics::LineCap::Round);
        thread.SetLineJoin(Graphics::LineJoin::Round);
        ctx.Stroke(thread, kThreadColour);
    }
    const Rect m = MarkerRect();
    Graphics::BezierPath marker;
    marker.AppendOval(m.origin.x, m.origin.y, m.size.width, m.size.height);
    ctx.Fill(marker, kThreadColour);
}

// Scales by giving the view a larger or smaller frame over unchanged bounds. At zoom 2 the frame
// is 2400 by 1800 while the bounds stay 1200 by 900, so a grid step of 20 units covers 40 in the
// frame. Values outside 0.25 to 8 are limited, and a non-finite one becomes 1.
void StitchCanvas::SetZoom(double zoom)
{
    m_zoom = std::isfinite(zoom) ? std::clamp(zoom, kMinZoom, kMaxZoom) : 1;
    SetFrameSize(Size{m_base.width * m_zoom, m_base.height * m_zoom});
    // Set after the frame, so that the bounds end at the base size whatever the resize did to
    // them.
    SetBoundsSize(m_base);
    SetNeedsDisplay();
    // The cursor area is built from the visible rectangle, which a zoom changes. A canvas outside
    // a window has none to refresh.
    if (auto w = GetWindow())
        w->InvalidateCursorRects();
}

// The gesture's value is a relative change: 0.1 at zoom 2 gives 2.2. SetZoom limits the result, so
// a strong pinch cannot reach zero or below.
void StitchCanvas::MagnifyWithEvent(const Event& e) { SetZoom(m_zoom * (1 + e.magnification)); }

void StitchCanvas::ResetCursorRects() { AddCursorRect(VisibleRect(), Cursor::Crosshair()); }

// Accepts a drag as a copy only when the pasteboard holds a non-empty list of file names.
unsigned StitchCanvas::DraggingEntered(DraggingInfo& info)
{
    const auto paths = info.DraggingPasteboard()->PropertyListForType(kFilenamesPboardType);
    return paths && paths->Array() && !paths->Array()->empty() ? kDragOperationCopy : kDragOperationNone;
}

bool StitchCanvas::PerformDragOperation(DraggingInfo& info)
{
    const auto paths = info.DraggingPasteboard()->PropertyListForType(kFilenamesPboardType);
    if (!paths || !paths->Array() || paths->Array()->empty())
        return false;
    // Only the first of several dropped files is reported.
    if (onDrop)
        onDrop(paths->Array()->front().AsString());
    return true;
}

// ---- Controller ----

void DemoController::Describe(ClassBuilder<DemoController>& c)
{
    // Switches the field between units by replacing its binding; the stored length stays in
    // millimetres. Item 1 is "in", and any other choice binds without a transformer.
    c.Action("changeUnit:", [](DemoController& d, const std::shared_ptr<Object>& sender) {
         auto pop = std::dynamic_pointer_cast<PopUpButton>(sender);
         if (!pop || !d.lengthField)
             return;
         BindingOptions o;
         if (pop->IndexOfSelectedItem() == 1)
             o.transformerName = kInches;
         // The old binding goes first, so that the field is not tied to the model twice with
         // different units.
         Unbind(d.lengthField, "value");
         Bind(d.lengthField, "value", d.model, "length", o);
     })
        .Action("showAlert:", [](DemoController& d, const std::shared_ptr<Object>&) {
            auto alert = Make<Alert>();
            alert->SetMessageText("Replace the thread colour?");
            alert->SetInformativeText("The marker keeps its place.");
            alert->AddButton("Replace");
            alert->AddButton("Cancel");
            // The answer arrives after this action has returned. The weak reference keeps the open
            // sheet from holding the controller, and an answer that comes too late is dropped.
            std::weak_ptr<DemoController> weak = std::static_pointer_cast<DemoController>(d.shared_from_this());
            alert->BeginSheetModal(d.GetWindow(), [weak](long code) {
                if (auto self = weak.lock()) {
                    self->lastAlertAnswer = code;
                    self->statusLabel->SetStringValue(code == kAlertFirstButtonReturn ? "Replaced" : "Kept");
                }
            });
        })
        .Action("openDocument:", [](DemoController& d, const std::shared_ptr<Object>&) {
            auto panel = Make<OpenPanel>();
            panel->SetAllowedFileTypes({"qh4", "png"});
            // RunModal waits for the panel to close. On any other response lastOpened and the
            // status keep their earlier values.
            if (panel->RunModal() == kModalResponseOK) {
                d.lastOpened = panel->URL();
                d.statusLabel->SetStringValue("Opened " + d.lastOpened);
            }
        })
        .Action("copyForm:", [](DemoController& d, const std::shared_ptr<Object>&) { d.CopyForm(); })
        .Action("pasteForm:", [](DemoController& d, const std::shared_ptr<Object>&) { d.PasteForm(); })
        .Method("validate_pasteForm:", [](DemoController&, const Value&) {
            // Ties the menu item's state to the pasteboard: Paste Form is offered only while a
            // copied form is there.
            return !Pasteboard::General().AvailableTypeFromArray({kDemoFormType}).empty();
        })
        .Action("resetZoom:", [](DemoController& d, const std::shared_ptr<Object>&) { d.canvas->SetZoom(1); })
        .Method("validate_resetZoom:", [](DemoController& d, const Value&) { return d.canvas && d.canvas->Zoom() != 1; });
}

// The name selects the layout registered by RegisterDemo. The model is made here, before the
// window, because the layout binds views to it.
DemoController::DemoController() : WindowController("DemoWindow"), model(Make<DemoModel>()) {}

// The undo manager belongs to the window, so it can be linked only now. The model holds it weakly
// and does not prolong its life.
void DemoController::WindowDidLoad() { model->undo = GetWindow()->GetUndoManager(); }

// Archives before touching the pasteboard, so a failure leaves the earlier contents in place.
bool DemoController::CopyForm()
{
    auto form = Make<DemoForm>();
    form->length = model->Length();
    form->fieldEnabled = model->FieldEnabled();
    const auto bytes = Foundation::KeyedArchiver::ArchivedData(Value(form));
    if (!bytes)
        return false;
    Pasteboard& general = Pasteboard::General();
    general.ClearContents();
    general.SetData(*bytes, kDemoFormType);
    statusLabel->SetStringValue("Copied the form");
    return true;
}

// The whole form is decoded and checked before the model changes, so a refused one alters nothing
// but the status text. SetLength makes the pasted length undoable.
bool DemoController::PasteForm()
{
    const auto bytes = Pasteboard::General().DataForType(kDemoFormType);
    std::string error;
    const auto form = bytes ? Foundation::UnarchivedObjectOfClass<DemoForm>(*bytes, &error) : nullptr;
    if (!form) {
        // An empty error means that there was no form data to read; otherwise the decoder's reason
        // is shown, such as a length out of range.
        statusLabel->SetStringValue(error.empty() ? "Nothing to paste" : "Not pasted: " + error);
        return false;
    }
    model->SetLength(form->length);
    model->SetFieldEnabled(form->fieldEnabled);
    statusLabel->SetStringValue("Pasted the form");
    return true;
}

void RegisterDemo()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Foundation::ValueTransformer::SetValueTransformerForName(Make<MillimetresToInches>(), kInches);
    RegisterLayout("DemoWindow", [](LayoutContext& ctx) {
        // The cast is unchecked, so this layout may be loaded only for a DemoController whose
        // model already exists.
        auto owner = std::static_pointer_cast<DemoController>(ctx.Owner());
        auto model = owner->model;
        auto window = ctx.Make<Window>(MakeRect(120, 120, 640, 480), kTitledWindowMask | kClosableWindowMask | kMiniaturizableWindowMask);
        window->SetTitle("Qor UI Demo");
        ctx.Connect("window", window);
        auto content = window->ContentView();

        auto label = TextField::Label("Length:", MakeRect(20, 442, 60, 20));
        content->AddSubview(label);
        auto field = ctx.Make<TextField>(MakeRect(85, 440, 100, 24));
        field->SetIdentifier("length");
        field->SetFormatter(LengthFormatter());
        content->AddSubview(field);
        // changeUnit: needs the field again to replace its binding.
        owner->lengthField = field;
        Bind(ctx, field, "value", model, "length");
        Bind(ctx, field, "enabled", model, "fieldEnabled");

        auto unit = ctx.Make<PopUpButton>(MakeRect(195, 439, 80, 26));
        unit->SetIdentifier("unit");
        unit->SetToolTip("Unit");
        unit->AddItemsWithTitles({"mm", "in"});
        content->AddSubview(unit);
        ctx.SetAction(unit, "changeUnit:", owner);

        auto editable = ctx.Make<Button>(MakeRect(290, 441, 110, 22), ButtonType::Switch);
        editable->SetTitle("Editable");
        editable->SetIdentifier("editable");
        content->AddSubview(editable);
        Bind(ctx, editable, "value", model, "fieldEnabled");

        auto slider = ctx.Make<Slider>(MakeRect(20, 400, 250, 24));
        slider->SetIdentifier("slider");
        slider->SetToolTip("Length");
        slider->SetMinValue(0);
        slider->SetMaxValue(kMaxLength);
        slider->SetContinuous(true);
        content->AddSubview(slider);
        // Follows the drag: the slider sends values while it moves and the binding passes each one
        // on, so the field and the stepper keep up.
        Bind(ctx, slider, "value", model, "length", true);

        auto stepper = ctx.Make<Stepper>(MakeRect(280, 398, 20, 28));
        stepper->SetIdentifier("stepper");
        stepper->SetToolTip("Length step");
        stepper->SetMinValue(0);
        stepper->SetMaxValue(kMaxLength);
        stepper->SetIncrement(1);
        content->AddSubview(stepper);
        Bind(ctx, stepper, "value", model, "length");

        auto stitch = ctx.Make<SegmentedControl>(MakeRect(20, 360, 240, 24));
        stitch->SetIdentifier("stitch");
        // The qualified call picks the view's own tooltip, which covers the whole control.
        stitch->View::SetToolTip("Stitch type");
        stitch->SetSegmentCount(3);
        stitch->SetLabel(0, "Run");
        stitch->SetLabel(1, "Satin");
        stitch->SetLabel(2, "Fill");
        stitch->SetSelectedSegment(1);
        content->AddSubview(stitch);

        auto well = ctx.Make<ColorWell>(MakeRect(280, 356, 44, 30));
        well->SetIdentifier("thread");
        well->SetToolTip("Thread colour");
        // The same components as kThreadColour, written out because the well takes a different
        // colour type.
        well->SetColor(Foundation::Colour{0.85, 0.2, 0.25, 1});
        content->AddSubview(well);

        auto alert = ctx.Make<Button>(MakeRect(440, 398, 90, 28));
        alert->SetTitle("Alert...");
        alert->SetIdentifier("alert");
        content->AddSubview(alert);
        ctx.SetAction(alert, "showAlert:", owner);
        auto open = ctx.Make<Button>(MakeRect(540, 398, 90, 28));
        open->SetTitle("Open...");
        open->SetIdentifier("open");
        content->AddSubview(open);
        ctx.SetAction(open, "openDocument:", owner);

        auto status = TextField::Label("Ready", MakeRect(340, 362, 290, 20));
        status->SetIdentifier("status");
        content->AddSubview(status);
        owner->statusLabel = status;

        // Shows 600 by 320 of the 1200 by 900 canvas. The middle of that area, (300, 160), is
        // kDesignCentre.
        auto scroll = ctx.Make<ScrollView>(MakeRect(20, 20, 600, 320));
        scroll->SetIdentifier("scroll");
        scroll->SetHasVerticalScroller(true);
        scroll->SetHasHorizontalScroller(true);
        content->AddSubview(scroll);
        auto canvas = ctx.Make<StitchCanvas>(MakeRect(0, 0, kCanvasSize.width, kCanvasSize.height));
        canvas->SetIdentifier("canvas");
        scroll->SetDocumentView(canvas);
        owner->canvas = canvas;
        RegisterForDraggedTypes(*canvas, {kFilenamesPboardType});
        // The controller owns the canvas and the canvas owns this callback, so a strong reference
        // here would form a cycle that frees neither.
        std::weak_ptr<DemoController> weakOwner = owner;
        canvas->onDrop = [weakOwner](const std::string& path) {
            if (auto self = weakOwner.lock()) {
                self->lastDropped = path;
                // Shows the last part of the path only: "/a/b.png" becomes "b.png", and a name
                // without a slash is shown whole.
                const auto slash = path.find_last_of('/');
                self->statusLabel->SetStringValue("Dropped " + (slash == std::string::npos ? path : path.substr(slash + 1)));
            }
        };
        window->SetInitialFirstResponder(field);
    });
}

// The item has an empty selector because it only opens its submenu. The submenu is returned so
// that the caller can fill it.
std::shared_ptr<Menu> AddSubmenu(Menu& main, const char* title)
{
    auto sub = Make<Menu>(title);
    auto item = Make<MenuItem>(title, Selector{});
    item->SetSubmenu(sub);
    main.AddItem(item);
    return sub;
}

// The selectors have to match the action names in DemoController::Describe. By AppKit's
// convention, a capital key letter means that Shift is held too, which separates Redo "Z" from
// Undo "z".
std::shared_ptr<Menu> MakeDemoMenu()
{
    auto main = Make<Menu>("Main");
    auto add = [&](const char* title) { return AddSubmenu(*main, title); };
    add("Qor UI Demo")->AddItem("Quit Qor UI Demo", Sel("terminate:"), "q");
    auto edit = add("Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");
    edit->AddItem("Copy Form", Sel("copyForm:"), "C");
    edit->AddItem("Paste Form", Sel("pasteForm:"), "V");
    auto view = add("View");
    view->AddItem("Reset Zoom", Sel("resetZoom:"), "0");
    return main;
}

std::shared_ptr<DemoController> MakeDemo()
{
    RegisterDemo();
    Foundation::RegisterClass<DemoForm>();
    auto demo = Make<DemoController>();
    // Called for its effect: asking for the window loads the layout, which fills in the
    // controller's canvas, field and status label.
    demo->GetWindow();
    return demo;
}

} // namespace QorPlatform::AppKit::Demo
