#include "Lettering/LetterLib/DesignFramer.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "FontDataManager/FontDatabase.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cmath>

namespace LetterLib {

using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::IEmbSubDesign;
using ShapeListObjects::CShapeList;
using ShapeListObjects::MyObject;

namespace {

constexpr double kUnbounded = 1e10;
constexpr double kLowestScale = -0.49;
constexpr double kSampling = 1.0 / kInnerBoundStep;
constexpr uint32_t kTypeArea = 30;

struct Box {
    int32_t left, top, right, bottom;
};

Box BoundsOf(const std::vector<PointI>& points)
{
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const PointI& p : points) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// Moves the points so that the centre of their box is at the origin.
void Centre(std::vector<PointI>& points)
{
    const Box b = BoundsOf(points);
    const int32_t cx = int32_t((int64_t(b.left) + b.right) / 2);
    const int32_t cy = int32_t((int64_t(b.top) + b.bottom) / 2);
    for (PointI& p : points) {
        p.x -= cx;
        p.y -= cy;
    }
}

bool BoxFits(const std::vector<PointI>& polygon, const RectI& box)
{
    const int n = int(polygon.size());
    const PointI corners[4] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    for (const PointI& c : corners)
        if (!QorSoftware::Maths::CheckPointInPolygon(polygon.data(), n, c))
            return false;
    for (int i = 0; i < 4; ++i)
        if (QorSoftware::Maths::LineIntersectWithPolyline(polygon.data(), n, corners[i], corners[(i + 1) % 4]))
            return false;
    return true;
}

uint32_t TypeOf(const MyObject& o) { return uint32_t(o.ObjectName()); }

} // namespace

void GetShapeInnerBound(const CShapeList& shape, std::vector<PointI>& points, PointI& firstPoint)
{
    points.clear();
    CShapeList run;
    bool first = true;
    for (const auto& entry : shape.entries()) {
        if (!entry || !entry->object)
            break;
        const uint32_t type = TypeOf(*entry->object);
        if (type == kTypeJump || (first && type == kTypeColourChange)) {
            run.push_back(entry->object);
            first = false;
            continue;
        }
        break;
    }
    std::vector<PointI> all;
    GetAllPoints(run, all, 1);
    if (all.size() < kMinimumInnerBoundPoints)
        return;
    firstPoint = all[0];
    all.erase(all.begin(), all.begin() + 2);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    if (all.empty())
        return;
    const auto closing = std::find(all.begin() + 1, all.end(), all[0]);
    if (closing == all.end())
        return;
    all.erase(closing, all.end());
    if (all.size() < 3)
        return;
    if (QorSoftware::Maths::AreaOfPolygon(all.data(), unsigned(all.size()), false) <= 0)
        std::reverse(all.begin(), all.end());
    points.push_back(all[0]);
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        const PointI a = all[i];
        const PointI b = all[i + 1];
        const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        const int m = int(std::ceil(length * kSampling));
        for (int k = 1; k <= m; ++k) {
            const double t = double(k) / m;
            points.push_back({RoundHalfAwayFromZero((1 - t) * a.x + t * b.x), RoundHalfAwayFromZero((1 - t) * a.y + t * b.y)});
        }
    }
}

std::vector<PointI> OffsetPolygon(const std::vector<PointI>& points, double s, double g)
{
    const std::size_t n = points.size();
    std::vector<PointI> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PointI a = points[std::min(i + 1, n - 1)];
        const PointI b = points[i == 0 ? 0 : i - 1];
        const double dx = double(a.x) - b.x;
        const double dy = double(b.y) - a.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        // Coinciding neighbours give no normal: the point keeps its scaled place.
        const double f = d > 0 ? g / d : 0.0;
        out[i] = {RoundHalfAwayFromZero(s * points[i].x + f * dy), RoundHalfAwayFromZero(s * points[i].y + f * dx)};
    }
    return out;
}

double BorderHalfWidth(const CShapeList& shape)
{
    uint32_t widest = 0;
    for (const auto& entry : shape.entries())
        if (entry && entry->object && TypeOf(*entry->object) == kTypeSatinLine)
            if (auto* satin = dynamic_cast<const ShapeListObjects::SSatinLine*>(entry->object.get()))
                widest = std::max(widest, satin->width);
    return widest * 0.5;
}

