// The computations of the quilt block model: the inner outline with its point flags and
// handles, the overlap test, the preview with its counts and size texts, and the
// finished design.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"

#include "Databases/BorderDatabase.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Localization/ProgramStrings.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "StitchCreation/QuiltBlock/QuiltBlockCreator.h"

#include <cmath>

namespace {

using QorPlatform::Foundation::KeyValueChange;
using QorPlatform::Foundation::SetObserved;
using PointI = QorSoftware::CommonTypes::PointI;
namespace QB = QorSoftware::QuiltBlock;

// The factor the inner shape's rotation uses for degrees.
constexpr double kRadiansPerDegree = 3.141592654 / 180;

// Callers pass a list with at least one entry: each checks for an empty one first and uses a null
// picture or returns instead.
std::shared_ptr<QorPlatform::Graphics::Image> RealisticPicture(const QBModel::SubDesigns& designs)
{
    const auto params = EmbroideryDrawing::Params::Make3D(QorSoftware::Qh4::Drawing::CutOutFill(), -1,
                                                          QorSoftware::Qh4::Drawing::NoFlags, {});
    const QorSoftware::Qh4::COneOrManyDesigns many(designs);
    // The list wrapper and the parameters go in by address, so both are locals that outlive the
    // call.
    auto image = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
        Make3DBitmapScaleAndMaxDim{1, QBModel::kPreviewMaxDimension}, &many, &params, nullptr);
    return image;
}

// Turns p about centre and returns it relative to that centre, so a turned outline lies around (0,
// 0) and can be placed by adding an insertion point. With centre (5, 5), s = 1 and c = 0, the
// point (15, 5) has dx = 10 and dy = 0 and becomes (0, 10).
PointI Turned(PointI p, PointI centre, double s, double c)
{
    const double dx = double(p.x) - centre.x, dy = double(p.y) - centre.y;
    return {int(centre.x + std::lround(c * dx - s * dy)) - centre.x, int(centre.y + std::lround(c * dy + s * dx)) - centre.y};
}

PointI BoxCentre(const std::vector<PointI>& points)
{
    const auto box = QorSoftware::Maths::GetBoundingRectangle(points.data(), int(points.size()));
    // The sum is formed in 64 bits, so large coordinates cannot overflow before the halving. An
    // odd sum loses its half: edges 0 and 5 give 2.
    return {int((int64_t(box.left) + box.right) / 2), int((int64_t(box.top) + box.bottom) / 2)};
}

} // namespace

// Merges bursts of changes: a new request cancels the pending timer and starts the wait again, so
// the work runs once after the last change. Without delay it runs before this returns, and the
// cancelled timer cannot repeat it. A request refused by canUpdatePreview leaves a pending timer
// as it was.
void QBModel::ScheduleOrRun(std::shared_ptr<QorPlatform::Foundation::Timer>& timer, bool delay, void (QBModel::*work)())
{
    if (!canUpdatePreview())
        return;
    if (timer) {
        timer->Invalidate();
        timer.reset();
    }
    if (!delay) {
        (this->*work)();
        return;
    }
    // The timer holds the model weakly, so a waiting update does not keep a released model alive.
    std::weak_ptr<QBModel> weak = std::static_pointer_cast<QBModel>(shared_from_this());
    timer = QorPlatform::Foundation::Timer::Scheduled(kUpdateDelay, false, [weak, work](auto&) {
        if (auto self = weak.lock())
            ((*self).*work)();
    });
}

void QBModel::updateInnerShapeWithDelay(bool delay)
{
    ScheduleOrRun(m_innerShapeTimer, delay, &QBModel::updateInnerShapeTimerFunc);
}

void QBModel::updateQuiltBlockPreviewWithDelay(bool delay)
{
    ScheduleOrRun(m_previewTimer, delay, &QBModel::updateQuiltBlockPreviewTimerFunc);
}

