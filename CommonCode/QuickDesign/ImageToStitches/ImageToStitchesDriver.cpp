// The driver's steps after the stitch-type decision: the sewing order, the objects of
// every area with colour changes and links, the picture of the areas and an object file.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListTransform.h"
#include "Fundamentals/ArchiverStream.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Platform/Foundation/AtomicFile.h"
#include "QuickDesign/ImageToStitches/ImageToStitches.h"
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"
#include "StitchAlgorithms/ColourSort/ColourSort.h"

#include <algorithm>
#include <cstdlib>

namespace QorSoftware {

namespace {

using ShapeListObjects::CShapeList;

constexpr int32_t kLinkStitchLength = 80;
// A link starting this close (both coordinates) to the last stitched point starts on it.
constexpr int32_t kLinkSnap = 3;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;
// Start value for a running union: any real rectangle replaces all four sides in the first
// min/max. It is inverted, so right minus left has to be computed in 64 bits; with no areas it
// stays inverted and its width comes out negative.
constexpr RectI kNoRect{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF};

// Returns null for an empty list or a last entry without an object, so callers must test the
// result before reading the point.
const PointI* LastPoint(const CShapeList& list)
{
    if (list.empty() || !list.entries().back() || !list.entries().back()->object)
        return nullptr;
    return list.entries().back()->object->GetLastPoint(nullptr);
}

// False also when the list holds no colour yet, which makes the caller insert a colour change
// instead of a link.
bool LastColourMatches(const CShapeList& list, const ColourData& thread)
{
    ColourData last;
    return list.GetLastColour(last) && IsThreadMatch(last, thread, true);
}

PointI Add(PointI a, PointI b) { return {a.x + b.x, a.y + b.y}; }

template <class T, class... Args>
void Append(CShapeList& list, Args&&... args)
{
    list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::make_unique<T>(std::forward<Args>(args)...)));
}

} // namespace

ColourData CImageToStitches::ThreadOf(const CImageArea& area) const
{
    // The checked index can still be out of range when the run has no threads at all, hence the
    // size test and the default record.
    const uint32_t index = CheckedColourIndex(area.colourIndex);
    return index < colours.size() ? colours[index] : ColourData{};
}

void CImageToStitches::DetermineStitchType(size_t index)
{
    if (index >= areas.size())
        return;
    DetermineStitchType(*areas[index], parameters);
    // Only the decision step records the index; ForceSatinStitchType leaves areaIndex as it was.
    // Both ignore an index past the end.
    areas[index]->areaIndex = int32_t(index);
}

void CImageToStitches::ForceSatinStitchType(size_t index)
{
    if (index < areas.size())
        ForceSatinStitchType(*areas[index], parameters);
}

void CImageToStitches::OrderStitchObjects(ISubThreadProgress* progress)
{
    Order(progress, &COrderStitchObjects::OrderStitchObjects);
}

void CImageToStitches::OrderQuickBorderObjects(ISubThreadProgress* progress)
{
    Order(progress, &COrderStitchObjects::OrderQuickBorderObjects);
}

void CImageToStitches::Order(ISubThreadProgress* progress, void (COrderStitchObjects::*ordering)())
{
    // The ordering object works on the areas and colours of this run by address, not on copies,
    // and lives just for this call. Its progress, scale and parameters must be set before the
    // chosen member function runs.
    COrderStitchObjects order(areas, colours);
    order.progress = progress;
    order.mmPerPixelX = order.mmPerPixelY = parameters.mmPerPixel;
    order.parameters = parameters;
    (order.*ordering)();
}

