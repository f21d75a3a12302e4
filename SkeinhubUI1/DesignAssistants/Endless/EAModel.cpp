/*
 * Builds an endless strip from a set of embroidery designs and keeps a preview picture, counts and
 * size strings of it for a window to observe. The setters here take the lock, refuse values that
 * are unchanged or unusable, announce accepted ones and ask for an update. An update runs the
 * stitch engine over the designs, summarises the result and draws it; a change of the gap waits
 * for a timer, the other choices act at once. Updates are held back during construction until
 * direction, stored choices and hoop picture are in place. Apart from the direction, the choices
 * are written back to the user defaults on destruction.
 */
#include "SkeinhubUI1/DesignAssistants/Endless/EAModel.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QuiltBlockShape.h"
#include "StitchAlgorithms/Endless/Endless.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using QorPlatform::Foundation::SetObserved;
using QorPlatform::Foundation::Value;
using QorPlatform::Graphics::AffineMatrix;
using QorPlatform::Graphics::GraphicsContext;
using QorPlatform::Graphics::RectF;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::StitchAlgorithmsQh4::Endless::CEndless;

// Null when there is no shared application; registering and saving are then skipped.
QorPlatform::Foundation::UserDefaults* ProgramDefaults()
{
    auto app = QorPlatform::AppKit::Application::Shared();
    return app ? app->Defaults() : nullptr;
}

// A stored whole number within the range, else the fallback.
int StoredChoice(const char* key, int last, int fallback)
{
    // The range is tested before the cast, because converting a double an int cannot hold is
    // undefined. A fraction such as 1.5 fails the comparison with its truncation and gives the
    // fallback, as NaN does.
    const auto v = QBStoredNumber(key);
    return v && *v >= 0 && *v <= last && *v == std::trunc(*v) ? int(*v) : fallback;
}

// A missing image becomes an empty value, not a wrapper around a null pointer.
Value ImageAsValue(const std::shared_ptr<QorPlatform::Graphics::Image>& image)
{
    return image ? Value(std::make_shared<QorPlatform::AppKit::ImageValue>(image)) : Value();
}

// Directions 0 and 1 repeat along the height, the others along the width. Gap limits and step
// checks use this to pick the matching side.
bool AlongHeight(int direction) { return direction == 0 || direction == 1; }

// At least 1 on each side, because the sizes are later cut to whole numbers and 0.5 would become
// 0. NaN and infinity are refused first.
bool UsableHoopSize(QorPlatform::Graphics::SizeF s)
{
    return std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 1 && s.height >= 1 &&
           s.width <= kMaxHoopSize && s.height <= kMaxHoopSize;
}

// Gaps beyond this (mm) are no gap the field or the engine's integers could carry.
constexpr double kMaxGapMm = kMaxHoopSize / 10;
// The preview without a hoop stays within the engine's coordinates (0.1 mm).
constexpr double kMaxPictureSide = 1 << 30;

} // namespace

void EAModel::Describe(QorPlatform::Foundation::ClassBuilder<EAModel>& c)
{
    // The writable properties go through the setters, so a value arriving by key meets the same
    // range checks and triggers the same update as a direct call.
    c.Property("direction", &EAModel::direction, [](EAModel& m, int v) { m.setDirection(v); })
        .Property("endMarker", &EAModel::endMarker, [](EAModel& m, int v) { m.setEndMarker(v); })
        .Property("markerPosition", &EAModel::markerPosition, [](EAModel& m, int v) { m.setMarkerPosition(v); })
        .Property("gap", &EAModel::gap, [](EAModel& m, double v) { m.setGap(v); })
        .Property("repeatEmbroidery", &EAModel::repeatEmbroidery, [](EAModel& m, bool v) { m.setRepeatEmbroidery(v); })
        .Property("lockUpdatePreview", &EAModel::lockUpdatePreview, &EAModel::setLockUpdatePreview)
        .Property("isMetric", &EAModel::isMetric)
        .Property("isHoopVertical", &EAModel::isHoopVertical)
        .Property("hoopSizeStr", &EAModel::hoopSizeStr)
        .Property("hoopName", &EAModel::hoopName)
        .Property("previewImage", [](const EAModel& m) { return ImageAsValue(m.previewImage()); })
        .Property("stitchCount", [](const EAModel& m) { return int64_t(m.stitchCount()); })
        .Property("colorCount", [](const EAModel& m) { return int64_t(m.colorCount()); })
        .Property("designWidthStr", &EAModel::designWidthStr)
        .Property("designWidthTooltip", &EAModel::designWidthTooltip)
        .Property("designHeightStr", &EAModel::designHeightStr)
        .Property("designHeightTooltip", &EAModel::designHeightTooltip);
}

