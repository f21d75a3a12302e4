#include "QuickDesign/ImageToStitches/ICRImageToAreas.h"

#include <algorithm>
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
constexpr uint64_t kNoCell = std::numeric_limits<uint64_t>::max();

// Inclusive test of two boxes (right and bottom exclusive in areas, inclusive here).
bool Meets(const CICRImageToAreas::CQNodeData& q, const CICRArea& a)
{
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
    if (background && data.indexes.back() != index) {
        data.indexes.erase(std::find(data.indexes.begin(), data.indexes.end(), index));
        data.indexes.push_back(index);
    }
}

// The runs of one pixel value in scan order, with a mark for those already in an area.
struct LabelRuns {
    uint32_t label = 0;
    Runs runs;
    std::vector<uint8_t> taken;
    size_t front = 0; // no free run before it
};

// Runs of row `row` of one value whose closed column range meets [from, to].
template <class Visit>
void ForRunsMeeting(const LabelRuns& list, uint32_t row, uint64_t from, uint64_t to, Visit visit)
{
    const Runs& r = list.runs;
    auto it = std::partition_point(r.begin(), r.end(), [&](const Line& l) {
        return l.row < row || (l.row == row && uint64_t(l.column) + l.length <= from);
    });
    for (; it != r.end() && it->row == row && it->column <= to; ++it)
        visit(size_t(it - r.begin()));
}

// The 4-connected component of the list's first free run; false when none is left.
bool CreateOneImageArea(LabelRuns& list, CICRImageToAreas::AreaList& areas)
{
    while (list.front < list.runs.size() && list.taken[list.front])
        ++list.front;
    if (list.front >= list.runs.size())
        return false;
    auto area = std::make_unique<CICRArea>(list.label);
    list.taken[list.front] = 1;
    area->InsertLine(list.runs[list.front]);
    for (size_t i = 0; i < area->RunCount(); ++i) {
        const Line run = area->UnorderedRuns()[i];
        if (run.length == 0)
            continue;
        const uint64_t from = run.column, to = uint64_t(run.column) + run.length - 1;
        for (int d = -1; d <= 1; d += 2) {
            if (d < 0 && run.row == 0)
                continue;
            ForRunsMeeting(list, uint32_t(int64_t(run.row) + d), from, to, [&](size_t k) {
                if (!list.taken[k]) {
                    list.taken[k] = 1;
                    area->InsertLine(list.runs[k]);
                }
            });
        }
    }
    // Row order makes every later closeness test exact and cheap; the first run stays
    // first, so the area's first drawn pixel does not change.
    area->SortRuns();
    areas.push_back(std::move(area));
    return true;
}

} // namespace

void CICRImageToAreas::CQNodeData::SubdivideRect(CQNodeData (&q)[4]) const
{
    const int32_t midX = left + (right - left) / 2;
    const int32_t midY = top + (bottom - top) / 2;
    const int32_t r[4][4] = {{left, top, midX, midY}, {midX, top, right, midY}, {left, midY, midX, bottom},
                             {midX, midY, right, bottom}};
    for (int i = 0; i < 4; ++i) {
        q[i] = CQNodeData{};
        q[i].left = r[i][0];
        q[i].top = r[i][1];
        q[i].right = r[i][2];
        q[i].bottom = r[i][3];
    }
}

void CICRImageToAreas::CQAreaTreeExt::BuildTree(SizeI size, unsigned maxDepth, int32_t minNodeSize)
{
    for (auto& c : m_children)
        c.reset();
    m_value.emplace();
    m_value->right = size.width;
    m_value->bottom = size.height;
    for (size_t i = 0; i < m_areas->size(); ++i)
        AddArea(i, maxDepth, minNodeSize);
}

void CICRImageToAreas::CQAreaTreeExt::AddArea(size_t index, unsigned maxDepth, int32_t minNodeSize)
{
    if (!m_value)
        m_value.emplace();
    CQAreaTreeExt* node = this;
    const CICRArea& area = *(*m_areas)[index];
    for (;;) {
        CQNodeData& data = *node->m_value;
        const int32_t height = data.bottom - data.top, width = data.right - data.left;
        if (node->m_depth >= maxDepth || !(minNodeSize < height && minNodeSize < width)) {
            List(data, index, area.background);
            return;
        }
        CQNodeData quadrants[4];
        data.SubdivideRect(quadrants);
        int met = 0, which = 0;
        for (int i = 0; i < 4; ++i)
            if (Meets(quadrants[i], area)) {
                if (met++ == 0)
                    which = i;
            }
        if (met >= 2) {
            List(data, index, area.background);
            return;
        }
        if (!node->m_children[size_t(which)]) {
            auto child = std::make_unique<CQAreaTreeExt>(m_areas, node->m_depth + 1);
            child->m_value = quadrants[which];
            node->m_children[size_t(which)] = std::move(child);
        }
        node = node->ChildAt(size_t(which));
    }
}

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
    if (found && !(*m_areas)[result]->background)
        return true;
    if (!m_value)
        return found;
    for (size_t index : m_value->indexes) {
        const CICRArea& candidate = *(*m_areas)[index];
        if (candidate.merged || (sameLabel && candidate.colourLabel != area.colourLabel))
            continue;
        const bool isClose = close ? std::binary_search(close->begin(), close->end(), uint64_t(index))
                                   : candidate.IsCloseArea(area);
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
    if (width == 0 || height == 0)
        return;
    m_width = width;
    m_height = height;
    m_cells.assign(size_t(width) * height, 0);
}

