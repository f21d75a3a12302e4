// Stitch operations of the document: selecting stitches, inserting and deleting stitches
// and commands at a clicked point, moving one stitch, and the refresh that follows a
// stitch change.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/Doc/UndoRedoHelper.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tooltips.h"
#include "Apps/Modify/View/View.h"
#include "Fundamentals/TextConversions.h"
#include "Localization/ILocalization.h"
#include "Maths/CurveToPixels.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "SkeinhubUI1/Pickers/SmallEditors/StopCommandComment.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/ModifyStitch/StitchCommands.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <cmath>
#include <limits>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

namespace {

// Millimetres to design units, half away from zero; nothing for what leaves 32 bits.
std::optional<int64_t> DesignUnitsFromMillimetres(float mm)
{
    // One design unit is a tenth of a millimetre, hence the factor of 10. The value is widened to
    // double first, so the product does not lose more precision in float.
    const double units = double(mm) * 10.0;
    if (!std::isfinite(units))
        return std::nullopt;
    // Both signs round symmetrically: 0.25 mm is 2.5 units and gives 3, while -0.25 mm takes the
    // second branch, -floor(0.5 + 2.5), and gives -3.
    const double rounded = units > 0 ? std::floor(units + 0.5) : -std::floor(0.5 - units);
    if (rounded < double(std::numeric_limits<int32_t>::min()) || rounded > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    // The value fits 32 bits here, but it is returned as 64 so that editStitchIndex can add and
    // subtract stitch coordinates without overflow.
    return int64_t(rounded);
}

// One coordinate rounded half away from zero; nothing for NaN, infinities and what
// leaves 32 bits (its conversion would be undefined).
std::optional<int32_t> ModifyRoundedCoordinate(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double rounded = v > 0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
    if (rounded < double(std::numeric_limits<int32_t>::min()) || rounded > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int32_t(rounded);
}

// A point is usable only if both coordinates are; one bad coordinate rejects the whole point, so
// callers never see half a conversion.
std::optional<CommonTypes::PointI> ModifyRoundedPoint(Foundation::Point p)
{
    const auto x = ModifyRoundedCoordinate(p.x), y = ModifyRoundedCoordinate(p.y);
    if (!x || !y)
        return std::nullopt;
    return CommonTypes::PointI{*x, *y};
}

// Truncated toward zero, as the stitch insertion searches.
std::optional<CommonTypes::PointI> ModifyTruncatedPoint(Foundation::Point p)
{
    // The limits lie one beyond the 32-bit range and are excluded, because the fraction is dropped
    // afterwards: 2147483647.9 still becomes 2147483647, and -2147483648.5 becomes -2147483648.
    // NaN fails the isfinite test.
    const auto inRange = [](double v) { return std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0; };
    if (!inRange(p.x) || !inRange(p.y))
        return std::nullopt;
    // The cast drops the fraction, so 10.7 becomes 10 and -10.7 becomes -10, where
    // ModifyRoundedPoint would give 11 and -11.
    return CommonTypes::PointI{int32_t(p.x), int32_t(p.y)};
}

// Tolerances and radii of 0, negative or NaN find nothing.
bool ModifyUsableTolerance(double t) { return t > 0; }

// Takes the 64-bit sum of a coordinate and an offset and tells whether it can be stored back into
// a 32-bit stitch position.
bool FitsDesignUnits(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

} // namespace

// Gate for the stitch operations: it hands out the active entry only when that is an embroidery
// design, and null otherwise. Callers test for null once and then dereference zudizoRuzodeDesign,
// and often its subDesign, without further checks, so an entry that passes here must have both.
std::shared_ptr<CModifyDesign> Document::EligibleActiveEntry() const
{
    auto entry = ActiveEntry();
    return EntryType(entry.get()) == int32_t(Qh4::EmbSubDesignType::Embroidery) ? entry : nullptr;
}

// Brings the selection back within the visible stitches. The draw state is advanced whether or not
// the selection changes, but the notification and the redraw follow only when
// ContainSelectedToVisibleStitches reports true.
void Document::adjustSelectedForVisibleStitches()
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    entry->IncrementDrawStateKeepingContent();
    if (StitchEditing::ContainSelectedToVisibleStitches(*entry->zudizoRuzodeDesign)) {
        ObjC::BumpForDocumentChange(kChangedSelection, shared_from_this(), this);
        RedrawMainView();
    }
}

// Sends the selection notification and redraws even if nothing was selected before; there is no
// test for a real change.
void Document::clearSelection()
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    StitchEditing::ClearSelection(*entry->zudizoRuzodeDesign);
    ObjC::BumpForDocumentChange(kChangedSelection, shared_from_this(), this);
    RedrawMainView();
}

// Common refresh after an operation has changed a design. It hides irrelevant long stitches first,
// then sets the sliders from the draw range and the stitch count, and sends the notification last,
// so listeners find the finished state. It does not redraw the main view; callers do that
// afterwards. A null entry does nothing.
void Document::PostOp(const std::shared_ptr<CModifyDesign>& entry)
{
    if (!entry)
        return;
    // An entry without a stitch design gets all three slider values set to 1, and the notification
    // below is still sent.
    if (!entry->zudizoRuzodeDesign) {
        setSlidersWithLo(1, 1, 1);
    } else {
        const auto& design = *entry->zudizoRuzodeDesign;
        if (design.subDesign && design.subDesign->GetType() == Qh4::EmbSubDesignType::Embroidery)
            StitchAlgorithms::HideIrrelevantLongStitches(*design.subDesign);
        // The values are widened to 64 bits before the 1 is added, then cut to the largest
        // int32_t. A value of 4294967295 therefore ends as 2147483647 and does not wrap to 0.
        const auto clampInt = [](uint64_t v) { return int32_t(std::min<uint64_t>(v, uint64_t(INT32_MAX))); };
        // Slider positions count from 1 while the draw range counts from 0. A draw range of 0 to
        // 99 in a design of 100 stitches gives 1, 100 and an upper end of 101.
        setSlidersWithLo(clampInt(uint64_t(design.drawRange.first) + 1), clampInt(uint64_t(design.drawRange.second) + 1),
                         design.subDesign ? clampInt(uint64_t(design.subDesign->GetStitchCount()) + 1) : 1);
    }
    ObjC::BumpForDocumentChange(kChangedThreadColours | kChangedColourVisibility | kChangedStitches | kChangedVisibleRange,
                                shared_from_this(), this);
}

// Moves a stitch to a position given in millimetres. With absolute set, x and y are the new
// position and only this stitch moves. Otherwise they are the offset from the stitch before it,
// and all later stitches shift by the same amount, so the shape after the edited stitch is kept.
// Either the whole move happens or none of it.
void Document::editStitchIndex(uint32_t index, float x, float y, bool absolute)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto& sub = *entry->zudizoRuzodeDesign->subDesign;
    const size_t count = sub.GetStitchCount();
    const auto X = DesignUnitsFromMillimetres(x), Y = DesignUnitsFromMillimetres(y);
    // A stitch past the end or a value that is no design position moves nothing and
    // takes no checkpoint.
    if (index >= count || !X || !Y)
        return;
    const auto current = sub.GetStitchAt(index);
    int64_t dx = 0, dy = 0;
    if (absolute) {
        dx = *X - current.pt.x;
        dy = *Y - current.pt.y;
    } else {
        // The first stitch has no predecessor and stands in for it, so x and y become a plain
        // shift of the whole design. Otherwise, with the previous stitch at 100, this one at 130
        // and x at 5 mm (50 units), dx is 100 + 50 - 130 = 20, which puts this stitch at 150.
        const auto previous = index == 0 ? current : sub.GetStitchAt(index - 1);
        dx = int64_t(previous.pt.x) + *X - current.pt.x;
        dy = int64_t(previous.pt.y) + *Y - current.pt.y;
    }
    // Every moved stitch has to stay a design position.
    const size_t last = absolute ? index : count - 1;
    // A separate pass checks all the new positions before anything is written. Checking inside the
    // writing loop could stop halfway, with part of the design moved and an undo step already
    // taken.
    for (size_t i = index; i <= last; ++i) {
        const auto p = i == index ? current.pt : sub.GetStitchAt(unsigned(i)).pt;
        // dx and dy are 64 bits wide, so these sums are made in 64 bits and cannot wrap before the
        // range test.
        if (!FitsDesignUnits(p.x + dx) || !FitsDesignUnits(p.y + dy))
            return;
    }
    m_designList.IncrementDesignDrawState();
    // Taken after the last early return and before the first write, so the step belongs to a real
    // edit and precedes the new positions.
    checkpointWithActionName(kUndoEditStitch);
    for (size_t i = index; i <= last; ++i) {
        // The stitch is read whole and only its position replaced, so its type and other data go
        // back unchanged.
        auto s = sub.GetStitchAt(unsigned(i));
        s.pt.x = int32_t(s.pt.x + dx);
        s.pt.y = int32_t(s.pt.y + dy);
        sub.SetStitchAt(s, unsigned(i));
    }
    // PostOp is not called: the number of stitches is the same, so the sliders need no update and
    // a stitch notification is enough.
    ObjC::BumpForDocumentChange(kChangedStitches, shared_from_this(), this);
    RedrawMainView();
}

