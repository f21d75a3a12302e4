// The contour hierarchy of a character: contours sorted into outlines with their direct
// holes, one pairing each, and the pieces every pairing is cut into.
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"

#include <deque>

namespace QorSoftware {

namespace {

using FontHelperStructures::SectionPairings;

// Serves both as the growth step and as the first size of an index list, here and in
// RemoveFromChildList.
constexpr int kListReserve = 100;

// Returns one list per contour, ready for Add. The count is cast to an unsigned size, so a
// negative one must be caught first, as GetSectionPairings does.
std::unique_ptr<CFontDataHolder::IntArray[]> MakeLists(int count)
{
    std::unique_ptr<CFontDataHolder::IntArray[]> lists(new CFontDataHolder::IntArray[size_t(count)]);
    for (int i = 0; i < count; ++i) {
        lists[size_t(i)].growBy = kListReserve;
        lists[size_t(i)].GrowToNewSize(kListReserve);
    }
    return lists;
}

} // namespace

// Rebuilds m_Pairings from the current contours. The result is false when there is no contour,
// none has a valid area, the stage 2 type forbids a needed repair, or the repair leaves nothing.
// The cleanup comes before all of these exits, so a failed call does not bring the earlier
// pairings back.
bool CFontDataHolder::SetupHierarchy()
{
    // The pieces point at the pairings about to go.
    CleanupSimplifiedPairs();
    CleanupFamily();
    const int n = GetNumberOfContours();
    if (n <= 0)
        return false;
    std::vector<CContour> all(static_cast<size_t>(n));
    GetAllContours(all.data(), n);
    std::vector<CContour> kept;
    // From here on a contour is known by its place in kept, not by its place in the font's list.
    // If contour 1 of 0, 1, 2 is dropped, the former contour 2 has index 1, and that is the number
    // glyphContourIndex receives below.
    for (CContour& contour : all)
        if (IsContourAreaValid(&contour))
            kept.push_back(contour);
    int m = int(kept.size());
    if (m == 0)
        return false;

    // Set for these two types alone, and just when all kept contours could do with smoothing; one
    // that could not clears it.
    bool rough = false;
    if (m_Stage2Type == Stage2RejectRough || m_Stage2Type == Stage2RepairCrossingsOrRough) {
        rough = true;
        for (const CContour& contour : kept)
            if (!contour.CouldDoWithSmoothing()) {
                rough = false;
                break;
            }
    }
    // The validity check is the last operand, so it is skipped when roughness or a bitmap source
    // already asks for the repair.
    const bool repair =
        rough || m_Stage2Type == Stage2FromBitmap || CheckValidityOfContours(kept.data(), m, true, true, true) > 0;
    if (repair) {
        CBaseMathPoint min, max;
        CContour::GetBoundsOfMultipleContours(kept.data(), m, min, max);
        // These two types give the character up rather than repair it. A rough character ends here
        // under Stage2RejectRough, but goes on to TryToFixContours under
        // Stage2RepairCrossingsOrRough.
        if (m_Stage2Type == Stage2KeepOutline || m_Stage2Type == Stage2RejectRough)
            return false;
        m_ContoursFromBitmap = true;
        m = TryToFixContours(kept, min, max);
        if (m == 0)
            return false;
    }

    // A contour is the outline of one pairing at most, so m records are enough for any nesting.
    std::unique_ptr<SectionPairings[]> records(new SectionPairings[size_t(m)]);
    const int p = GetSectionPairings(kept.data(), m, records.get());
    m_NumPairings = p;
    m_Pairings.reset(new CContourPairing[size_t(p)]);
    for (int k = 0; k < p; ++k) {
        const SectionPairings& record = records[size_t(k)];
        CContourPairing& pairing = m_Pairings[size_t(k)];
        // The children must exist before GetChild hands out references to them in the loop below.
        pairing.AllocateChildren(record.m_HoleIndexes.GetCount());
        CContour& parent = pairing.GetParent();
        parent = kept[size_t(record.m_OutlineIndex)];
        parent.glyphContourIndex = record.m_OutlineIndex;
        for (int i = 0; i < record.m_HoleIndexes.GetCount(); ++i) {
            const int h = record.m_HoleIndexes.data[i];
            pairing.GetChild(i) = kept[size_t(h)];
            pairing.GetChild(i).glyphContourIndex = h;
        }
        // The stored direction is made uniform whatever the font delivered: outlines run clockwise
        // and holes the other way. The contours turned here are the pairing's, not those in kept.
        if (!parent.IsDirectionClockwise())
            parent.Reverse();
        parent.isOutline = true;
        for (int i = 0; i < pairing.holeCount; ++i) {
            CContour& hole = pairing.GetChild(i);
            if (hole.IsDirectionClockwise())
                hole.Reverse();
            hole.isOutline = false;
        }
    }
    return true;
}

// Fills out with one record per outline and returns how many were written; out needs room for
// count records. The order of the steps matters: the parent lists are derived from the child
// lists, so these must already be cut down to direct children.
int CFontDataHolder::GetSectionPairings(CContour* contours, int count, SectionPairings* out)
{
    if (count < 1)
        return 0;
    // Containment is tested on polygons made from the contours at kContainmentStep, not on the
    // curves themselves.
    std::unique_ptr<CBaseMathPolygon[]> polygons(new CBaseMathPolygon[size_t(count)]);
    for (int i = 0; i < count; ++i)
        contours[i].CreatePolygonFromContour(polygons[size_t(i)], kContainmentStep, 0.0, 0.0, false);
    auto children = MakeLists(count);
    auto parents = MakeLists(count);
    // Crossing tests are skipped. From SetupHierarchy the contours arrive either with no fault
    // reported by CheckValidityOfContours or as the outcome of TryToFixContours.
    GetAllChildren(contours, polygons.get(), count, children.get(), true);
    FilterToDirectDescendants(children.get(), count);
    GetParentsFromChildren(parents.get(), children.get(), count);
    return GetOutlinePairings(out, parents.get(), children.get(), count);
}

// Lists under each contour all contours inside it, at any depth. If 0 holds 1 and 1 holds 2,
// children[0] becomes 1, 2 and children[1] becomes 2. Two contours that cross are not listed under
// one another.
void CFontDataHolder::GetAllChildren(CContour* contours, CBaseMathPolygon* polygons, int count, IntArray* children,
                                     bool assumeNoCrossings)
{
    if (count < 1)
        return;
    // One slot per unordered pair; the loops below look a pair up with either index first. With
    // assumeNoCrossings all slots stay false.
    std::vector<bool> crossing(size_t(BaseMathFns::GetTriArraySize(count)), false);
    if (!assumeNoCrossings)
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j)
                crossing[size_t(BaseMathFns::GetTriArrayIndex(i, j))] =
                    contours[i].DoesContourIntersectContour(contours[j], true, 0.0);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
            if (j != i && !crossing[size_t(BaseMathFns::GetTriArrayIndex(i, j))] &&
                PolygonInsidePolygon(polygons[j], polygons[i]))
                children[i].Add(j);
}