EAModel::EAModel() : EAModel({}, QorSoftware::Qh4::MakeSoldierBlue(), nullptr) {}

EAModel::EAModel(const SubDesigns& designs, const QorSoftware::Qh4::CEmbThread& alignmentStitchThread,
                 const std::shared_ptr<const QORHoopIdentifier>& hoop)
    : m_alignmentStitchThread(alignmentStitchThread)
{
    // Read once here; the hoop strings below and the later summaries use this unit for the life of
    // the model.
    m_isMetric = QORConfigureSettingsBase().IsMetricAsBool();
    // A copy, so that later changes to the caller's hoop do not reach the model.
    m_hoopId = hoop ? hoop->copy() : nullptr;
    // Null entries are dropped here, so the code working on m_designs does not have to test for
    // them.
    for (const auto& d : designs)
        if (d)
            m_designs.push_back(d);

    if (!m_designs.empty()) {
        const RectI b = QorSoftware::Qh4::GetBounds(m_designs, QorSoftware::Qh4::EGetBounds::Stitches);
        // Inverted bounds mean nothing was measured and leave the size at its initial value. The
        // subtraction is done in 64 bits because two 32-bit edges can lie further apart than 32
        // bits hold.
        if (b.right >= b.left && b.bottom >= b.top)
            m_srcDesignSize = {double(int64_t(b.right) - b.left), double(int64_t(b.bottom) - b.top)};
    }
    if (m_hoopId) {
        m_hoopSize = m_hoopId->hoopSize();
        m_hoopSizeStr = QorSoftware::Hoops::MakeHoopInfo(m_hoopId.get(), m_isMetric, true);
        m_hoopName = QorSoftware::Hoops::MakeHoopName(m_hoopId.get(), m_isMetric);
        m_isHoopVertical = m_hoopId->isNatural();
    }
    // Without a hoop of some size the strip is one repeat the designs' size.
    m_hoopUsable = UsableHoopSize(m_hoopSize);
    // With the hoop set to the design size, the upper gap limit becomes (design - design) / 10 =
    // 0, so a stored positive gap is cut to zero when loaded.
    if (!m_hoopUsable)
        m_hoopSize = m_srcDesignSize;

    registerUserDefaults();
    // setDirection and the loading below ask for updates, which would draw before the hoop picture
    // exists. The flag drops those requests, and one update is made at the end.
    m_lockUpdatePreview = true;
    // Has to come before the loading, because the limits for the stored gap depend on the
    // direction.
    setDirection(m_isHoopVertical ? 0 : 2);
    loadUserDefaults();
    m_lockUpdatePreview = false;

    // Sets the picture size and centre that DrawPreview uses, so it must precede the first update.
    prepareHoopImage();
    updatePreviewWithDelay(false);
}

EAModel::~EAModel()
{
    // The timer holds only a weak pointer and could not reach the model any more, but it would
    // otherwise stay scheduled.
    if (refreshPreviewTimer)
        refreshPreviewTimer->Invalidate();
    saveUserDefaults();
}

// Sizes are in 0.1 mm and the limits in mm. The lower one overlaps half a design, the upper one
// lets a design and its gap fill the hoop. A design 1000 long in a hoop of 3600 gives -50 to 260
// mm. If the hoop is shorter than the design, the upper limit is negative and can fall below the
// lower: a hoop of 400 gives -50 and -60.
std::pair<double, double> EAModel::GapLimits(int direction, SizeF designSize, SizeF hoopSize)
{
    const bool height = AlongHeight(direction);
    const double design = height ? designSize.height : designSize.width;
    const double hoop = height ? hoopSize.height : hoopSize.width;
    return {-design / 20, (hoop - design) / 10};
}

double EAModel::ExtentAlong(int direction) const
{
    return AlongHeight(direction) ? m_srcDesignSize.height : m_srcDesignSize.width;
}

bool EAModel::isUsableGap(double gap, int direction) const
{
    if (!std::isfinite(gap) || std::fabs(gap) > kMaxGapMm)
        return false;
    // The engine steps by extent + gap (0.1 mm, the gap truncated); a step of zero or
    // less divides by zero or repeats backwards.
    return ExtentAlong(direction) + std::trunc(gap * 10) > 0;
}

void EAModel::registerUserDefaults()
{
    auto* defaults = ProgramDefaults();
    if (!defaults)
        return;
    defaults->RegisterDefaults({
        {kEndMarkerKey, Value(int64_t(0))},
        {kMarkerPositionKey, Value(int64_t(0))},
        {kGapKey, Value(0.0f)},
        {kRepeatEmbroideryKey, Value(true)},
    });
}

