// The sewing order: areas without stitches first, then fills by colour, satins and mixed
// colour groups, running lines and borders, and last the band that frames the design.
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"

#include <algorithm>

namespace QorSoftware {

namespace {

// Progress reports 100 at the end of an ordering (tenths of a percent).
constexpr uint32_t kDone = 1000;

// A lower rank sorts earlier. From the table, type 2 gets rank 0 and type 0 gets rank 5; a type
// outside the table, negative or too large, gets 6.
int Rank(const CImageArea& area)
{
    const int t = area.creator ? int(area.creator->GetType()) : int(CImageToCanConverter::None);
    return t >= 0 && t < int(std::size(COrderStitchObjects::TypeOrdering)) ? COrderStitchObjects::TypeOrdering[t]
                                                                          : COrderStitchObjects::kRankOfOtherTypes;
}

// Takes the areas without stitches and the underlay areas out, last first.
ImageAreaList SetAside(ImageAreaList& list)
{
    // Walking backwards lets entries be erased without disturbing those not yet visited. From A,
    // B, C, D with B and D flagged, the list keeps A, C and the result is D, B.
    ImageAreaList result;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->flags & (CImageArea::kNoStitches | CImageArea::kUnderlayLayer)) {
            result.push_back(list[i]);
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    return result;
}

} // namespace

// Areas equal in rank and thread compare false both ways, as std::sort requires. Both pointers
// must be set.
bool CompareTypeThenColour(const std::shared_ptr<CImageArea>& a, const std::shared_ptr<CImageArea>& b)
{
    const int ra = Rank(*a), rb = Rank(*b);
    if (ra != rb)
        return ra < rb;
    return a->colourIndex < b->colourIndex;
}

// Puts areas of one thread side by side, which the grouping by colour elsewhere depends on. The
// order among areas of the same thread is not defined, since std::sort is not stable.
void COrderStitchObjects::SortImageAreasByColour(ImageAreaList& list)
{
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->colourIndex < b->colourIndex; });
}

// Sorts the areas themselves and then turns each one back into its position by comparing pointers.
// The search reads a copy of the list because the list is overwritten as it goes.
void COrderStitchObjects::SortImageAreasByTypeAndColour(IndexList& list)
{
    std::vector<std::shared_ptr<CImageArea>> sorted;
    for (int position : list)
        sorted.push_back((*areas)[size_t(position)]);
    std::sort(sorted.begin(), sorted.end(), CompareTypeThenColour);
    const IndexList before = list;
    for (size_t i = 0; i < sorted.size(); ++i) {
        for (int position : before)
            if ((*areas)[size_t(position)] == sorted[i]) {
                list[std::ptrdiff_t(i)] = position;
                break;
            }
        SetProgress(uint32_t(i + 1), uint32_t(sorted.size()));
    }
}

// Splits the list into runs of one colour and puts each whole run into one layer, so the list must
// be sorted by colour. Fills alone go to l0. A fill with a satin, or a running line with a fill,
// is mixed and goes to l1, as do satins alone. Running lines and borders together go to l2.
void COrderStitchObjects::SeparateObjectsIntoLayers(IndexList& l0, IndexList& l1, IndexList& l2) const
{
    const int n = int(areas->size());
    for (int first = 0; first < n;) {
        int end = first + 1;
        const uint32_t colour = (*areas)[size_t(first)]->colourIndex;
        while (end < n && (*areas)[size_t(end)]->colourIndex == colour)
            ++end;
        const int b = TypeOf(first);
        bool mixed = false;
        for (int i = first + 1; i < end && !mixed; ++i) {
            const int t = TypeOf(i);
            mixed = b >= CImageToCanConverter::Fill ? t != b
                                                    : (t != CImageToCanConverter::Running &&
                                                       t != CImageToCanConverter::Border);
        }
        IndexList& layer = (b == CImageToCanConverter::Fill && !mixed) ? l0
                           : (mixed || b >= CImageToCanConverter::Satin) ? l1
                                                                          : l2;
        for (int i = first; i < end; ++i)
            layer.Add(i);
        first = end;
    }
}

// Replaces the layer with its sewing order. The first area of all is sought from the centre of the
// picture rectangle, and later ones from the area sewn last. The loop ends only because
// FindNearestObject takes its choice out of remaining.
void COrderStitchObjects::Reorder(IndexList& layer, int& last, const std::vector<int>& layerOf,
                                  const uint8_t* matrix)
{
    IndexList remaining = layer;
    IndexList ordered;
    const PointI centre{(totalRect.left + totalRect.right) / 2, (totalRect.top + totalRect.bottom) / 2};
    while (!remaining.IsEmpty()) {
        SetProgress(uint32_t(ordered.GetSize()), uint32_t(layer.GetSize()));
        const int next = last < 0 ? FindNearestObject(centre, remaining, matrix)
                                  : FindNearestObject(last, remaining, layerOf, matrix);
        last = next;
        ordered.Add(next);
    }
    layer = ordered;
}