// Leaves each contour in the list of its innermost encloser and takes it out of the others. For 0
// around 1 around 2 the counts are 2, 1 and 0, so contour 2 stays with 1 and leaves the list of 0.
void CFontDataHolder::FilterToDirectDescendants(IntArray* children, int count)
{
    // The counts are taken before anything is removed, since the lists shrink during the loop. Let
    // 0 hold 1, and 1 hold 2, 3 and 4: the full counts are 4 and 3. Once 2 has left list 0, live
    // counts would be 3 and 3, and the tie would wrongly make 0 the parent of 3.
    std::vector<int> lengths(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        lengths[size_t(i)] = children[i].GetCount();
    std::vector<int> enclosers;
    for (int k = 0; k < count; ++k) {
        enclosers.clear();
        for (int l = 0; l < count; ++l)
            if (l != k && IsInChildList(children, l, k) >= 0)
                enclosers.push_back(l);
        // With no encloser the contour is outermost, and with one it is already a direct child.
        if (enclosers.size() < 2)
            continue;
        // The encloser with the fewest children lies innermost.
        int keep = enclosers[0];
        for (int l : enclosers)
            if (lengths[size_t(l)] < lengths[size_t(keep)])
                keep = l;
        for (int l : enclosers)
            if (l != keep)
                RemoveFromChildList(&children[l], k);
    }
}

// Inverts the child lists. It appends, so the parent lists must come in empty; after
// FilterToDirectDescendants each gets one entry at most.
void CFontDataHolder::GetParentsFromChildren(IntArray* parents, IntArray* children, int count)
{
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < children[i].GetCount(); ++c)
            parents[children[i].data[c]].Add(i);
}

