/*
 * Turns a character of an embroidery font into movable points and finally into stitches. SetupChar
 * fills four shape lists from the glyph, or from the replacement character, then scales and
 * recolours them; an enumerator hands out a copy of the points and writes it back when it is
 * flushed or destroyed. Geometry stays at 50 units per millimetre until a stitching method scales
 * its list by 0.2 to tenths of a millimetre. Point edits and merges therefore come before
 * CreateStitches, and an enumerator has to be gone before the point count of its list changes.
 * Borders are traced as rings, thinned, given a new start point and stitched into a sub-design of
 * their own.
 */
#include "Monogramming/Transforms/ShapeListData.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListHelpers.h"
#include "CanFileManager/ShapeListIO.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "FontDataManager/FontDatabase.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/MergeDesigns.h"

#include <algorithm>

namespace MonoTransforms {

using QorSoftware::Maths::RoundHalfAwayFromZero;
using ShapeListObjects::CShapeList;

namespace {
constexpr uint32_t kReferenceGlyph = 0x41; // 'A' sets the size of every letter
constexpr int kBorderCellBudget = 0x8000;
// At 50 units per millimetre, 0.1 mm is 5 units, hence 1/5: 500 units (10 mm) become 100.
constexpr double kToTenthsOfMm = 0.2;

template <class T>
void Append(CShapeList& list, std::unique_ptr<T> object)
{
    list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::move(object)));
}
// A line along the points whose stitch length, when not the default, marks it changed.
template <class Line>
std::unique_ptr<Line> LineWithLength(const std::vector<PointI>& points, ShapeListObjects::PointTypeView view,
                                     int32_t length)
{
    auto line = std::make_unique<Line>(points.data(), view, int32_t(points.size()));
    if (line->stitchLength != uint32_t(length)) {
        line->stitchLength = uint32_t(length);
        line->SetDirty(true);
    }
    return line;
}
} // namespace

RectI IPointEnumerator::GetBoundingRect(RectI seed)
{
    // The walk leaves the cursor on the last point, so a caller needs Reset before its own pass.
    // Without points the seed comes back unchanged; with an inverted seed that shows as left
    // greater than right.
    Reset();
    while (MoveNext()) {
        const PointI& p = GetCurrent();
        seed.left = std::min(seed.left, p.x);
        seed.top = std::min(seed.top, p.y);
        seed.right = std::max(seed.right, p.x);
        seed.bottom = std::max(seed.bottom, p.y);
    }
    return seed;
}

void PopulateWithReplacementCharacter(CShapeList* first, CShapeList* end, int verticalOffset)
{
    if (first == end)
        return;
    const std::unique_ptr<CShapeList> decoded = ShapeListObjects::LoadFromBase64(replaceCharsVOD_base64);
    if (!decoded)
        return;
    // The text is decoded once and its objects are cloned, so each list owns its own set. The
    // offset moves the whole list, including anything it held before the call.
    for (CShapeList* list = first; list != end; ++list) {
        for (const auto& entry : decoded->entries())
            if (entry && entry->object)
                list->push_back(entry->object->Clone());
        if (verticalOffset != 0)
            ShapeListObjects::Helpers::OffsetShapeList(*list, 0, verticalOffset);
    }
}