// ---- selection (no undo step)

bool Document::hasSelection() const
{
    auto entry = EligibleActiveEntry();
    return entry && StitchEditing::HasSelection(*entry->zudizoRuzodeDesign);
}

void Document::selectAllVisibleStitches()
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    StitchEditing::SelectAllVisibleStitches(*entry->zudizoRuzodeDesign);
    ObjC::BumpForDocumentChange(kChangedSelection, shared_from_this(), this);
    RedrawMainView();
}

// Selects or deselects visible stitches by a polygon in design coordinates; the other area
// selections end here too. All points are converted before the design is touched, so one unusable
// point leaves the current selection as it was, even for kSelectReplace.
void Document::selectUsingPolygon(const std::vector<Foundation::Point>& points, int32_t type)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    std::vector<CommonTypes::PointI> rounded;
    rounded.reserve(points.size());
    for (const auto& p : points) {
        const auto r = ModifyRoundedPoint(p);
        if (!r)
            return;
        rounded.push_back(*r);
    }
    // The selection call takes its count as an int, so a longer list is refused before the cast
    // could change its value.
    if (rounded.size() > size_t(std::numeric_limits<int>::max()))
        return;
    auto& design = *entry->zudizoRuzodeDesign;
    if (type == kSelectReplace)
        StitchEditing::ClearSelection(design);
    // The last argument chooses between adding and removing: only kSelectRemove takes stitches
    // away, and the other types add. For kSelectReplace the selection was emptied just above, so
    // adding amounts to replacing.
    StitchEditing::PolygonSelectVisibleStitches(design, rounded.data(), int(rounded.size()), type != kSelectRemove);
    ObjC::BumpForDocumentChange(kChangedSelection, shared_from_this(), this);
    RedrawMainView();
}

