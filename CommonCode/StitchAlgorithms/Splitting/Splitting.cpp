/*
 * Turns one stitch list into one design per section of a multi-hoop layout. DesignSplit drives the
 * run: it sets the layout, centres the caller's design on the origin, checks the fit, cuts a
 * clone, then grows and marks the sections and records their edges. Vertical cuts peel columns off
 * the left of what remains, and horizontal cuts then peel sections off the top of each column.
 * Layout, settings and cuts are shared through members, so the layout must be set before the cuts
 * are made and the cuts before edges are read.
 */
#include "StitchAlgorithms/Splitting/Splitting.h"

#include "Maths/Rounding.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitter.h"
#include "StitchList/ColourDataEx.h"

namespace QorSoftware::StitchAlgorithms::Splitting {

namespace {

constexpr int kClosingMargin = 100;
constexpr double kMarkLength = 80;
constexpr char kJump = char(EAbsStitchCommand::Jump);
constexpr char kStitch = char(EAbsStitchCommand::Stitch);

// Appends the line from the last stitch to p.
void LineTo(std::vector<CAbsStitch>& stitches, PointI p, char inner, char last, double maxLength)
{
    if (stitches.empty())
        return;
    CSimpleDesign::AddSplitStitches(stitches.back().position, p, inner, last, maxLength, stitches, nullptr);
}

PointI Centre(RectI r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

} // namespace

RectI GetDesignRectangle(const IDesign& d) { return d.GetDesignRectangle(); }

// The raw pointer is kept without taking ownership, so the design must stay alive while this
// object uses it. A null design makes DesignSplit return 0.
CSplitting::CSplitting(IDesign* design) : m_cuts(std::make_unique<CCuts>()), m_design(design) {}

void CSplitting::SetCuts()
{
    SetDefaultCuts(m_layout, m_method, m_compensation,
                   [this](const RectI& strip, bool vertical, std::vector<PointI>& points) {
                       CDesignSplitter::GetAutoSplitLine(*m_design, strip, vertical, points, false);
                   },
                   *m_cuts);
}

bool CSplitting::Split(std::unique_ptr<IDesign>& work, std::unique_ptr<IDesign>& rest, int index, const PointI* cut,
                       int count, std::vector<CSplitDesign>& sections) const
{
    if (!work || cut == nullptr || count < 1 || (index >= 0 && size_t(index) >= sections.size()))
        return false;
    std::unique_ptr<IDesign> inside = std::make_unique<CSimpleDesign>();
    std::unique_ptr<IDesign> outside = std::make_unique<CSimpleDesign>();
    // An empty piece skips the splitter and yields two empty halves, so later cuts still succeed.
    if (work->GetStitchCount() > 0) {
        const RectI bounds = GetDesignRectangle(*work);
        // The splitter takes an area, not a line, so the cut is closed into a polygon 100 units
        // beyond the design's left or top bound. A vertical cut from (0,-500) to (0,500) on a
        // design starting at x = -900 gains (-1000,500), (-1000,-500) and (0,-500), and the inside
        // lies left of the cut.
        std::vector<PointI> polygon(cut, cut + count);
        const PointI first = cut[0], last = cut[count - 1];
        if (index < 0) {
            polygon.push_back({bounds.left - kClosingMargin, last.y});
            polygon.push_back({bounds.left - kClosingMargin, first.y});
        } else {
            polygon.push_back({last.x, bounds.top - kClosingMargin});
            polygon.push_back({first.x, bounds.top - kClosingMargin});
        }
        polygon.push_back(first);
        CDesignSplitter splitter;
        splitter.m_bOptimize = true;
        splitter.m_bAllowReverse = false;
        splitter.m_pStartPoint = nullptr;
        splitter.m_pEndPoint = nullptr;
        splitter.m_bSkirt = m_connection != ConnectByJump;
        const int n = int(polygon.size());
        if (!splitter.SplitDesign(work.get(), inside.get(), outside.get(), polygon.data(), n))
            return false;
    }
    if (index < 0) {
        rest = std::move(outside);
        work = std::move(inside);
    } else {
        sections[size_t(index)].design = std::shared_ptr<IDesign>(std::move(inside));
        work = std::move(outside);
    }
    return true;
}

bool CSplitting::SplitDesign(std::vector<CSplitDesign>& out)
{
    const int A = m_layout.Across(), D = m_layout.Down();
    if (m_design == nullptr || A < 1 || D < 1 || out.size() < size_t(A) * size_t(D))
        return false;
    SetCuts();
    const int cutCount = std::max(m_cuts->GetNumberCuts(nullptr), 0);
    // Both getters are called twice, with null for the size and then with a buffer. The ends are
    // running positions: with {2, 5}, cut 0 is points 0 to 1 and cut 1 is points 2 to 4.
    std::vector<int> ends(static_cast<size_t>(cutCount));
    m_cuts->GetNumberCuts(ends.data());
    std::vector<PointI> points(size_t(std::max(m_cuts->GetPoints(nullptr), 0)));
    m_cuts->GetPoints(points.data());
    auto cutPoints = [&](int i, const PointI*& p, int& n) {
        p = nullptr;
        n = 0;
        if (i < 0 || i >= cutCount)
            return;
        const int start = i == 0 ? 0 : ends[size_t(i - 1)];
        p = points.data() + start;
        n = ends[size_t(i)] - start;
    };
    std::unique_ptr<IDesign> work = m_design->Clone();
    // The vertical cuts are stored first, then the horizontal ones. In a layout 3 across and 2
    // down, column 1 uses cut 1 on its right and cut 2 across, giving sections 1 and 4.
    for (int c = 0; c < A; ++c) {
        std::unique_ptr<IDesign> rest;
        const PointI* p = nullptr;
        int n = 0;
        if (c < A - 1) {
            cutPoints(c, p, n);
            if (!Split(work, rest, -1, p, n, out))
                return false;
        }
        for (int r = 0; r <= D - 2; ++r) {
            cutPoints(A - 1 + r, p, n);
            std::unique_ptr<IDesign> unused;
            if (!Split(work, unused, c + r * A, p, n, out))
                return false;
        }
        out[size_t(c + (D - 1) * A)].design = std::shared_ptr<IDesign>(std::move(work));
        work = std::move(rest);
    }
    return true;
}

void CSplitting::AdjustSplits(std::vector<CSplitDesign>& out)
{
    const int O = m_layout.Overlap();
    ForEachSectionRectangle(m_layout, m_compensation, [&](size_t index, RectI hoop, RectI section) {
        PositionDesign(out.at(index), hoop, section, m_alignment, O);
    });
}

void CSplitting::GetSplitCuts(int col, int row, std::vector<PointI>& left, std::vector<PointI>& top,
                              std::vector<PointI>& right, std::vector<PointI>& bottom) const
{
    GetSectionEdges(m_layout, *m_cuts, col, row, left, top, right, bottom);
}

void CSplitting::RescaleStitches(IDesign& d, PointI anchor, double sx, double sy)
{
    for (StitchReader it = d.GetStitchReader(); !it->IsDone(); it->Next()) {
        CAbsStitch s = it->GetCurrentItem();
        // Distances are taken from the anchor and halves rounded away from it, so both sides grow
        // alike: anchor 10 and factor 1.5 send 13 to 15 and 7 to 5.
        s.position.x = anchor.x + Maths::RoundHalfAwayFromZero((double(s.position.x) - anchor.x) * sx);
        s.position.y = anchor.y + Maths::RoundHalfAwayFromZero((double(s.position.y) - anchor.y) * sy);
        it->SetCurrentItem(s);
    }
}

void CSplitting::Rescale(IDesign& d, RectI from, RectI to)
{
    const RescaleAbout r = GetRescale(from, to);
    RescaleStitches(d, r.anchor, r.sx, r.sy);
}

void CSplitting::PositionDesign(CSplitDesign& s, RectI hoop, RectI section, SplitAlignment kind,
                                int overlap) const
{
    // A section without stitches still gets something to sew: one colour stitch at the hoop centre
    // gives AddCross its starting point. Nothing is rescaled then.
    if (s.design && s.design->GetStitchCount() > 0) {
        Rescale(*s.design, hoop, section);
    } else {
        if (!s.design)
            s.design = std::make_shared<CSimpleDesign>();
        s.design->AddColourStitch(ColourDataEx::MakeSoldierBlue(), Centre(hoop), false);
        AddCross(*s.design);
    }
    AddAlignmentStitches(*s.design, hoop, kind, overlap);
    s.hoopRect = hoop;
}

void CSplitting::CenterDesignInHoop()
{
    if (m_design == nullptr || m_design->GetStitchCount() == 0)
        return;
    const PointI c = Centre(GetDesignRectangle(*m_design));
    CSimpleDesign::Offset(*m_design, -c.x, -c.y);
}

void CSplitting::AddCross(IDesign& d)
{
    std::vector<CAbsStitch> stitches;
    ReadAllStitches(d, stitches);
    if (stitches.empty())
        return;
    // The last stitch is taken as the centre, so PositionDesign adds its colour stitch just
    // before. The path goes right, left, back to the centre, down, up and back, ending where it
    // began.
    const PointI o = stitches.back().position;
    const int a = kCrossArm;
    for (PointI p : {PointI{o.x + a, o.y}, PointI{o.x - a, o.y}, o, PointI{o.x, o.y + a}, PointI{o.x, o.y - a}, o})
        CSimpleDesign::StitchOutPut(p, kJump, kStitch, a, d);
}

void CSplitting::AddAlignmentStitch(std::vector<CAbsStitch>& stitches, PointI p, int index)
{
    if (stitches.empty() || index < 0 || size_t(index) > stitches.size())
        return;
    CAbsStitch copy = stitches.front();
    copy.position = p;
    // The new first stitch takes over the old front's command, and the old front becomes a plain
    // stitch. The number of colour changes thus stays the same, which matters because the existing
    // colours are assigned again afterwards.
    if (index == 0)
        stitches.front().command = kStitch;
    else
        copy.command = kStitch;
    stitches.insert(stitches.begin() + index, copy);
}

void CSplitting::AddCorner(std::vector<CAbsStitch>& stitches, PointI p, int corner)
{
    if (corner < 0 || corner > 3)
        return;
    // The steps are up, right, down and left, with y growing downwards. The turns 2, 0, 1, 3 give
    // corner 0 the steps down, up, right, left: two legs into the hoop, each sewn out and back,
    // ending at p.
    static constexpr PointI kSteps[4] = {{0, -kCornerLeg}, {kCornerLeg, 0}, {0, kCornerLeg}, {-kCornerLeg, 0}};
    LineTo(stitches, p, kJump, kStitch, kMarkLength);
    for (int turn : {2, 0, 1, 3}) {
        if (stitches.empty())
            return;
        const PointI step = kSteps[(corner + turn) % 4];
        const PointI from = stitches.back().position;
        LineTo(stitches, {from.x + step.x, from.y + step.y}, kJump, kStitch, kMarkLength);
    }
}

void CSplitting::AddBaste(std::vector<CAbsStitch>& stitches, PointI p)
{
    LineTo(stitches, p, kStitch, kStitch, kBasteLength);
}

void CSplitting::AddAlignmentStitches(IDesign& d, RectI hoop, SplitAlignment kind, int overlap)
{
    if (int(kind) <= 0)
        return;
    std::vector<CAbsStitch> stitches;
    ReadAllStitches(d, stitches);
    if (stitches.empty())
        return;
    // The inset is half the overlap rounded up: 200 gives 100, 201 gives 101. The corners run
    // clockwise from the top left, the order AddCorner relies on.
    const int q = (overlap + 1) / 2;
    const PointI corners[4] = {{hoop.left + q, hoop.top + q},
                               {hoop.right - q, hoop.top + q},
                               {hoop.right - q, hoop.bottom - q},
                               {hoop.left + q, hoop.bottom - q}};
    // Corner i is inserted at position i, so the four corners come before the design while the
    // marks are appended after it. Inserting at the front leaves the last stitch, where the next
    // line starts, unchanged.
    for (int i = 0; i < 4; ++i) {
        AddAlignmentStitch(stitches, corners[i], i);
        if (kind == AlignCorners) {
            AddCorner(stitches, corners[i], i);
        } else if (i == 0) {
            // Basting first travels to the bottom left, then sews to corner 0 and on through 1, 2
            // and 3, which closes the rectangle.
            LineTo(stitches, corners[3], kJump, kStitch, kMarkLength);
            AddBaste(stitches, corners[0]);
        } else {
            AddBaste(stitches, corners[i]);
        }
    }
    CSimpleDesign::AssignStitchesUsingExistingColours(d, stitches.begin(), stitches.end());
}

int CSplitting::DesignSplit(SizeI hoop, int across, int down, int overlap, SplitMethod method,
                            SplitAlignment alignment, SplitCompensation compensation, splitDivivirion connection,
                            std::vector<CSplitDesign>& out)
{
    if (m_design == nullptr)
        return 0;
    m_layout.Setup(hoop, across, down, overlap);
    // Must come before the fit check, which reads the centred bounds. The caller's design
    // therefore stays moved even when the check fails and 0 is returned.
    CenterDesignInHoop();
    if (across < 1 || down < 1 || !m_layout.CheckInHoop(GetDesignRectangle(*m_design)))
        return 0;
    m_method = method;
    m_alignment = alignment;
    m_compensation = compensation;
    m_connection = connection;
    out.resize(size_t(across) * size_t(down));
    if (!SplitDesign(out))
        return 0;
    AdjustSplits(out);
    const std::wstring notes = m_design->GetDesignNotes();
    for (CSplitDesign& s : out)
        if (s.design)
            s.design->SetDesignNotes(notes);
    GetAllSectionEdges(m_layout, *m_cuts, out);
    return 1;
}

} // namespace QorSoftware::StitchAlgorithms::Splitting
