// Appliqué pieces across the whole project: a piece is named by the design index of its
// embroidery design (every leaf counted) and the index of its appliqué stitch there.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"

#include <climits>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;

namespace {

using Entry = std::shared_ptr<IBaseElement>;

// Empty both for another kind of element and for an embroidery that refuses appliqué editing, so
// callers need one test. The pointer owns nothing and holds only while the entry does.
CEmbroidery* EditableEmbroidery(const Entry& e)
{
    auto* embroidery = dynamic_cast<CEmbroidery*>(e.get());
    return embroidery && embroidery->CanEditApplique() ? embroidery : nullptr;
}

// Lets a reverse walk number its leaves as a forward walk does: it starts at this count and steps
// down.
size_t LeafCount(const CDesignElementList& list)
{
    size_t n = 0;
    list.EnumerateLeafNodes([&](Entry) {
        ++n;
        return true;
    });
    return n;
}

} // namespace

void CDesignElementList::FindAppliquePieces(std::vector<std::pair<uint64_t, uint64_t>>& pieces,
                                            std::vector<PointI>& points, std::vector<int>& pointFlags,
                                            std::vector<int>& pointCounts) const
{
    // With no design selected the whole project takes part; otherwise only the selected leaves do.
    const bool selectedOnly = DesignsSelected() > 0;
    uint64_t index = 0;
    EnumerateLeafNodes([&](Entry leaf) {
        // Counted before any leaf is skipped, so the number agrees with GetDesignAtIndex. With a
        // lettering at leaf 0 and an embroidery at leaf 1, the embroidery's pieces are named 1.
        const uint64_t designIndex = index++;
        auto* embroidery = dynamic_cast<CEmbroidery*>(leaf.get());
        if (!embroidery || (selectedOnly && !leaf->IsSelected(AnySelected)))
            return true;
        // Fresh for each leaf, so a leaf whose search answers false adds nothing to the caller's
        // vectors.
        std::vector<uint64_t> ids;
        std::vector<PointI> p;
        std::vector<int> flags;
        std::vector<int> counts;
        if (!embroidery->FindAppliquePieces(ids, p, flags, counts))
            return true;
        for (uint64_t id : ids)
            pieces.emplace_back(designIndex, id);
        // Points, flags and counts grow leaf by leaf in the same order as the pieces, which keeps
        // the flat lists in step.
        points.insert(points.end(), p.begin(), p.end());
        pointFlags.insert(pointFlags.end(), flags.begin(), flags.end());
        pointCounts.insert(pointCounts.end(), counts.begin(), counts.end());
        return true;
    });
}

void CDesignElementList::CreateApplique(const std::shared_ptr<CEmbroidery>& element, int position,
                                        const Qh4::AppliqueData& data, const std::vector<PointI>& points,
                                        const std::vector<int>& pointFlags, optional<int32_t> option,
                                        Maths::ReduceControlPointsPrecision precision)
{
    // Every point needs its flag; with unequal lengths nothing is created.
    if (element && points.size() == pointFlags.size())
        element->CreateApplique(position, data, points, pointFlags, option, precision);
}

void CDesignElementList::CreateApplique(uint64_t designIndex, uint64_t pieceReference, const Qh4::AppliqueData& data,
                                        const std::vector<PointI>& points, const std::vector<int>& pointFlags,
                                        optional<int32_t> option)
{
    // Values beyond int name no design or stitch rather than wrapping to one.
    if (designIndex > uint64_t(INT_MAX) || pieceReference > uint64_t(INT_MAX) || points.size() != pointFlags.size())
        return;
    // The temporary owner is gone after this statement, so the pointer relies on the list still
    // holding the element. An index without a leaf gives null, and the cast keeps it null.
    auto* embroidery = dynamic_cast<CEmbroidery*>(GetDesignAtIndex(int(designIndex)).get());
    if (embroidery)
        embroidery->CreateApplique(int(pieceReference), data, points, pointFlags, option,
                                   Maths::ReduceControlPointsPrecision::Coarse);
}

void CDesignElementList::ModifyApplique(std::shared_ptr<Qh4::AppliqueData> data, int designIndex, int stitchIndex)
{
    // An index that names no leaf, or a leaf of another kind, fails the cast and leaves the
    // project unchanged.
    if (auto* embroidery = dynamic_cast<CEmbroidery*>(GetDesignAtIndex(designIndex).get()))
        embroidery->ModifyApplique(std::move(data), stitchIndex);
}

void CDesignElementList::DeleteApplique(int designIndex, int stitchIndex)
{
    if (auto* embroidery = dynamic_cast<CEmbroidery*>(GetDesignAtIndex(designIndex).get()))
        embroidery->DeleteApplique(stitchIndex);
}

std::shared_ptr<Qh4::AppliqueData> CDesignElementList::GetApplique(int designIndex, int stitchIndex) const
{
    if (auto* embroidery = dynamic_cast<CEmbroidery*>(GetDesignAtIndex(designIndex).get()))
        return embroidery->GetApplique(stitchIndex);
    return nullptr;
}

