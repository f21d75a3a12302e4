// The yarn and pearl lines of every yarn and pearl element of the list at once. An
// element's lines are shared with its clones and undo copies until it is changed, so
// every change goes through the element's editable copy, taken only when something
// changes.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentLineSelection.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/PearlStitches.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

using Entry = std::shared_ptr<IBaseElement>;
using Line = CYarnPearlElementBase::Line;

// Length of thread per stitch of a yarn line, and per bead of a 2 mm and of a larger
// pearl string, in millimetres.
constexpr float kYarnStitchLength = 3.0f;
constexpr float kSmallPearlLength = 4.5f;
constexpr float kLargePearlLength = 6.0f;
// Line sizes are in tenths of a millimetre, so this is the 2 mm string; any other size takes the
// larger length.
constexpr uint16_t kSmallPearlWidth = 20;

// A pearl line that fails gives no stitches at all, not the ones made before the error, so it adds
// nothing to a length.
std::vector<Qh4::CEmbStitch> LineStitches(const Line& line, bool yarn)
{
    if (yarn)
        return Qh4::RecreationParams::YarnStitches(line);
    auto result =
        Qh4::RecreationParams::PearlStitches(line, Qh4::RecreationParams::EPearlStitchesErrorCalculation::StopAtFirstError);
    return result.success ? std::move(result.stitches) : std::vector<Qh4::CEmbStitch>{};
}

// Walks the leaves of one kind until fn answers false.
template <class Fn>
void ForEachOfKind(const CDesignElementList& list, bool yarn, Fn fn)
{
    // Leaves of other kinds are passed over without calling fn.
    list.EnumerateLeafNodes([&](Entry e) {
        auto* element = YarnPearlOfKind(e, yarn);
        return element ? bool(fn(e, *element)) : true;
    });
}

// Stops as soon as limit is reached, so the result is not a full count. With a limit of 1 the
// first match makes ++count < 1 false, and the walk ends with 1.
uint32_t CountLeavesOfKind(const CDesignElementList& list, bool yarn, uint32_t limit)
{
    uint32_t count = 0;
    ForEachOfKind(list, yarn, [&](const Entry&, CYarnPearlElementBase&) { return ++count < limit; });
    return count;
}

// Sets the selection of the lines within each element, which is separate from the element's own
// selection.
void SetAllSelected(CDesignElementList& list, bool yarn, bool selected)
{
    ForEachOfKind(list, yarn, [selected](const Entry&, CYarnPearlElementBase& e) {
        SetYarnPearlLinesToSelected(e, selected);
        return true;
    });
}

// Size and colour come from the first selected line, the length from all selected lines of the
// kind together. The result is empty when no line is selected.
optional<CDesignElementList::YarnOrPearlProperty> FirstSelectedProperty(const CDesignElementList& list, bool yarn)
{
    optional<CDesignElementList::YarnOrPearlProperty> property;
    double total = 0.0;
    ForEachOfKind(list, yarn, [&](const Entry&, CYarnPearlElementBase& e) {
        const Maths::AffineTransform m = e.GetTransform();
        for (const Line& line : e.GetLines()) {
            if (!line.selected)
                continue;
            if (!property)
                property.emplace(CDesignElementList::YarnOrPearlProperty{line.size, line.red, line.green, line.blue, 0});
            // The line is copied and its points are mapped before stitches are made, so the length
            // is that of the line as placed, scaling included, and the element keeps its own
            // points.
            Line mapped = line;
            for (auto& p : mapped.points) {
                const PointF q = m.Apply(PointF{p.x, p.y});
                p.x = q.x;
                p.y = q.y;
            }
            const auto stitches = LineStitches(mapped, yarn);
            double length = 0.0;
            // Starting at 1 makes a line of no or one stitch add 0.
            for (size_t i = 1; i < stitches.size(); ++i)
                length += std::hypot(double(stitches[i].pt.x) - stitches[i - 1].pt.x,
                                     double(stitches[i].pt.y) - stitches[i - 1].pt.y);
            // Each line is rounded before it is added: two lines of 10.4 give 10 + 10 = 20, where
            // rounding only the sum would give 21.
            total += double(Maths::RoundHalfAwayFromZero(length));
        }
        return true;
    });
    if (property)
        property->length = Maths::RoundHalfAwayFromZero(total);
    return property;
}