void ImproveScale1(std::pair<double, double>& bounds, const PointI* points, int count, const RectI& box,
                   double borderWidth, int margin)
{
    bounds = {kNoFrame, kNoFrame};
    if (!points || count < 3)
        return;
    const std::vector<PointI> outline(points, points + count);
    const Box b = BoundsOf(outline);
    const double w = double(b.right) - b.left;
    const double h = double(b.bottom) - b.top;
    // A flat outline has no scale that holds anything.
    if (w <= 0 || h <= 0)
        return;
    const double rim = borderWidth + 2.0 * margin;
    const double initial = std::max(std::max(rim / h, rim / w) - 0.5, kLowestScale);
    double lower = initial;
    double upper = kUnbounded;
    const double g = margin + borderWidth * 0.5;
    while (upper - lower > kScaleTolerance) {
        const double trial = upper == kUnbounded ? std::max(lower + 0.5, 2 * lower) : (lower + upper) / 2;
        if (trial >= kUnbounded)
            break;
        if (BoxFits(OffsetPolygon(outline, trial, g), box)) {
            upper = trial;
            if (lower == initial)
                lower = 0;
        } else {
            lower = trial;
        }
    }
    // A frame that never holds the box would scale past every coordinate.
    if (upper == kUnbounded)
        return;
    bounds = {lower, upper};
}

double CalculateShapeScale(const CShapeList& shape, const IEmbSubDesign& design, int margin)
{
    RectI box = QorSoftware::Qh4::GetBounds(design, QorSoftware::Qh4::EGetBounds::Stitches);
    if (QorSoftware::Qh4::IsInvertedRect(box))
        return kNoFrame;
    const int32_t cx = int32_t((int64_t(box.left) + box.right) / 2);
    const int32_t cy = int32_t((int64_t(box.top) + box.bottom) / 2);
    box = {box.left - cx, box.top - cy, box.right - cx, box.bottom - cy};
    const double half = BorderHalfWidth(shape);
    std::vector<PointI> inner;
    PointI first{};
    GetShapeInnerBound(shape, inner, first);
    if (inner.empty())
        return kNoFrame;
    Centre(inner);
    std::pair<double, double> bounds;
    ImproveScale1(bounds, inner.data(), int(inner.size()), box, half * 2, margin);
    if (bounds.second < 0)
        return kNoFrame;
    double lower = 0;
    double upper = bounds.second;
    std::vector<PointI> stitches;
    QorSoftware::Qh4::StitchAlgorithms::VisitAllStitches(
        design, [&](const QorSoftware::Qh4::CEmbStitch& s, unsigned, unsigned) {
            stitches.push_back({s.pt.x - cx, s.pt.y - cy});
        });
    const int segments = int(stitches.size()) - 1;
    while (upper > kScaleTolerance && upper - lower > kScaleTolerance) {
        const double trial = 0.7 * upper + 0.3 * lower;
        const std::vector<PointI> polygon = OffsetPolygon(inner, trial, margin + half);
        const int n = int(polygon.size());
        bool fits = stitches.empty() || QorSoftware::Maths::CheckPointInPolygon(polygon.data(), n, stitches[0]);
        for (int pass = 0; fits && pass < kSegmentPasses; ++pass)
            for (int j = pass; fits && j < segments; j += kSegmentPasses)
                fits = !QorSoftware::Maths::LineIntersectWithPolyline(polygon.data(), n, stitches[std::size_t(j)],
                                                                      stitches[std::size_t(j) + 1]);
        if (fits)
            upper = trial;
        else
            lower = trial;
    }
    return upper;
}

double CalculateShapeScale(const CShapeList& shape, const QorSoftware::CommonTypes::SizeI& size, bool scaleToFit,
                           std::vector<PointI>& innerBound)
{
    const RectI box{-(size.width / 2), -(size.height / 2), size.width - size.width / 2, size.height - size.height / 2};
    PointI first{};
    GetShapeInnerBound(shape, innerBound, first);
    if (innerBound.empty())
        return kNoFrame;
    Centre(innerBound);
    if (scaleToFit) {
        const Box b = BoundsOf(innerBound);
        const double w = double(b.right) - b.left;
        const double h = double(b.bottom) - b.top;
        if (w <= 0 || h <= 0)
            return kNoFrame;
        return std::min(size.width / w, size.height / h);
    }
    std::pair<double, double> bounds;
    ImproveScale1(bounds, innerBound.data(), int(innerBound.size()), box, 0, 0);
    return bounds.second;
}

