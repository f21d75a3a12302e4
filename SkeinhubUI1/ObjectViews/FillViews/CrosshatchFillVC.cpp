/*
 * Edits the two line angles, spacing and stitch settings of a crosshatch fill and previews its
 * lines. InitViewControllerFromCanObject turns the stored angles into the view's own and then
 * derives the style from them; SetCanObjectFromVC turns them back in the way that style calls for.
 * In between, the setters share the style and both angles: a style change can rewrite the angles,
 * and in Parallel and Diamond the first angle drives the second. Code that sets both angles must
 * therefore set angle 1 first. Changes of angle or spacing also redraw the preview, from a plan
 * computed apart from the drawing.
 */
#include "SkeinhubUI1/ObjectViews/FillViews/CrosshatchFillVC.h"

#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::Value;
using ShapeListObjects::SCrosshatchFill;

namespace {

int64_t InCircle(int64_t a)
{
    // The remainder keeps the sign of a, so -30 stays -30 here and needs a full turn added to
    // become 330.
    const int64_t m = a % 360;
    return m < 0 ? m + 360 : m;
}

// 180 - x, brought into 1 to 360; its own inverse modulo 360.
int32_t Mirror(int64_t x)
{
    const int64_t m = InCircle(x);
    // From 180 up, an extra turn keeps the result above zero: 30 gives 150, 180 gives 360 and 270
    // gives 270.
    return int32_t(m < 180 ? 180 - m : 540 - m);
}

// The second angle of a diamond, with 45 giving 135 and 135 giving 45. Unlike Mirror it yields 0,
// not 360, for 180. The result lies in 0 to 359 for angles up to 540.
int32_t DiamondPartner(int32_t a) { return int32_t((540 - int64_t(a)) % 360); }

} // namespace

void CrosshatchStyleVC::Describe(ClassBuilder<CrosshatchStyleVC>& c)
{
    // The enabled flags have no setter because they follow from the style, so code that changes
    // the style has to announce them too. putStyleBack: is registered by name because setStyle
    // schedules it through that selector.
    c.Property("style", &CrosshatchStyleVC::style, &CrosshatchStyleVC::setStyle)
        .Property("angle1", &CrosshatchStyleVC::angle1, &CrosshatchStyleVC::setAngle1)
        .Property("angle2", &CrosshatchStyleVC::angle2, &CrosshatchStyleVC::setAngle2)
        .Property("angle1Enabled", &CrosshatchStyleVC::angle1Enabled)
        .Property("angle2Enabled", &CrosshatchStyleVC::angle2Enabled)
        .Outlet("angle1TF", &CrosshatchStyleVC::angle1TF)
        .Outlet("angle2TF", &CrosshatchStyleVC::angle2TF)
        .Outlet("stylePU", &CrosshatchStyleVC::stylePU)
        .Method("putStyleBack:", [](CrosshatchStyleVC& v, const Value& s) { v.putStyleBack(int32_t(s.AsInteger())); });
}

CrosshatchStyleVC::CrosshatchStyleVC(std::string layoutName) : BaseCanVC(std::move(layoutName))
{
    // As the class is first used: the angle transformer is made once and dropped.
    static const bool once = [] {
        QorFillAngleTransformer transformer;
        (void)transformer;
        return true;
    }();
    (void)once;
}