// The areas set aside are already in result, so they come before the ordered ones. Once the list
// is replaced, the positions in all no longer apply to it.
void COrderStitchObjects::Finish(ImageAreaList& result, const IndexList& all)
{
    for (ptrdiff_t i = 0; i < all.GetSize(); ++i) {
        result.push_back((*areas)[size_t(all[i])]);
        SetProgress(uint32_t(i + 1), uint32_t(all.GetSize()));
    }
    *areas = std::move(result);
    SetProgress(kDone);
}

void COrderStitchObjects::OrderStitchObjects()
{
    SetProgressNextStage();
    ImageAreaList result = SetAside(*areas);
    // Sorting comes before the matrix and the map are built, because both refer to areas by their
    // position in this list.
    SortImageAreasByColour(*areas);
    size_t n = areas->size();
    std::vector<uint8_t> matrix(n * n, 0);
    SetProgressNextStage();
    SetupWholeAreaBitmap();
    CheckAreaDivivirions(matrix.data());
    // Removed areas shift the positions, so map and matrix are built again at the new size before
    // anything else reads them.
    if (JoinAreasAroundRunningObject(matrix.data())) {
        n = areas->size();
        matrix.assign(n * n, 0);
        SetupWholeAreaBitmap();
        CheckAreaDivivirions(matrix.data());
    }
    // The index belongs to this matrix, so it is made after the last rebuild.
    IndexConnections(matrix.data());
    FillSmallHolesInFillObjects(kSmallHole, matrix.data());

    // The band that frames the whole design, when exactly one area is it.
    std::shared_ptr<CImageArea> band;
    int bandPosition = -1;
    for (int i = int(areas->size()) - 1; i >= 0; --i) {
        const CImageArea& area = *(*areas)[size_t(i)];
        const SizeI size = area.bitmap ? area.bitmap->GetSize() : SizeI{};
        if (!(area.flags & CImageArea::kBandLike) || size.width != stitchableRect.right - stitchableRect.left ||
            size.height != stitchableRect.bottom - stitchableRect.top)
            continue;
        if (!band) {
            band = (*areas)[size_t(i)];
            bandPosition = i;
            areas->erase(areas->begin() + i);
        } else {
            areas->insert(areas->begin() + i, band);
            band.reset();
            break;
        }
    }
    IndexList layers[4];
    // The band is out of the list at this point, so its type cannot make its colour group count as
    // mixed.
    SeparateObjectsIntoLayers(layers[0], layers[1], layers[2]);
    if (band) {
        // Back in its place, the band restores the positions the matrix was built with. For a band
        // at 3, layer entries 2, 3, 4 become 2, 4, 5, and the band forms the last layer on its
        // own.
        areas->insert(areas->begin() + bandPosition, band);
        for (int k = 0; k < 3; ++k)
            for (int& position : layers[k])
                if (position >= bandPosition)
                    ++position;
        layers[3].Add(bandPosition);
    }
    if (!layers[1].IsEmpty())
        SortImageAreasByTypeAndColour(layers[1]);
    std::vector<int> layerOf(areas->size(), 0);
    for (int k = 0; k < 4; ++k)
        for (int position : layers[k])
            layerOf[size_t(position)] = k;
    // Two calls in a row pass over a stage, which brings the calls in this method to five, the
    // number of stages.
    SetProgressNextStage();
    SetProgressNextStage();

    // Carried from layer to layer, so that a layer begins near the area that ended the one before.
    int last = -1;
    for (IndexList& layer : layers)
        if (!layer.IsEmpty())
            Reorder(layer, last, layerOf, matrix.data());
    IndexList all;
    for (const IndexList& layer : layers)
        all.Append(layer);
    // Links are decided while the positions still match the list, which Finish replaces.
    DecideLinkStitchType(all);
    SetProgressNextStage();
    Finish(result, all);
}

// Orders all remaining areas as a single layer, without sorting, joining or hole filling. The
// matrix stays zero, so no two areas count as touching and connections do not hold any area back.
void COrderStitchObjects::OrderQuickBorderObjects()
{
    SetProgressNextStage();
    ImageAreaList result = SetAside(*areas);
    SetupWholeAreaBitmap();
    const size_t n = areas->size();
    const std::vector<uint8_t> matrix(n * n, 0);
    IndexConnections(matrix.data());
    const std::vector<int> layerOf(n, 0);
    IndexList order;
    for (size_t i = 0; i < n; ++i)
        order.Add(int(i));
    SetProgressNextStage();
    int last = -1;
    if (!order.IsEmpty())
        Reorder(order, last, layerOf, matrix.data());
    DecideLinkStitchType(order);
    SetProgressNextStage();
    Finish(result, order);
}

} // namespace QorSoftware
