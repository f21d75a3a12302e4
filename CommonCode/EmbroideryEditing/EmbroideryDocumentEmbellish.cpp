// The document's side of the embellishment and appliqué tools: ribbon and bead lines,
// decoration properties, and appliqué pieces added, changed and deleted.
#include "EmbroideryEditing/EmbroideryDocument.h"

#include "EmbroideryEditing/AppliquePieceHolder.h"
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "Qh4/Emb/AppliqueData.h"

#include <climits>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;

namespace {

// Only CreateApplique passes this; CreateQuickApplique calls the list without a precision
// argument.
constexpr auto kAppliquePrecision = Maths::ReduceControlPointsPrecision(1);

// The element itself when it still stands in the list. Undo and redo put copies with
// ids of their own in place of the elements, so a tool's handle may name one that is
// gone.
template <class T>
bool InList(const CDesignElementList& list, const std::shared_ptr<T>& element)
{
    // Compared by address, so a copy with equal content does not count. The flag is assigned
    // afresh for each leaf, so the callback must return false at the match; a further leaf would
    // overwrite the result.
    bool found = false;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        found = leaf.get() == element.get();
        return !found;
    });
    return found;
}

// The element the handle names in the list, or a new one added to it; true when new.
template <class T, class Make>
bool ElementForLine(CDesignElementList& list, std::shared_ptr<T>& handle, Make make)
{
    // An empty handle and one that is no longer in the list are treated alike. The handle is a
    // reference, so the caller's own pointer is switched to the new element and the next line
    // drawn with it joins that element.
    if (handle && InList(list, handle))
        return false;
    handle = make();
    list.Add(std::shared_ptr<IBaseElement>(handle));
    return true;
}

// The appliqué methods compare this count before and after a call to learn whether a piece was
// made. An element without a source design counts as 0, so gaining its first stitches also shows
// as a change.
uint64_t StitchCount(CEmbroidery& element)
{
    const auto source = element.GetSourceDesign();
    return source ? source->GetStitchCount() : 0;
}

// The position of the element among the designs, groups entered; -1 when it is not in
// the list.
int DesignIndexOf(const CDesignElementList& list, const IBaseElement* element)
{
    int index = 0, found = -1;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        if (leaf.get() == element)
            found = index;
        // Stopping at INT_MAX keeps the next increment from overflowing; an element that far down
        // is reported as -1.
        ++index;
        return found < 0 && index < INT_MAX;
    });
    return found;
}

} // namespace

// The element is both input and output: a live handle gets another line, otherwise it is replaced
// by a new ribbon already added to the list. Without a design list nothing is touched and no undo
// step is recorded.
bool CEmbroideryDocument::CreateRibbon(std::shared_ptr<CRibbonElement>& element,
                                       const Qh4::RecreationParams::RibbonParameters& params,
                                       const std::vector<PointI>& points, const std::vector<int>& kinds)
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    const bool created =
        ElementForLine(*list, element, [] { return std::shared_ptr<CRibbonElement>(CRibbonElement::CreateElement()); });
    element->AddRibbonLine(params.red, params.green, params.blue, params.width, points, kinds);
    UpdateInHoop();
    AddUndo(created ? L"Add ribbon design" : L"Add line of decorations", false);
    return true;
}

bool CEmbroideryDocument::CreateDecorations(std::shared_ptr<CBeads>& element,
                                            const Qh4::RecreationParams::BeadsElement& settings,
                                            const std::vector<PointI>& points, const std::vector<int>& kinds)
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    const bool created =
        ElementForLine(*list, element, [] { return std::shared_ptr<CBeads>(CBeads::CreateElement()); });
    element->AddBeadsLine(settings, points, kinds);
    UpdateInHoop();
    // A new element takes the first label even when it has one point. For an existing element, 1
    // point gives the single decoration label, while 5 points give the line label.
    AddUndo(created              ? L"Add decoration design"
            : points.size() == 1 ? L"Add single decoration"
                                 : L"Add line of decorations",
            false);
    return true;
}

// The old properties in from matter only when selectedBeadsOnly is false. However many bead
// elements are altered, at most one undo step is recorded, and none when the result is false.
bool CEmbroideryDocument::UpdateSelectedDecorations(const Qh4::RecreationParams::BeadsElement& from,
                                                    const Qh4::RecreationParams::BeadsElement& to,
                                                    bool selectedBeadsOnly)
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    bool changed = false;
    list->EnumerateElements<CBeads>(true, [&](const std::shared_ptr<CBeads>& beads) {
        if (beads->BeadsSelected(true, true) == 0)
            return true;
        if (selectedBeadsOnly) {
            beads->UpdateSelectedBeadsProperties(to);
            changed = true;
        } else {
            // The call stands left of the || on purpose: with changed first, short-circuiting
            // would skip the update of each element after the first one changed.
            changed = beads->UpdateDecorationsProperties(from, to) || changed;
        }
        return true;
    });
    if (changed)
        AddUndo(L"Modify decoration properties", false);
    return changed;
}