void EAModel::loadUserDefaults()
{
    // Entries of the wrong kind or out of range read as the registered default; the gap
    // is kept within the window's limits from the start, so the first result is one
    // the window would allow.
    double gap = QBStoredNumber(kGapKey).value_or(0.0);
    const auto [lo, hi] = GapLimits(m_direction, m_srcDesignSize, m_hoopSize);
    // The upper limit is applied last and wins when a short hoop puts it below the lower one.
    // std::clamp would be undefined with its limits that way round.
    gap = std::min(std::max(gap, lo), hi);
    setGap(gap);
    setEndMarker(StoredChoice(kEndMarkerKey, kLastEndMarker, 0));
    setMarkerPosition(StoredChoice(kMarkerPositionKey, kLastMarkerPosition, 0));
    const auto repeat = QBStoredNumber(kRepeatEmbroideryKey);
    // A missing entry means true, and any stored number but zero does too.
    setRepeatEmbroidery(repeat ? *repeat != 0 : true);
}

// The direction is not saved, since the constructor derives it from the hoop each time.
void EAModel::saveUserDefaults()
{
    auto* defaults = ProgramDefaults();
    if (!defaults)
        return;
    defaults->SetObject(kGapKey, Value(float(m_gap)));
    defaults->SetObject(kEndMarkerKey, Value(int64_t(m_endMarker)));
    defaults->SetObject(kMarkerPositionKey, Value(int64_t(m_markerPosition)));
    defaults->SetObject(kRepeatEmbroideryKey, Value(m_repeatEmbroidery));
}

void EAModel::setDirection(int direction)
{
    // An immediate update locks m_lock again on the same thread, so the lock has to be a recursive
    // one.
    std::lock_guard guard(m_lock);
    if (direction < 0 || direction > kLastDirection || direction == m_direction)
        return;
    // The direction changes first, because the gap is then checked along the new axis. For a
    // design 1000 wide and 2000 high, a gap of -100 mm steps by 1000 along the height but by 0
    // along the width, so it becomes -1000 / 20 = -50. The gap is set directly and not through
    // setGap, so a single update follows for both changes.
    SetObserved(*this, "direction", m_direction, direction);
    // A gap that overlapped a longer extent may be no step along the new axis.
    if (!isUsableGap(m_gap, m_direction))
        SetObserved(*this, "gap", m_gap, GapLimits(m_direction, m_srcDesignSize, m_hoopSize).first);
    updatePreviewWithDelay(false);
}

void EAModel::setEndMarker(int endMarker)
{
    std::lock_guard guard(m_lock);
    if (endMarker < 0 || endMarker > kLastEndMarker || endMarker == m_endMarker)
        return;
    SetObserved(*this, "endMarker", m_endMarker, endMarker);
    updatePreviewWithDelay(false);
}

void EAModel::setMarkerPosition(int markerPosition)
{
    std::lock_guard guard(m_lock);
    if (markerPosition < 0 || markerPosition > kLastMarkerPosition || markerPosition == m_markerPosition)
        return;
    SetObserved(*this, "markerPosition", m_markerPosition, markerPosition);
    updatePreviewWithDelay(false);
}

void EAModel::setGap(double gap)
{
    std::lock_guard guard(m_lock);
    // Checks only that the engine can step, not GapLimits, so a gap outside those limits is still
    // accepted here. NaN equals nothing and is turned away by isUsableGap.
    if (gap == m_gap || !isUsableGap(gap, m_direction))
        return;
    SetObserved(*this, "gap", m_gap, gap);
    // Gaps tend to arrive in quick runs while typing or stepping, so the update waits and each new
    // gap restarts the wait.
    updatePreviewWithDelay(true);
}

void EAModel::setRepeatEmbroidery(bool repeat)
{
    std::lock_guard guard(m_lock);
    if (repeat == m_repeatEmbroidery)
        return;
    SetObserved(*this, "repeatEmbroidery", m_repeatEmbroidery, repeat);
    updatePreviewWithDelay(false);
}

// True only between a delayed change and its update, which clears the timer when it starts.
bool EAModel::updatePending() const { return refreshPreviewTimer && refreshPreviewTimer->IsValid(); }