// Writes size and colour to every selected line of the kind; the length in property is not used.
void UpdateToProperty(CDesignElementList& list, bool yarn, const CDesignElementList::YarnOrPearlProperty& property)
{
    ForEachOfKind(list, yarn, [&](const Entry&, CYarnPearlElementBase& e) {
        // Tested before the editable copy is taken, so an element without selected lines goes on
        // sharing its lines with its clones and undo copies.
        if (e.GetSelectedLineCount().selectedCount == 0)
            return true;
        auto [state, lines] = e.MutatedStateWithEditableObjects();
        for (auto& line : *lines)
            if (line.selected) {
                line.size = property.width;
                line.red = property.red;
                line.green = property.green;
                line.blue = property.blue;
            }
        // The finished design was made from the old lines, so it is dropped before the element is
        // updated.
        state->finishedDesign.reset();
        e.UpdateElement();
        return true;
    });
}

uint32_t SelectedLineCount(const CDesignElementList& list, bool yarn)
{
    uint32_t count = 0;
    ForEachOfKind(list, yarn, [&](const Entry&, CYarnPearlElementBase& e) {
        count += e.GetSelectedLineCount().selectedCount;
        return true;
    });
    return count;
}

// Into the first selected line that has points, beside its nearest point.
void InsertYarnOrPearlHandleInFirstSelectedLine(CYarnPearlElementBase& e, PointI point, bool cornerPoint)
{
    // The point comes in the coordinates of the list, while the lines are stored in those of the
    // element, hence the inverse. If the transform cannot be inverted, the point is used as it is.
    const auto inverse = Maths::Inverse(e.GetTransform());
    const PointF q{float(point.x), float(point.y)};
    const PointF p = inverse ? inverse->Apply(q) : q;
    const PointI rounded{Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)};
    auto [state, lines] = e.MutatedStateWithEditableObjects();
    for (auto& line : *lines) {
        if (!line.selected || line.points.empty())
            continue;
        std::vector<std::pair<libQh4::Qh4PointF, unsigned char>> curve;
        curve.reserve(line.points.size());
        for (const auto& c : line.points)
            curve.emplace_back(libQh4::Qh4PointF{c.x, c.y}, c.corner);
        const int nearest = NearestCurvePoint(curve.data(), curve.size(), p);
        const int after = BeadsRibbon_PlaceInsertPointBeforeAfterForCurve(curve.data(), curve.size(), rounded, nearest);
        // The new point goes directly behind index after: a value of 2 places it at index 3, and
        // -1 would place it at the front. The exact point is stored; the rounded one serves only
        // to find the place.
        line.points.insert(line.points.begin() + after + 1, {p.x, p.y, uint8_t(cornerPoint ? 1 : 0)});
        state->finishedDesign.reset();
        e.UpdateElement();
        return;
    }
}

// Works only while exactly one line of the kind is selected in the whole list, since with several
// it would be unclear which of them is meant. The walk then looks for the element that owns that
// line and stops there.
bool InsertHandle(CDesignElementList& list, bool yarn, PointI point, bool cornerPoint)
{
    if (SelectedLineCount(list, yarn) != 1)
        return false;
    bool inserted = false;
    ForEachOfKind(list, yarn, [&](const Entry&, CYarnPearlElementBase& e) {
        if (e.GetSelectedLineCount().selectedCount == 0)
            return true;
        InsertYarnOrPearlHandleInFirstSelectedLine(e, point, cornerPoint);
        inserted = true;
        return false;
    });
    return inserted;
}