// Ends a running edit of an angle field first, so that its text is committed under the old style,
// then stores the new style and adjusts the angles to it.
void CrosshatchStyleVC::setStyle(int32_t s)
{
    const auto editing = [](const std::weak_ptr<AppKit::TextField>& weak) {
        auto field = weak.lock();
        return field && field->IsEditing();
    };
    if (editing(angle1TF) || editing(angle2TF)) {
        auto view = IsViewLoaded() ? GetView() : nullptr;
        auto window = view ? view->GetWindow() : nullptr;
        // If the edit can't be ended, the style stays as it was, but the pop-up already shows the
        // new choice. The delayed putStyleBack: announces the old style again once this call has
        // returned.
        if (!window || !window->MakeFirstResponder(nullptr)) {
            Foundation::PerformAfterDelay(shared_from_this(), Foundation::Sel("putStyleBack:"), Value(int64_t(m_style)), 0);
            return;
        }
    }
    Foundation::KeyValueChange enabled1(*this, "angle1Enabled");
    Foundation::KeyValueChange enabled2(*this, "angle2Enabled");
    // The style must be stored before the angles are set, since setAngle1 reads it to decide
    // whether angle 2 follows.
    Foundation::SetObserved(*this, "style", m_style, s);
    switch (s) {
    case Square:
        setAngle1(0);
        setAngle2(90);
        break;
    case Diamond: {
        // g is the distance past the last multiple of 90. Within 6 degrees of an axis the two
        // directions would nearly coincide or look square, so angle 1 becomes 45: 92 gives g = 2
        // and is replaced, while 30 is kept and gets 150 as its partner.
        const int64_t g = InCircle(m_angle1) % 90;
        setAngle1(g >= 6 && g <= 84 ? m_angle1 : 45);
        break;
    }
    case Parallel:
    case Entered:
        // Setting angle 1 to its own value matters in Parallel, where setAngle1 then copies it to
        // angle 2: 30 and 90 become 30 and 30. In Entered both angles keep their values.
        setAngle1(m_angle1);
        break;
    default:
        break;
    }
}

// Assigns the style directly, not through setStyle, so the angles stay untouched. The notices
// cover the style and both enabled flags even when the value is the same, which lets bound
// controls read it again.
void CrosshatchStyleVC::putStyleBack(int32_t s)
{
    Foundation::KeyValueChange enabled1(*this, "angle1Enabled");
    Foundation::KeyValueChange enabled2(*this, "angle2Enabled");
    Foundation::KeyValueChange style(*this, "style");
    m_style = s;
}

// Finds the style that fits the present angles without changing them. Angles 3 and 177 count as
// Diamond here and stay, whereas choosing Diamond in the pop-up would move them to 45 and 135.
void CrosshatchStyleVC::setupStyle()
{
    int32_t s = Entered;
    if (m_angle2 < 0)
        s = Parallel;
    else if (m_angle1 == 0 && m_angle2 == 90)
        s = Square;
    else if (m_angle1 == DiamondPartner(m_angle2))
        s = Diamond;
    putStyleBack(s);
}

// Angle 2 is written as well in Parallel, as a copy, and in Diamond, as the partner: 30 sets it to
// 150.
void CrosshatchStyleVC::setAngle1(int32_t a)
{
    Foundation::SetObserved(*this, "angle1", m_angle1, a);
    if (m_style == Parallel)
        setAngle2(a);
    else if (m_style == Diamond)
        setAngle2(DiamondPartner(a));
}

void CrosshatchStyleVC::setAngle2(int32_t a) { Foundation::SetObserved(*this, "angle2", m_angle2, a); }

void CrosshatchStyleVC::BindStyleControls()
{
    BindChoice(stylePU.lock(), "style");
    BindWholeNumber(angle1TF.lock(), "angle1");
    BindWholeNumber(angle2TF.lock(), "angle2");
    BindToSelf(angle1TF.lock(), "enabled", "angle1Enabled");
    BindToSelf(angle2TF.lock(), "enabled", "angle2Enabled");
}