bool CEmbroideryDocument::CreateApplique(std::shared_ptr<CEmbroidery> element, int position,
                                         const Qh4::AppliqueData& data, const std::vector<PointI>& points,
                                         const std::vector<int>& kinds, optional<int32_t> extra)
{
    const auto list = GetDesignList();
    if (!list || !element)
        return false;
    // Must be read before the call below, which works on this same element; the comparison
    // afterwards is the only sign of success used here.
    const uint64_t before = StitchCount(*element);
    list->CreateApplique(element, position, data, points, kinds, extra, kAppliquePrecision);
    // No piece made is no change to record.
    if (StitchCount(*element) == before)
        return false;
    AddUndo(L"Create Appliqué", false);
    if (auto view = GetCurrentView())
        view->OnSelectionChanged();
    return true;
}

// Each pair holds a design index and a piece position, and counts[a] says how many points belong
// to pieces[a]. The runs lie end to end: counts {3, 0, 2} give points 0 to 2 to the first piece,
// none to the second and 3 to 4 to the third. On success pieces returns the shifted positions; on
// failure it is left as it was.
bool CEmbroideryDocument::CreateQuickApplique(std::vector<std::pair<size_t, size_t>>& pieces,
                                              const Qh4::AppliqueData& data, const std::vector<PointI>& points,
                                              const std::vector<int>& kinds, const std::vector<int>& counts,
                                              optional<int32_t> extra)
{
    const auto list = GetDesignList();
    if (!list || counts.size() != pieces.size() || points.size() != kinds.size())
        return false;
    // Every run must lie inside the points before any piece is made.
    uint64_t total = 0;
    // Negative counts add nothing, matching the loop below. Summing in 64 bits keeps large counts
    // from overflowing an int and slipping past the check. Points left over after the last run are
    // ignored.
    for (const int k : counts)
        total += k > 0 ? uint64_t(k) : 0;
    if (total > points.size())
        return false;

    // Positions are adjusted in a copy while pieces are added. With {(0,2), (0,5), (1,4)},
    // handling the first entry turns the second into (0,6) and leaves the third alone, as it
    // belongs to another design.
    std::vector<std::pair<size_t, size_t>> shifted = pieces;
    size_t offset = 0;
    bool added = false;
    for (size_t a = 0; a < shifted.size(); ++a) {
        const auto [e, p] = shifted[a];
        const size_t k = counts[a] > 0 ? size_t(counts[a]) : 0;
        const std::vector<PointI> piecePoints(points.begin() + ptrdiff_t(offset),
                                              points.begin() + ptrdiff_t(offset + k));
        const std::vector<int> pieceKinds(kinds.begin() + ptrdiff_t(offset), kinds.begin() + ptrdiff_t(offset + k));
        // The range test comes before the cast to int, so a huge index gives null instead of
        // wrapping to some other design. The pointer serves only to measure stitches; the list is
        // given the indices themselves.
        auto design = e <= size_t(INT_MAX) ? std::dynamic_pointer_cast<CEmbroidery>(list->GetDesignAtIndex(int(e)))
                                           : nullptr;
        const uint64_t before = design ? StitchCount(*design) : 0;
        list->CreateApplique(e, p, data, piecePoints, pieceKinds, extra);
        added = added || (design && StitchCount(*design) != before);
        // The new piece stands before the later pieces of its design.
        for (size_t j = a + 1; j < shifted.size(); ++j)
            if (shifted[j].first == e && shifted[j].second > p)
                ++shifted[j].second;
        offset += k;
    }
    if (!added)
        return false;
    pieces = std::move(shifted);
    // One undo step covers the whole batch.
    AddUndo(L"Express Appliqué", false);
    if (auto view = GetCurrentView())
        view->OnSelectionChanged();
    return true;
}

bool CEmbroideryDocument::ModifyApplique(std::shared_ptr<Qh4::AppliqueData> data, std::shared_ptr<CEmbroidery> element,
                                         int position)
{
    // Asking for the appliqué first keeps a position that has none from producing an empty undo
    // step.
    if (!data || !element || !element->GetApplique(position))
        return false;
    element->ModifyApplique(std::move(data), position);
    AddUndo(L"Modify Appliqué", false);
    if (auto view = GetCurrentView())
        view->OnSelectionChanged();
    return true;
}

bool CEmbroideryDocument::DeleteSelectedAppliquePiece()
{
    // The cast gives null both when there is no current view and when it is of another type;
    // either way nothing is deleted.
    auto view = std::dynamic_pointer_cast<CEmbroideryView>(GetCurrentView());
    const auto list = GetDesignList();
    if (!view || !list)
        return false;
    const std::shared_ptr<IAppliquePieceHolder> tool = view->GetAppliquePieceHolder();
    if (!tool)
        return false;
    const std::shared_ptr<CEmbroidery> design = tool->GetDesign();
    const int32_t piece = tool->GetPieceIndex();
    if (!design || piece < 0)
        return false;
    // A design the tool still holds after undo replaced the list names no piece of it.
    const int index = DesignIndexOf(*list, design.get());
    if (index < 0 || !list->GetApplique(index, piece))
        return false;
    list->DeleteApplique(index, piece);
    // The tool's piece index is stale once the piece is gone, so the selection is dropped before
    // the undo step is recorded.
    tool->ClearSelection();
    AddUndo(L"Delete Appliqué piece", false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
