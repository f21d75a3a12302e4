/*
 * Turns rows of pixel values into runs, groups touching runs of one value into areas, and folds
 * small areas into their neighbours before underlay layers and output records are made. An area is
 * known everywhere by its index in one list. The quadtree, the cell grid and the neighbour graph
 * store that index, so a merge flags the loser as merged and leaves the list's length and order
 * alone. FindAreas has to run before ConvertTo, because it fills the area and layer lists that
 * ConvertTo reads and stores the options used by both. After a merge the winner is listed in the
 * tree again, and the cells or the graph are updated before the next search.
 */
#include "QuickDesign/ImageToStitches/ICRImageToAreas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace QorSoftware::Graphics {

namespace {

using Line = CICRArea::CICRHorizontalLine;
using Runs = CICRArea::Runs;

constexpr unsigned kMaxTreeDepth = 25;
constexpr int32_t kLayerNodeSize = 100;
constexpr int32_t kNodeSizeDivisor = 10;
constexpr float kLeastUnderlayMm2 = 100.0f;
// Passed as `none` where each pixel has an owner: no area index equals it, so VerticalNeighbours
// filters out nothing but the area itself.
constexpr uint64_t kNoCell = std::numeric_limits<uint64_t>::max();

// Inclusive test of two boxes (right and bottom exclusive in areas, inclusive here).
bool Meets(const CICRImageToAreas::CQNodeData& q, const CICRArea& a)
{
    // Equality counts as meeting, so boxes that merely touch are still compared. An area ending at
    // right = 50 meets a box starting at left = 50, which is where a neighbour sharing that edge
    // would lie.
    return q.right >= a.left && q.bottom >= a.top && a.right >= q.left && a.bottom >= q.top;
}

// Search walks a node's list in order: the first close area that is not background
// wins, else the last close background one. A second entry of an area is therefore
// never the deciding one unless the area is background, and then only the last one is.
void List(CICRImageToAreas::CQNodeData& data, size_t index, bool background)
{
    if (data.members.insert(index).second) {
        data.indexes.push_back(index);
        return;
    }
    // Reaching this point means the index is already listed, so `indexes` is not empty and both
    // back() and the find below have something to hit. `members` and `indexes` must hold the same
    // set for that to stay true.
    if (background && data.indexes.back() != index) {
        data.indexes.erase(std::find(data.indexes.begin(), data.indexes.end(), index));
        data.indexes.push_back(index);
    }
}

// The runs of one pixel value in scan order (by row, then column).
struct LabelRuns {
    uint32_t label = 0;
    Runs runs;
};

// Root lookup with path halving: each step points a node at its grandparent. With the chain 3 -> 2
// -> 1 -> 0, a lookup of 3 sets parent[3] = 1, moves to 1 and returns 0. It ends because a
// parent's index is never larger than its child's.
uint32_t FindRoot(std::vector<uint32_t>& parent, uint32_t k)
{
    while (parent[k] != k) {
        parent[k] = parent[parent[k]];
        k = parent[k];
    }
    return k;
}

// Joins the runs of two adjacent rows ([a, aEnd) above [b, bEnd)) that share a column.
void JoinRows(const Runs& r, std::vector<uint32_t>& parent, size_t a, size_t aEnd, size_t b, size_t bEnd)
{
    // Two-pointer sweep over both rows, which relies on the runs of a row being sorted by column
    // and not overlapping.
    while (a < aEnd && b < bEnd) {
        const uint64_t aLast = uint64_t(r[a].column) + r[a].length, bLast = uint64_t(r[b].column) + r[b].length;
        // The ends are exclusive and the comparisons strict, so runs touching at a corner stay
        // apart. A run at column 0 of length 3 over a run at column 3 fails on 3 < 3.
        if (r[a].length != 0 && r[b].length != 0 && r[a].column < bLast && r[b].column < aLast) {
            const uint32_t x = FindRoot(parent, uint32_t(a)), y = FindRoot(parent, uint32_t(b));
            // The smaller index as root, so a component's root is its first run.
            if (x < y)
                parent[y] = x;
            else
                parent[x] = y;
        }
        // The run that ends first can't meet anything further along the other row, so it is
        // dropped. On a tie either could go, since the next run in both rows starts at or after
        // the common end.
        if (aLast <= bLast)
            ++a;
        else
            ++b;
    }
}

// The 4-connected components of one value's runs as areas, in the order of their
// first runs; each area's runs in scan order. One sweep over pairs of adjacent rows
// with a union-find in place of a search per run.
void CreateImageAreas(const LabelRuns& list, CICRImageToAreas::AreaList& areas, std::vector<CICRArea*>& created)
{
    const Runs& r = list.runs;
    std::vector<uint32_t> parent(r.size());
    for (size_t k = 0; k < r.size(); ++k)
        parent[k] = uint32_t(k);
    size_t above = 0, aboveEnd = 0;
    for (size_t row = 0; row < r.size();) {
        size_t rowEnd = row;
        while (rowEnd < r.size() && r[rowEnd].row == r[row].row)
            ++rowEnd;
        // Runs are joined only across consecutive rows. When a value skips a row, the runs before
        // the gap are not compared with those after it.
        if (aboveEnd > above && uint64_t(r[above].row) + 1 == r[row].row)
            JoinRows(r, parent, above, aboveEnd, row, rowEnd);
        above = row;
        aboveEnd = rowEnd;
        row = rowEnd;
    }
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> areaOf(r.size(), kNone);
    std::vector<uint32_t> counts;
    for (size_t k = 0; k < r.size(); ++k) {
        const uint32_t root = FindRoot(parent, uint32_t(k));
        // Areas get their numbers when their first run comes by. The root is the smallest run
        // index of its component, so numbering follows the order of first runs. The count lets
        // each area reserve its storage before the runs are inserted.
        if (areaOf[root] == kNone) {
            areaOf[root] = uint32_t(counts.size());
            counts.push_back(0);
        }
        parent[k] = root;
        ++counts[areaOf[root]];
    }
    // `created` gathers areas over several calls, one for each pixel value, so this call's areas
    // start at this offset and not at 0.
    const size_t first = created.size();
    for (uint32_t n : counts) {
        auto area = std::make_unique<CICRArea>(list.label);
        area->ReserveRuns(n);
        created.push_back(area.get());
        areas.push_back(std::move(area));
    }
    for (size_t k = 0; k < r.size(); ++k)
        created[first + areaOf[parent[k]]]->InsertLine(r[k]);
    // Row order makes every later closeness test exact and cheap; the runs came in
    // scan order, so the area's first run is its first drawn pixel.
    for (size_t a = first; a < created.size(); ++a)
        created[a]->SortRuns();
}

// The four quarter boxes (left, top, right, bottom) of a node's box.
using Quarters = std::array<std::array<int32_t, 4>, 4>;
Quarters QuarterBoxes(const CICRImageToAreas::CQNodeData& d)
{
    // The quarters share their middle lines, also for odd sizes: 0 to 5 splits into 0 to 2 and 2
    // to 5. Together with the inclusive test, an area touching a middle line meets quarters on
    // both sides of it.
    const int32_t midX = d.left + (d.right - d.left) / 2;
    const int32_t midY = d.top + (d.bottom - d.top) / 2;
    return {{{d.left, d.top, midX, midY}, {midX, d.top, d.right, midY}, {d.left, midY, midX, d.bottom},
             {midX, midY, d.right, d.bottom}}};
}

bool Meets(const std::array<int32_t, 4>& q, const CICRArea& a)
{
    return q[2] >= a.left && q[3] >= a.top && a.right >= q[0] && a.bottom >= q[1];
}

} // namespace