void QBModel::InnerShapeFromDesigns(std::vector<std::vector<PointI>>& contours, std::vector<std::vector<int>>& corners)
{
    if (m_innerDesigns.empty())
        return;
    // One flat list of points with a type for each; counts tells how many consecutive points form
    // each contour.
    std::vector<PointI> points;
    std::vector<int> types, counts;
    // The designs are placed at the origin here. The insertion point is added later, by
    // checkIntersection for its test and by the generator call in createQuiltBlock, so moving the
    // object needs no new outline.
    const auto placed = QB::TransformDesigns(m_innerDesigns, {0, 0}, int(m_innerAngle), QBTenths(m_innerOutlineMargin),
                                             m_innerMirrorHorizontally, m_innerMirrorVertically, points, types, counts);
    auto picture = placed.empty() ? nullptr : RealisticPicture(placed);
    SetObserved(*this, "innerDesignPreview", m_innerDesignPreview, picture);
    size_t next = 0;
    for (const int count : counts) {
        // A count that does not fit the points left ends the split, and the contours found so far
        // stay. Comparing with the remainder avoids an overflowing sum. With seven points, counts
        // of 4 and 3 give the ranges 0 to 3 and 4 to 6.
        if (count < 0 || size_t(count) > points.size() - next || points.size() != types.size())
            break;
        contours.emplace_back(points.begin() + next, points.begin() + next + count);
        corners.emplace_back(types.begin() + next, types.begin() + next + count);
        next += size_t(count);
    }
}

void QBModel::InnerShapeFromBorderShape(std::vector<std::vector<PointI>>& contours,
                                        std::vector<std::vector<int>>& corners, std::vector<PointI>& handles)
{
    const auto item = UsableBorderShape(m_innerShapeIndex);
    const int W = QBTenths(m_innerShapeWidth), H = QBTenths(m_innerShapeHeight);
    // An empty box or size would divide by zero: such a shape gives no contour.
    if (!item || W <= 0 || H <= 0)
        return;
    const double s = std::sin(double(m_innerAngle) * kRadiansPerDegree);
    const double c = std::cos(double(m_innerAngle) * kRadiansPerDegree);
    const auto box = QorSoftware::Maths::GetBoundingRectangle(item->m_points.data(), int(item->m_points.size()));
    const double bw = box.right - box.left, bh = box.bottom - box.top;
    std::vector<PointI> points;
    points.reserve(item->m_points.size());
    // Each axis is scaled on its own, so the proportions may change: a box 200 wide and W = 100
    // move x = 50 to 25. The box's own offset is not removed here, because turning about the
    // scaled centre drops it.
    for (const auto& p : item->m_points)
        points.push_back({int(std::lround(W / bw * p.x)), int(std::lround(H / bh * p.y))});
    // The flags get the length of the points whatever the database holds: missing ones stay 0 and
    // surplus ones are ignored.
    std::vector<int> flags(points.size(), 0);
    for (size_t i = 0; i < points.size() && i < item->m_corners.size(); ++i)
        flags[i] = item->m_corners[i];
    // The centre is taken after scaling and before turning, so width and height are measured along
    // the shape's own axes.
    const PointI centre = BoxCentre(points);
    for (auto& p : points)
        p = Turned(p, centre, s, c);
    // The handles are the corners of the unturned W by H box, turned about their own centre to
    // match the outline. At angle 0, W = 100 and H = 60 give corners from (-50, -30) to (50, 30).
    handles = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    const PointI handleCentre = BoxCentre(handles);
    for (auto& p : handles)
        p = Turned(p, handleCentre, s, c);
    contours.push_back(std::move(points));
    corners.push_back(std::move(flags));
}

void QBModel::updateInnerShapeTimerFunc()
{
    // The handle is dropped first, so a change made during the work schedules a new timer instead
    // of invalidating the one that has fired.
    m_innerShapeTimer.reset();
    std::vector<std::vector<PointI>> contours;
    std::vector<std::vector<int>> corners;
    std::vector<PointI> handles;
    if (m_style == 1)
        InnerShapeFromDesigns(contours, corners);
    else
        InnerShapeFromBorderShape(contours, corners, handles);
    // Empty results are published too, which clears the outline of an earlier shape. In style 1
    // the handles are always empty.
    PublishInnerShape(std::move(contours), std::move(corners), std::move(handles));
}