// Turns a curve outline into a polygon of pixel points and passes it to selectUsingPolygon. Each
// point needs its entry in kinds, so a shorter kinds list is refused; extra entries are ignored
// because the count passed on is that of the points.
void Document::selectUsingCurve(const std::vector<Foundation::Point>& points, const std::vector<int32_t>& kinds,
                                int32_t type)
{
    if (points.empty() || kinds.size() < points.size() || points.size() > size_t(std::numeric_limits<int>::max()))
        return;
    std::vector<CommonTypes::PointI> rounded;
    rounded.reserve(points.size());
    for (const auto& p : points) {
        const auto r = ModifyRoundedPoint(p);
        if (!r)
            return;
        rounded.push_back(*r);
    }
    std::vector<CommonTypes::PointI> line;
    Maths::QorCurveToPixels2(line, rounded.data(), kinds.data(), int(rounded.size()), nullptr);
    // The flattened points are 32-bit integers, which a double holds exactly, so the rounding in
    // selectUsingPolygon returns the same values.
    std::vector<Foundation::Point> polygon;
    polygon.reserve(line.size());
    for (const auto& p : line)
        polygon.push_back({double(p.x), double(p.y)});
    selectUsingPolygon(polygon, type);
}

// The edges are narrowed to float, and the far ones are added up before narrowing. The corners are
// listed going round the rectangle, so the polygon's sides do not cross. An origin x of 10.25 with
// a width of 20.5 gives edges 10.25 and 30.75, which selectUsingPolygon rounds to 10 and 31.
void Document::selectUsingRect(Foundation::Rect rect, int32_t type)
{
    const double x = float(rect.origin.x), y = float(rect.origin.y);
    const double r = float(rect.origin.x + rect.size.width), b = float(rect.origin.y + rect.size.height);
    selectUsingPolygon({{x, y}, {r, y}, {r, b}, {x, b}}, type);
}