void EAModel::updatePreviewWithDelay(bool delay)
{
    // A request made while locked is dropped, not remembered. Whoever lifts the lock has to ask
    // for an update, as the constructor does.
    if (m_lockUpdatePreview)
        return;
    // Cancelling the earlier timer makes several gap changes end in one update, and keeps an
    // immediate update from being repeated by a timer still waiting.
    if (refreshPreviewTimer) {
        refreshPreviewTimer->Invalidate();
        refreshPreviewTimer.reset();
    }
    // A model no shared pointer holds cannot be reached by a timer: it updates at once.
    const auto owner = weak_from_this();
    if (!delay || owner.expired()) {
        updatePreviewTimerFunc();
        return;
    }
    // The timer must not keep the model alive, so it holds a weak pointer and does nothing once
    // the model is gone.
    std::weak_ptr<EAModel> weak = std::static_pointer_cast<EAModel>(owner.lock());
    refreshPreviewTimer = QorPlatform::Foundation::Timer::Scheduled(kUpdateDelay, false, [weak](auto&) {
        if (auto self = weak.lock())
            self->updatePreviewTimerFunc();
    });
}

void EAModel::prepareHoopImage()
{
    RectI r;
    if (m_hoopId && m_hoopUsable) {
        r = m_hoopId->hoopGraphicRect();
    } else {
        // No hoop to draw: a picture round the one repeat, centred as the engine centres it.
        const int32_t w = int32_t(std::min(m_srcDesignSize.width + kHoopRectMargin, kMaxPictureSide));
        const int32_t h = int32_t(std::min(m_srcDesignSize.height + kHoopRectMargin, kMaxPictureSide));
        // Halving twice would lose a unit for odd sizes. A width of 101 runs from -50 to 51 and
        // stays 101 wide.
        r = RectI{-w / 2, -h / 2, w - w / 2, h - h / 2};
    }
    // The distance from the picture's corner to the design origin. A rectangle starting at -1800
    // puts the origin 1800 into the picture.
    m_hoopCenter = {-r.left, -r.top};
    m_hoopGraphicSize = {double(int64_t(r.right) - r.left), double(int64_t(r.bottom) - r.top)};
    // The hoop is drawn from a copy whenever the picture is drawn, at the size it is
    // drawn: a full-size bitmap of a large hoop would cost more to scale than to draw.
    const std::shared_ptr<const QORHoopIdentifier> hoop = m_hoopUsable ? m_hoopId->copy() : nullptr;
    // The handler captures the hoop copy and the rectangle but not the model, so the image can be
    // drawn after the model has gone. Without a hoop it returns false and draws nothing.
    m_hoopImage = QorPlatform::Graphics::DrawingHandlerImageRep::ImageWithSize(m_hoopGraphicSize, false, [hoop, r](RectF) {
        const auto context = GraphicsContext::CurrentContext();
        if (!context || !hoop)
            return false;
        context->SaveState();
        // Together with the flip below, a hoop point goes to (x - left, bottom - y): the bottom
        // edge lands on 0 and the top edge on the full height, which turns the y-down hoop into
        // the y-up space of this image.
        context->ConcatTransform(AffineMatrix::Translation(-double(r.left), double(r.bottom)));
        context->ConcatTransform(AffineMatrix::Scaling(1, -1));
        for (const int type : {0, 1})
            hoop->drawHoopForDrawType(type, 1.0f);
        context->RestoreState();
        return true;
    });
}

void EAModel::updatePreviewTimerFunc()
{
    std::lock_guard guard(m_lock);
    // Both the timer and direct calls end up here, and clearing the pointer makes updatePending
    // false in either case.
    refreshPreviewTimer.reset();
    // Without designs the engine is not run, and the counts, strings and picture keep what they
    // had.
    if (m_designs.empty())
        return;
    ++m_updateCount;
    const QorSoftware::CommonTypes::SizeI hoop{int32_t(m_hoopSize.width), int32_t(m_hoopSize.height)};
    const CEndless endless(m_designs, m_alignmentStitchThread, hoop);
    std::vector<PointI> start, end;
    // The gap goes from mm to whole 0.1 mm by truncation, so 2.57 becomes 25. Repeating needs a
    // usable hoop to fill; without one the strip stays a single repeat.
    m_EndlessDesigns = endless.GetDesign(CEndless::Direction(m_direction), CEndless::EndMarker(m_endMarker),
                                         CEndless::MarkerPosition(m_markerPosition), int(m_gap * 10),
                                         m_repeatEmbroidery && m_hoopUsable, start, end);
    m_startPoints = std::move(start);
    m_endPoints = std::move(end);

    const auto summary = QBModel::Summarize(m_EndlessDesigns, m_isMetric);
    SetObserved(*this, "stitchCount", m_stitchCount, summary.stitches);
    SetObserved(*this, "colorCount", m_colorCount, summary.colours);
    SetObserved(*this, "designWidthStr", m_designWidthStr, summary.widthStr);
    SetObserved(*this, "designWidthTooltip", m_designWidthTooltip, summary.widthTooltip);
    SetObserved(*this, "designHeightStr", m_designHeightStr, summary.heightStr);
    SetObserved(*this, "designHeightTooltip", m_designHeightTooltip, summary.heightTooltip);
    // Drawn last, so that an observer of the picture finds counts and sizes that already belong to
    // it.
    DrawPreview();
}