std::unique_ptr<IEmbSubDesign> FitShapeAroundDesignScaled(CShapeList& shape, const RectI& box, bool flag, double scale,
                                                          std::unique_ptr<IEmbSubDesign>& prepDesign)
{
    bool applique = false;
    for (const auto& entry : shape.entries())
        if (entry && entry->object && TypeOf(*entry->object) == kTypeArea)
            if (auto* area = dynamic_cast<const ShapeListObjects::SArea*>(entry->object.get())) {
                applique = area->appliqueMethod != 0;
                break;
            }
    if (scale != 1.0)
        Scale(shape, scale, scale);
    std::vector<PointI> inner;
    PointI first{};
    GetShapeInnerBound(shape, inner, first);
    if (inner.empty())
        return nullptr;
    const Box ib = BoundsOf(inner);
    const int32_t cx = -int32_t((int64_t(ib.left) + ib.right) / 2);
    const int32_t cy = -int32_t((int64_t(ib.top) + ib.bottom) / 2);

    CShapeList frame;
    CShapeList prep;
    QorSoftware::Qh4::CEmbThread thread;
    bool pastArea = !applique;
    for (const auto& entry : shape.entries()) {
        if (!entry || !entry->object)
            continue;
        const MyObject& object = *entry->object;
        const uint32_t type = TypeOf(object);
        if (type == kTypeJump)
            continue;
        if (pastArea) {
            frame.push_back(std::shared_ptr<MyObject>(object.Clone()));
            continue;
        }
        if (type == kTypeColourChange) {
            frame.push_back(std::shared_ptr<MyObject>(object.Clone()));
            prep.push_back(std::shared_ptr<MyObject>(object.Clone()));
            if (auto* colour = dynamic_cast<const ShapeListObjects::SColourStitch*>(&object))
                thread = colour->GetEmbThread();
            continue;
        }
        const auto* area = type == kTypeArea ? dynamic_cast<const ShapeListObjects::SArea*>(&object) : nullptr;
        if (area && area->appliqueMethod != 0) {
            std::vector<std::unique_ptr<MyObject>> pieces = area->BreakApart(thread, false, false, 1);
            for (std::size_t k = 0; k < pieces.size(); ++k)
                (k + 1 < pieces.size() ? prep : frame).push_back(std::shared_ptr<MyObject>(std::move(pieces[k])));
            pastArea = true;
            continue;
        }
        prep.push_back(std::shared_ptr<MyObject>(object.Clone()));
    }

    shape.clear();
    frame.CloneTo(shape, CShapeList::ECloneToMode::ObjectsOnly);
    const ShapeListObjects::CreateStitchesParams params = LetterStitchParams(flag);
    std::unique_ptr<IEmbSubDesign> result = std::make_unique<CEmbSubDesign>();
    shape.CreateStitchesFinal(params, *result);
    if (!prep.empty()) {
        prepDesign = std::make_unique<CEmbSubDesign>();
        prep.CreateStitchesFinal(params, *prepDesign);
    }
    for (const auto& entry : shape.entries()) {
        if (!entry || !entry->object)
            continue;
        if (TypeOf(*entry->object) == kTypeColourChange && !prep.empty() && prep.entries().back() &&
            prep.entries().back()->object && TypeOf(*prep.entries().back()->object) == kTypeColourChange)
            prep.pop_back();
        prep.push_back(entry->object);
    }
    shape.clear();
    prep.CloneTo(shape, CShapeList::ECloneToMode::ObjectsOnly);

    const int32_t dx = int32_t((int64_t(box.left) + box.right) / 2) + cx;
    const int32_t dy = int32_t((int64_t(box.top) + box.bottom) / 2) + cy;
    if (dx != 0 || dy != 0) {
        Translate(*result, dx, dy);
        if (prepDesign)
            Translate(*prepDesign, dx, dy);
        Shift(shape, dx, dy);
    }
    return result;
}