// Selects by a click on a stitch point. With kSelectReplace the old selection is cleared before
// the search, so a click that hits nothing deselects everything. The refresh at the end runs
// whether or not a stitch was found.
void Document::selectStitchUsingCoordinate(Foundation::Point p, int32_t type, float tolerance, float radius)
{
    if (auto entry = EligibleActiveEntry()) {
        auto& design = *entry->zudizoRuzodeDesign;
        entry->IncrementDesignDrawState();
        if (type == kSelectReplace)
            StitchEditing::ClearSelection(design);
        const auto point = ModifyRoundedPoint(p);
        uint32_t index = 0, colour = 0;
        // The point and both limits are tested before the search; if one is unusable, the click
        // counts as a miss.
        if (point && ModifyUsableTolerance(tolerance) && ModifyUsableTolerance(radius) &&
            StitchEditing::FindNearestStitchPoint(design, *point, radius, index, colour, tolerance)) {
            // Extending selects a range up to the stitch found. The other types select that one
            // stitch, and the last argument is true only for toggling.
            if (type == kSelectExtend)
                StitchEditing::RangeSelectVisibleStitches(design, index);
            else
                StitchEditing::SelectVisibleStitch(design, index, type == kSelectToggle);
        }
    }
    // Uses ActiveEntry rather than the embroidery gate, so the sliders are also refreshed for an
    // active design of another type that has a sub-design.
    if (auto active = ActiveEntry(); active && active->HasSubDesign())
        PostOp(active);
    ObjC::BumpForDocumentChange(kChangedSelection, shared_from_this(), this);
    RedrawMainView();
}

// Selects or deselects a whole colour block. The click finds the nearest stitch, but only that
// stitch's colour block is used, not its index. As in selectStitchUsingCoordinate, kSelectReplace
// clears first, so a miss leaves nothing selected.
void Document::selectColourUsingCoordinate(Foundation::Point p, int32_t type, float tolerance)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto& design = *entry->zudizoRuzodeDesign;
    entry->IncrementDesignDrawState();
    if (type == kSelectReplace)
        StitchEditing::ClearSelection(design);
    const auto point = ModifyRoundedPoint(p);
    uint32_t index = 0, colour = 0;
    if (point && ModifyUsableTolerance(tolerance) &&
        StitchEditing::FindNearestStitch(design, *point, tolerance, index, colour))
        StitchEditing::ColourBlockSelectStitches(design, colour, type != kSelectRemove);
    ObjC::BumpForDocumentChange(kChangedSelection, shared_from_this(), this);
    RedrawMainView();
}

// ---- insertion and deletion

namespace {

// The segment hit at a point: its start stitch and colour block.
struct ModifySegmentHit {
    // The segment runs from this stitch to the one after it, so code that needs the far end reads
    // stitch + 1 and new stitches go in at stitch + 1.
    uint32_t stitch = 0, colour = 0;
};

// Shared search of the insertion commands. The point arrives as an optional so that callers can
// pass a conversion result directly: a failed conversion, an unusable tolerance and a plain miss
// all come back as nothing.
std::optional<ModifySegmentHit> ModifyFindSegment(const StitchEditing::CZudizoRuzodeDesign& design,
                                                  std::optional<CommonTypes::PointI> point, double tolerance)
{
    ModifySegmentHit hit;
    if (!point || !ModifyUsableTolerance(tolerance) ||
        !StitchEditing::FindNearestStitch(design, *point, tolerance, hit.stitch, hit.colour))
        return std::nullopt;
    return hit;
}

} // namespace

// Reports both ends of the segment under the point and the thread of its colour block. The output
// arguments are written only on a hit; after false they keep what the caller had in them. The
// positions are whole design units, so they can be rounded back exactly, which the exact
// comparison in insertStitchesAfterSegment depends on.
bool Document::getInsertStitchesStartPoint(Foundation::Point p, double tolerance, Foundation::Point& point,
                                           Foundation::Point& next, Qh4::CEmbThread& thread) const
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return false;
    const auto& design = *entry->zudizoRuzodeDesign;
    const auto hit = ModifyFindSegment(design, ModifyRoundedPoint(p), tolerance);
    if (!hit)
        return false;
    thread = entry->GetThread(hit->colour);
    const auto from = design.subDesign->GetStitchAt(hit->stitch).pt;
    const auto to = design.subDesign->GetStitchAt(hit->stitch + 1).pt;
    point = {double(from.x), double(from.y)};
    next = {double(to.x), double(to.y)};
    return true;
}