// Walks the nesting breadth first from the contours without a parent, so even depths become
// outlines and odd depths holes. For 0 around 1 around 2 it writes outline 0 with hole 1, then
// outline 2 without holes, and returns 2. Hole indexes are appended, so the records must start
// empty.
int CFontDataHolder::GetOutlinePairings(SectionPairings* out, IntArray* parents, IntArray* children, int count)
{
    std::deque<int> queue;
    for (int i = 0; i < count; ++i)
        if (parents[i].GetCount() == 0)
            queue.push_back(i);
    int k = 0;
    // Every contour has at most one parent here, so each is taken once at most.
    while (!queue.empty() && k < count) {
        const int o = queue.front();
        queue.pop_front();
        SectionPairings& record = out[k++];
        record.m_OutlineIndex = o;
        for (int c = 0; c < children[o].GetCount(); ++c) {
            const int h = children[o].data[c];
            record.m_HoleIndexes.Add(h);
            // Islands inside the hole become outlines of their own.
            for (int g = 0; g < children[h].GetCount(); ++g)
                queue.push_back(children[h].data[g]);
        }
    }
    return k;
}

// Returns the position of value or -1. Position 0 is a hit, so callers have to test for >= 0.
int CFontDataHolder::IsInChildList(IntArray* lists, int row, int value)
{
    const IntArray& list = lists[row];
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.data[i] == value)
            return i;
    return -1;
}

// Rebuilds the list without value: all its occurrences go, the order of the rest stays, and a
// value not in the list changes nothing.
void CFontDataHolder::RemoveFromChildList(IntArray* list, int value)
{
    IntArray kept;
    kept.growBy = kListReserve;
    kept.GrowToNewSize(kListReserve);
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->data[i] != value)
            kept.Add(list->data[i]);
    list->Copy(kept);
}

// Cuts each pairing of the last SetupHierarchy into pieces and stores them with their count under
// the pairing's index. Results of an earlier call are dropped first.
void CFontDataHolder::GetSimplified()
{
    const int depth = m_CommonData.m_MaxSimplifyDepth;
    CleanupSimplifiedPairs();
    const int p = m_NumPairings;
    m_SimplifiedPairings.reset(new std::unique_ptr<CContourPairing[]>[size_t(p)]);
    // The empty parentheses zero the counts, so a pairing not yet cut reads as having no pieces.
    m_NumSimplifiedPairings.reset(new int[size_t(p)]());
    // The length of the two arrays is kept apart from m_NumPairings. GetNumberSimplifiedPairings
    // and OffsetStartPos take the smaller of both, so they stay within the arrays if the numbers
    // differ.
    m_NumSimplifiedArrays = p;
    for (int i = 0; i < p; ++i) {
        std::unique_ptr<CContourPairing[]>& pieces = m_SimplifiedPairings[size_t(i)];
        const int n = m_Pairings[size_t(i)].SimplifyNR2(pieces, depth - 1);
        m_NumSimplifiedPairings[size_t(i)] = n;
        for (int k = 0; k < n; ++k)
            pieces[size_t(k)].SetupSkeletonData(nullptr);
    }
}

// Sums the pieces over the pairings: counts of 3 and 2 give 5. Before GetSimplified has allocated
// the counts the result is 0.
int CFontDataHolder::GetNumberSimplifiedPairings() const
{
    // Only pairings that were simplified have a count.
    const int p = std::min(m_NumPairings, m_NumSimplifiedPairings ? m_NumSimplifiedArrays : 0);
    int total = 0;
    for (int i = 0; i < p; ++i)
        total += m_NumSimplifiedPairings[size_t(i)];
    return total;
}

} // namespace QorSoftware