// Walks the areas in their present order, so ordering has to come first. Each stitched area gets
// either a colour change or a link from its predecessor, then its creator's objects, and becomes
// the predecessor of the next one.
void CImageToStitches::CreateCanObjs(CShapeList& list, bool centreFirstColour, ISubThreadProgress* progress)
{
    const size_t n = areas.size();
    const CImageArea* previous = nullptr;
    for (size_t i = 0; i < n; ++i) {
        // Dividing by n - 1 lets the last area report 100: with five areas the steps are 0, 25,
        // 50, 75 and 100. A single area reports 0, which also avoids a division by zero.
        if (progress)
            progress->SetProgress(n > 1 ? int(i * 100 / (n - 1)) : 0);
        CImageArea& area = *areas[i];
        // A skipped area does not become the predecessor, so the link after it still starts from
        // the last area that was processed.
        if (area.flags & CImageArea::kNoStitches)
            continue;
        // Areas handed in from outside may name a thread the run does not have.
        area.colourIndex = CheckedColourIndex(area.colourIndex);
        const ColourData thread = ThreadOf(area);
        // The stitch start is relative to the area's bitmap; adding the offset gives picture
        // coordinates, which the colour change needs.
        const PointI start = Add(area.offset, area.stitchStart);
        const int type = area.creator ? int(area.creator->GetType()) : int(CImageToCanConverter::None);
        bool startFlag = true;
        if (previous) {
            // The start flag is false only when the predecessor links directly and no colour
            // change comes between the two.
            startFlag = previous->linkStitchType != COrderStitchObjects::kLinkDirect;
            const int previousType =
                previous->creator ? int(previous->creator->GetType()) : int(CImageToCanConverter::None);
            // Leaving the underlay forces a colour change even if the thread is the same, as long
            // as an underlay mode is set. Between two underlay areas the thread comparison alone
            // decides.
            const bool afterUnderlay = parameters.underlayMode != 0 && previousType == CImageToCanConverter::Underlay &&
                                       type != CImageToCanConverter::Underlay;
            if (afterUnderlay || !LastColourMatches(list, thread)) {
                Append<ShapeListObjects::SColourStitch>(list, start, thread);
                startFlag = true;
            } else {
                // The link belongs to the predecessor: its link type and link points are used, not
                // those of the current area.
                LinkToNextObject(list, *previous);
            }
        } else if (centreFirstColour) {
            // Centring starts a new design, so whatever the caller had in the list is dropped. The
            // colour goes to half of right and bottom, taken over all areas, including those
            // without stitches: right 400 and bottom 300 give (200, 150).
            list.clear();
            RectI all = kNoRect;
            for (const auto& a : areas)
                all = GetBoundingRectangle(all, *a);
            Append<ShapeListObjects::SColourStitch>(list, PointI{all.right / 2, all.bottom / 2}, thread);
        } else {
            // An existing design is continued: the first colour change sits on its last point, so
            // the position does not move. Without such a point the area's offset is used.
            const PointI* last = LastPoint(list);
            Append<ShapeListObjects::SColourStitch>(list, last ? *last : area.offset, thread);
        }
        // Mirror of the start flag. At this point the list's last colour is this area's own
        // thread, so comparing it with the next area's thread tells whether a colour change will
        // follow; if so, a direct link does not keep the end open.
        bool endFlag = area.linkStitchType != COrderStitchObjects::kLinkDirect;
        if (i + 1 < n && !LastColourMatches(list, ThreadOf(*areas[i + 1])))
            endFlag = true;
        // An area without a creator adds no objects, yet it still becomes the predecessor and its
        // link settings are used for the next area.
        if (area.creator)
            area.creator->ExtractCanObjects(list, true, startFlag, endFlag, area.stitchStart, area.stitchEnd,
                                            warningFlags);
        previous = &area;
    }
    // Runs after the loop because the links read the last entry while the list is being built. It
    // sweeps the whole list, including objects that were there before the call.
    list.entries().remove_if([](const auto& entry) {
        return !entry || !entry->object || entry->object->ObjectName() == ShapeListObjects::ObjectTypes::JumpStitch;
    });
}

void CImageToStitches::LinkToNextObject(CShapeList& list, const CImageArea& area) const
{
    if (area.linkStitchType == 0 || area.linkPoints.size() < 2)
        return;
    PointI from = area.linkPoints[0];
    // Snapping closes tiny gaps. With the last point at (100, 50), a link from (102, 48) starts at
    // (100, 50), while one from (104, 50) is 4 away in x and keeps its own start. The differences
    // are taken in 64 bits so that distant coordinates cannot overflow.
    if (const PointI* last = LastPoint(list);
        last && std::abs(int64_t(from.x) - last->x) <= kLinkSnap && std::abs(int64_t(from.y) - last->y) <= kLinkSnap)
        from = *last;
    // Only the direct link type creates an object; other types leave the list unchanged.
    if (area.linkStitchType == COrderStitchObjects::kLinkDirect)
        Append<ShapeListObjects::SNormalStitch>(list, from, area.linkPoints[1], kLinkStitchLength);
}