namespace {

// The visible segment (its start stitch) that runs exactly from `from` to `next`, the
// one nearest to `near` where several do (the first of equals).
std::optional<uint32_t> ModifyFindExactSegment(const StitchEditing::CZudizoRuzodeDesign& design, CommonTypes::PointI from,
                                               CommonTypes::PointI next, std::optional<CommonTypes::PointI> near)
{
    // A segment is recognised at its end stitch, which must be of type Stitch and visible, so the
    // result is that index minus one. If matches end at stitches 11 and 41, at distances 8 and 3
    // from near, the result is 40.
    std::optional<uint32_t> found;
    double best = std::numeric_limits<double>::infinity();
    CommonTypes::PointI previous{};
    StEdAlgorithms::WalkPositions(*design.subDesign, [&](const Qh4::CEmbStitch& s, uint32_t i, uint32_t block) {
        // The first record has nothing before it, and previous still holds its initial zeros then;
        // without i > 0 it could match a segment starting at the origin.
        if (i > 0 && s.stitchType == Qh4::EmbStitchType::Stitch && previous == from && s.pt == next &&
            StEdAlgorithms::IsVisibleInDesign(design, i, block)) {
            // Without a usable near point each match has distance 0, so the first one found is
            // kept.
            const double d = near ? StitchEditing::GetDistanceToStitch(previous, s.pt, *near) : 0;
            if (!found || d < best) {
                best = d;
                found = i - 1;
            }
        }
        // Updated for each record whatever its type, so a segment that starts where a jump ended
        // is matched too.
        previous = s.pt;
        return true;
    });
    return found;
}

} // namespace

// Last part of both stitch insertions; the caller has already taken the checkpoint. Without a
// stitch nothing is inserted, but the refresh still runs.
void Document::InsertStitchesAfter(const std::shared_ptr<CModifyDesign>& entry, std::optional<uint32_t> stitch,
                                   const std::vector<Foundation::Point>& points)
{
    auto& design = *entry->zudizoRuzodeDesign;
    if (stitch) {
        // In one go: a long line of clicks is one move of the stitches after it.
        std::vector<CommonTypes::PointI> rounded;
        rounded.reserve(points.size());
        // A point that cannot be converted is dropped and the rest are inserted, unlike the
        // selection polygon, where one such point rejects the whole list.
        for (const auto& q : points)
            if (const auto r = ModifyRoundedPoint(q))
                rounded.push_back(*r);
        // The new stitches go between the two ends of the segment: for a hit on stitch 7 the first
        // new one takes index 8 and the old stitch 8 follows the last of them.
        StitchEditing::InsertStitches(design, *stitch + 1, rounded);
    }
    PostOp(entry);
    RedrawMainView();
}

void Document::insertStitchesAtPoint(Foundation::Point p, const std::vector<Foundation::Point>& points, double tolerance)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    // Before the search: a miss still leaves its (empty) step.
    checkpointWithActionName(kUndoInsertStitches);
    const auto hit = ModifyFindSegment(*entry->zudizoRuzodeDesign, ModifyTruncatedPoint(p), tolerance);
    InsertStitchesAfter(entry, hit ? std::optional<uint32_t>(hit->stitch) : std::nullopt, points);
}

// Finds the segment by the exact positions of its two ends instead of by a tolerance around a
// click. Where several segments lie on top of each other, near decides which one is meant. As in
// insertStitchesAtPoint, the checkpoint comes before the search.
void Document::insertStitchesAfterSegment(Foundation::Point from, Foundation::Point next, Foundation::Point near,
                                          const std::vector<Foundation::Point>& points)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    checkpointWithActionName(kUndoInsertStitches);
    const auto a = ModifyRoundedPoint(from), b = ModifyRoundedPoint(next);
    std::optional<uint32_t> stitch;
    // Both ends are required, but near may fail to convert; the search then takes the first match.
    if (a && b)
        stitch = ModifyFindExactSegment(*entry->zudizoRuzodeDesign, *a, *b, ModifyRoundedPoint(near));
    InsertStitchesAfter(entry, stitch, points);
}

namespace {

// A file's stop record holds a 16-bit length: a longer comment would fail every save.
constexpr size_t kModifyMaxStopTextBytes = 0xFFFF;

// Valid UTF-8 cut at a character boundary within what a file can hold.
std::string ModifyStorableStopText(const std::string& text)
{
    // The text is made valid UTF-8 before its length is measured, because the cut below relies on
    // well-formed characters.
    std::string out = ModifyValidUtf8(text);
    if (out.size() <= kModifyMaxStopTextBytes)
        return out;
    size_t end = kModifyMaxStopTextBytes;
    // out[end] is the first byte to be cut off. If it is a continuation byte (binary 10xxxxxx),
    // the cut falls inside a character, so it moves back to that character's first byte. With a
    // three-byte character starting at byte 65534, end goes from 65535 to 65534 and the whole
    // character is dropped.
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80)
        --end;
    out.resize(end);
    return out;
}

} // namespace