// Walks from the last leaf to the first, since later leaves lie on top, and stops at the first
// hit. Embroideries that cannot be edited are passed over, so a piece beneath one can still be
// found.
std::shared_ptr<Qh4::AppliqueData> CDesignElementList::FindApplique(PointI point, int& designIndex,
                                                                    int& stitchIndex) const
{
    designIndex = -1;
    stitchIndex = -1;
    std::shared_ptr<Qh4::AppliqueData> found;
    int index = int(LeafCount(*this));
    EnumerateLeafNodesReverse([&](Entry leaf) {
        // Stepped before any test so that skipped leaves count too: with 5 leaves the first one
        // visited is 4.
        --index;
        auto* embroidery = EditableEmbroidery(leaf);
        if (!embroidery)
            return true;
        int at = -1;
        found = embroidery->FindApplique(point, at);
        if (!found)
            return true;
        designIndex = index;
        stitchIndex = at;
        return false;
    });
    return found;
}

// One walk in the asked direction does both the search and the wrap-around. The current design is
// asked for a piece beyond stitchIndex, the designs after it for their first one. Take designs 0
// to 2 with one piece each, standing on design 2 and going forwards: design 0 gives the fallback,
// design 2 has nothing further, and the answer is design 0.
std::shared_ptr<Qh4::AppliqueData> CDesignElementList::FindNextPrevApplique(bool next, int& designIndex,
                                                                            int& stitchIndex) const
{
    const int current = designIndex;
    bool passed = current == -1;
    int working = stitchIndex;
    std::shared_ptr<Qh4::AppliqueData> result;
    std::shared_ptr<Qh4::AppliqueData> fallback;
    int fallbackDesign = -1;
    int fallbackStitch = -1;
    const int count = int(LeafCount(*this));
    // One step outside the end where the walk starts, as visit steps before it uses the index: the
    // first leaf is 0 forwards and count - 1 backwards.
    int index = next ? -1 : count;
    const auto visit = [&](Entry leaf) {
        index += next ? 1 : -1;
        auto* embroidery = EditableEmbroidery(leaf);
        if (!embroidery)
            return true;
        if (passed || index == current) {
            // A copy, so the caller's indices change only once a piece is found.
            int at = working;
            if (auto piece = embroidery->FindNextPrevApplique(next, at)) {
                result = std::move(piece);
                designIndex = index;
                stitchIndex = at;
                return false;
            }
            // The current design has no further piece; from here on each design is searched from
            // its start, which -1 stands for.
            passed = true;
            working = -1;
        }
        // The first piece in walking direction, kept because the walk never returns to earlier
        // leaves. The current design may supply it as well, so a project's only piece is followed
        // by itself.
        if (!fallback) {
            int at = -1;
            if (auto piece = embroidery->FindNextPrevApplique(next, at)) {
                fallback = std::move(piece);
                fallbackDesign = index;
                fallbackStitch = at;
            }
        }
        return true;
    };
    if (next)
        EnumerateLeafNodes(visit);
    else
        EnumerateLeafNodesReverse(visit);
    if (result)
        return result;
    // Without any editable piece both indices become -1 and the result is empty.
    designIndex = fallbackDesign;
    stitchIndex = fallbackStitch;
    return fallback;
}

bool CDesignElementList::HasApplique(bool selectedOnly, bool editableOnly) const
{
    bool found = false;
    EnumerateLeafNodes([&](Entry leaf) {
        // Asks the general design interface, so a design need not be a CEmbroidery to count.
        auto* design = dynamic_cast<IDesignElement*>(leaf.get());
        found = design && (!selectedOnly || design->IsSelected(AnySelected)) &&
                (!editableOnly || design->CanEditApplique()) && design->GetNbOfApplique() >= 1;
        return !found;
    });
    return found;
}

bool CDesignElementList::CanExportApplique() const
{
    bool found = false;
    EnumerateLeafNodes([&](Entry leaf) {
        auto* design = dynamic_cast<IDesignElement*>(leaf.get());
        // Only designs wholly reported as outside are left out; every other hoop state passes.
        if (!design || design->IsInHoop() == IBaseElement::OutsideHoop)
            return true;
        const auto source = design->GetSourceDesign();
        if (!source || source->GetType() != Qh4::EmbSubDesignType::Embroidery)
            return true;
        // Stopping at the first appliqué stitch also protects the answer, since each further
        // stitch would overwrite found.
        source->VisitStitches([&](const Qh4::CEmbStitch& stitch, unsigned, unsigned) {
            found = stitch.stitchType == Qh4::EmbStitchType::Applique;
            return found ? Qh4::IEmbSubDesign::VisitContinuation::Stop
                         : Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
        return !found;
    });
    return found;
}

// One editable embroidery anywhere in the tree is enough, whatever is selected and whether or not
// it already holds a piece.
bool CDesignElementList::CanAddApplique() const
{
    bool found = false;
    EnumerateLeafNodes([&](Entry leaf) {
        found = EditableEmbroidery(leaf) != nullptr;
        return !found;
    });
    return found;
}

} // namespace QorSoftware::EmbroideryEditing