void CImageToStitches::AddDesignAreaObjects(CShapeList& list, const ColourData& colour) const
{
    RectI all = kNoRect;
    for (const auto& a : areas)
        all = GetBoundingRectangle(all, *a);
    Append<ShapeListObjects::SColourStitch>(list, PointI{all.right / 2, all.bottom / 2}, colour);
}

RectI CImageToStitches::GetBoundingRectangle(const RectI& rect, const CImageArea& area)
{
    // An area without a bitmap has zero size but its offset still stretches the result. Starting
    // from kNoRect, an area of 30 by 40 at (10, 20) gives {10, 20, 40, 60}.
    const RectI a = COrderStitchObjects::AreaRect(area);
    return {std::min(rect.left, a.left), std::min(rect.top, a.top), std::max(rect.right, a.right),
            std::max(rect.bottom, a.bottom)};
}

RectI CImageToStitches::GetPrepareBitmapRect() const
{
    RectI r = kNoRect;
    for (const auto& a : areas)
        r = GetBoundingRectangle(r, *a);
    return r;
}

std::unique_ptr<Graphics::CColourMap32bit> CImageToStitches::PrepareBitmap(const ImageAreaList& list, RectI& rect) const
{
    rect = kNoRect;
    for (const auto& a : list)
        rect = GetBoundingRectangle(rect, *a);
    // With an empty list the width is -4294967294, which fits only in 64 bits and is rejected
    // below. The pixel limit is tested before anything is allocated.
    const int64_t w = int64_t(rect.right) - rect.left, h = int64_t(rect.bottom) - rect.top;
    if (w <= 0 || h <= 0 || w * h > COrderStitchObjects::kMostMapPixels)
        return nullptr;
    auto picture = std::make_unique<Graphics::CColourMap32bit>(uint32_t(w), uint32_t(h));
    picture->Fill(kOpaqueWhite);
    // Areas are painted in list order, so a later one covers an earlier one where they overlap.
    for (const auto& a : list)
        DrawImageArea(*a, *picture);
    return picture;
}

void CImageToStitches::DrawImageArea(const CImageArea& area, Graphics::CColourMap32bit& picture) const
{
    if (!area.bitmap)
        return;
    // The top byte of the thread colour is replaced, so 0x00123456 is written as 0xFF123456.
    const uint32_t colour = (ThreadOf(area).colours[0] & 0x00FFFFFFu) | kOpaque;
    const SizeI size = area.bitmap->GetSize();
    const SizeI canvas = picture.GetSize();
    uint32_t* pixels = picture.GetData();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int64_t px = int64_t(area.offset.x) + x, py = int64_t(area.offset.y) + y;
            if (px >= 0 && py >= 0 && px < canvas.width && py < canvas.height && area.bitmap->GetPixelUnchecked(x, y))
                pixels[size_t(py) * size_t(canvas.width) + size_t(px)] = colour;
        }
}

std::unique_ptr<Graphics::CColourMap32bit> CImageToStitches::AddSpacingToBmp(const Graphics::CColourMap32bit& picture,
                                                                            SizeI margin)
{
    const SizeI size = picture.GetSize();
    // The margin is added on both sides: 100 pixels with a margin of 10 become 120. A negative
    // margin crops, so -10 gives 80, and the copy loop drops the pixels that fall outside.
    const int64_t w = int64_t(size.width) + 2 * int64_t(margin.width);
    const int64_t h = int64_t(size.height) + 2 * int64_t(margin.height);
    if (w <= 0 || h <= 0 || w * h > COrderStitchObjects::kMostMapPixels)
        return nullptr;
    auto spaced = std::make_unique<Graphics::CColourMap32bit>(uint32_t(w), uint32_t(h));
    spaced->Fill(kOpaqueWhite);
    const uint32_t* from = picture.GetData();
    uint32_t* to = spaced->GetData();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int64_t tx = x + int64_t(margin.width), ty = y + int64_t(margin.height);
            if (tx >= 0 && ty >= 0 && tx < w && ty < h)
                to[size_t(ty) * size_t(w) + size_t(tx)] = from[size_t(y) * size_t(size.width) + size_t(x)];
        }
    return spaced;
}