namespace PointSrcs {

// The types run parallel to the points and may be shorter; a missing type counts as 0, and type 1
// marks a corner. The comparison is strict, so a point exactly at the minimum distance is dropped.
// With scale 0.2, two points 30 units apart in x are compared as 6 apart.
void EnsurePointSeparation(std::vector<PointI>& points, std::vector<int>& types, int minimumDistance, double scale)
{
    if (points.empty())
        return;
    const auto scaled = [scale](const PointI& p) {
        return PointI{RoundHalfAwayFromZero(p.x * scale), RoundHalfAwayFromZero(p.y * scale)};
    };
    std::vector<PointI> keptPoints{points.front()};
    std::vector<int> keptTypes;
    if (!types.empty())
        keptTypes.push_back(types.front());
    for (size_t f = 1; f < points.size(); ++f) {
        const int type = f < types.size() ? types[f] : 0;
        // The last point is kept however close it lies, because a closed ring must still end on
        // its first point. Kept corners and the last point can thus be nearer to their predecessor
        // than the minimum.
        if (f + 1 == points.size() || type == 1 ||
            Maths::QuickDist(scaled(keptPoints.back()), scaled(points[f])) > minimumDistance) {
            keptPoints.push_back(points[f]);
            if (f < types.size())
                keptTypes.push_back(type);
        }
    }
    points = std::move(keptPoints);
    types = std::move(keptTypes);
}

// --- the enumerator ---

CShapeListData::IEnumerator::IEnumerator(CShapeList& list, bool writeBack) : m_list(&list), m_writeBack(writeBack)
{
    // Flush has to visit the points with the same AlterPoints call and flag as here, or the ranks
    // would no longer match.
    m_list->AlterPoints([this](PointI& p) { m_points.push_back(p); }, true);
}

// Writing back happens here, so the list must outlive the enumerator.
CShapeListData::IEnumerator::~IEnumerator()
{
    if (m_writeBack)
        Flush();
}

// At the end the position stays on the last point, so GetCurrent still returns that point after a
// false result.
bool CShapeListData::IEnumerator::MoveNext()
{
    if (int64_t(m_position) + 1 < int64_t(m_points.size())) {
        ++m_position;
        return true;
    }
    return false;
}

// Before the first MoveNext, or without points, the caller gets a dummy that is zeroed on each
// such call; anything written to it is lost.
PointI& CShapeListData::IEnumerator::GetCurrent()
{
    if (m_position < 0 || size_t(m_position) >= m_points.size()) {
        m_dummy = PointI{};
        return m_dummy;
    }
    return m_points[size_t(m_position)];
}

void CShapeListData::IEnumerator::Reset() { m_position = -1; }

void CShapeListData::IEnumerator::Flush()
{
    // Points are matched by rank: a list that gained or lost points would take them
    // into the wrong objects, so it is left as it is.
    size_t count = 0;
    m_list->AlterPoints([&count](PointI&) { ++count; }, true);
    if (count != m_points.size())
        return;
    size_t rank = 0;
    m_list->AlterPoints([this, &rank](PointI& p) { p = m_points[rank++]; }, true);
}

// Reads the list and not m_points, so edits that are not yet flushed do not show in the result.
// The cursor stays where it is. A list without a rectangle yields an inverted one.
RectI CShapeListData::IEnumerator::GetBoundingRect(RectI)
{
    if (const auto r = ShapeListObjects::Helpers::GetBoundingRect(*m_list))
        return *r;
    return RectI{536870911, 536870911, -536870912, -536870912};
}

// --- the letter ---

bool CShapeListData::SetupChar(const std::shared_ptr<QorSoftware::CFontDatabase>& font, wchar_t character,
                               int height, int widthFactor, const CShapeList* propertyTemplate)
{
    if (!font)
        return false;
    // The lists are cleared before the open check: a closed font leaves the letter empty, whereas
    // a null font leaves the old contents. The property template must not be one of these lists,
    // since it is read only after the clearing.
    for (CShapeList& list : m_shapeLists)
        list.clear();
    if (!font->IsOpen())
        return false;

    QorSoftware::CShapeListQuad quad{{&m_shapeLists[0], &m_shapeLists[1], &m_shapeLists[2], &m_shapeLists[3]}};
    // The offset is taken as a signed 16-bit number: 0xFFF6 counts as -10.
    const int offset = int16_t(font->header.baselineOffset);
    const bool replaced = !font->LoadGlyph(quad, uint32_t(character));
    if (!replaced) {
        if (offset != 0)
            for (CShapeList& list : m_shapeLists)
                ShapeListObjects::Helpers::OffsetShapeList(list, 0, -offset);
    } else {
        PopulateWithReplacementCharacter(m_shapeLists.data(), m_shapeLists.data() + m_shapeLists.size(), offset);
    }
    if (propertyTemplate)
        QorSoftware::CFontDatabase::ApplyProperties(m_shapeLists[0], *propertyTemplate, nullptr);

    // The reference glyph sets the scale: it becomes `height` tenths of a millimetre tall.
    std::array<CShapeList, 4> reference;
    bool haveReference = true;
    // A replaced character is measured against the replacement character itself, so it reaches the
    // full letter height too. The glyph loaded as a reference needs no offset, as only its height
    // is used.
    if (replaced) {
        PopulateWithReplacementCharacter(reference.data(), reference.data() + reference.size(), offset);
    } else {
        QorSoftware::CShapeListQuad refQuad{{&reference[0], &reference[1], &reference[2], &reference[3]}};
        haveReference = font->LoadGlyph(refQuad, kReferenceGlyph);
    }
    if (haveReference) {
        const auto r = ShapeListObjects::Helpers::GetBoundingRect(reference[0]);
        const int64_t h = r ? int64_t(r->bottom) - r->top : 0;
        if (r && h > 0) {
            // Height is in 0.1 mm and 0.1 mm is 5 units, hence the factor 5. For height 100 and a
            // reference 400 units tall, sy is 100 / 400 * 5 = 1.25, which makes the reference 500
            // units or 10 mm. A width factor of 10 gives the same sx; a factor of 8 gives 1.0.
            // Without a usable reference the letter keeps its loaded size.
            const double sy = double(height) / double(h) * 5.0;
            const double sx = double(widthFactor) * sy / 10.0;
            if (!(sx == 1.0 && sy == 1.0))
                for (CShapeList& list : m_shapeLists)
                    ShapeListObjects::Helpers::ScaleShapeList(list, sx, sy);
        }
    }

    // Colour changes recoloured from the source threads to the target threads, or in
    // order from the targets when no source is given.
    size_t i = 0;
    for (const auto& entry : m_shapeLists[0].entries()) {
        if (!entry || !entry->object || entry->object->ObjectName() != ShapeListObjects::ObjectTypes::ColourStitch)
            continue;
        auto* change = dynamic_cast<ShapeListObjects::SColourStitch*>(entry->object.get());
        if (!change)
            continue;
        // Each colour change takes the next target; once the targets run out, the remaining
        // changes keep their threads.
        if (m_srcThreads.empty()) {
            if (i < m_dstThreads.size())
                change->SetEmbThread(m_dstThreads[i++]);
            continue;
        }
        const QorSoftware::Qh4::CEmbThread thread = change->GetEmbThread();
        for (size_t j = 0; j < m_srcThreads.size(); ++j) {
            // The first matching source decides. With two sources and one target, a change
            // matching the second source keeps its thread, and the search still ends there.
            if (QorSoftware::Qh4::Equal_Simple(m_srcThreads[j], thread, true)) {
                if (j < m_dstThreads.size())
                    change->SetEmbThread(m_dstThreads[j]);
                break;
            }
        }
    }
    return true;
}

bool CShapeListData::SetupChar(const CShapeCharData& data)
{
    if (!data.m_font)
        return false;
    // The thread mapping is copied before the glyph is loaded, because the other overload
    // recolours from these members.
    if (&data.m_srcThreads != &m_srcThreads)
        m_srcThreads = data.m_srcThreads;
    if (&data.m_dstThreads != &m_dstThreads)
        m_dstThreads = data.m_dstThreads;
    return SetupChar(data.m_font, data.m_char, data.m_height, data.m_widthFactor, &data.m_shapeLists[0]);
}

std::unique_ptr<IPointEnumerator> CShapeListData::GetEnumerator() { return GetEnumerator(m_shapeLists[0]); }

std::unique_ptr<CShapeListData::IEnumerator> CShapeListData::GetEnumerator(CShapeList& list)
{
    // Write-back is on, so of two enumerators alive over the same list the one flushed last
    // overwrites the other's edits.
    return std::make_unique<IEnumerator>(list, true);
}

bool CShapeListData::IsEmpty() const
{
    // All four lists count here, although CreateStitches reads list 0 alone.
    return std::all_of(m_shapeLists.begin(), m_shapeLists.end(), [](const CShapeList& l) { return l.empty(); });
}

void CShapeListData::CreateStitches(QorSoftware::Qh4::IEmbSubDesign& design)
{
    // The list is scaled in place, so the letter is no longer in working units afterwards. A
    // second call would scale it again: 500 to 100, then to 20.
    ShapeListObjects::Helpers::ScaleShapeList(m_shapeLists[0], kToTenthsOfMm, kToTenthsOfMm);
    m_shapeLists[0].CreateStitchesFinal(ShapeListObjects::CreateStitchesParams{}, design);
}

void CShapeListData::CreateAllStitches(const std::vector<IPointSrc*>& sources, Designs& designs,
                                       const Maths::PolygonList& outlines, const Maths::BorderingParameters& bp,
                                       Maths::PolygonList* borderPoints, Maths::PointTypeLists* borderTypes)
{
    for (IPointSrc* source : sources) {
        // Null entries and other kinds of point source are skipped, so positions in the designs
        // need not match positions in the sources.
        auto* letter = dynamic_cast<CShapeListData*>(source);
        if (!letter)
            continue;
        auto design = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
        letter->CreateStitches(*design);
        designs.push_back(std::move(design));
    }
    if (bp.borderType == 4)
        return;
    auto border = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    CreateBorderStitches(outlines, bp, *border, borderPoints, borderTypes);
    designs.push_back(std::move(border));
}

void CShapeListData::CreateAllStitches(const std::vector<IPointSrc*>& sources, QorSoftware::Qh4::IEmbSubDesign& target,
                                       const Maths::PolygonList& outlines, const Maths::BorderingParameters& bp)
{
    Designs designs;
    // The letters are scaled in place here as well, so they are used up by this call.
    CreateAllStitches(sources, designs, outlines, bp, nullptr, nullptr);
    for (const auto& design : designs)
        QorSoftware::Qh4::StitchAlgorithms::MergeDesign(target, *design, false);
}

void CShapeListData::CreateBorderStitches(const Maths::PolygonList& outlines, const Maths::BorderingParameters& bp,
                                          QorSoftware::Qh4::IEmbSubDesign& design, Maths::PolygonList* borderPoints,
                                          Maths::PointTypeLists* borderTypes)
{
    using namespace ShapeListObjects;
    Maths::PolygonList rings;
    Maths::PointTypeLists ringTypes;
    Maths::GetPointsAroundPolygons(outlines, rings, ringTypes, kBorderCellBudget, bp);

    CShapeList list;
    for (size_t r = 0; r < rings.size(); ++r) {
        std::vector<PointI>& points = rings[r];
        // A skipped ring adds nothing to the outputs either, so their indices can differ from
        // those of the traced rings.
        if (points.size() < 2)
            continue;
        std::vector<int> types = r < ringTypes.size() ? ringTypes[r] : std::vector<int>{};
        // The point type view below is built from a bare pointer without a count, so there must be
        // one type for each point. Equal sizes also let the types be rotated together with the
        // points.
        types.resize(points.size(), 0);
        // The minimum is a quarter of the satin width, rounded up (width 10 gives 13 / 4 = 3), and
        // applies to every border type. Thinning comes before the rotation because the start is
        // chosen among the points that remain.
        EnsurePointSeparation(points, types, (bp.satinWidth + 3) / 4, kToTenthsOfMm);
        RotatePointsForBestBorder(points, types);
        // Placed after the rotation, so that the colour change sits on the ring's new first point.
        Append(list, std::make_unique<SColourStitch>(points.front(), bp.thread));

        const PointTypeView view(types.data());
        const int32_t count = int32_t(points.size());
        switch (bp.borderType) {
        case 0: {
            auto line = std::make_unique<SMotifLine>(points.data(), view, count);
            line->SetParameters(bp.motif);
            Append(list, std::move(line));
            break;
        }
        case 1: {
            auto line = std::make_unique<SSatinLine>(points.data(), view, count, uint32_t(bp.satinWidth),
                                                     uint32_t(bp.satinDensity));
            line->underlay = bp.satinUnderlay;
            Append(list, std::move(line));
            break;
        }
        case 2:
            Append(list, LineWithLength<SRunningStitch>(points, view, bp.runningStitchLength));
            break;
        case 3:
            Append(list, LineWithLength<STripleStitch>(points, view, bp.tripleStitchLength));
            break;
        default:
            break; // the colour change alone
        }
        // The caller receives the thinned and rotated ring in working units; the scaling below
        // touches the list's objects only.
        if (borderPoints)
            borderPoints->push_back(points);
        if (borderTypes)
            borderTypes->push_back(types);
    }
    if (list.empty())
        return;
    Helpers::ScaleShapeList(list, kToTenthsOfMm, kToTenthsOfMm);
    list.CreateStitchesFinal(CreateStitchesParams{}, design);
}

void CShapeListData::RotatePointsForBestBorder(std::vector<PointI>& points, std::vector<int>& types)
{
    const size_t n = points.size();
    // Candidates run from 3 to n - 3, so six points are the fewest that offer one. The bound also
    // keeps the unsigned n - 2 and n - 3 from wrapping.
    if (n < 6)
        return;
    std::vector<double> m(n, 0.0);
    for (size_t k = 2; k <= n - 2; ++k)
        m[k] = QorSoftware::Maths::SignedDotProductSquared(points[k - 1], points[k], points[k + 1]);
    double best = 2.0;
    size_t at = 0;
    for (size_t g = 3; g <= n - 3; ++g) {
        // A candidate is weighed with both neighbours, so a straight spot right beside a corner
        // scores worse than one in the middle of a straight run. The lowest value wins and the
        // earliest is kept on a tie. Values for m exist from 2 to n - 2, which covers g - 1 and g
        // + 1.
        const double v = 0.25 * m[g - 1] + 0.5 * m[g] + 0.25 * m[g + 1];
        if (v < best) {
            best = v;
            at = g;
        }
    }
    // When no place scores below 1.0, the ring keeps its start.
    if (!(best < 1.0))
        return;
    // The old first point is left out because the last one repeats it, and the new start is added
    // again at the end. A B C D E F A with at = 3 becomes D E F A B C D: still seven points and
    // still closed.
    const auto rotate = [n, at](const auto& in) {
        std::remove_cvref_t<decltype(in)> out;
        out.reserve(n);
        out.insert(out.end(), in.begin() + std::ptrdiff_t(at), in.end());
        out.insert(out.end(), in.begin() + 1, in.begin() + std::ptrdiff_t(at) + 1);
        return out;
    };
    points = rotate(points);
    if (types.size() == n)
        types = rotate(types);
}

void CShapeListData::MergeLetter(CShapeListData& other, int gap)
{
    auto mine = GetEnumerator();
    auto theirs = other.GetEnumerator();
    if (!mine || !theirs)
        return;
    const RectI a = mine->GetBoundingRect(kInvertedSeed);
    const RectI b = theirs->GetBoundingRect(kInvertedSeed);
    // The gap is in 0.1 mm, 5 units each. With a right edge at 500, a gap of 20 and the other's
    // left edge at 40, the shift is 500 + 100 - 40 = 560, which puts the other letter's left edge
    // at 600.
    const int64_t shift = int64_t(a.right) + RoundHalfAwayFromZero(50.0 * gap / 10.0) - b.left;
    const auto moved = [shift](int32_t x) { return int32_t(x + shift); };
    theirs->Reset();
    const bool hasFirst = theirs->MoveNext();
    // Copied before the move, which is why the jump below applies the shift to it.
    const PointI first = hasFirst ? theirs->GetCurrent() : PointI{};
    theirs->Reset();
    while (theirs->MoveNext())
        theirs->GetCurrent().x = moved(theirs->GetCurrent().x);
    // Both enumerators must end before list 0 grows: Flush refuses a list whose point count has
    // changed, and the clones below must already carry the moved points.
    mine.reset();
    theirs.reset(); // both written back

    // The jump leads from this letter's end to where the other letter now starts, and
    // comes before the other letter's objects.
    const auto& entries = m_shapeLists[0].entries();
    if (hasFirst && !entries.empty() && entries.back() && entries.back()->object) {
        if (const PointI* last = entries.back()->object->GetLastPoint(nullptr))
            Append(m_shapeLists[0],
                   std::make_unique<ShapeListObjects::SJumpStitch>(*last, PointI{moved(first.x), first.y}));
    }
    // Only list 0 is merged. The other letter gives up its list 0 and keeps lists 1 to 3.
    for (const auto& entry : other.m_shapeLists[0].entries())
        if (entry && entry->object)
            m_shapeLists[0].push_back(entry->object->Clone());
    other.m_shapeLists[0].clear();
}

} // namespace PointSrcs
} // namespace MonoTransforms