void CICRQNodeData::SubdivideRect(CICRQNodeData (&q)[4]) const
{
    const Quarters r = QuarterBoxes(*this);
    for (int i = 0; i < 4; ++i) {
        q[i] = CICRQNodeData{};
        q[i].left = r[i][0];
        q[i].top = r[i][1];
        q[i].right = r[i][2];
        q[i].bottom = r[i][3];
    }
}

void CICRImageToAreas::CQAreaTreeExt::BuildTree(SizeI size, unsigned maxDepth, int32_t minNodeSize)
{
    // Old children must go before areas are added, because AddArea descends into children it finds
    // and would reuse their boxes and lists.
    for (auto& c : m_children)
        c.reset();
    m_value.emplace();
    m_value->right = size.width;
    m_value->bottom = size.height;
    // A merged area is never a search result, and where an area is listed does not
    // depend on the others: leaving the merged ones out changes no result.
    for (size_t i = 0; i < m_areas->size(); ++i)
        if (!(*m_areas)[i]->merged)
            AddArea(i, maxDepth, minNodeSize);
}

// Lists an area at the deepest node whose box it fits without touching a second quarter. Earlier
// listings of the same area are left in place after it has grown. They do no harm, because Search
// tests the area as it is now and skips merged ones.
void CICRImageToAreas::CQAreaTreeExt::AddArea(size_t index, unsigned maxDepth, int32_t minNodeSize)
{
    if (!m_value)
        m_value.emplace();
    CQAreaTreeExt* node = this;
    const CICRArea& area = *(*m_areas)[index];
    for (;;) {
        CQNodeData& data = *node->m_value;
        const int32_t height = data.bottom - data.top, width = data.right - data.left;
        // A node is split only while both sides are larger than minNodeSize. With 100 and a
        // picture of 400 by 400, nodes of 400 and 200 are split and those of 100 keep what reaches
        // them.
        if (node->m_depth >= maxDepth || !(minNodeSize < height && minNodeSize < width)) {
            List(data, index, area.background);
            return;
        }
        // Plain boxes: a node's lists are built only for the child that is made.
        const Quarters quadrants = QuarterBoxes(data);
        // An area inside the node's box meets at least one quarter, so `which` is set by the loop.
        // With exactly one met, the area lies wholly in that quarter, and the same holds one level
        // down.
        int met = 0, which = 0;
        for (int i = 0; i < 4; ++i)
            if (Meets(quadrants[size_t(i)], area)) {
                if (met++ == 0)
                    which = i;
            }
        if (met >= 2) {
            List(data, index, area.background);
            return;
        }
        if (!node->m_children[size_t(which)]) {
            auto child = std::make_unique<CQAreaTreeExt>(m_areas, node->m_depth + 1);
            const auto& box = quadrants[size_t(which)];
            child->m_value.emplace();
            child->m_value->left = box[0];
            child->m_value->top = box[1];
            child->m_value->right = box[2];
            child->m_value->bottom = box[3];
            node->m_children[size_t(which)] = std::move(child);
        }
        node = node->ChildAt(size_t(which));
    }
}