// Runs in two passes: the selected lines are removed from their elements first, then the elements
// left without lines are removed from the list. If no line was selected, the second pass is
// skipped and the list stays as it is.
bool DeleteSelectedLines(CDesignElementList& list, bool yarn)
{
    bool deleted = false;
    ForEachOfKind(list, yarn, [&](const Entry&, CYarnPearlElementBase& e) {
        if (e.GetSelectedLineCount().selectedCount == 0)
            return true;
        deleted = true;
        auto [state, lines] = e.MutatedStateWithEditableObjects();
        std::erase_if(*lines, [](const Line& line) { return line.selected; });
        state->finishedDesign.reset();
        e.UpdateElement();
        return true;
    });
    if (!deleted)
        return false;
    // Every yarn or pearl element without lines goes, whichever kind was edited.
    std::vector<const IBaseElement*> empty;
    // The walk only collects addresses and the deletion follows once it has ended, so the list
    // does not change while it is being walked.
    list.EnumerateLeafNodes([&](Entry e) {
        if (const auto* element = dynamic_cast<CYarnPearlElementBase*>(e.get()); element && element->LineCount() == 0)
            empty.push_back(e.get());
        return true;
    });
    list.DeleteElementsAndEmptyGroups(empty);
    return true;
}

// Estimates thread from the number of stitches and a fixed length for each, unlike
// FirstSelectedProperty, which measures the distances between them. The result is in tenths of a
// millimetre.
int32_t LengthOfSelectedLines(const CDesignElementList& list, bool yarn, CDesignElementList::ECalculateLength mode)
{
    float total = 0.0f;
    if (mode == CDesignElementList::SelectedLines)
        ForEachOfKind(list, yarn, [&](const Entry&, CYarnPearlElementBase& e) {
            for (const Line& line : e.GetLines()) {
                if (!line.selected)
                    continue;
                // The line is used in the element's own coordinates; its transform is not applied
                // here.
                const size_t n = LineStitches(line, yarn).size();
                if (n < 2)
                    continue;
                const float each =
                    yarn ? kYarnStitchLength : (line.size == kSmallPearlWidth ? kSmallPearlLength : kLargePearlLength);
                // Between n stitches there are n - 1 gaps. Five stitches of a yarn line give 4 * 3
                // = 12 mm, returned as 120; five on a 2 mm pearl string give 4 * 4.5 = 18 mm,
                // returned as 180.
                total += float(n - 1) * each;
            }
            return true;
        });
    return Maths::RoundHalfAwayFromZero(double(total * 10.0f));
}

} // namespace

bool CDesignElementList::HasRibbons() const
{
    bool found = false;
    EnumerateLeafNodes([&](Entry e) {
        found = IsRibbonElement(e.get());
        return !found;
    });
    return found;
}

// The walk ends at the first yarn element, so a result of 1 means there is at least one.
bool CDesignElementList::HasYarns() const { return CountLeavesOfKind(*this, true, 1) == 1; }
bool CDesignElementList::HasPearls() const { return CountLeavesOfKind(*this, false, 1) == 1; }
bool CDesignElementList::HasEmbellishment() const { return HasRibbons() || HasYarns() || HasPearls(); }

// Counts leaves, not lines: a yarn element with ten lines counts once. With selectedOnly it is the
// leaf's own selection that matters.
CDesignElementList::RibbonYarnPearlCounts CDesignElementList::GetCountOfRibbonYarnAndPearls(bool selectedOnly)
{
    RibbonYarnPearlCounts counts;
    uint32_t total = 0;
    EnumerateLeafNodes([&](Entry e) {
        if (selectedOnly && !e->IsSelected(AnySelected))
            return true;
        if (IsRibbonElement(e.get()))
            ++counts.ribbonCount;
        if (const auto* element = dynamic_cast<CYarnPearlElementBase*>(e.get()))
            ++(element->IsYarn() ? counts.yarnCount : counts.pearlCount);
        ++total;
        return true;
    });
    // What is neither ribbon, yarn nor pearl is found by subtraction: of 6 leaves with 1 ribbon, 2
    // yarns and 1 pearl, 2 are others.
    counts.otherCount = total - counts.ribbonCount - counts.yarnCount - counts.pearlCount;
    return counts;
}

