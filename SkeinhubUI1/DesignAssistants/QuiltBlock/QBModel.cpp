/*
 * Stores the assistant's settings and passes each change on to the values derived from them. The
 * setters here take the recursive lock, store the value, usually as an observed change, and then
 * ask for the work that depends on it: the inner shape for geometry, the overlap test for
 * placement, only the preview for fill changes. A new style, border shape or block outline, or the
 * replacement of loaded designs, goes through resetInnerProperties, which calls those same
 * setters. Make loads the stored settings before it starts following the outline, and the
 * destructor writes them back.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Databases/BorderDatabase.h"
#include "Maths/AffineTransform.h"
#include "Maths/PolygonMeasures.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchCreation/QuiltBlock/QuiltBlockCreator.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using QorPlatform::Foundation::KeyValueChange;
using QorPlatform::Foundation::SetObserved;
using QorPlatform::Foundation::Value;
using QorSoftware::Databases::CBorderDatabase;

// Null while there is no application object; registering and saving then do nothing.
QorPlatform::Foundation::UserDefaults* ProgramDefaults()
{
    auto app = QorPlatform::AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

// A missing picture becomes an empty value, so bound views get no image instead of a wrapper
// around null.
Value ImageAsValue(const std::shared_ptr<QorPlatform::Graphics::Image>& image)
{
    return image ? Value(std::make_shared<QorPlatform::AppKit::ImageValue>(image)) : Value();
}

// Positions within the engine's coordinates, far from the int's limits.
constexpr int64_t kMaxCoordinate = 1 << 28;

} // namespace

// Publishes the properties that pages bind to by name. Those given without a setter are derived or
// fixed values and can only be read through a binding. The quiltBlockPreview getter needs the
// const_cast because that method is not const.
void QBModel::Describe(QorPlatform::Foundation::ClassBuilder<QBModel>& c)
{
    c.Property("style", &QBModel::style, [](QBModel& m, int v) { m.setStyle(v); })
        .Property("quiltBlockShape", [](const QBModel& m) { return m.quiltBlockShape(); })
        .Property("includeCutLine", &QBModel::includeCutLine, &QBModel::setIncludeCutLine)
        .Property("cutLineMargin", &QBModel::cutLineMargin, &QBModel::setCutLineMargin)
        .Property("cutLineStitchLength", &QBModel::cutLineStitchLength, &QBModel::setCutLineStitchLength)
        .Property("innerShapeIndex", [](const QBModel& m) { return int64_t(m.innerShapeIndex()); },
                  [](QBModel& m, int64_t v) {
                      // Checked before the cast to unsigned, where -1 would turn into 4294967295.
                      // Values outside the range are ignored.
                      if (v >= 0 && v <= int64_t(UINT32_MAX))
                          m.setInnerShapeIndex(unsigned(v));
                  })
        .Property("innerShapeWidth", &QBModel::innerShapeWidth, &QBModel::setInnerShapeWidth)
        .Property("innerShapeHeight", &QBModel::innerShapeHeight, &QBModel::setInnerShapeHeight)
        .Property("innerShapeWidthMin", &QBModel::innerShapeWidthMin)
        .Property("innerShapeHeightMin", &QBModel::innerShapeHeightMin)
        .Property("innerShapeWidthMax", &QBModel::innerShapeWidthMax)
        .Property("innerShapeHeightMax", &QBModel::innerShapeHeightMax)
        .Property("innerShapeProportionalSize", &QBModel::innerShapeProportionalSize,
                  &QBModel::setInnerShapeProportionalSize)
        .Property("innerAngle", &QBModel::innerAngle, &QBModel::setInnerAngle)
        .Property("innerOutlineMargin", &QBModel::innerOutlineMargin, &QBModel::setInnerOutlineMargin)
        .Property("innerMirrorHorizontally", &QBModel::innerMirrorHorizontally, &QBModel::setInnerMirrorHorizontally)
        .Property("innerMirrorVertically", &QBModel::innerMirrorVertically, &QBModel::setInnerMirrorVertically)
        .Property("fillType", &QBModel::fillType, [](QBModel& m, int v) { m.setFillType(v); })
        .Property("isMetric", &QBModel::isMetric)
        .Property("innerIntersectWithQuiltBlock", &QBModel::innerIntersectWithQuiltBlock)
        // Observed for redraws; the value is the number of contours.
        .Property("innerShapePoints", [](const QBModel& m) { return int64_t(m.innerShapePoints().size()); })
        .Property("quiltBlockStitchCount", [](const QBModel& m) { return int64_t(m.quiltBlockStitchCount()); })
        .Property("quiltBlockColorCount", [](const QBModel& m) { return int64_t(m.quiltBlockColorCount()); })
        .Property("quiltBlockDesignWidthStr", [](const QBModel& m) { return m.quiltBlockDesignWidthStr(); })
        .Property("quiltBlockDesignWidthTooltip", [](const QBModel& m) { return m.quiltBlockDesignWidthTooltip(); })
        .Property("quiltBlockDesignHeightStr", [](const QBModel& m) { return m.quiltBlockDesignHeightStr(); })
        .Property("quiltBlockDesignHeightTooltip", [](const QBModel& m) { return m.quiltBlockDesignHeightTooltip(); })
        .Property("quiltBlockGenerationFailed", &QBModel::quiltBlockGenerationFailed)
        .Property("innerDesignPreview", [](const QBModel& m) { return ImageAsValue(m.innerDesignPreview()); })
        .Property("quiltBlockPreview",
                  [](const QBModel& m) { return ImageAsValue(const_cast<QBModel&>(m).quiltBlockPreview()); });
}

// Sets up the initial state only. Stored settings are applied in Make, once a shared pointer to
// the model exists.
QBModel::QBModel()
{
    const QORConfigureSettingsBase settings;
    m_isMetric = settings.IsMetricAsBool();
    // Clamped while still a wide number, because converting a double outside int's range is
    // undefined.
    m_realSize = int(QBClampedInteger(settings.RealSize().AsDouble(), 0, std::numeric_limits<int>::max()));
    m_quiltBlockShape = std::make_shared<QuiltBlockShape>();
    registerUserDefaults();
}

std::shared_ptr<QBModel> QBModel::Make()
{
    auto model = std::make_shared<QBModel>();
    model->loadUserDefaults();
    model->updateInnerShapeWithDelay(true);
    // The model owns the observation, so a strong pointer in the callback could keep the model
    // alive through its own member, and the destructor that saves the settings might not run.
    std::weak_ptr<QBModel> weak = model;
    // Followed only after loading. From here on, a new preview image of the block outline discards
    // the inner element's angle, mirroring and placement and computes them afresh.
    model->m_shapeObservation = QorPlatform::Foundation::Observe(model->m_quiltBlockShape, "previewImage", 0,
                                                                 [weak](const auto&) {
                                                                     if (auto self = weak.lock())
                                                                         self->resetInnerProperties();
                                                                 });
    return model;
}

QBModel::~QBModel()
{
    // The observation and both timers are stopped before saving, so neither calls into a model
    // that is being destroyed.
    m_shapeObservation.Cancel();
    for (auto* timer : {&m_innerShapeTimer, &m_previewTimer})
        if (*timer)
            (*timer)->Invalidate();
    saveUserDefaults();
}

// The counter is unsigned: without the check, one unlock too many would wrap it to a huge value
// and canUpdatePreview would stay false.
void QBModel::unlockUpdatePreview()
{
    if (m_lockUpdatePreview > 0)
        --m_lockUpdatePreview;
}

// The inner size and the insertion point have no entry here; loadUserDefaults applies them only
// when both halves of the pair can be read.
void QBModel::registerUserDefaults()
{
    auto* defaults = ProgramDefaults();
    if (!defaults)
        return;
    defaults->RegisterDefaults({
        {kStyleKey, Value(int64_t(1))},
        {kIncludeCutLineKey, Value(true)},
        {kCutLineMarginKey, Value(kDefaultCutLineMargin)},
        {kCutLineStitchLengthKey, Value(kDefaultCutLineStitchLength)},
        {kInnerShapeIndexKey, Value(int64_t(0))},
        {kInnerShapeProportionalSizeKey, Value(true)},
        {kInnerAngleKey, Value(int64_t(0))},
        {kInnerOutlineMarginKey, Value(kDefaultInnerOutlineMargin)},
        {kInnerMirrorHorizontallyKey, Value(false)},
        {kInnerMirrorVerticallyKey, Value(false)},
        {kFillTypeKey, Value(int64_t(1))},
    });
}

// The order matters. A changed style or shape index resets angle, mirroring, size and insertion
// point, so those two come first and the values they would overwrite follow. The preview stays
// locked throughout, and the resets in between nest their own lock inside this one.
void QBModel::loadUserDefaults()
{
    // Damaged entries (wrong kind, not finite, out of range) read as the registered
    // default or are clamped, so no undefined conversion reaches the engine.
    auto number = [](const char* key, double fallback) { return QBStoredNumber(key).value_or(fallback); };
    // A NaN fails both comparisons and so gives the fallback. Style and fill type use this instead
    // of a clamp: a stored style of 9 becomes 1, not the last style.
    auto inRange = [](double v, double lo, double hi, double fallback) { return v >= lo && v <= hi ? v : fallback; };
    lockUpdatePreview();
    setStyle(int(inRange(number(kStyleKey, 1), kFirstStyle, kLastStyle, 1)));
    setIncludeCutLine(QBStoredBool(kIncludeCutLineKey).value_or(true));
    setCutLineMargin(std::clamp(number(kCutLineMarginKey, kDefaultCutLineMargin), kMinCutLineMargin, kMaxCutLineMargin));
    setCutLineStitchLength(std::clamp(number(kCutLineStitchLengthKey, kDefaultCutLineStitchLength),
                                      kMinCutLineStitchLength, kMaxCutLineStitchLength));
    // The fraction is cut off by the cast. An index that is out of range or unusable leaves the
    // current shape in place.
    const double index = number(kInnerShapeIndexKey, 0);
    if (index >= 0 && index <= double(UINT32_MAX))
        setInnerShapeIndex(unsigned(index));
    const auto w = QBStoredNumber(kInnerShapeWidthKey), h = QBStoredNumber(kInnerShapeHeightKey);
    if (w && h)
        setInnerShapeSize({*w, *h});
    setInnerShapeProportionalSize(QBStoredBool(kInnerShapeProportionalSizeKey).value_or(true));
    // A point with only one readable coordinate is ignored as a whole, rather than mixed with the
    // current one.
    const auto x = QBStoredNumber(kInsertionPointXKey), y = QBStoredNumber(kInsertionPointYKey);
    if (x && y)
        setInnerObjectInsertionPoint({int(QBClampedInteger(*x, -kMaxCoordinate, kMaxCoordinate)),
                                      int(QBClampedInteger(*y, -kMaxCoordinate, kMaxCoordinate))});
    setInnerAngle(QBClampedInteger(number(kInnerAngleKey, 0), -360000, 360000));
    const double margin = number(kInnerOutlineMarginKey, kDefaultInnerOutlineMargin);
    // A negative margin is replaced and a large one limited: -3 gives 5, 250 gives 100.
    setInnerOutlineMargin(margin < 0 ? kDefaultInnerOutlineMargin : std::min(margin, kMaxInnerOutlineMargin));
    setInnerMirrorHorizontally(QBStoredBool(kInnerMirrorHorizontallyKey).value_or(false));
    setInnerMirrorVertically(QBStoredBool(kInnerMirrorVerticallyKey).value_or(false));
    setFillType(int(inRange(number(kFillTypeKey, 1), 1, QorSoftware::QuiltBlock::kLastFillType, 1)));
    unlockUpdatePreview();
}

// Lengths are written in single precision, so they may read back slightly different, 0.3 as about
// 0.3000000119. The loaded designs and the fill properties are not saved.
void QBModel::saveUserDefaults()
{
    auto* d = ProgramDefaults();
    if (!d)
        return;
    d->SetObject(kStyleKey, Value(int64_t(m_style)));
    d->SetObject(kIncludeCutLineKey, Value(m_includeCutLine));
    d->SetObject(kCutLineMarginKey, Value(float(m_cutLineMargin)));
    d->SetObject(kCutLineStitchLengthKey, Value(float(m_cutLineStitchLength)));
    d->SetObject(kInnerShapeIndexKey, Value(int64_t(m_innerShapeIndex)));
    d->SetObject(kInnerShapeWidthKey, Value(float(m_innerShapeWidth)));
    d->SetObject(kInnerShapeHeightKey, Value(float(m_innerShapeHeight)));
    d->SetObject(kInnerShapeProportionalSizeKey, Value(m_innerShapeProportionalSize));
    d->SetObject(kInsertionPointXKey, Value(int64_t(m_innerObjectInsertionPoint.x)));
    d->SetObject(kInsertionPointYKey, Value(int64_t(m_innerObjectInsertionPoint.y)));
    d->SetObject(kInnerAngleKey, Value(m_innerAngle));
    d->SetObject(kInnerOutlineMarginKey, Value(float(m_innerOutlineMargin)));
    d->SetObject(kInnerMirrorHorizontallyKey, Value(m_innerMirrorHorizontally));
    d->SetObject(kInnerMirrorVerticallyKey, Value(m_innerMirrorVertically));
    d->SetObject(kFillTypeKey, Value(int64_t(m_fillType)));
}

// Choosing the current style again keeps the placement; a real change resets it. The reset takes
// m_lock a second time on the same thread, which is why the mutex is recursive.
void QBModel::setStyle(int style)
{
    std::lock_guard guard(m_lock);
    if (style == m_style)
        return;
    SetObserved(*this, "style", m_style, style);
    resetInnerProperties();
}

void QBModel::setIncludeCutLine(bool on)
{
    std::lock_guard guard(m_lock);
    SetObserved(*this, "includeCutLine", m_includeCutLine, on);
    updateInnerShapeWithDelay(false);
}

// Moves the designs so that the centre of their stitches lies at the origin. The move is made on
// the shared objects themselves, so whoever else holds them sees it too.
void QBModel::setInnerDesigns(const SubDesigns& designs)
{
    std::lock_guard guard(m_lock);
    const auto box = QorSoftware::Qh4::GetBounds(designs, QorSoftware::Qh4::EGetBounds::Stitches);
    // Added in 64 bits because the sum of two ints can overflow. The halving drops fractions:
    // edges at 100 and 301 give 200, and the design then runs from -100 to 101.
    const int cx = int((int64_t(box.left) + box.right) / 2), cy = int((int64_t(box.top) + box.bottom) / 2);
    QorSoftware::Maths::AffineTransform move;
    move.m4 = float(-cx);
    move.m5 = float(-cy);
    for (const auto& d : designs)
        if (d)
            QorSoftware::Qh4::StitchAlgorithms::Transform(*d, move);
    // Read before the assignment below. Replacing designs resets the placement, while the first
    // ones loaded keep the current angle, mirroring and insertion point, such as those read from
    // the defaults.
    const bool hadDesigns = !m_innerDesigns.empty();
    {
        KeyValueChange change(*this, "innerDesigns");
        m_innerDesigns = designs;
    }
    if (hadDesigns)
        resetInnerProperties();
    else
        updateInnerShapeWithDelay(false);
}

// The database stays locked while the points are read.
std::shared_ptr<const QorSoftware::Databases::CBorderShape> QBModel::UsableBorderShape(unsigned index)
{
    CBorderDatabase::Lock lock;
    auto item = lock.get().GetItem(index);
    if (!item || item->m_points.size() < 3)
        return nullptr;
    const auto box = QorSoftware::Maths::GetBoundingRectangle(item->m_points.data(), int(item->m_points.size()));
    // A flat box is refused because its sides are used as divisors: zero height breaks the ratio
    // itself, and zero width makes a ratio of 0 that updateProportionalSize would divide by.
    if (box.right <= box.left || box.bottom <= box.top)
        return nullptr;
    return item;
}

void QBModel::setInnerShapeIndex(unsigned index)
{
    std::lock_guard guard(m_lock);
    // Shapes that cannot be scaled are refused like an index outside the database.
    if (index == m_innerShapeIndex || !UsableBorderShape(index))
        return;
    // The new shape can have other proportions, so the reset after this fits the size again when
    // the style uses a border shape.
    SetObserved(*this, "innerShapeIndex", m_innerShapeIndex, index);
    resetInnerProperties();
}

void QBModel::setInnerShapeWidth(double mm)
{
    std::lock_guard guard(m_lock);
    // Written as a negated range test so that NaN is refused as well. Values outside the limits
    // are dropped, not clamped.
    if (mm == m_innerShapeWidth || !(mm >= m_innerShapeWidthMin && mm <= m_innerShapeWidthMax))
        return;
    SetObserved(*this, "innerShapeWidth", m_innerShapeWidth, mm);
    // The width must already be stored, since the height is worked out from it.
    updateProportionalSize(2);
    updateInnerShapeWithDelay(false);
}

void QBModel::setInnerShapeHeight(double mm)
{
    std::lock_guard guard(m_lock);
    if (mm == m_innerShapeHeight || !(mm >= m_innerShapeHeightMin && mm <= m_innerShapeHeightMax))
        return;
    SetObserved(*this, "innerShapeHeight", m_innerShapeHeight, mm);
    updateProportionalSize(1);
    updateInnerShapeWithDelay(false);
}

// Sets both dimensions in one step and, unlike the single setters, pulls values to the nearest
// limit instead of refusing them.
void QBModel::setInnerShapeSize(QorPlatform::Foundation::Size size)
{
    std::lock_guard guard(m_lock);
    if (!std::isfinite(size.width) || !std::isfinite(size.height))
        return;
    // The maximum starts at 0, below the minimum of 1, until a reset computes it. std::clamp is
    // undefined for such bounds, while this form simply gives the maximum.
    const double w = std::min(std::max(size.width, m_innerShapeWidthMin), m_innerShapeWidthMax);
    const double h = std::min(std::max(size.height, m_innerShapeHeightMin), m_innerShapeHeightMax);
    // Compared with the old size, so it must come before the assignment. The dimension that moved
    // more leads: going from 40 x 20 to 50 x 22 keeps the width of 50, and a shape twice as wide
    // as high then gets a height of 25. On a tie the height leads.
    const bool widthMovedMore = std::abs(w - m_innerShapeWidth) > std::abs(h - m_innerShapeHeight);
    {
        // Both changes are opened before either value is written, so the two assignments fall
        // inside both.
        KeyValueChange cw(*this, "innerShapeWidth");
        KeyValueChange ch(*this, "innerShapeHeight");
        m_innerShapeWidth = w;
        m_innerShapeHeight = h;
    }
    updateProportionalSize(widthMovedMore ? 2 : 1);
    updateInnerShapeWithDelay(false);
}

void QBModel::setInnerShapeProportionalSize(bool on)
{
    std::lock_guard guard(m_lock);
    if (on == m_innerShapeProportionalSize)
        return;
    SetObserved(*this, "innerShapeProportionalSize", m_innerShapeProportionalSize, on);
    // When switched on, the larger dimension is kept and the other adapted to it. When switched
    // off, this call returns without changing anything.
    updateProportionalSize(m_innerShapeWidth > m_innerShapeHeight ? 2 : 1);
    updateInnerShapeWithDelay(false);
}

// Moving the element leaves its outline as it is, so only the overlap test and the preview are
// renewed.
void QBModel::setInnerObjectInsertionPoint(PointI p)
{
    std::lock_guard guard(m_lock);
    if (p == m_innerObjectInsertionPoint)
        return;
    SetObserved(*this, "innerObjectInsertionPoint", m_innerObjectInsertionPoint, p);
    checkIntersection();
    resetQuiltBlockPreview();
}

void QBModel::setInnerAngle(int64_t angle)
{
    std::lock_guard guard(m_lock);
    if (angle == m_innerAngle)
        return;
    // The comparison above uses the angle as given, but the normalised one is stored. An
    // equivalent angle in another form is therefore stored again and still triggers the update.
    SetObserved(*this, "innerAngle", m_innerAngle, QuiltBlockShape::NormalisedAngle(angle));
    // Only style 1, whose outline comes from loaded designs, asks for the delayed update.
    updateInnerShapeWithDelay(m_style == 1);
}

void QBModel::setInnerOutlineMargin(double mm)
{
    std::lock_guard guard(m_lock);
    if (mm == m_innerOutlineMargin || !std::isfinite(mm))
        return;
    SetObserved(*this, "innerOutlineMargin", m_innerOutlineMargin, mm);
    updateInnerShapeWithDelay(true);
}

void QBModel::setInnerMirrorHorizontally(bool on)
{
    std::lock_guard guard(m_lock);
    if (on == m_innerMirrorHorizontally)
        return;
    SetObserved(*this, "innerMirrorHorizontally", m_innerMirrorHorizontally, on);
    updateInnerShapeWithDelay(false);
}

void QBModel::setInnerMirrorVertically(bool on)
{
    std::lock_guard guard(m_lock);
    if (on == m_innerMirrorVertically)
        return;
    SetObserved(*this, "innerMirrorVertically", m_innerMirrorVertically, on);
    updateInnerShapeWithDelay(false);
}

void QBModel::setFillType(int type)
{
    std::lock_guard guard(m_lock);
    if (type == m_fillType)
        return;
    SetObserved(*this, "fillType", m_fillType, type);
    updateQuiltBlockPreviewWithDelay(false);
}

// The set for a fill type is created on first use and kept, so switching types and back finds it
// again. The caller gets the stored object itself; changes made to it request no new preview until
// setFillProperties is called.
QBModel::FillProperties QBModel::fillProperties()
{
    std::lock_guard guard(m_lock);
    auto& entry = m_fillProperties[m_fillType];
    if (!entry)
        entry = QorSoftware::QuiltBlock::GetDefaultFillProp(m_fillType);
    return entry;
}

// Stored under the current fill type, so the type must be set first. There is no test for
// equality, because the same object may have been edited in place. A null set makes fillProperties
// create the defaults again.
void QBModel::setFillProperties(FillProperties properties)
{
    std::lock_guard guard(m_lock);
    m_fillProperties[m_fillType] = std::move(properties);
    updateQuiltBlockPreviewWithDelay(false);
}

// Values are written directly rather than through the width and height setters, which would call
// back here for the other dimension. Does nothing in styles without a border shape.
void QBModel::updateProportionalSize(int changed)
{
    if (!m_innerShapeProportionalSize || !HasInnerShapeStyle())
        return;
    const auto item = UsableBorderShape(m_innerShapeIndex);
    if (!item)
        return;
    const auto box = QorSoftware::Maths::GetBoundingRectangle(item->m_points.data(), int(item->m_points.size()));
    // Width over height: a box of 300 x 200 gives 1.5, so a width of 60 leads to a height of 40,
    // and a height of 40 to a width of 60.
    const double r = double(box.right - box.left) / double(box.bottom - box.top);
    if (changed == 2)
        SetObserved(*this, "innerShapeHeight", m_innerShapeHeight, m_innerShapeWidth / r);
    else
        SetObserved(*this, "innerShapeWidth", m_innerShapeWidth, r * m_innerShapeHeight);
}

// Averages the outline's points, so a side with many points pulls the result towards it; this can
// differ from the centre of the box used for placement. An empty outline keeps the previous centre
// and avoids a division by zero.
void QBModel::UpdateQuiltBlockCenter(const std::vector<PointI>& outline)
{
    if (outline.empty())
        return;
    int64_t sx = 0, sy = 0;
    for (const auto& p : outline) {
        sx += p.x;
        sy += p.y;
    }
    const int64_t n = int64_t(outline.size());
    m_ptQuiltBlockCenter = {int(sx / n), int(sy / n)};
}

// Returns the inner element to an unrotated, unmirrored state in the middle of the block, with a
// size fitted to it for border shapes. Without an outline, only angle and mirroring are reset.
void QBModel::resetInnerProperties()
{
    std::lock_guard guard(m_lock);
    lockUpdatePreview();
    setInnerAngle(0);
    setInnerMirrorHorizontally(false);
    setInnerMirrorVertically(false);
    const auto outline = m_quiltBlockShape->shapePoints();
    if (!outline.empty()) {
        UpdateQuiltBlockCenter(outline);
        const auto box = QorSoftware::Maths::GetBoundingRectangle(outline.data(), int(outline.size()));
        PointI c{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        const int w = box.right - box.left, h = box.bottom - box.top;
        if (HasInnerShapeStyle()) {
            if (const auto item = UsableBorderShape(m_innerShapeIndex)) {
                // The limits must be set before setInnerShapeSize, which clamps to them. Outline
                // units are tenths of a millimetre: a block 1500 wide allows up to 225 mm, one and
                // a half times its width.
                SetObserved(*this, "innerShapeWidthMax", m_innerShapeWidthMax, w * 1.5 / 10);
                SetObserved(*this, "innerShapeHeightMax", m_innerShapeHeightMax, h * 1.5 / 10);
                const auto itemBox =
                    QorSoftware::Maths::GetBoundingRectangle(item->m_points.data(), int(item->m_points.size()));
                // The starting size is fitted into two thirds of the block, a target of 1000 x
                // 1000 for a block of 1500 x 1500.
                const QorSoftware::CommonTypes::RectI target{0, 0, int(std::lround(w * 2.0 / 3)),
                                                             int(std::lround(h * 2.0 / 3))};
                const auto fitted = QorSoftware::Maths::FitRectInsideRect(itemBox, target);
                setInnerShapeSize({(fitted.right - fitted.left) / 10.0, (fitted.bottom - fitted.top) / 10.0});
            }
        } else if (m_style == 1 && !m_innerDesigns.empty()) {
            const auto d = QorSoftware::Qh4::GetBounds(m_innerDesigns, QorSoftware::Qh4::EGetBounds::Stitches);
            // The insertion point is an offset added to the design's own coordinates, so the
            // design's centre is taken off: with the block's centre at 500 and the design's at 20,
            // it becomes 480.
            c.x -= int((int64_t(d.left) + d.right) / 2);
            c.y -= int((int64_t(d.top) + d.bottom) / 2);
        }
        setInnerObjectInsertionPoint(c);
    }
    // Released before the final update, which then runs with the count the caller had. Inside
    // loadUserDefaults that count is still above zero.
    unlockUpdatePreview();
    updateInnerShapeWithDelay(false);
}

// An emptied angle field counts as 0; an empty value for another key is ignored.
void QBModel::SetNilValueForKey(const std::string& key)
{
    if (key != "innerAngle")
        return;
    std::weak_ptr<QBModel> weak = std::static_pointer_cast<QBModel>(shared_from_this());
    // Runs later on the main queue, after the current call has returned, and does nothing if the
    // model is gone by then.
    QorPlatform::Foundation::DispatchAsyncMain([weak] {
        if (auto self = weak.lock())
            self->setInnerAngle(0);
    });
}
