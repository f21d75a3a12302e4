/*
 * Keeps the quilt block's outer shape: an engine shape, its two lengths and its angle, with the
 * ranges the lengths may take and a drawn preview. The length setters pass their values to the
 * engine in tenths of a millimetre, read back the range this leaves for the other length, correct
 * that length if need be, and redraw. Setters call one another while holding m_lock, so that lock
 * must stay recursive. A counter holds the redraw back while several values change together. The
 * choices are read from the user defaults at construction and written back at destruction.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QuiltBlockShape.h"

#include "Localization/ProgramStrings.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Graphics/TextLayout.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using QorPlatform::Foundation::KeyValueChange;
using QorPlatform::Foundation::Value;
namespace Graphics = QorPlatform::Graphics;
using PointI = QorSoftware::CommonTypes::PointI;

QorPlatform::Foundation::UserDefaults* ProgramDefaults()
{
    auto app = QorPlatform::AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

constexpr double kLetterFactor = 0.04;
constexpr double kLetterPosition = 0.3;
constexpr Graphics::Color kOutlineBlue{0, 0, 1, 1};
// The label font of the preview's letters.
constexpr const char* kLabelFamily = "Nimbus Sans";

} // namespace

// The limits are tested before the cast, since casting a double that is out of the integer's range
// is undefined. Between them the fraction is cut off towards zero, and NaN gives min.
int64_t QBClampedInteger(double value, int64_t min, int64_t max)
{
    if (std::isnan(value))
        return min;
    if (value <= double(min))
        return min;
    // The test includes equality because a large max, such as the greatest int64_t, rounds up when
    // made a double and would no longer fit the cast.
    if (value >= double(max))
        return max;
    return int64_t(value);
}

// Millimetres to the engine's units of 0.1 mm, cut off and not rounded: 25.47 mm gives 254.
int QBTenths(double mm)
{
    return int(QBClampedInteger(mm * 10, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Empty when there is no application, when the key holds no number, or when the number is infinite
// or NaN, so callers can fall back with value_or or leave their value alone.
std::optional<double> QBStoredNumber(const std::string& key)
{
    auto* defaults = ProgramDefaults();
    if (!defaults)
        return std::nullopt;
    const Value v = defaults->ObjectForKey(key);
    if (!v.IsNumber())
        return std::nullopt;
    const double d = v.AsDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<bool> QBStoredBool(const std::string& key)
{
    auto* defaults = ProgramDefaults();
    if (!defaults)
        return std::nullopt;
    const Value v = defaults->ObjectForKey(key);
    if (!v.IsNumber())
        return std::nullopt;
    return v.AsBool();
}

void QuiltBlockShape::Describe(QorPlatform::Foundation::ClassBuilder<QuiltBlockShape>& c)
{
    c.Property("type", [](const QuiltBlockShape& s) { return int64_t(s.type()); },
               [](QuiltBlockShape& s, int64_t v) { s.setType(v < 0 || v > int64_t(UINT32_MAX) ? 0u : unsigned(v)); })
        .Property("subType", &QuiltBlockShape::subType, &QuiltBlockShape::setSubType)
        .Property("angle", &QuiltBlockShape::angle, &QuiltBlockShape::setAngle)
        .Property("lengthA", &QuiltBlockShape::lengthA, &QuiltBlockShape::setLengthA)
        .Property("lengthB", &QuiltBlockShape::lengthB, &QuiltBlockShape::setLengthB)
        .Property("isLengthBAvailable", &QuiltBlockShape::isLengthBAvailable)
        .Property("minLengthA", &QuiltBlockShape::minLengthA)
        .Property("maxLengthA", &QuiltBlockShape::maxLengthA)
        .Property("minLengthB", &QuiltBlockShape::minLengthB)
        .Property("maxLengthB", &QuiltBlockShape::maxLengthB)
        .Property("width", &QuiltBlockShape::width)
        .Property("height", &QuiltBlockShape::height)
        .Property("previewImage", [](const QuiltBlockShape& s) {
            return s.previewImage() ? Value(std::make_shared<QorPlatform::AppKit::ImageValue>(s.previewImage())) : Value();
        });
}

QuiltBlockShape::QuiltBlockShape()
{
    m_backgroundColour = QORConfigureSettingsBase().BackgroundColour().value_or(QORConfigureSettingsBase::kDefaultBackground);
    registerUserDefaults();
    loadUserDefaults();
    // Loading held the preview back, so it is drawn here once. It must be the undelayed form: the
    // delayed one calls shared_from_this, which has no owner to share with during construction.
    updatePreviewWithDelay(false);
}

QuiltBlockShape::~QuiltBlockShape()
{
    if (m_refreshPreviewTimer)
        m_refreshPreviewTimer->Invalidate();
    saveUserDefaults();
}

// These numbers are also what saveUserDefaults stores, so renumbering them would turn a user's
// saved block into another shape. A number outside the table gives null.
std::shared_ptr<QuiltBlockCreator::CShape> QuiltBlockShape::MakeEngineShape(unsigned type)
{
    using namespace QuiltBlockCreator;
    switch (type) {
    case 1: return std::make_shared<CSquare>();
    case 2: return std::make_shared<CRectangle>();
    case 3: return std::make_shared<CDiamond>();
    case 4: return std::make_shared<CTriangle>();
    case 5: return std::make_shared<CIsoscelesTriangle>();
    case 6: return std::make_shared<CHexagon>();
    case 7: return std::make_shared<COctogon>();
    case 8: return std::make_shared<CParallelogram>();
    case 9: return std::make_shared<CTrapezoid>();
    default: return nullptr;
    }
}

void QuiltBlockShape::unlockUpdatePreview()
{
    // The lock is a count, so that setType can lock and unlock inside loadUserDefaults without
    // letting a preview through early. It stops at zero, so a surplus unlock does no harm to later
    // locks.
    if (m_lockUpdatePreview > 0)
        --m_lockUpdatePreview;
}

void QuiltBlockShape::registerUserDefaults()
{
    // Sub-type and lengths get no registered value; until something is stored for them, the
    // engine's defaults for the shape stay in force.
    if (auto* defaults = ProgramDefaults())
        defaults->RegisterDefaults({{kShapeKey, Value(int64_t(1))}, {kAngleKey, Value(int64_t(0))}});
}

// The order matters: setType resets lengths and angle, and setSubType resets the lengths again, so
// type comes first, then sub-type, and the stored lengths after both.
void QuiltBlockShape::loadUserDefaults()
{
    lockUpdatePreview();
    // A stored shape outside the table is the registered square.
    const double storedType = QBStoredNumber(kShapeKey).value_or(1);
    setType(storedType >= kFirstType && storedType <= kLastType ? unsigned(storedType) : 1u);
    if (auto sub = QBStoredNumber(kSubTypeKey)) {
        // A sub-type stored for some other shape may not exist for this one, so it is taken up if
        // the current shape offers it.
        const auto offered = availableSubTypes();
        if (std::find(offered.begin(), offered.end(), QBClampedInteger(*sub, -1, 1000)) != offered.end())
            setSubType(int(*sub));
    }
    setAngle(QBClampedInteger(QBStoredNumber(kAngleKey).value_or(0), -360000, 360000));
    // Lengths go through the engine's ranges so that no impossible block is shown.
    if (auto a = QBStoredNumber(kLengthAKey))
        setLengthA(std::clamp(*a, m_minLengthA, std::max(m_minLengthA, m_maxLengthA)));
    if (auto b = QBStoredNumber(kLengthBKey); b && m_isLengthBAvailable)
        setLengthB(std::clamp(*b, m_minLengthB, std::max(m_minLengthB, m_maxLengthB)));
    unlockUpdatePreview();
}

void QuiltBlockShape::saveUserDefaults()
{
    auto* defaults = ProgramDefaults();
    if (!defaults)
        return;
    defaults->SetObject(kShapeKey, Value(int64_t(m_type)));
    defaults->SetObject(kAngleKey, Value(m_angle));
    defaults->SetObject(kSubTypeKey, Value(int64_t(subType())));
    defaults->SetObject(kLengthAKey, Value(float(m_lengthA)));
    defaults->SetObject(kLengthBKey, Value(float(m_lengthB)));
}

// While the count is held nothing happens, and a timer already pending is left alone. Otherwise a
// pending timer is dropped first, so a run of quick delayed changes ends in one drawing.
void QuiltBlockShape::updatePreviewWithDelay(bool delay)
{
    if (!canUpdatePreview())
        return;
    if (m_refreshPreviewTimer) {
        m_refreshPreviewTimer->Invalidate();
        m_refreshPreviewTimer.reset();
    }
    if (!delay) {
        updatePreviewTimerFunc();
        return;
    }
    // A weak reference, so that a waiting timer does not keep the shape alive.
    std::weak_ptr<QuiltBlockShape> weak = std::static_pointer_cast<QuiltBlockShape>(shared_from_this());
    m_refreshPreviewTimer = QorPlatform::Foundation::Timer::Scheduled(kRefreshDelay, false, [weak](auto&) {
        if (auto self = weak.lock())
            self->updatePreviewTimerFunc();
    });
}

// Choosing another type starts afresh with that shape's default lengths and an angle of 0. If the
// type has no engine shape, the shape already in use stays.
void QuiltBlockShape::setType(unsigned type)
{
    std::lock_guard guard(m_lock);
    if (type == m_type)
        return;
    {
        KeyValueChange change(*this, "type");
        m_type = type;
    }
    if (auto fresh = MakeEngineShape(type))
        m_shape = std::move(fresh);
    if (!m_shape)
        return;
    // The steps below would each redraw; with the count held, the whole change gives one preview.
    lockUpdatePreview();
    setSubType(m_shape->SubType());
    updateDefaultLengths();
    setAngle(0);
    unlockUpdatePreview();
    updatePreviewWithDelay(false);
}

int QuiltBlockShape::subType() const
{
    std::lock_guard guard(m_lock);
    return m_shape ? m_shape->SubType() : 0;
}

void QuiltBlockShape::setSubType(int subType)
{
    std::lock_guard guard(m_lock);
    if (!m_shape || subType == m_shape->SubType())
        return;
    {
        KeyValueChange change(*this, "subType");
        m_shape->SetType(subType);
    }
    updateDefaultLengths();
    // The length setters return early when a default equals the present length, so the engine is
    // given the lengths here in any case.
    m_shape->SetShape(QBTenths(m_lengthA), QBTenths(m_lengthB));
    updatePreviewWithDelay(false);
}

void QuiltBlockShape::updateDefaultLengths()
{
    if (!m_shape)
        return;
    int a = 0, b = 0;
    m_shape->GetDefaults(a, b);
    // A default of 0 for the second length means that the shape has just one.
    QorPlatform::Foundation::SetObserved(*this, "isLengthBAvailable", m_isLengthBAvailable, b > 0);
    setLengthA(QBWholeMillimetres(a));
    setLengthB(QBWholeMillimetres(b));
    // Set again from the defaults themselves, because a setter that returned early has not
    // refreshed the ranges.
    SetBoundsB(a);
    SetBoundsA(b);
}

// Asks the engine which B lengths fit a given A, in tenths, and keeps the range in whole
// millimetres. If the engine gives no range, the former one stays. Callers must make sure that
// m_shape exists.
void QuiltBlockShape::SetBoundsB(int a)
{
    int min = 0, max = 0;
    if (m_shape->GetLengthBBounds(a, min, max)) {
        QorPlatform::Foundation::SetObserved(*this, "minLengthB", m_minLengthB, double(QBWholeMillimetres(min)));
        QorPlatform::Foundation::SetObserved(*this, "maxLengthB", m_maxLengthB, double(QBWholeMillimetres(max)));
    }
}

void QuiltBlockShape::SetBoundsA(int b)
{
    int min = 0, max = 0;
    if (m_shape->GetLengthABounds(b, min, max)) {
        QorPlatform::Foundation::SetObserved(*this, "minLengthA", m_minLengthA, double(QBWholeMillimetres(min)));
        QorPlatform::Foundation::SetObserved(*this, "maxLengthA", m_maxLengthA, double(QBWholeMillimetres(max)));
    }
}

// The lengths limit each other. If a new A brings the greatest B down to 80 while B is 100, B is
// set to 80 through its own setter, which refreshes A's range and may adjust A in turn. The early
// return on an equal length ends such a chain.
void QuiltBlockShape::setLengthA(double length)
{
    std::lock_guard guard(m_lock);
    if (!m_shape || length == m_lengthA || !std::isfinite(length))
        return;
    QorPlatform::Foundation::SetObserved(*this, "lengthA", m_lengthA, length);
    m_shape->SetShape(QBTenths(m_lengthA), QBTenths(m_lengthB));
    SetBoundsB(QBTenths(m_lengthA));
    if (m_lengthB > m_maxLengthB)
        setLengthB(m_maxLengthB);
    if (m_lengthB < m_minLengthB)
        setLengthB(m_minLengthB);
    updatePreviewWithDelay(false);
}

// The mirror of setLengthA: B is stored first, then A's range is renewed and A is brought into it.
void QuiltBlockShape::setLengthB(double length)
{
    std::lock_guard guard(m_lock);
    if (!m_shape || length == m_lengthB || !std::isfinite(length))
        return;
    QorPlatform::Foundation::SetObserved(*this, "lengthB", m_lengthB, length);
    m_shape->SetShape(QBTenths(m_lengthA), QBTenths(m_lengthB));
    SetBoundsA(QBTenths(m_lengthB));
    if (m_lengthA > m_maxLengthA)
        setLengthA(m_maxLengthA);
    if (m_lengthA < m_minLengthA)
        setLengthA(m_minLengthA);
    updatePreviewWithDelay(false);
}

// The remainder in C++ keeps the sign of the dividend, so -30 stays -30 and needs 360 added to
// give 330; 725 gives 5.
int64_t QuiltBlockShape::NormalisedAngle(int64_t angle)
{
    const int64_t r = angle % 360;
    return r < 0 ? r + 360 : r;
}

void QuiltBlockShape::setAngle(int64_t angle)
{
    std::lock_guard guard(m_lock);
    if (angle == m_angle)
        return;
    QorPlatform::Foundation::SetObserved(*this, "angle", m_angle, NormalisedAngle(angle));
    updatePreviewWithDelay(false);
}

std::vector<int> QuiltBlockShape::availableSubTypes() const
{
    return m_shape ? m_shape->SubTypes() : std::vector<int>{};
}

std::string QuiltBlockShape::titleForSubType(int subType) const
{
    if (!m_shape)
        return {};
    // A sub-type that the shape does not offer gets an empty title, and so does one whose caption
    // is null or empty.
    const auto& offered = m_shape->SubTypes();
    if (std::find(offered.begin(), offered.end(), subType) == offered.end())
        return {};
    const char* caption = m_shape->SubTypeCaption(subType);
    return caption && *caption ? QorSoftware::Localization::ProgramLocalizedString(caption) : std::string();
}

// A nil written to the angle counts as 0 degrees. It is set in a later turn of the main queue, not
// within the write that brought the nil, and the weak reference lets the shape go in the meantime.
void QuiltBlockShape::SetNilValueForKey(const std::string& key)
{
    if (key != "angle")
        return;
    std::weak_ptr<QuiltBlockShape> weak = std::static_pointer_cast<QuiltBlockShape>(shared_from_this());
    QorPlatform::Foundation::DispatchAsyncMain([weak] {
        if (auto self = weak.lock())
            self->setAngle(0);
    });
}

void QuiltBlockShape::updatePreviewTimerFunc()
{
    m_refreshPreviewTimer.reset();
    if (!m_shape) {
        QorPlatform::Foundation::SetObserved(*this, "previewImage", m_previewImage, nullptr);
        return;
    }
    std::vector<PointI> outline, measure;
    // The points in measure come in pairs, start and end of a measured line; the first pair is A,
    // the next B.
    m_shape->GetRotatedPoints(int(m_angle), outline, &measure);
    {
        // Published before the test for an empty outline, so observers also learn that there is no
        // shape left to show.
        KeyValueChange change(*this, "shapePoints");
        m_shapePoints = outline;
    }
    if (outline.empty()) {
        QorPlatform::Foundation::SetObserved(*this, "previewImage", m_previewImage, nullptr);
        return;
    }
    const int m = QuiltBlockCreator::CShape::ShapeMargin();
    // Width and height come from the outline alone; the picture's size below also takes in the
    // measuring lines, which may reach beyond it.
    const auto box = QorSoftware::Maths::GetBoundingRectangle(outline.data(), int(outline.size()));
    QorPlatform::Foundation::SetObserved(*this, "width", m_width, double(box.right - box.left));
    QorPlatform::Foundation::SetObserved(*this, "height", m_height, double(box.bottom - box.top));

    std::vector<PointI> all = outline;
    all.insert(all.end(), measure.begin(), measure.end());
    const auto both = QorSoftware::Maths::GetBoundingRectangle(all.data(), int(all.size()));
    // Moves the left and top edges to the margin, at one pixel per unit. With a margin of 50 and a
    // span from -200 to 300, dx is 250 and pw is 600: the span of 500 and a margin on both sides.
    const double dx = m - both.left, dy = m - both.top;
    const double pw = both.right + m + dx, ph = both.bottom + m + dy;
    auto rep = Graphics::BitmapImageRep::Create(int32_t(pw), int32_t(ph), 8, 4, true, false,
                                                Graphics::ColorSpaceName::CalibratedRGB, 0, int32_t(pw) * 4, 32);
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context) {
        QorPlatform::Foundation::SetObserved(*this, "previewImage", m_previewImage, nullptr);
        return;
    }
    // y downwards, shifted so that the margin is kept on every side
    context->ConcatTransform(Graphics::AffineMatrix::Translation(dx, dy)
                                 .Then(Graphics::AffineMatrix::Scaling(1, -1))
                                 .Then(Graphics::AffineMatrix::Translation(0, ph)));
    // Letters, lines and dashes all scale with the longer side. For 1000 units s is 40, and the
    // whole-number divisions give a line of 5, a dashed line of 6 and dashes of 13.
    const int s = int(kLetterFactor * std::max(pw, ph));
    const size_t pairs = measure.size() / 2;
    // An edge that is itself a measured line is left out of the solid outline, or the dashes drawn
    // over it would not show. The ends must match in the same order.
    auto isMeasured = [&](PointI a, PointI b) {
        for (size_t k = 0; k < pairs; ++k)
            if (measure[2 * k] == a && measure[2 * k + 1] == b)
                return true;
        return false;
    };
    Graphics::BezierPath path;
    path.SetLineWidth(s / 8);
    path.SetLineJoin(Graphics::LineJoin::Bevel);
    // No closing edge is added, so the outline is closed when its last point repeats the first.
    for (size_t i = 1; i < outline.size(); ++i) {
        if (isMeasured(outline[i - 1], outline[i]))
            continue;
        path.MoveToPoint({double(outline[i - 1].x), double(outline[i - 1].y)});
        path.LineToPoint({double(outline[i].x), double(outline[i].y)});
    }
    context->Stroke(path, kOutlineBlue);
    Graphics::BezierPath dashed;
    dashed.SetLineWidth(s / 6);
    dashed.SetLineDash({double(s / 3), double(s / 3)}, 0);
    for (size_t k = 0; k < pairs; ++k) {
        dashed.MoveToPoint({double(measure[2 * k].x), double(measure[2 * k].y)});
        dashed.LineToPoint({double(measure[2 * k + 1].x), double(measure[2 * k + 1].y)});
    }
    if (pairs > 0)
        context->Stroke(dashed, kOutlineBlue);
    for (size_t k = 0; k < pairs; ++k) {
        const PointI a = measure[2 * k], b = measure[2 * k + 1];
        // The letter's centre lies 30 % of the way from a to b: between x = 0 and x = 400 it is at
        // 120.
        const double x = (b.x - a.x) * kLetterPosition + a.x, y = (b.y - a.y) * kLetterPosition + a.y;
        Graphics::TextRun run;
        run.text = k == 0 ? "A" : "B";
        run.family = kLabelFamily;
        run.size = s;
        run.colour = {0, 0, 0, 1};
        const auto size = context->MeasureText({run}, 0);
        context->SaveState();
        // The context runs y downwards, which would turn the letters upside down; this flips it
        // back and puts the origin at the letter's centre.
        context->ConcatTransform(Graphics::AffineMatrix::Scaling(1, -1).Then(Graphics::AffineMatrix::Translation(x, y)));
        const Graphics::RectF letter{-size.width / 2, -size.height / 2, size.width, size.height};
        // Filling with the background colour first breaks the dashed line behind the letter, which
        // keeps it readable.
        context->FillRect(letter, m_backgroundColour, Graphics::CompositingOperation::SourceOver);
        context->DrawText({run}, letter);
        context->RestoreState();
    }
    // The context is let go before the bitmap passes to the image, so the drawing is over by then.
    context.reset();
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{pw, ph});
    rep->SetSize({pw, ph});
    image->AddRepresentation(rep);
    QorPlatform::Foundation::SetObserved(*this, "previewImage", m_previewImage, image);
}