// Shows the stop comment editor filled with the given comment. The done callback runs only when
// the sheet ends with code 1, and it gets the text already cut to a storable length. With no
// window to attach to, the call returns and done is never run.
void Document::RunStopCommentSheet(const std::string& comment, std::function<void(const std::string&)> done)
{
    auto parent = WindowForSheet();
    if (!parent)
        return;
    auto controller = Foundation::Make<StopCommandComment>();
    controller->setComment(comment);
    auto view = controller->GetView();
    auto sheet = Foundation::Make<AppKit::Window>(view->Frame());
    sheet->SetContentView(view);
    // The controller lives until the sheet ends, then goes with the completion.
    parent->BeginSheet(sheet, [controller, done = std::move(done)](long code) {
        if (code == 1)
            done(ModifyStorableStopText(controller->comment()));
    });
}

// Lets the user pick a thread for a colour change at the clicked segment. It returns false only
// when there is no embroidery design to work on; a miss, or having no window for the sheet, still
// returns true. The change itself happens later, in the completion.
bool Document::insertColourAtPoint(Foundation::Point p, double tolerance)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return false;
    const auto hit = ModifyFindSegment(*entry->zudizoRuzodeDesign, ModifyRoundedPoint(p), tolerance);
    auto parent = WindowForSheet();
    if (!hit || !parent)
        return true;
    auto picker = ThreadSelectorViewController::initWithEffects(false, SharedData::configureSettings().IsMetricAsBool());
    picker->setInitialThread(entry->GetThread(hit->colour));
    m_colourPicker = picker;
    // The completion holds the document weakly, so an open sheet does not keep a closed document
    // alive, while the entry is held strongly and stays valid even if another design becomes
    // active.
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    // The picker lives until the sheet ends; the entry and stitch are those of the click.
    parent->BeginSheet(picker->makeSheetWindow(), [weak, picker, entry, stitch = hit->stitch](long code) {
        auto doc = weak.lock();
        if (!doc)
            return;
        const auto thread = picker->selectedThread();
        if (code == 1 && thread) {
            // Taken only once a thread has been accepted, so cancelling leaves no undo step.
            doc->checkpointWithActionName(kUndoInsertColour);
            entry->IncrementDesignDrawState();
            StitchEditing::InsertColour(*entry->zudizoRuzodeDesign, *thread, stitch);
            QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromColourData(&*thread);
        }
        // Runs after cancelling as well, unlike the checkpoint and the insertion.
        doc->PostOp(entry);
        doc->RedrawMainView();
    });
    return true;
}

// The segment is looked up at the click, then the comment is asked for, and only an accepted
// comment leads to the checkpoint and the stop. A miss opens no sheet.
void Document::insertStopAtPoint(Foundation::Point p, double tolerance)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    const auto hit = ModifyFindSegment(*entry->zudizoRuzodeDesign, ModifyRoundedPoint(p), tolerance);
    if (!hit)
        return;
    // The entry and stitch found at the click, even if another design is active by then.
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    RunStopCommentSheet({}, [weak, entry, stitch = hit->stitch](const std::string& text) {
        auto doc = weak.lock();
        if (!doc)
            return;
        doc->checkpointWithActionName(kUndoInsertStop);
        StitchEditing::InsertStop(*entry->zudizoRuzodeDesign, stitch, text);
        doc->PostOp(entry);
        doc->RedrawMainView();
    });
}

void Document::editStopAtPoint(Foundation::Point p, double tolerance)
{
    uint32_t stitch = 0;
    auto entry = EligibleActiveEntry();
    // The index test comes last because it needs the stitch that findNearestStopCommand has just
    // written. A negative stop index means the stitch carries no stop, so there is nothing to
    // edit.
    if (!entry || !findNearestStopCommand(p, tolerance, stitch) ||
        StitchEditing::GetStopIndex(*entry->zudizoRuzodeDesign, stitch) < 0)
        return;
    // The present message goes into the sheet as its starting text. The stitch index is kept for
    // the completion, which writes the new message to the same stitch.
    std::string message;
    StitchEditing::GetStopMessage(*entry->zudizoRuzodeDesign, stitch, message);
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    RunStopCommentSheet(message, [weak, entry, stitch](const std::string& text) {
        auto doc = weak.lock();
        if (!doc)
            return;
        doc->checkpointWithActionName(kUndoEditStop);
        StitchEditing::SetStopMessage(*entry->zudizoRuzodeDesign, stitch, text);
        doc->PostOp(entry);
        doc->RedrawMainView();
    });
}