void EAModel::DrawPreview()
{
    using QorPlatform::Graphics::BezierPath;
    using QorPlatform::Graphics::Color;
    using QorPlatform::Graphics::CompositingOperation;
    std::shared_ptr<Image> bitmap;
    QorSoftware::Qh4::BitmapFromDesignTransform transform;
    if (!m_EndlessDesigns.empty()) {
        namespace Drawing = QorSoftware::Qh4::Drawing;
        const auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(), -1.0f, Drawing::NoFlags, {});
        const QorSoftware::Qh4::COneOrManyDesigns many(m_EndlessDesigns);
        bitmap = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
            Make3DBitmapScaleAndMaxDim{1.0f, Make3DBitmapScaleAndMaxDim::defaultMax()}, &many, &params, &transform);
    }
    // A reference into a local, but the handler below captures it by value and so gets its own
    // copy.
    const auto& t = transform.bitmapToDesign;
    const double d = std::trunc(kMarkFraction * std::min(m_hoopGraphicSize.width, m_hoopGraphicSize.height));
    // Integer halving keeps the marks on whole units: a diameter of 25 gives 12, not 12.5.
    const double half = double(int64_t(d) / 2);
    const SizeF size = m_hoopGraphicSize;
    // Drawn whenever shown, at the size shown: the full-size pixels are never made.
    auto picture = QorPlatform::Graphics::DrawingHandlerImageRep::ImageWithSize(
        size, true,
        [hoopImage = m_hoopImage, bitmap, t, centre = m_hoopCenter, start = m_startPoints, end = m_endPoints, d, half,
         size](RectF) {
            const auto context = GraphicsContext::CurrentContext();
            if (!context)
                return false;
            // Pictures stand upright in this flipped space when turned back over their rectangles.
            const auto drawUpright = [&](const Image& image, RectF rect) {
                // Maps y to 2 * rect.y + height - y, which turns the rectangle over onto itself.
                // With y = 10 and height 20, 10 goes to 30 and 30 to 10, so the image is turned
                // but does not move.
                context->SaveState();
                context->ConcatTransform(AffineMatrix::Translation(0, 2 * rect.y + rect.height));
                context->ConcatTransform(AffineMatrix::Scaling(1, -1));
                context->DrawImage(image, rect, CompositingOperation::SourceOver, 1.0);
                context->RestoreState();
            };
            context->SaveState();
            if (hoopImage)
                drawUpright(*hoopImage, RectF{0, 0, size.width, size.height});
            // Design units from here on, y down as the designs run.
            context->ConcatTransform(AffineMatrix::Translation(centre.x, centre.y));
            if (bitmap && bitmap->Size().width > 1) {
                const auto s = bitmap->Size();
                // The transform leads from bitmap pixels to design units: the offset places the
                // corner and the scales turn the pixel size into the stitched size.
                drawUpright(*bitmap, RectF{t.offsetX, t.offsetY, s.width * double(t.scaleX), s.height * double(t.scaleY)});
            }
            // Marks are left out when their diameter was cut to zero. They come after the stitches
            // to stay visible, and where a start and an end coincide, the red end covers the green
            // start.
            if (d >= 1) {
                for (const PointI& p : start)
                    context->Fill(BezierPath::WithOval(p.x - half, p.y - half, d, d), Color{0, 1, 0, 1});
                for (const PointI& p : end)
                    context->Fill(BezierPath::WithOval(p.x - half, p.y - half, d, d), Color{1, 0, 0, 1});
            }
            context->RestoreState();
            return true;
        });
    SetObserved(*this, "previewImage", m_previewImage, std::move(picture));
}

EAModel::SubDesigns EAModel::endlessDesigns()
{
    std::lock_guard guard(m_lock);
    // Runs a full update on each call, which also cancels a waiting gap timer, so the result
    // matches the current choices. While updates are locked, the caller gets the last result
    // instead.
    if (!m_lockUpdatePreview)
        updatePreviewWithDelay(false);
    return m_EndlessDesigns;
}