// Looks in the children first, then in the node's own list. Callers flag the queried area as
// merged beforehand, which keeps it from being found as its own neighbour. `result` is written
// only when a close area is found.
bool CICRImageToAreas::CQAreaTreeExt::Search(const CICRArea& area, bool sameLabel, const std::vector<uint64_t>* close,
                                             size_t& result) const
{
    bool found = false;
    for (size_t i = 0; i < 4; ++i) {
        const CQAreaTreeExt* child = ChildAt(i);
        if (child && child->m_value && Meets(*child->m_value, area) &&
            child->Search(area, sameLabel, close, result)) {
            found = true;
            break;
        }
    }
    // A background hit from a child is provisional: this node's list may still hold a close area
    // that is not background and replaces it. Any other hit is final.
    if (found && !(*m_areas)[result]->background)
        return true;
    if (!m_value)
        return found;
    for (size_t index : m_value->indexes) {
        const CICRArea& candidate = *(*m_areas)[index];
        if (candidate.merged || (sameLabel && candidate.colourLabel != area.colourLabel))
            continue;
        // The lookup needs `close` sorted and holding indexes into this tree's own area list,
        // without any cell offset.
        const bool isClose = close ? std::binary_search(close->begin(), close->end(), uint64_t(index))
                                   : candidate.IsCloseArea(area);
        // A close background area is noted but the walk goes on. With 4 background and 7 and 9
        // not, all close and listed in that order, `result` becomes 4, then 7, and the loop stops.
        if (isClose) {
            result = index;
            found = true;
            if (!candidate.background)
                break;
        }
    }
    return found;
}

bool CICRImageToAreas::CQAreaTreeExt::GetNearestArea(const CICRArea& area, size_t& result) const
{
    return Search(area, false, nullptr, result);
}

bool CICRImageToAreas::CQAreaTreeExt::GetNearestAreaWithSameColor(const CICRArea& area, size_t& result) const
{
    return Search(area, true, nullptr, result);
}

bool CICRImageToAreas::CQAreaTreeExt::GetNearestArea(const CICRArea& area, const std::vector<uint64_t>& close,
                                                     size_t& result) const
{
    return Search(area, false, &close, result);
}

bool CICRImageToAreas::CQAreaTreeExt::GetNearestAreaWithSameColor(const CICRArea& area,
                                                                  const std::vector<uint64_t>& close,
                                                                  size_t& result) const
{
    return Search(area, true, &close, result);
}