// Updates the caller's list of nearby stops and returns true only if it changed, so a caller can
// skip work while the result stays the same. An unusable point or tolerance counts as finding no
// stops and so empties a list that had some. Without an embroidery design the list is left alone.
bool Document::findStopsNearPoint(Foundation::Point p, double tolerance, std::vector<uint32_t>& stops) const
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return false;
    std::vector<uint32_t> found;
    const auto point = ModifyRoundedPoint(p);
    if (point && ModifyUsableTolerance(tolerance))
        StitchEditing::FindStopsNearPoint(*entry->zudizoRuzodeDesign, *point, tolerance, found);
    if (found == stops)
        return false;
    stops = std::move(found);
    return true;
}

bool Document::getStopAtStitchIndex(uint32_t index, std::string& text) const
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return false;
    const auto& design = *entry->zudizoRuzodeDesign;
    const int32_t number = StitchEditing::GetStopIndex(design, index);
    if (number < 0)
        return false;
    std::string message;
    StitchEditing::GetStopMessage(design, index, message);
    // Stops count from 0 inside and from 1 in the text: stop index 2 with the message "Change
    // hoop" reads "3 Change hoop". The sum is made in 64 bits, so the largest index cannot
    // overflow.
    text = std::to_string(int64_t(number) + 1) + " " + message;
    return true;
}

// The result has one text per requested index, in the same order, and an index without a stop
// keeps an empty string. The stop numbers are fetched in one call for the whole list, and the
// texts are built as in getStopAtStitchIndex.
std::vector<std::string> Document::getStopsAtStitchIndices(const std::vector<uint32_t>& indices) const
{
    std::vector<std::string> texts(indices.size());
    auto entry = EligibleActiveEntry();
    if (!entry)
        return texts;
    const auto& design = *entry->zudizoRuzodeDesign;
    const auto numbers = StitchEditing::GetStopIndices(design, indices);
    for (size_t k = 0; k < indices.size(); ++k) {
        if (numbers[k] < 0)
            continue;
        std::string message;
        StitchEditing::GetStopMessage(design, indices[k], message);
        texts[k] = std::to_string(int64_t(numbers[k]) + 1) + " " + message;
    }
    return texts;
}

// The search comes before the checkpoint, so a click that misses leaves no undo step, unlike the
// stitch insertions above.
void Document::insertTrimAtPoint(Foundation::Point p, double tolerance)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto& design = *entry->zudizoRuzodeDesign;
    const auto hit = ModifyFindSegment(design, ModifyRoundedPoint(p), tolerance);
    if (!hit)
        return;
    checkpointWithActionName(kUndoInsertTrim);
    StitchEditing::InsertTrim(design, hit->stitch, false);
    PostOp(entry);
    RedrawMainView();
}

// Adds a tie-on for kind 0 or a tie-off for kind 1 at the clicked segment. It returns false
// without a design, on a miss, or when the stitch cannot take a tie; in that last case an alert
// says so. None of these takes a checkpoint.
bool Document::insertTieAtPoint(Foundation::Point p, int32_t kind, double tolerance)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return false;
    auto& design = *entry->zudizoRuzodeDesign;
    const auto hit = ModifyFindSegment(design, ModifyRoundedPoint(p), tolerance);
    if (!hit)
        return false;
    if (!StitchEditing::CanAddTie(design, hit->stitch)) {
        const auto localized = [](const std::string& english) {
            // Falls back to the English text when there is no translation, so the alert is never
            // blank.
            return Localization::TranslateEnglishText(english).value_or(english);
        };
        RunAlertPanel_Critical(localized("Error"),
                               localized("This stitch will not be stitched and cannot have a tie placed on it."));
        return false;
    }
    checkpointWithActionName(kUndoInsertTie);
    if (kind == 0)
        StitchEditing::AddTieOn(design, hit->stitch);
    else if (kind == 1)
        StitchEditing::AddTieOff(design, hit->stitch);
    PostOp(entry);
    RedrawMainView();
    return true;
}