std::unique_ptr<IEmbSubDesign> FitShapeAroundDesign(CShapeList& shape, const IEmbSubDesign& design, bool flag,
                                                    int margin, std::unique_ptr<IEmbSubDesign>& prepDesign)
{
    const double scale = CalculateShapeScale(shape, design, margin);
    if (scale == kNoFrame)
        return nullptr;
    return FitShapeAroundDesignScaled(shape, QorSoftware::Qh4::GetBounds(design, QorSoftware::Qh4::EGetBounds::Stitches),
                                      flag, scale, prepDesign);
}

std::unique_ptr<IEmbSubDesign> FitShapeAroundDesign(bool scaleToFit, CShapeList& shape, const RectI& area, bool flag,
                                                    std::vector<PointI>& innerBound,
                                                    std::unique_ptr<IEmbSubDesign>& prepDesign)
{
    const QorSoftware::CommonTypes::SizeI size{area.right - area.left, area.bottom - area.top};
    const double scale = CalculateShapeScale(shape, size, scaleToFit, innerBound);
    if (scale == kNoFrame)
        return nullptr;
    auto result = FitShapeAroundDesignScaled(shape, area, flag, scale, prepDesign);
    const int32_t cx = int32_t((int64_t(area.left) + area.right) / 2);
    const int32_t cy = int32_t((int64_t(area.top) + area.bottom) / 2);
    for (PointI& p : innerBound)
        p = {cx + RoundHalfAwayFromZero(p.x * scale), cy + RoundHalfAwayFromZero(p.y * scale)};
    return result;
}

bool CLetterLib::PrepareFrame(const LetterParameters* params)
{
    if (!params)
        return false;
    m_lineCount = 0;
    std::wstring text = params->letters;
    if (params->reverse)
        std::reverse(text.begin(), text.end());
    params->lineText = text;
    return CreateLettersCommon(params) && m_letterCount == 1;
}

bool CLetterLib::FitFrameAroundDesign(const LetterParameters* params, const IEmbSubDesign& design,
                                      IEmbSubDesign& frameDesign, IEmbSubDesign& prepDesign, int margin,
                                      const CShapeList& templateList, std::vector<PointI>* innerBound)
{
    if (!PrepareFrame(params))
        return false;
    frameDesign.ClearOtherData();
    frameDesign.ClearStitchesAndColours();
    prepDesign.ClearOtherData();
    prepDesign.ClearStitchesAndColours();
    CShapeList& shape = LetterList(0);
    QorSoftware::CFontDatabase::ApplyProperties(shape, templateList, nullptr);
    const bool flag = m_multiColourRef != 0 || params->connection == 0;
    std::unique_ptr<IEmbSubDesign> prep;
    std::unique_ptr<IEmbSubDesign> result =
        innerBound ? FitShapeAroundDesign(true, shape,
                                          QorSoftware::Qh4::GetBounds(design, QorSoftware::Qh4::EGetBounds::Stitches),
                                          flag, *innerBound, prep)
                   : FitShapeAroundDesign(shape, design, flag, margin, prep);
    if (!result)
        return false;
    QorSoftware::Qh4::StitchAlgorithms::Copy(*result, frameDesign, true);
    if (prep)
        QorSoftware::Qh4::StitchAlgorithms::Copy(*prep, prepDesign, true);
    return true;
}

std::unique_ptr<IEmbSubDesign> CLetterLib::FitFrameAroundArea(const LetterParameters* params, const RectI& area,
                                                              bool scaleToFit, const CShapeList& templateList,
                                                              std::vector<PointI>& innerBound,
                                                              std::unique_ptr<IEmbSubDesign>& prepDesign)
{
    if (!PrepareFrame(params))
        return nullptr;
    CShapeList& shape = LetterList(0);
    QorSoftware::CFontDatabase::ApplyProperties(shape, templateList, nullptr);
    const bool flag = m_multiColourRef != 0 || params->connection == 0;
    return FitShapeAroundDesign(scaleToFit, shape, area, flag, innerBound, prepDesign);
}

} // namespace LetterLib