void QBModel::PublishInnerShape(std::vector<std::vector<PointI>> contours, std::vector<std::vector<int>> corners,
                                std::vector<PointI> handles)
{
    SetObserved(*this, "innerShapePoints", m_innerShapePoints, std::move(contours));
    SetObserved(*this, "innerShapeCorners", m_innerShapeCorners, std::move(corners));
    SetObserved(*this, "innerShapeHandlePoints", m_innerShapeHandlePoints, std::move(handles));
    // The overlap test reads the member contours, so it has to follow their assignment.
    checkIntersection();
    resetQuiltBlockPreview();
}

void QBModel::checkIntersection()
{
    // The contours are stored around the origin; this offset puts them where they lie in the
    // block.
    const PointI p = m_innerObjectInsertionPoint;
    const auto outline = m_quiltBlockShape->shapePoints();
    // The test starts from the centre of the block as it is now: an embroidery loaded
    // before any reset would otherwise start from a stale point outside the block.
    UpdateQuiltBlockCenter(outline);
    bool result = false;
    // Outlines of fewer than three points enclose nothing and so overlap nothing.
    if (outline.size() >= 3) {
        for (const auto& contour : m_innerShapePoints) {
            if (contour.size() < 3)
                continue;
            // The first edge runs from the block's centre to the contour: a contour
            // wholly outside the block crosses the block's edge on the way there.
            std::vector<PointI> test;
            test.reserve(contour.size() + 1);
            test.push_back(m_ptQuiltBlockCenter);
            for (const auto& q : contour)
                test.push_back({q.x + p.x, q.y + p.y});
            // For a square block from 0 to 100 and a contour near (200, 50), the edge from (50,
            // 50) crosses the side at x = 100, so the contour counts as overlapping.
            result = QorSoftware::Maths::CheckPolygonIntersectsPolygon(test.data(), int(test.size()), outline.data(),
                                                                       int(outline.size()));
            if (result)
                break;
        }
    }
    SetObserved(*this, "innerIntersectWithQuiltBlock", m_innerIntersectWithQuiltBlock, result);
}

void QBModel::SetGenerationFailed(bool failed)
{
    // An unchanged state is not published again, so repeated generations do not disturb the
    // observers.
    if (failed != m_generationFailed)
        SetObserved(*this, "quiltBlockGenerationFailed", m_generationFailed, failed);
}

// Generates the whole block from the current settings and updates the failure flag on the way.
// Callers test the result for emptiness, which covers both a refused generation and one that made
// nothing.
QBModel::SubDesigns QBModel::createQuiltBlock()
{
    std::lock_guard guard(m_lock);
    const auto points = m_quiltBlockShape ? m_quiltBlockShape->shapePoints() : std::vector<PointI>{};
    auto g = QB::MakeQuiltBlockCreator(m_style, points);
    const auto f = fillProperties();
    g->SetCutLine(m_includeCutLine, QBTenths(m_cutLineMargin), QBTenths(m_cutLineStitchLength));
    if (m_style == 1) {
        // The designs go in untransformed, with position, angle, mirroring and margin beside them;
        // the contours computed for the screen are not used in this style.
        g->SetInnerDesigns(m_innerDesigns, m_innerObjectInsertionPoint, int(m_innerAngle), m_innerMirrorHorizontally,
                           m_innerMirrorVertically, QBTenths(m_innerOutlineMargin));
    } else if (!m_innerShapePoints.empty() && !m_innerShapeCorners.empty()) {
        // Every style but the first hands on the inner contour, also those that fill
        // no inner shape (the generator decides what the style uses).
        std::vector<PointI> moved = m_innerShapePoints.front();
        for (auto& q : moved)
            q = {q.x + m_innerObjectInsertionPoint.x, q.y + m_innerObjectInsertionPoint.y};
        g->SetInnerShape(moved, m_innerShapeCorners.front(), int(m_innerAngle));
    }
    const std::string text = QorSoftware::Localization::ProgramLocalizedString(kCreatedText);
    SubDesigns designs;
    const bool ok = g->Create(m_fillType, f, designs);
    // The flag is set before either return, so it matches what the caller receives.
    SetGenerationFailed(!ok || designs.empty());
    if (!ok)
        return {};
    for (const auto& d : designs)
        if (d)
            d->SetDesignText(QorSoftware::Qh4::EmbTextType::Notes, text);
    return designs;
}