bool Document::insertTieOnAtPoint(Foundation::Point p, double tolerance)
{
    // Has to be a named local: the scope then lasts until insertTieAtPoint has taken its own
    // checkpoint inside, whereas a temporary would end before the call.
    SetUnsetNextCheckpointScope scope(std::static_pointer_cast<Document>(shared_from_this()), kUndoInsertTieOn);
    return insertTieAtPoint(p, 0, tolerance);
}

bool Document::insertTieOffAtPoint(Foundation::Point p, double tolerance)
{
    SetUnsetNextCheckpointScope scope(std::static_pointer_cast<Document>(shared_from_this()), kUndoInsertTieOff);
    return insertTieAtPoint(p, 1, tolerance);
}

// Returns the colour block of the nearest colour command, or -1 if there is none. The index is
// written only on success, by way of a local, so after -1 the caller's value is unchanged.
int32_t Document::findNearestColourCommand(Foundation::Point p, double tolerance, uint32_t& index) const
{
    auto entry = EligibleActiveEntry();
    const auto point = ModifyRoundedPoint(p);
    if (!entry || !point || !ModifyUsableTolerance(tolerance))
        return -1;
    uint32_t found = 0;
    const uint32_t block = StitchEditing::FindNearestColourCommand(*entry->zudizoRuzodeDesign, *point, tolerance, found);
    // Besides the "none" value, a block number above 2147483647 is refused, since as an int32_t it
    // could come out negative and look like a failure.
    if (block == StitchEditing::kNoColourBlock || block > uint32_t(std::numeric_limits<int32_t>::max()))
        return -1;
    index = found;
    return int32_t(block);
}

bool Document::findNearestStopCommand(Foundation::Point p, double tolerance, uint32_t& index) const
{
    auto entry = EligibleActiveEntry();
    const auto point = ModifyRoundedPoint(p);
    return entry && point && ModifyUsableTolerance(tolerance) &&
           StitchEditing::FindNearestStopCommand(*entry->zudizoRuzodeDesign, *point, tolerance, index);
}

// Stops take precedence: the colour search runs only if no stop is in reach, so index belongs to
// whichever command was found first.
bool Document::canAddApplique(Foundation::Point p, double tolerance, uint32_t& index) const
{
    return findNearestStopCommand(p, tolerance, index) || findNearestColourCommand(p, tolerance, index) >= 0;
}

// Deletes the nearest command within the tolerance. Nothing is changed and no undo step taken
// until one has been found.
void Document::deleteCommandAtPoint(Foundation::Point p, double tolerance)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return;
    auto& design = *entry->zudizoRuzodeDesign;
    const auto point = ModifyRoundedPoint(p);
    uint32_t index = 0;
    if (!point || !ModifyUsableTolerance(tolerance) || !StitchEditing::FindNearestCommand(design, *point, tolerance, index))
        return;
    entry->IncrementDesignDrawState();
    checkpointWithActionName(kUndoDeleteCommand);
    StitchEditing::DeleteCommand(design, index);
    PostOp(entry);
    RedrawMainView();
}

// Deletes the selected stitches or, with no selection, all the visible ones; hidden stitches then
// stay. It returns false only when there is no embroidery design.
bool Document::deleteSelectedOrVisible(const std::string& undoName)
{
    auto entry = EligibleActiveEntry();
    if (!entry)
        return false;
    auto& design = *entry->zudizoRuzodeDesign;
    entry->IncrementDesignDrawState();
    checkpointWithActionName(undoName);
    if (!StitchEditing::HasSelection(design))
        StitchEditing::SelectAllVisibleStitches(design);
    StitchEditing::DeleteSelectedStitches(design);
    // A design left without stitches is removed from the list, and listeners are told that the
    // list changed. PostOp is then skipped, as the entry is no longer part of the document's list.
    if (design.subDesign->GetStitchCount() > 0) {
        PostOp(entry);
    } else {
        m_designList.EraseDesign();
        ObjC::BumpForDocumentChange(kChangedDesignList, shared_from_this(), this);
    }
    RedrawMainView();
    return true;
}

// Removes the design whatever its type, since no embroidery check is made here. The checkpoint
// comes first, so that the undo step is taken while the design is still in the list.
void Document::deleteDesignWithUndoString(const std::string& undoName)
{
    checkpointWithActionName(undoName);
    m_designList.EraseDesign();
    ObjC::BumpForDocumentChange(kChangedDesignList, shared_from_this(), this);
    RedrawMainView();
}

} // namespace Modify