bool CICRImageToAreas::C2DImageAreaIndexes::FillLineWithIndex(const Line& run, uint64_t index)
{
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
    const Runs& runs = area.GetRuns();
    for (const Line& r : runs) {
        if (r.length == 0)
            continue;
        if (Get1stDiferentIndexToPixel(r.column, r.row, result))
            return true;
        if (r.length >= 2 && Get1stDiferentIndexToPixel(r.column + r.length - 1, r.row, result))
            return true;
    }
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

SizeI CICRImageToAreas::PictureSize() const { return m_picture ? m_picture->GetSize() : SizeI{}; }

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
            int32_t end = x + 1;
            while (end < size.width && row[end] == value)
                ++end;
            auto found = indexOf.find(value);
            if (found == indexOf.end()) {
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
    for (LabelRuns& list : lists) {
        list.taken.assign(list.runs.size(), 0);
        while (CreateOneImageArea(list, m_areas))
            MarkBackgroundArea(*m_areas.back());
    }
    return complete;
}

bool CICRImageToAreas::GetNotSignificantAreasIndex(std::vector<size_t>& out, size_t minimumPixels) const
{
    for (size_t i = 0; i < m_areas.size(); ++i)
        if (m_areas[i]->pixelCount <= minimumPixels)
            out.push_back(i);
    return !out.empty();
}

void CICRImageToAreas::MergeSameLabelAreas(size_t minimumPixels, C2DImageAreaIndexes* cells)
{
    const int32_t nodeSize = int32_t(std::min<size_t>(minimumPixels / kNodeSizeDivisor, INT32_MAX));
    CQAreaTreeExt tree(&m_areas, 0);
    tree.BuildTree(PictureSize(), kMaxTreeDepth, nodeSize);
    std::vector<uint64_t> close;
    for (size_t i = 0; i < m_areas.size(); ++i) {
        CICRArea& area = *m_areas[i];
        if (area.merged)
            continue;
        area.merged = true;
        size_t j = 0;
        bool found = false;
        if (cells) {
            // The cells name every pixel's owner, so the areas close to this one are
            // read off its rows above and below.
            cells->VerticalNeighbours(area, i, kNoCell, close);
            found = tree.GetNearestAreaWithSameColor(area, close, j);
        } else {
            found = tree.GetNearestAreaWithSameColor(area, j);
        }
        if (found) {
            m_areas[j]->AddArea(area);
            MarkBackgroundArea(*m_areas[j]);
            tree.AddArea(j, kMaxTreeDepth, nodeSize);
            if (cells)
                cells->FillAreaWithIndex(&area, j);
        } else {
            area.merged = false;
        }
    }
}

bool CICRImageToAreas::ReduceAndMergeAreasWithIndexArray(size_t minimumPixels)
{
    const SizeI size = PictureSize();
    if (size.width <= 0 || size.height <= 0)
        return false;
    std::vector<size_t> small;
    if (!GetNotSignificantAreasIndex(small, minimumPixels))
        return true;
    C2DImageAreaIndexes cells(uint32_t(size.width), uint32_t(size.height));
    for (size_t i = 0; i < m_areas.size(); ++i)
        cells.FillAreaWithIndex(m_areas[i].get(), i);
    for (size_t k : small) {
        CICRArea& area = *m_areas[k];
        if (area.pixelCount > minimumPixels)
            continue;
        area.merged = true;
        uint64_t j = 0;
        if (cells.GetNearestArea(area, j) && j < m_areas.size() && j != k) {
            m_areas[size_t(j)]->AddArea(area);
            cells.FillAreaWithIndex(&area, j);
        } else {
            area.merged = false;
        }
    }
    MergeSameLabelAreas(minimumPixels, &cells);
    return true;
}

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
    std::vector<uint64_t> close;
    for (size_t i = 0; i < clones.size(); ++i) {
        CICRArea& clone = *clones[i];
        clone.merged = true;
        cells.VerticalNeighbours(clone, i + 1, 0, close);
        for (uint64_t& c : close)
            --c;
        size_t j = 0;
        if (tree.GetNearestArea(clone, close, j)) {
            clones[j]->AddArea(clone);
            tree.AddArea(j, kMaxTreeDepth, kLayerNodeSize);
            cells.FillAreaWithIndex(&clone, j + 1);
        } else {
            clone.merged = false;
        }
    }
    for (auto& c : clones) {
        if (c->merged)
            continue;
        c->colourLabel = 0;
        c->layer = true;
        m_layers.push_back(std::move(c));
    }
    return true;
}

bool CICRImageToAreas::FindAreas(size_t minimumPixels, uint32_t options)
{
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
    const double m = std::max(double(uint32_t(size.width)) / designWidthMm, double(uint32_t(size.height)) / designHeightMm);
    const double pixels = double(minimumAreaMm2) * m * m;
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
    const uint64_t index = area->colourLabel == 0 ? 0 : uint64_t(area->colourLabel) - 1;
    CImageArea* kept = record.get();
    output.push_back(std::shared_ptr<CImageArea>(std::move(record)));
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
    for (const auto& layer : m_layers)
        if (ok && !layer->merged)
            ok = AreaConvertTo(layer.get(), colours, output, map, mmPerPixel, false);
    for (const auto& area : m_areas)
        if (ok && !area->merged)
            ok = AreaConvertTo(area.get(), colours, output, map, mmPerPixel,
                               excludedLabels.count(area->colourLabel) != 0);
    if (!ok)
        output.clear();
    return ok;
}

} // namespace QorSoftware::Graphics