void QBModel::updateQuiltBlockPreviewTimerFunc()
{
    m_previewTimer.reset();
    // Also sets the failure flag, so observers learn of a failure even though nothing else is
    // published.
    const auto designs = createQuiltBlock();
    // A failed generation publishes nothing: the last picture and texts stay.
    if (designs.empty())
        return;
    const auto summary = Summarize(designs, m_isMetric);
    SetObserved(*this, "quiltBlockStitchCount", m_quiltBlockStitchCount, summary.stitches);
    SetObserved(*this, "quiltBlockColorCount", m_quiltBlockColorCount, summary.colours);
    SetObserved(*this, "quiltBlockDesignWidthStr", m_widthStr, summary.widthStr);
    SetObserved(*this, "quiltBlockDesignWidthTooltip", m_widthTooltip, summary.widthTooltip);
    SetObserved(*this, "quiltBlockDesignHeightStr", m_heightStr, summary.heightStr);
    SetObserved(*this, "quiltBlockDesignHeightTooltip", m_heightTooltip, summary.heightTooltip);
    // The picture comes last: whoever reacts to it finds the counts and texts of the same
    // generation.
    SetObserved(*this, "quiltBlockPreview", m_quiltBlockPreview, RealisticPicture(designs));
}

QBModel::DesignSummary QBModel::Summarize(const SubDesigns& designs, bool metric)
{
    DesignSummary summary;
    float w = 0, h = 0;
    bool any = false;
    for (const auto& d : designs)
        if (d) {
            any = true;
            summary.stitches += d->GetStitchCount();
            // Colours are added up design by design, so one used in two designs counts twice.
            summary.colours += d->GetColourCount();
        }
    if (any) {
        // The size comes from the stitches alone. Bounds are in tenths: -250 and 750 give a width
        // of 100. Without a design the size stays 0.
        const auto b = QorSoftware::Qh4::GetBounds(designs, QorSoftware::Qh4::EGetBounds::Stitches);
        w = float(int64_t(b.right) - b.left) / 10;
        h = float(int64_t(b.bottom) - b.top) / 10;
    }
    using namespace QorSoftware::EmbroideryEditing;
    // The visible texts follow the chosen unit system and the tooltips show the same size in the
    // other one.
    const auto shown = QorMakeHiFormatter(metric), other = QorMakeHiFormatter(!metric);
    summary.widthStr = QorMeasurementGetValueString(w, shown, false);
    summary.widthTooltip = QorMeasurementGetValueString(w, other, false);
    summary.heightStr = QorMeasurementGetValueString(h, shown, false);
    summary.heightTooltip = QorMeasurementGetValueString(h, other, false);
    return summary;
}

std::shared_ptr<QorPlatform::Graphics::Image> QBModel::RealisticPictureOf(const SubDesigns& designs)
{
    return designs.empty() ? nullptr : RealisticPicture(designs);
}

void QBModel::resetQuiltBlockPreview()
{
    // Null marks the picture as out of date; the next call of quiltBlockPreview generates it anew.
    SetObserved(*this, "quiltBlockPreview", m_quiltBlockPreview, nullptr);
}

// Creates the picture on demand. The lock is held while createQuiltBlock takes it again on the
// same thread, so m_lock has to be recursive. After a failure the picture is still null, and each
// further call tries again.
std::shared_ptr<QorPlatform::Graphics::Image> QBModel::quiltBlockPreview()
{
    std::lock_guard guard(m_lock);
    if (!m_quiltBlockPreview)
        updateQuiltBlockPreviewTimerFunc();
    return m_quiltBlockPreview;
}