CICRImageToAreas::C2DImageAreaIndexes::C2DImageAreaIndexes(uint32_t width, uint32_t height)
{
    // With an empty size both dimensions stay 0, so the range checks of the other methods turn
    // down each pixel before the empty cell vector is touched.
    if (width == 0 || height == 0)
        return;
    m_width = width;
    m_height = height;
    m_cells.assign(size_t(width) * height, 0);
}

bool CICRImageToAreas::C2DImageAreaIndexes::FillLineWithIndex(const Line& run, uint64_t index)
{
    // A run that would pass the right edge is refused whole, since its tail would land in the next
    // row. The sum is taken in 64 bits so that a large column and length can't wrap around and
    // pass.
    if (run.column >= m_width || uint64_t(run.column) + run.length > m_width || run.row >= m_height)
        return false;
    std::fill_n(m_cells.begin() + ptrdiff_t(size_t(run.row) * m_width + run.column), run.length, index);
    return true;
}

bool CICRImageToAreas::C2DImageAreaIndexes::FillAreaWithIndex(const CICRArea* area, uint64_t index)
{
    if (!area)
        return false;
    for (const Line& r : area->UnorderedRuns())
        if (!FillLineWithIndex(r, index))
            return false;
    return true;
}

bool CICRImageToAreas::C2DImageAreaIndexes::Get1stDiferentIndexToPixel(uint32_t x, uint32_t y,
                                                                      uint64_t& result) const
{
    if (x >= m_width || y >= m_height)
        return false;
    const size_t at = size_t(y) * m_width + x;
    const uint64_t own = m_cells[at];
    // Neighbours are tried left, above, right, below, and the first with another owner wins. The
    // border tests come first in each pair, as `at - 1` in column 0 would be the last pixel of the
    // previous row.
    const auto differs = [&](size_t cell) {
        if (m_cells[cell] == own)
            return false;
        result = m_cells[cell];
        return true;
    };
    return (x > 0 && differs(at - 1)) || (y > 0 && differs(at - m_width)) || (x + 1 < m_width && differs(at + 1)) ||
           (y + 1 < m_height && differs(at + m_width));
}

bool CICRImageToAreas::C2DImageAreaIndexes::GetNearestArea(const CICRArea& area, uint64_t& result) const
{
    // The first hit decides which neighbour takes the area, so the order of the pixels tried is
    // part of the result. Run ends are tried first, as they have a cell beside them outside the
    // run.
    const Runs& runs = area.GetRuns();
    for (const Line& r : runs) {
        if (r.length == 0)
            continue;
        if (Get1stDiferentIndexToPixel(r.column, r.row, result))
            return true;
        if (r.length >= 2 && Get1stDiferentIndexToPixel(r.column + r.length - 1, r.row, result))
            return true;
    }
    // Inner pixels come last, without the two ends already tried: a run at column 10 of length 4
    // asks for columns 11 and 12.
    for (const Line& r : runs)
        for (uint32_t i = 1; r.length >= 3 && i + 1 < r.length; ++i)
            if (Get1stDiferentIndexToPixel(r.column + i, r.row, result))
                return true;
    return false;
}