void CrosshatchFillVC::Describe(ClassBuilder<CrosshatchFillVC>& c)
{
    c.Property("spacing", &CrosshatchFillVC::spacing, &CrosshatchFillVC::setSpacing)
        .Property("stitchType", &CrosshatchFillVC::stitchType, &CrosshatchFillVC::setStitchType)
        .Property("hasZigzag", &CrosshatchFillVC::hasZigzag)
        .Property("stitchLength", &CrosshatchFillVC::stitchLength, &CrosshatchFillVC::setStitchLength)
        .Property("zigzagWidth", &CrosshatchFillVC::zigzagWidth, &CrosshatchFillVC::setZigzagWidth)
        .Property("previewImage",
                  [](const CrosshatchFillVC& v) {
                      auto picture = v.previewImage();
                      return picture ? Value(Foundation::Make<AppKit::ImageValue>(picture)) : Value();
                  })
        .Outlet("spacingTF", &CrosshatchFillVC::spacingTF)
        .Outlet("spacingST", &CrosshatchFillVC::spacingST)
        .Outlet("stitchLengthTF", &CrosshatchFillVC::stitchLengthTF)
        .Outlet("stitchLengthST", &CrosshatchFillVC::stitchLengthST)
        .Outlet("zigzagWidthTF", &CrosshatchFillVC::zigzagWidthTF)
        .Outlet("zigzagWidthST", &CrosshatchFillVC::zigzagWidthST)
        .Outlet("stitchTypePU", &CrosshatchFillVC::stitchTypePU)
        .Outlet("previewImageView", &CrosshatchFillVC::previewImageView);
}

CrosshatchFillVC::CrosshatchFillVC() : CrosshatchStyleVC(kLayoutName) {}

void CrosshatchFillVC::setAngle1(int32_t a)
{
    {
        // The inner block ends the change notice before the image view gets its new picture.
        Foundation::KeyValueChange preview(*this, "previewImage");
        CrosshatchStyleVC::setAngle1(a);
    }
    if (auto picture = previewImageView.lock())
        picture->SetImage(previewImage());
}

void CrosshatchFillVC::setAngle2(int32_t a)
{
    {
        Foundation::KeyValueChange preview(*this, "previewImage");
        CrosshatchStyleVC::setAngle2(a);
    }
    if (auto picture = previewImageView.lock())
        picture->SetImage(previewImage());
}

void CrosshatchFillVC::setSpacing(float mm)
{
    {
        Foundation::KeyValueChange preview(*this, "previewImage");
        Foundation::SetObserved(*this, "spacing", m_spacing, mm);
    }
    if (auto picture = previewImageView.lock())
        picture->SetImage(previewImage());
}

void CrosshatchFillVC::setStitchType(int32_t v)
{
    // hasZigzag is announced along with the stitch type because the zigzag width field's enabled
    // state is bound to it. The preview isn't redrawn, as its plan doesn't use the stitch type.
    Foundation::KeyValueChange zigzag(*this, "hasZigzag");
    Foundation::SetObserved(*this, "stitchType", m_stitchType, v);
}

// Draws into a bitmap the size of the image view, or of zero size while no view is connected. Each
// rotation in the plan gives one set of parallel lines; an empty plan draws none.
std::shared_ptr<Graphics::Image> CrosshatchFillVC::previewImage() const
{
    const auto picture = previewImageView.lock();
    const Foundation::Size size = picture ? picture->Bounds().size : Foundation::Size{0, 0};
    return QorHelpers::ImageDrawnInBitmap({size.width, size.height}, [this](Graphics::GraphicsContext& context,
                                                                           double w, double h) {
        const auto plan =
            QorSoftware::CanObjViews::PlanCrosshatchPreview(w, h, m_spacing, Realsize(), angle1(), angle2());
        for (double degrees : plan.rotations) {
            // Saving and restoring the state keeps the first set's rotation from adding to the
            // second's.
            context.SaveState();
            if (degrees != 0) {
                const double e = degrees * M_PI / 180, cosE = std::cos(e), sinE = std::sin(e);
                // A rotation about (cx, cy): the last two terms shift the result so that the
                // centre maps onto itself.
                context.ConcatTransform({cosE, sinE, -sinE, cosE, plan.cy * sinE + plan.cx - plan.cx * cosE,
                                         plan.cy - plan.cy * cosE - plan.cx * sinE});
            }
            for (int64_t i = -plan.count; i < plan.count; ++i) {
                Graphics::BezierPath line;
                line.SetLineWidth(1);
                const double y = plan.cy + double(i * plan.step);
                line.MoveToPoint({plan.cx - double(plan.halfLength), y});
                line.LineToPoint({plan.cx + double(plan.halfLength), y});
                context.Stroke(line, Graphics::Color{0, 0, 0, 1});
            }
            context.RestoreState();
        }
    });
}

void CrosshatchFillVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    // The style is derived before the controls are bound, so the pop-up starts with the one that
    // matches the angles.
    setupStyle();
    BindStyleControls();
    BindLength(true, spacingTF.lock(), spacingST.lock(), "spacing", 1.0f, 50.0f);
    BindLength(true, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", 1.0f, 12.0f);
    BindLengthToLimits(true, zigzagWidthTF.lock(), zigzagWidthST.lock(), "zigzagWidth", "MinZigzagWidth",
                       "MaxZigzagWidth");
    BindChoice(stitchTypePU.lock(), "stitchType");
    BindToSelf(zigzagWidthTF.lock(), "enabled", "hasZigzag");
    // Setters called before the image view was connected skipped the drawing, so the first picture
    // is set here.
    if (auto picture = previewImageView.lock())
        picture->SetImage(previewImage());
}

namespace QorSoftware::CanObjViews {

// Turns stored angles into view angles. Angle 1 goes first in each branch, because under Parallel
// or Diamond setting it overwrites angle 2.
void SetAngles(CrosshatchStyleVC& view, int32_t o1, int32_t o2)
{
    // A second angle of -1 marks parallel lines. This test comes first because 181 and -1 would
    // also pass the next one.
    if (o2 == -1) {
        view.setAngle1(ConvertFillAngle(o1));
        view.setAngle2(-1);
    } else if (int64_t(o2) == 180 - int64_t(o1)) {
        const int32_t f1 = Mirror(o1), f2 = Mirror(o2);
        // Puts the angle below 91 first, so the stored pairs 45, 135 and 135, 45 both show as 45
        // and 135.
        view.setAngle1(f1 < 91 ? f1 : f2);
        view.setAngle2(f1 < 91 ? f2 : f1);
    } else if (o1 == 0 && o2 == 90) {
        // Kept unmirrored, since 180 and 90 would not be recognised as Square by setupStyle.
        view.setAngle1(0);
        view.setAngle2(90);
    } else {
        view.setAngle1(Mirror(o1));
        view.setAngle2(Mirror(o2));
    }
}

// The reverse of SetAngles, chosen by style: Square passes through as it is, Parallel writes -1 as
// its second angle, and the others are mirrored, so 160 and 110 are stored as 20 and 70.
std::pair<int32_t, int32_t> GetAngles(const CrosshatchStyleVC& view)
{
    switch (view.style()) {
    case CrosshatchStyleVC::Square:
        return {view.angle1(), view.angle2()};
    case CrosshatchStyleVC::Parallel:
        return {ConvertFillAngle(view.angle1()), -1};
    case CrosshatchStyleVC::Diamond:
    case CrosshatchStyleVC::Entered:
        return {Mirror(view.angle1()), Mirror(view.angle2())};
    default:
        return {0, 0};
    }
}

CrosshatchPreviewPlan PlanCrosshatchPreview(double width, double height, float spacingMm, uint32_t realsize,
                                            int32_t angle1, int32_t angle2)
{
    CrosshatchPreviewPlan plan;
    const double tenths = std::isfinite(spacingMm) ? std::round(double(spacingMm) * 10) : 0;
    // A spacing or scale of nothing would divide by zero or lay every line on the first.
    if (!(tenths >= 1 && tenths <= 1e9) || realsize < 1 || !(width >= 0) || !(height >= 0))
        return plan;
    const uint64_t s = uint64_t(tenths);
    // Whole-number division: 2.5 mm is 25 tenths, and at a realsize of 150 the step is 2500 / 150
    // = 16. A result of 0 leaves the plan without rotations.
    plan.step = int64_t((s * 100) / realsize);
    if (plan.step < 1)
        return plan;
    const double extent = std::max(width / 100 * realsize, height / 100 * realsize);
    // Lines on each side of the centre: for 200 by 200 at 4 mm and a realsize of 100 this is 200 /
    // 40 = 5, so the drawing loop runs from -5 to 4.
    plan.count = int64_t(std::ceil(extent / double(s)));
    plan.cx = width / 2;
    plan.cy = height / 2;
    // The longer side reaches past the corners at any rotation: 200 against a half diagonal of
    // about 141.
    plan.halfLength = int64_t(std::max(width, height));
    plan.rotations.push_back(ConvertFillAngle(int64_t(angle1) + 180));
    // Equal angles give one set of lines instead of the same set twice.
    if (angle2 != angle1)
        plan.rotations.push_back(ConvertFillAngle(int64_t(angle2) + 180));
    return plan;
}

void InitViewControllerFromCanObject(const SCrosshatchFill* object, CrosshatchFillVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    SetAngles(*view, object->angles[0], object->angles[1]);
    view->setSpacing(view->ShowLength("spacing", object->gap));
    view->setStitchLength(view->ShowLength("stitchLength", object->stitchLengthInner));
    view->setZigzagWidth(view->ShowLength("zigzagWidth", object->zigzagWidth));
    view->setStitchType(int32_t(object->stitchType));
    // The style the angles describe, without moving them: open and OK keep the angles.
    view->setupStyle();
}

// Leaves the object alone if either pointer is null. The angles depend on the view's current
// style, so that must be settled before this call.
void SetCanObjectFromVC(CrosshatchFillVC* view, SCrosshatchFill* object)
{
    if (!view || !object)
        return;
    const auto [a1, a2] = GetAngles(*view);
    object->angles[0] = a1;
    object->angles[1] = a2;
    object->gap = view->StoreLength<uint32_t>("spacing", view->spacing());
    object->stitchLengthInner = view->StoreLength<uint32_t>("stitchLength", view->stitchLength());
    object->zigzagWidth = view->StoreLength<uint32_t>("zigzagWidth", view->zigzagWidth());
    object->stitchType = uint32_t(view->stitchType());
}

const std::vector<std::string>& CrosshatchStyleLabels()
{
    static const std::vector<std::string> labels{"Diamond", "Square", "Parallel", "Entered angles"};
    return labels;
}

namespace {

void BuildCrosshatchFillView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, CrosshatchFillVC::kLayoutName, "Crosshatch Fill");
    b.PopUp("Style:", "stylePU", CrosshatchStyleLabels());
    b.Number("Angle 1:", "angle1TF");
    b.Number("Angle 2:", "angle2TF");
    b.Length("Spacing:", "spacingTF", "spacingST");
    b.PopUp("Stitch:", "stitchTypePU", {"Running", "Double", "Double Zigzag", "Triple"});
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    b.Length("Zigzag width:", "zigzagWidthTF", "zigzagWidthST");
    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(0, 0, 200, 200));
    ctx.Connect("previewImageView", preview);
    b.Custom(preview, 204);
    b.Finish();
}

} // namespace

std::vector<ObjectViewLayout> CrosshatchFillViewLayouts()
{
    // The limit names must match those AwakeFromLayout passes to BindLengthToLimits for the zigzag
    // width.
    return {{CrosshatchFillVC::kLayoutName,
             BuildCrosshatchFillView,
             {{"MinZigzagWidth", 0.5f}, {"MaxZigzagWidth", 5.0f}},
             {"MinZigzagWidth", "MaxZigzagWidth"}}};
}

} // namespace QorSoftware::CanObjViews
