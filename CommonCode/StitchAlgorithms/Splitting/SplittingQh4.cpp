/*
 * Cuts a clone of a sub-design into one record per section and puts alignment marks either into
 * each section or beside it. DesignSplit sets the layout, checks the fit, cuts, positions the
 * sections and copies texts and edges; SplitDesignForAligner works from cuts handed in, on a
 * layout that Setup must have stored. SplitDesignImpl takes the leftmost column off the remaining
 * work with SplitColumns, then that column's sections off the top with SplitRows, both through
 * SplitImpl. PositionDesign then enlarges a section or puts a cross in its place.
 */
#include "StitchAlgorithms/Splitting/SplittingQh4.h"

#include "Maths/AffineTransform.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitterQh4.h"

#include <iterator>

namespace QorSoftware::StitchAlgorithms::Splitting {

using Qh4::CEmbStitch;
using Qh4::CEmbSubDesign;
using Qh4::IEmbSubDesign;

namespace {

constexpr int kClosingMargin = 100;

// Goes by the type of the recreation parameters. A design without any casts to null and counts as
// having no beads.
bool HasBeads(const IEmbSubDesign* d)
{
    return d != nullptr &&
           std::dynamic_pointer_cast<const Qh4::RecreationParams::CEmbBeadParam>(d->GetRecreationParams()) != nullptr;
}

} // namespace

RectI GetDesignRectangle(const IEmbSubDesign& d) { return Qh4::GetBounds(d, Qh4::EGetBounds::Stitches); }

std::pair<bool, std::pair<SubDesignPtr, SubDesignPtr>> SplitImpl(const IEmbSubDesign& d, const PointI* cut, int count,
                                                                 splitDivivirion connection, bool rows)
{
    std::pair<bool, std::pair<SubDesignPtr, SubDesignPtr>> out;
    out.first = false;
    // The count test guards cut[0] below, since cutPoints hands over null with a count of 0 for an
    // index out of range. A design of type Beads passes even without stitches; other types need at
    // least one.
    if (count < 1 || (d.GetStitchCount() == 0 && d.GetType() != Qh4::EmbSubDesignType::Beads))
        return out;
    const RectI bounds = GetDesignRectangle(d);
    std::vector<PointI> polygon(cut, cut + count);
    const PointI first = cut[0], last = cut[count - 1];
    // Closes the cut line into a polygon round the part to keep inside, 100 units past the bounds.
    // A horizontal cut from (-900,0) to (900,0) on a design whose top is -700 gains (900,-800),
    // (-900,-800) and (-900,0).
    if (rows) {
        polygon.push_back({last.x, bounds.top - kClosingMargin});
        polygon.push_back({first.x, bounds.top - kClosingMargin});
    } else {
        polygon.push_back({bounds.left - kClosingMargin, last.y});
        polygon.push_back({bounds.left - kClosingMargin, first.y});
    }
    polygon.push_back(first);
    StitchAlgorithmsQh4::CDesignSplitter splitter;
    splitter.m_bOptimize = true;
    splitter.m_bAllowReverse = false;
    splitter.m_pStartPoint = nullptr;
    splitter.m_pEndPoint = nullptr;
    splitter.m_bSkirt = connection != ConnectByJump;
    const int n = int(polygon.size());
    auto result = splitter.SplitDesign(d, polygon.data(), n, StitchAlgorithmsQh4::eSplitBoth);
    if (!result)
        return out;
    out.first = true;
    out.second.first = std::move(result->first);
    out.second.second = std::move(result->second);
    return out;
}

bool SplitColumns(SubDesignPtr& work, SubDesignPtr& rest, const PointI* cut, int count, splitDivivirion connection)
{
    if (!work)
        return false;
    auto [split, parts] = SplitImpl(*work, cut, count, connection, false);
    if (!split)
        return false;
    // The two pointers are replaced only after a successful split, so a failed cut leaves work and
    // rest as they were.
    rest = std::move(parts.second);
    work = std::move(parts.first);
    return true;
}

bool SplitRows(SubDesignPtr& work, const PointI* cut, int count, CSplitDesignQh4& section, splitDivivirion connection)
{
    if (!work)
        return false;
    auto [split, parts] = SplitImpl(*work, cut, count, connection, true);
    if (!split)
        return false;
    section.design = std::shared_ptr<IEmbSubDesign>(std::move(parts.first));
    work = std::move(parts.second);
    return true;
}

// Centring and cutting work on a clone, so the caller's design stays where it is. Marks are
// soldier blue until SetThreadForAlignments is called.
CSplittingQh4::CSplittingQh4(const IEmbSubDesign& design)
    : m_cuts(std::make_unique<CCuts>()), m_design(design.Clone()),
      m_alignmentThread(std::make_unique<Qh4::CEmbThread>(Qh4::MakeSoldierBlue()))
{
}

void CSplittingQh4::Setup(SizeI hoop, int across, int down, int overlap, SplitAlignment alignment,
                          SplitCompensation compensation, splitDivivirion connection)
{
    m_layout.Setup(hoop, across, down, overlap);
    m_alignment = alignment;
    m_compensation = compensation;
    m_connection = connection;
}

void CSplittingQh4::SetCuts()
{
    SetDefaultCuts(m_layout, m_method, m_compensation,
                   [this](const RectI& strip, bool vertical, std::vector<PointI>& points) {
                       StitchAlgorithmsQh4::CDesignSplitter::GetAutoSplitLine(*m_design, strip, vertical, points,
                                                                            false);
                   },
                   *m_cuts);
}

bool CSplittingQh4::SplitDesignImpl(std::vector<CSplitDesignQh4>& out, const CCuts* cuts)
{
    // Given cuts replace the stored ones, so CopyTextsAndEdges later takes the edges from the
    // lines used here.
    if (cuts != nullptr)
        *m_cuts = *cuts;
    else
        SetCuts();
    const int A = m_layout.Across(), D = m_layout.Down();
    const int cutCount = m_cuts->GetNumberCuts(nullptr);
    std::vector<int> ends(size_t(std::max(cutCount, 0)));
    m_cuts->GetNumberCuts(ends.data());
    std::vector<PointI> points(size_t(m_cuts->GetPoints(nullptr)));
    m_cuts->GetPoints(points.data());
    // These checks come before any section is changed. The vector is not resized here, so a caller
    // other than DesignSplit must size it to across times down.
    if (ends.empty() || points.empty() || A < 1 || D < 1 || out.size() < size_t(A) * size_t(D))
        return false;
    // The extended points of cut i.
    auto cutPoints = [&](int i, const PointI*& p, int& n) {
        if (i < 0 || i >= cutCount) {
            p = nullptr;
            n = 0;
            return;
        }
        const int start = i == 0 ? 0 : ends[size_t(i - 1)];
        p = points.data() + start;
        n = ends[size_t(i)] - start;
    };
    // A failed cut fails the run with every section as it was, so no part of the
    // design is silently dropped.
    std::vector<std::shared_ptr<IEmbSubDesign>> before;
    for (const CSplitDesignQh4& s : out)
        before.push_back(s.design);
    const auto fail = [&] {
        for (size_t i = 0; i < before.size(); ++i)
            out[i].design = before[i];
        return false;
    };
    // Nothing is left to cut: the remaining sections stay empty.
    const auto nothingLeft = [](const SubDesignPtr& d) {
        return !d || (d->GetStitchCount() == 0 && d->GetType() != Qh4::EmbSubDesignType::Beads);
    };
    SubDesignPtr work = m_design->Clone();
    // Vertical cuts have the numbers 0 to A - 2 and horizontal ones follow. With 2 across and 3
    // down, column 0 is cut off by cut 0, cuts 1 and 2 then give sections 0 and 2, and what
    // remains becomes section 4.
    for (int c = 0; c < A && !nothingLeft(work); ++c) {
        SubDesignPtr rest;
        if (c < A - 1) {
            const PointI* p = nullptr;
            int n = 0;
            cutPoints(c, p, n);
            if (!SplitColumns(work, rest, p, n, m_connection))
                return fail();
        }
        if (D == 1) {
            out[size_t(c)].design = std::shared_ptr<IEmbSubDesign>(std::move(work));
        } else {
            for (int r = 0; r <= D - 2 && !nothingLeft(work); ++r) {
                const PointI* p = nullptr;
                int n = 0;
                cutPoints(A - 1 + r, p, n);
                if (!SplitRows(work, p, n, out[size_t(c + r * A)], m_connection))
                    return fail();
            }
            if (!nothingLeft(work))
                out[size_t(c + (D - 1) * A)].design = std::shared_ptr<IEmbSubDesign>(std::move(work));
        }
        // Runs even when this column was empty, so the columns to its right are still cut.
        work = std::move(rest);
    }
    bool any = false;
    // Sections that got no piece receive an empty design instead of null. The result is true only
    // if some section has more than one stitch.
    for (CSplitDesignQh4& s : out) {
        if (!s.design)
            s.design = std::make_shared<CEmbSubDesign>();
        if (s.design->GetStitchCount() > 1)
            any = true;
    }
    return any;
}

void CSplittingQh4::AdjustSplits(std::vector<CSplitDesignQh4>& out)
{
    const int O = m_layout.Overlap();
    ForEachSectionRectangle(m_layout, m_compensation, [&](size_t index, RectI hoop, RectI section) {
        PositionDesign(out.at(index), hoop, section, m_alignment, O);
    });
}

void CSplittingQh4::Rescale(IEmbSubDesign& d, RectI from, RectI to)
{
    const RescaleAbout r = GetRescale(from, to);
    const float sx = float(r.sx), sy = float(r.sy);
    const float ax = float(r.anchor.x), ay = float(r.anchor.y);
    Maths::AffineTransform t;
    t.m0 = sx;
    t.m3 = sy;
    // Scaling about the anchor is folded into one transform, and the shift a - s * a keeps the
    // anchor still. With anchor 100 and factor 1.5 the shift is -50, so 100 stays 100 and 200
    // becomes 250.
    t.m4 = ax - sx * ax;
    t.m5 = ay - sy * ay;
    Qh4::StitchAlgorithms::Transform(d, t);
}

void CSplittingQh4::PositionDesign(CSplitDesignQh4& s, RectI hoop, RectI section, SplitAlignment kind, int overlap)
{
    // A single stitch makes no line, so without beads such a section is dropped and a cross at the
    // hoop centre stands in for it. The cross stays in crossDesign and is not merged below.
    if (s.design && (HasBeads(s.design.get()) || s.design->GetStitchCount() > 1)) {
        Rescale(*s.design, hoop, section);
    } else {
        s.design.reset();
        s.crossDesign = MakeCrossDesign(*m_alignmentThread,
                                        {(hoop.left + hoop.right) / 2, (hoop.top + hoop.bottom) / 2}, kCrossArm);
    }
    AlignmentDesigns pair = MakeAlignmentDesigns(*m_alignmentThread, hoop, kind, overlap);
    // Mode 1 keeps the marks apart and leaves both designs non-null, even when the kind yields no
    // marks.
    if (m_alignerMode == 1) {
        s.beforeDesign = std::make_shared<CEmbSubDesign>();
        s.afterDesign = std::make_shared<CEmbSubDesign>();
        if (pair.first)
            s.beforeDesign = std::move(pair.first);
        if (pair.second)
            s.afterDesign = std::move(pair.second);
    } else {
        std::vector<CEmbStitch> stitches;
        std::vector<Qh4::CEmbThread> threads;
        // Stitches and threads come from the same parts in the same order, because threads are
        // matched to colour changes in turn. A skipped part must therefore skip both. The stitches
        // are copied out first since s.design is both a source and the target.
        for (const IEmbSubDesign* part : {pair.first.get(), s.design.get(), pair.second.get()}) {
            if (part == nullptr || part->GetStitchCount() <= 1)
                continue;
            Qh4::StitchAlgorithms::GrabColours(*part, std::back_inserter(threads));
            part->VisitStitches([&](const CEmbStitch& st, unsigned, unsigned) {
                stitches.push_back(st);
                return IEmbSubDesign::VisitContinuation::Continue;
            });
        }
        if (!s.design)
            s.design = std::make_shared<CEmbSubDesign>();
        Qh4::StitchAlgorithms::AssignStitchesAndColours(*s.design, stitches, threads);
    }
    s.hoopRect = hoop;
}

void CSplittingQh4::GetSplitCuts(int col, int row, std::vector<PointI>& left, std::vector<PointI>& top,
                                 std::vector<PointI>& right, std::vector<PointI>& bottom) const
{
    GetSectionEdges(m_layout, *m_cuts, col, row, left, top, right, bottom);
}

void CSplittingQh4::CenterDesignInHoop()
{
    // Needs Setup first, as the target is the middle of the layout's whole area. An area from
    // -1000 with width 2000 has its middle at 0, so bounds from 100 to 500 move by -300.
    // DesignSplit does not centre the design itself.
    const RectI b = GetDesignRectangle(*m_design);
    const SizeI s = m_layout.GetMultiHoopSize();
    const PointI o = m_layout.GetOffset();
    const int dx = (o.x + s.width / 2) - (b.left + b.right) / 2;
    const int dy = (o.y + s.height / 2) - (b.top + b.bottom) / 2;
    Maths::AffineTransform t;
    t.m4 = float(dx);
    t.m5 = float(dy);
    Qh4::StitchAlgorithms::Transform(*m_design, t);
}

void CSplittingQh4::CopyTextsAndEdges(std::vector<CSplitDesignQh4>& out) const
{
    const std::wstring lineSeparator(1, wchar_t(0x2028));
    for (CSplitDesignQh4& s : out) {
        if (!s.design)
            continue;
        for (Qh4::EmbTextType type : m_design->EnumerateTextTypes())
            s.design->SetDesignText(type, m_design->GetDesignText(type, lineSeparator));
    }
    GetAllSectionEdges(m_layout, *m_cuts, out);
}

int CSplittingQh4::DesignSplit(SizeI hoop, int across, int down, int overlap, SplitMethod method,
                               SplitAlignment alignment, SplitCompensation compensation, splitDivivirion connection,
                               std::vector<CSplitDesignQh4>& out)
{
    // The layout is stored first because the fit check needs it; the other settings change only
    // once the design is known to fit.
    m_layout.Setup(hoop, across, down, overlap);
    if (across < 1 || down < 1 || !m_layout.CheckInHoop(GetDesignRectangle(*m_design)))
        return 0;
    m_method = method;
    m_alignment = alignment;
    m_compensation = compensation;
    m_connection = connection;
    out.resize(size_t(across) * size_t(down));
    if (!SplitDesignImpl(out, nullptr))
        return 0;
    AdjustSplits(out);
    CopyTextsAndEdges(out);
    return 1;
}

bool CSplittingQh4::SplitDesignForAligner(std::vector<CSplitDesignQh4>& out, const CCuts& cuts)
{
    if (!SplitDesignImpl(out, &cuts))
        return false;
    // With a bead design the sections keep their cut size and get no marks or crosses, and
    // hoopRect is not set here.
    if (!HasBeads(m_design.get()))
        AdjustSplits(out);
    CopyTextsAndEdges(out);
    return true;
}

} // namespace QorSoftware::StitchAlgorithms::Splitting