void CICRImageToAreas::C2DImageAreaIndexes::VerticalNeighbours(const CICRArea& area, uint64_t own, uint64_t none,
                                                               std::vector<uint64_t>& out) const
{
    out.clear();
    for (const Line& r : area.UnorderedRuns()) {
        if (r.row >= m_height || r.column >= m_width || r.length == 0)
            continue;
        const size_t end = std::min<size_t>(size_t(r.column) + r.length, m_width);
        for (int d = -1; d <= 1; d += 2) {
            if ((d < 0 && r.row == 0) || (d > 0 && r.row + 1 >= m_height))
                continue;
            const uint64_t* row = m_cells.data() + size_t(int64_t(r.row) + d) * m_width;
            // Starting from `own` and remembering the previous cell adds a value once per stretch.
            // Cells 5 5 8 8 5 beside area 2 give 5, 8, 5, which the sort and unique below reduce
            // to 5, 8. Search and the graph both depend on that sorted order.
            uint64_t last = own;
            for (size_t x = r.column; x < end; ++x) {
                const uint64_t v = row[x];
                if (v != own && v != none && v != last)
                    out.push_back(v);
                last = v;
            }
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void CICRImageToAreas::CAreaGraph::Build(const AreaList& areas, const C2DImageAreaIndexes& cells, uint64_t offset,
                                          uint64_t none)
{
    m_close.assign(areas.size(), {});
    // Gathered in one scratch list and copied at their size: one allocation a list.
    std::vector<uint64_t> scratch;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (areas[i]->merged)
            continue;
        cells.VerticalNeighbours(*areas[i], i + offset, none, scratch);
        // Subtracting one constant keeps the list sorted. With offset 1 and `none` 0 it can't go
        // below zero, since the zero cells have been filtered out.
        for (uint64_t& c : scratch)
            c -= offset;
        m_close[i].assign(scratch.begin(), scratch.end());
    }
}

// Relies on closeness being mutual: what `from` lists also lists `from`, so only those lists need
// changing. Example with from 3 and into 5: if 3 lists {2, 5}, 2 lists {3, 7} and 5 lists {3, 9},
// then 2 ends with {5, 7} and 5 with {2, 9}.
void CICRImageToAreas::CAreaGraph::Merge(size_t from, size_t into)
{
    std::vector<uint64_t> taken = std::move(m_close[from]);
    m_close[from].clear();
    for (uint64_t n : taken) {
        if (n == into || n >= m_close.size())
            continue;
        // The neighbour now touches the area that took `from` over.
        std::vector<uint64_t>& other = m_close[size_t(n)];
        const auto at = std::lower_bound(other.begin(), other.end(), uint64_t(from));
        if (at != other.end() && *at == from)
            other.erase(at);
        const auto to = std::lower_bound(other.begin(), other.end(), uint64_t(into));
        if (to == other.end() || *to != into)
            other.insert(to, into);
    }
    std::vector<uint64_t>& mine = m_close[into];
    std::vector<uint64_t> joined;
    joined.reserve(mine.size() + taken.size());
    std::set_union(mine.begin(), mine.end(), taken.begin(), taken.end(), std::back_inserter(joined));
    // Both indexes can appear in the union, because the two areas were neighbours. Leaving them in
    // would make the area close to itself and to one that is gone.
    joined.erase(std::remove_if(joined.begin(), joined.end(),
                                [&](uint64_t v) { return v == from || v == into; }),
                 joined.end());
    mine = std::move(joined);
}

SizeI CICRImageToAreas::PictureSize() const { return m_picture ? m_picture->GetSize() : SizeI{}; }

// Sets the flag for an area of the background label that reaches the picture's edge, and never
// clears it. It reads the area's box, so it is called again when a same-label merge has enlarged
// an area.
void CICRImageToAreas::MarkBackgroundArea(CICRArea& area) const
{
    if (area.colourLabel != backgroundLabel)
        return;
    const SizeI size = PictureSize();
    if (area.top == 0 || area.left == 0 || area.bottom >= size.height || area.right >= size.width ||
        (m_options & kAllBackground) != 0)
        area.background = true;
}

bool CICRImageToAreas::FillAreaList()
{
    const SizeI size = PictureSize();
    std::vector<LabelRuns> lists;
    std::unordered_map<uint32_t, size_t> indexOf;
    bool complete = true;
    const uint32_t* pixels = m_picture ? m_picture->GetData() : nullptr;
    for (int32_t y = 0; complete && y < size.height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(size.width);
        for (int32_t x = 0; x < size.width;) {
            const uint32_t value = row[x];
            // Runs are as long as possible: the row 3 3 3 7 7 3 gives value 3 at columns 0 to 2,
            // value 7 at 3 to 4 and value 3 at 5.
            int32_t end = x + 1;
            while (end < size.width && row[end] == value)
                ++end;
            auto found = indexOf.find(value);
            if (found == indexOf.end()) {
                // The limit is tested only when a new value turns up, so 255 values pass and the
                // 256th ends the scan with a false result.
                if (lists.size() >= kMaxLabels) {
                    complete = false;
                    break;
                }
                found = indexOf.emplace(value, lists.size()).first;
                lists.emplace_back().label = value;
            }
            lists[found->second].runs.push_back(Line{uint32_t(x), uint32_t(y), uint32_t(end - x)});
            x = end;
        }
    }
    std::vector<CICRArea*> created;
    for (const LabelRuns& list : lists)
        CreateImageAreas(list, m_areas, created);
    for (CICRArea* area : created)
        MarkBackgroundArea(*area);
    return complete;
}

bool CICRImageToAreas::GetNotSignificantAreasIndex(std::vector<size_t>& out, size_t minimumPixels) const
{
    // The comparison includes equality, so an area of exactly minimumPixels counts as small.
    for (size_t i = 0; i < m_areas.size(); ++i)
        if (m_areas[i]->pixelCount <= minimumPixels)
            out.push_back(i);
    return !out.empty();
}

void CICRImageToAreas::MergeSameLabelAreas(size_t minimumPixels, C2DImageAreaIndexes* cells)
{
    // The threshold sets how finely the tree splits: 250 pixels give a node size of 25. The cap
    // keeps a huge threshold within int32_t.
    const int32_t nodeSize = int32_t(std::min<size_t>(minimumPixels / kNodeSizeDivisor, INT32_MAX));
    CQAreaTreeExt tree(&m_areas, 0);
    tree.BuildTree(PictureSize(), kMaxTreeDepth, nodeSize);
    std::vector<uint64_t> close;
    // The neighbours of every area, kept up to date through the merges: what the
    // cells would show, without scanning an area again each time it has grown.
    CAreaGraph graph;
    // In graph mode the cells are read once, by Build, and not updated by the merges below.
    // Without the graph they must be refilled after each merge, because the next scan reads them.
    const bool byGraph = cells && !mergeByCellScan;
    if (byGraph)
        graph.Build(m_areas, *cells, 0, kNoCell);
    for (size_t i = 0; i < m_areas.size(); ++i) {
        CICRArea& area = *m_areas[i];
        if (area.merged)
            continue;
        // The flag hides the area from its own search and is taken back when no partner is found.
        area.merged = true;
        size_t j = 0;
        bool found = false;
        if (byGraph) {
            found = tree.GetNearestAreaWithSameColor(area, graph.Close(i), j);
        } else if (cells) {
            // The cells name every pixel's owner, so the areas close to this one are
            // read off its rows above and below.
            cells->VerticalNeighbours(area, i, kNoCell, close);
            found = tree.GetNearestAreaWithSameColor(area, close, j);
        } else {
            found = tree.GetNearestAreaWithSameColor(area, j);
        }
        if (found) {
            // The graph needs no runs during the pass: they are gathered once after it.
            if (byGraph)
                m_areas[j]->TakeOver(area);
            else
                m_areas[j]->AddArea(area);
            MarkBackgroundArea(*m_areas[j]);
            // The winner's box may now cross a middle line that it did not touch before. Without a
            // new listing, searches from beyond that line would not reach it.
            tree.AddArea(j, kMaxTreeDepth, nodeSize);
            if (byGraph)
                graph.Merge(i, j);
            else if (cells)
                cells->FillAreaWithIndex(&area, j);
        } else {
            area.merged = false;
        }
    }
    // Called for its effect of gathering the runs taken over by TakeOver. The merged areas are
    // still in m_areas at this point, so their runs can be read.
    for (const auto& a : m_areas)
        if (!a->merged)
            a->UnorderedRuns();
}

bool CICRImageToAreas::ReduceAndMergeAreasWithIndexArray(size_t minimumPixels)
{
    const SizeI size = PictureSize();
    if (size.width <= 0 || size.height <= 0)
        return false;
    std::vector<size_t> small;
    // Without a small area the same-label pass is skipped too: separate components of one value
    // share no edge until a merge changes who owns the pixels between them.
    if (!GetNotSignificantAreasIndex(small, minimumPixels))
        return true;
    C2DImageAreaIndexes cells(uint32_t(size.width), uint32_t(size.height));
    for (size_t i = 0; i < m_areas.size(); ++i)
        cells.FillAreaWithIndex(m_areas[i].get(), i);
    for (size_t k : small) {
        CICRArea& area = *m_areas[k];
        // The list was drawn up before the merges, so the size is tested again. With a threshold
        // of 10, an area of 6 that has taken over one of 7 holds 13 and stays.
        if (area.pixelCount > minimumPixels)
            continue;
        area.merged = true;
        uint64_t j = 0;
        if (cells.GetNearestArea(area, j) && j < m_areas.size() && j != k) {
            m_areas[size_t(j)]->AddArea(area);
            // Handing the cells to the new owner keeps them pointing at unmerged areas, so a later
            // lookup can't return one that is gone.
            cells.FillAreaWithIndex(&area, j);
        } else {
            area.merged = false;
        }
    }
    MergeSameLabelAreas(minimumPixels, &cells);
    return true;
}

// Does the same reduction without the cell grid: closeness is tested run by run through the tree,
// which prefers a neighbour that is not background. In layer mode small background areas are left
// alone in the first pass.
bool CICRImageToAreas::ReduceAndMergeAreas(size_t minimumPixels)
{
    std::vector<size_t> small;
    if (!GetNotSignificantAreasIndex(small, minimumPixels))
        return true;
    const int32_t nodeSize = int32_t(std::min<size_t>(minimumPixels / kNodeSizeDivisor, INT32_MAX));
    {
        CQAreaTreeExt tree(&m_areas, 0);
        tree.BuildTree(PictureSize(), kMaxTreeDepth, nodeSize);
        for (size_t k : small) {
            CICRArea& area = *m_areas[k];
            if (area.pixelCount > minimumPixels || ((m_options & kLayerMode) != 0 && area.background))
                continue;
            area.merged = true;
            size_t j = 0;
            if (tree.GetNearestArea(area, j)) {
                m_areas[j]->AddArea(area);
                tree.AddArea(j, kMaxTreeDepth, nodeSize);
            } else {
                area.merged = false;
            }
        }
    }
    MergeSameLabelAreas(minimumPixels, nullptr);
    return true;
}

bool CICRImageToAreas::FindMergedAreasLayers()
{
    const SizeI size = PictureSize();
    if ((m_options & kLayerMode) == 0) {
        auto layer = std::make_unique<CICRArea>(0);
        for (int32_t y = 0; y < size.height; ++y)
            layer->InsertLine(Line{0, uint32_t(y), uint32_t(size.width)});
        layer->SortRuns();
        layer->layer = true;
        m_layers.push_back(std::move(layer));
        return true;
    }
    AreaList clones;
    // Layers are merged on copies, because the originals are still needed as separate colour areas
    // in the output.
    for (const auto& a : m_areas)
        if (!a->merged && !a->background)
            clones.push_back(a->Clone());
    CQAreaTreeExt tree(&clones, 0);
    tree.BuildTree(size, kMaxTreeDepth, kLayerNodeSize);
    // Cells hold clone index + 1, 0 where no clone is: the clones are disjoint, so the
    // ones close to a clone are read off the cells above and below it.
    C2DImageAreaIndexes cells(uint32_t(std::max(size.width, 0)), uint32_t(std::max(size.height, 0)));
    for (size_t i = 0; i < clones.size(); ++i)
        cells.FillAreaWithIndex(clones[i].get(), i + 1);
    CAreaGraph graph;
    if (!mergeByCellScan)
        graph.Build(clones, cells, 1, 0);
    std::vector<uint64_t> close;
    for (size_t i = 0; i < clones.size(); ++i) {
        CICRArea& clone = *clones[i];
        clone.merged = true;
        if (mergeByCellScan) {
            cells.VerticalNeighbours(clone, i + 1, 0, close);
            for (uint64_t& c : close)
                --c;
        }
        size_t j = 0;
        // Labels are ignored here, so touching clones of different colours grow into one layer.
        if (tree.GetNearestArea(clone, mergeByCellScan ? close : graph.Close(i), j)) {
            if (mergeByCellScan)
                clones[j]->AddArea(clone);
            else
                clones[j]->TakeOver(clone);
            tree.AddArea(j, kMaxTreeDepth, kLayerNodeSize);
            if (mergeByCellScan)
                cells.FillAreaWithIndex(&clone, j + 1);
            else
                graph.Merge(i, j);
        } else {
            clone.merged = false;
        }
    }
    for (auto& c : clones) {
        if (c->merged)
            continue;
        // While the clones it took over are still alive.
        c->UnorderedRuns();
        c->colourLabel = 0;
        c->layer = true;
        m_layers.push_back(std::move(c));
    }
    return true;
}

bool CICRImageToAreas::FindAreas(size_t minimumPixels, uint32_t options)
{
    // Must be stored before FillAreaList, which marks background areas according to these options.
    m_options = options;
    if (minimumPixels == kInvalidThreshold)
        return false;
    // A picture with more values than the lists hold is refused: its other parts
    // would be lost without a word.
    if (!FillAreaList())
        return false;
    if (minimumPixels != 0 && !ReduceAndMergeAreasWithIndexArray(minimumPixels))
        return false;
    return FindMergedAreasLayers();
}

size_t CICRImageToAreas::ConvertThresholdBaseOnHoopSize(double designWidthMm, double designHeightMm,
                                                        float minimumAreaMm2) const
{
    if (!(designWidthMm > 0.0) || !(designHeightMm > 0.0))
        return kInvalidThreshold;
    const SizeI size = PictureSize();
    // Takes the denser of the two axes in pixels per millimetre. For 1000 by 500 pixels on 100 by
    // 100 mm, m is max(10, 5) = 10, so 2 square mm become 200 pixels.
    const double m = std::max(double(uint32_t(size.width)) / designWidthMm, double(uint32_t(size.height)) / designHeightMm);
    const double pixels = double(minimumAreaMm2) * m * m;
    // Written as a negation so that NaN is caught along with negative values; both give 0, which
    // makes FindAreas skip the merges.
    if (!(pixels >= 0.0))
        return 0;
    // Below the refusal value: a huge threshold still merges, it does not refuse.
    if (pixels >= double(kInvalidThreshold))
        return kInvalidThreshold - 1;
    return size_t(pixels);
}

bool CICRImageToAreas::IsTooSmallForUnderlay(const CImageArea& area, float mmPerPixel)
{
    const SizeI size = area.bitmap ? area.bitmap->GetSize() : SizeI{};
    // Measures the whole bitmap, not the pixels set in it. At 0.5 mm per pixel, 20 by 20 pixels
    // make 100 square mm and pass, while 20 by 19 make 95 and are too small.
    return (float(size.height) * mmPerPixel) * (float(size.width) * mmPerPixel) < kLeastUnderlayMm2;
}

bool CICRImageToAreas::AreaConvertTo(const CICRArea* area, const std::vector<ColourData>& colours,
                                     ImageAreaList& output, std::vector<int64_t>& map, float mmPerPixel,
                                     bool excluded) const
{
    if (!area)
        return false;
    std::unique_ptr<CImageArea> record;
    if (!area->ConvertTo(record) || !record)
        return false;
    if (excluded)
        record->flags |= CImageArea::kNoStitches;
    if ((m_options & kLayerMode) != 0 && area->background)
        record->flags |= CImageArea::kNoStitches;
    if (area->layer) {
        record->flags |= CImageArea::kUnderlayLayer;
        if (IsTooSmallForUnderlay(*record, mmPerPixel))
            record->flags |= CImageArea::kNoStitches;
    }
    // Label L uses colour entry L - 1. Label 0, which the layers carry, shares entry 0 with label
    // 1 because subtracting would wrap around.
    const uint64_t index = area->colourLabel == 0 ? 0 : uint64_t(area->colourLabel) - 1;
    // The pointer stays usable after the record moves into the output, where the colour index is
    // still to be set.
    CImageArea* kept = record.get();
    output.push_back(std::shared_ptr<CImageArea>(std::move(record)));
    // `map` holds -1 for entries not yet checked against the colour list. Label 3 gives index 2,
    // so an empty map grows to -1, -1, 2 and later areas of that label skip the check.
    if (index < map.size() && map[size_t(index)] >= 0) {
        kept->colourIndex = uint32_t(map[size_t(index)]);
        return true;
    }
    if (index >= colours.size())
        return false;
    if (map.size() <= index)
        map.resize(size_t(index) + 1, -1);
    map[size_t(index)] = int64_t(index);
    kept->colourIndex = uint32_t(index);
    return true;
}

bool CICRImageToAreas::ConvertTo(const std::vector<ColourData>& colours, ImageAreaList& output, float mmPerPixel,
                                 const std::set<uint32_t>& excludedLabels) const
{
    std::vector<int64_t> map;
    bool ok = true;
    // Layers go first, so they precede the colour areas in the output. The excluded labels are not
    // applied to them.
    for (const auto& layer : m_layers)
        if (ok && !layer->merged)
            ok = AreaConvertTo(layer.get(), colours, output, map, mmPerPixel, false);
    for (const auto& area : m_areas)
        if (ok && !area->merged)
            ok = AreaConvertTo(area.get(), colours, output, map, mmPerPixel,
                               excludedLabels.count(area->colourLabel) != 0);
    // A failed area may already have added its record, so the list is emptied, including anything
    // the caller had in it before.
    if (!ok)
        output.clear();
    return ok;
}

} // namespace QorSoftware::Graphics