// Ordinary designs decide first. Two of them with a ribbon give CombineDesigns, but a single one
// next to three ribbons gives CannotCombine. Without any, there must be at least two
// embellishments and all of one kind, so two yarns and a pearl cannot be combined.
CDesignElementList::CombineKind CDesignElementList::CanCombine(bool selectedOnly)
{
    const RibbonYarnPearlCounts c = GetCountOfRibbonYarnAndPearls(selectedOnly);
    if (c.otherCount >= 2)
        return CombineDesigns;
    if (c.otherCount == 1)
        return CannotCombine;
    if (c.ribbonCount >= 2 && c.yarnCount == 0 && c.pearlCount == 0)
        return CombineRibbons;
    if (c.yarnCount >= 2 && c.ribbonCount == 0 && c.pearlCount == 0)
        return CombineYarns;
    if (c.pearlCount >= 2 && c.ribbonCount == 0 && c.yarnCount == 0)
        return CombinePearls;
    return CannotCombine;
}

void CDesignElementList::SetAllYarnsSelected(bool selected) { SetAllSelected(*this, true, selected); }
void CDesignElementList::SetAllPearlsSelected(bool selected) { SetAllSelected(*this, false, selected); }

optional<CDesignElementList::YarnOrPearlProperty> CDesignElementList::GetFirstSelectedYarnLineProperty() const
{
    return FirstSelectedProperty(*this, true);
}

optional<CDesignElementList::YarnOrPearlProperty> CDesignElementList::GetFirstSelectedPearlLineProperty() const
{
    return FirstSelectedProperty(*this, false);
}

void CDesignElementList::UpdateSelectedYarnLinesToProperty(const YarnOrPearlProperty& property)
{
    UpdateToProperty(*this, true, property);
}

void CDesignElementList::UpdateSelectedPearlLinesToProperty(const YarnOrPearlProperty& property)
{
    UpdateToProperty(*this, false, property);
}

uint32_t CDesignElementList::GetCountOfSelectedYarnLines() const { return SelectedLineCount(*this, true); }
uint32_t CDesignElementList::GetCountOfSelectedPearlLines() const { return SelectedLineCount(*this, false); }

bool CDesignElementList::InsertYarnLineHandle(PointI point, bool cornerPoint)
{
    return InsertHandle(*this, true, point, cornerPoint);
}

bool CDesignElementList::InsertPearlLineHandle(PointI point, bool cornerPoint)
{
    return InsertHandle(*this, false, point, cornerPoint);
}

// Removes one point and, where needed, the line and the element that can no longer exist without
// it. The result tells the caller whether the element is still in the list.
CDesignElementList::DeleteHandleResult CDesignElementList::DeleteYarnOrPearlHandle(const Entry& element, int lineIndex,
                                                                                   int handleIndex)
{
    auto* e = dynamic_cast<CYarnPearlElementBase*>(element.get());
    if (!e)
        return HandleNotDeleted;
    const auto& current = e->GetLines();
    // Both indices are checked on the shared lines, so a wrong index returns before an editable
    // copy is taken. The reference current is not used after that copy, since the element may then
    // hold other lines.
    if (lineIndex < 0 || size_t(lineIndex) >= current.size() || handleIndex < 0 ||
        size_t(handleIndex) >= current[size_t(lineIndex)].points.size())
        return HandleNotDeleted;
    auto [state, lines] = e->MutatedStateWithEditableObjects();
    auto& points = (*lines)[size_t(lineIndex)].points;
    points.erase(points.begin() + handleIndex);
    // A line needs two points. Deleting a handle of a two-point line removes the whole line, so
    // the indices of the lines behind it move down by one; the result is still HandleDeleted if
    // other lines remain.
    if (points.size() < 2)
        lines->erase(lines->begin() + lineIndex);
    state->finishedDesign.reset();
    if (!lines->empty())
        return HandleDeleted;
    // The last line is gone, so the element leaves the list, along with a group this empties. The
    // caller's shared pointer keeps the object itself alive during the call.
    DeleteSubdesign(e);
    return ElementDeleted;
}

bool CDesignElementList::DeleteSelectedYarnLines() { return DeleteSelectedLines(*this, true); }
bool CDesignElementList::DeleteSelectedPearlLines() { return DeleteSelectedLines(*this, false); }

int32_t CDesignElementList::CalculateLengthOfYarnLines(ECalculateLength mode) const
{
    return LengthOfSelectedLines(*this, true, mode);
}

int32_t CDesignElementList::CalculateLengthOfPearlLines(ECalculateLength mode) const
{
    return LengthOfSelectedLines(*this, false, mode);
}

} // namespace QorSoftware::EmbroideryEditing