bool CImageToStitches::SaveCanFile(const CShapeList& list, const Graphics::CColourMap32bit& picture,
                                   const std::string& utf8Path, const ShapeListObjects::HoopInfo& hoop, SizeI margin)
{
    const SizeI original = picture.GetSize();
    std::unique_ptr<Graphics::CColourMap32bit> spaced;
    SizeI size = original;
    if (margin.width != 0 || margin.height != 0) {
        spaced = AddSpacingToBmp(picture, margin);
        if (!spaced)
            return false;
        size = spaced->GetSize();
    }
    if (size.width <= 0 || size.height <= 0)
        return false;
    // The hoop's sides are swapped when natural is 1, so the fit and the centre below both use the
    // turned hoop.
    const bool turned = hoop.natural == 1;
    const int64_t hoopW = turned ? hoop.height : hoop.width;
    const int64_t hoopH = turned ? hoop.width : hoop.height;
    const RectI fitted = Maths::FitRectInsideRect(RectI{0, 0, size.width, size.height},
                                                  RectI{0, 0, int32_t(hoopW), int32_t(hoopH)});
    // One factor serves both axes, so the design keeps its proportions; the smaller ratio keeps it
    // within the fitted rectangle.
    const double scale = std::min(double(fitted.right - fitted.left) / size.width,
                                  double(fitted.bottom - fitted.top) / size.height);
    CShapeList copy;
    list.CloneTo(copy, CShapeList::ECloneToMode::WithFlagsAndGroups);
    copy.AlterPoints(
        [&](PointI& p) {
            // The picture's centre lands on the hoop's centre. The unpadded size is used because
            // the margin is equal on opposite sides and changes only the scale. For a picture 400
            // wide, a hoop 2000 wide and scale 4, x = 300 becomes 1000 + 100 * 4 = 1400.
            p = {int32_t(hoopW / 2) + Maths::RoundHalfAwayFromZero((p.x - original.width / 2) * scale),
                 int32_t(hoopH / 2) + Maths::RoundHalfAwayFromZero((p.y - original.height / 2) * scale)};
        },
        false);
    // The design is serialised in memory first, so an exception while saving returns false before
    // the target file is touched.
    Archivers::MemoryStreamRW bytes;
    try {
        ShapeListObjects::Save(copy, bytes, hoop, {}, nullptr, {}, {}, ShapeListObjects::SchemaWriteVersion::Current);
    } catch (const std::exception&) {
        return false;
    }
    return QorPlatform::Foundation::WriteFileAtomically(utf8Path, bytes.GetBytes());
}

bool CImageToStitches::SaveCanFile(const CShapeList& list, const Graphics::CColourMap32bit& picture,
                                   const std::string& utf8Path, double scale, const ShapeListObjects::HoopInfo& hoop,
                                   SizeI margin)
{
    if (scale == 1.0)
        return SaveCanFile(list, picture, utf8Path, hoop, margin);
    CShapeList scaled;
    // The fit depends on the picture's size alone, so this extra scale is not cancelled by it. The
    // caller's list stays as it is.
    ShapeListObjects::Helpers::CloneScaled(list, scale, scaled);
    return SaveCanFile(scaled, picture, utf8Path, hoop, margin);
}

bool CImageToStitches::SaveCanFile(const CShapeList& list, const std::string& utf8Path, double scale, SizeI margin,
                                   const ShapeListObjects::HoopInfo& hoop) const
{
    RectI rect;
    // Only the size of this picture matters for saving; its rectangle is not needed here.
    const auto picture = PrepareBitmap(areas, rect);
    if (!picture)
        return false;
    return SaveCanFile(list, *picture, utf8Path, scale, hoop, margin);
}

} // namespace QorSoftware
