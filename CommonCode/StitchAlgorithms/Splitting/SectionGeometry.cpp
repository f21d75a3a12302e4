/*
 * Turns a hoop grid into cut lines, section rectangles and section outlines, and finds the scaling
 * between two rectangles. SetDefaultCuts fills a CCuts from the grid, and GetSectionEdges later
 * reads the cuts back with the same grid, so both must be given matching layouts. The link between
 * them is the cut numbering: vertical cuts from left to right, then horizontal cuts from top to
 * bottom. No state is kept between calls.
 */
#include "StitchAlgorithms/Splitting/SectionGeometry.h"

namespace QorSoftware::StitchAlgorithms::Splitting {

namespace {

// Taken off both sides of a strip, so an overlap of 200 leaves 120 for the automatic line.
constexpr int kAutoLineInset = 40;

int Anchor(int fromLow, int fromHigh, int toLow, int toHigh)
{
    if (fromLow == toLow && fromHigh != toHigh)
        return fromLow;
    if (fromHigh == toHigh && fromLow != toLow)
        return fromHigh;
    return fromLow + (fromHigh - fromLow) / 2;
}

} // namespace

void SetDefaultCuts(const CMultiHoops& layout, SplitMethod method, SplitCompensation compensation,
                    const AutoSplitLine& autoLine, CCuts& cuts)
{
    const int k = layout.CutCount();
    std::vector<PointI> ends(size_t(2 * k));
    std::vector<RectI> strips(static_cast<size_t>(k));
    // A std::vector<bool> packs its elements and cannot supply the bool* that the layout writes
    // through, hence a plain array.
    std::unique_ptr<bool[]> vertical(new bool[size_t(k) + 1]());
    layout.CalculateCutsAndOverlaps(ends.data(), strips.data(), vertical.get());
    const int margin = 2 * int(compensation);
    if (method != SplitAutomatic) {
        cuts.Create(k, ends.data(), strips.data(), margin);
        return;
    }
    std::vector<int> cutEnds;
    std::vector<PointI> points;
    for (int i = 0; i < k; ++i) {
        // Taken by reference, so the narrowed strip is also the one passed to cuts.Create below.
        RectI& s = strips[size_t(i)];
        if (vertical[size_t(i)]) {
            s.left += kAutoLineInset;
            s.right -= kAutoLineInset;
        } else {
            s.top += kAutoLineInset;
            s.bottom -= kAutoLineInset;
        }
        // The straight cut's end points enclose whatever autoLine appends, so the line still
        // reaches both borders of the grid.
        points.push_back(ends[size_t(2 * i)]);
        autoLine(s, vertical[size_t(i)], points);
        points.push_back(ends[size_t(2 * i + 1)]);
        // A running total, not a count per cut: if autoLine adds 3 points to the first cut and
        // none to the second, the totals are 5 and 7.
        cutEnds.push_back(int(points.size()));
    }
    cuts.Create(cutEnds, points, strips.data(), margin);
}

void ForEachSectionRectangle(const CMultiHoops& layout, SplitCompensation compensation,
                             const std::function<void(size_t index, RectI hoop, RectI section)>& position)
{
    const int A = layout.Across(), D = layout.Down();
    if (A < 1 || D < 1)
        return;
    const PointI off = layout.GetOffset();
    const int w = layout.Hoop().width, h = layout.Hoop().height, O = layout.Overlap();
    const int m = 2 * int(compensation);
    for (int r = 0; r < D; ++r) {
        for (int c = 0; c < A; ++c) {
            const int x = off.x + c * (w - O), y = off.y + r * (h - O);
            const RectI hoop{x, y, x + w, y + h};
            // Outer borders do not grow. For 2 hoops of 1000 with overlap 200 and
            // CompensationHigh, m is 4: the first hoop spans -900..100 and its section -900..104,
            // the second -100..900 and -104..900.
            const RectI section{c == 0 ? x : x - m, r == 0 ? y : y - m, c == A - 1 ? x + w : x + w + m,
                                r == D - 1 ? y + h : y + h + m};
            position(size_t(c + r * A), hoop, section);
        }
    }
}

void GetSectionEdges(const CMultiHoops& layout, const CCuts& cuts, int col, int row, std::vector<PointI>& left,
                     std::vector<PointI>& top, std::vector<PointI>& right, std::vector<PointI>& bottom)
{
    const int A = layout.Across(), D = layout.Down();
    const SizeI size = layout.GetMultiHoopSize();
    const PointI o = layout.GetOffset();
    const int W = size.width, H = size.height;
    // Indexes of the cuts left, right, above and below, with -1 at an outer border. With 3 across
    // and 2 down, section (1, 1) has left 0, right 1, upper 2 and lower -1.
    const int lc = col - 1;
    const int rc = col == A - 1 ? -1 : col;
    const int uc = row == 0 ? -1 : A - 1 + row - 1;
    const int dc = row == D - 1 ? -1 : A - 1 + row;
    if (col > 0) {
        cuts.GetClippedPoints(left, lc, uc, dc);
    } else {
        // Along the left border there is no cut to follow, so the edge is a straight line between
        // the starts of the horizontal cuts, or the grid's corners where there is none.
        left.push_back(uc == -1 ? PointI{o.x, o.y} : cuts.GetFirstPoint(uc));
        left.push_back(dc == -1 ? PointI{o.x, o.y + H} : cuts.GetFirstPoint(dc));
    }
    if (row > 0) {
        cuts.GetClippedPoints(top, uc, lc, rc);
    } else {
        top.push_back(col > 0 ? cuts.GetFirstPoint(lc) : PointI{o.x, o.y});
        top.push_back(rc == -1 ? PointI{o.x + W, o.y} : cuts.GetFirstPoint(rc));
    }
    if (rc != -1) {
        cuts.GetClippedPoints(right, rc, uc, dc);
    } else {
        // Horizontal cuts run rightwards, so their last points lie on the right border.
        right.push_back(uc == -1 ? PointI{o.x + W, o.y} : cuts.GetLastPoint(uc));
        right.push_back(dc == -1 ? PointI{o.x + W, o.y + H} : cuts.GetLastPoint(dc));
    }
    if (dc != -1) {
        cuts.GetClippedPoints(bottom, dc, lc, rc);
    } else {
        bottom.push_back(col > 0 ? cuts.GetLastPoint(lc) : PointI{o.x, o.y + H});
        bottom.push_back(rc == -1 ? PointI{o.x + W, o.y + H} : cuts.GetLastPoint(rc));
    }
}

RescaleAbout GetRescale(RectI from, RectI to)
{
    RescaleAbout r;
    // Converting before subtracting avoids integer overflow. from needs a width and height other
    // than 0, or the factors are not finite.
    r.sx = (double(to.right) - to.left) / (double(from.right) - from.left);
    r.sy = (double(to.bottom) - to.top) / (double(from.bottom) - from.top);
    r.anchor = {Anchor(from.left, from.right, to.left, to.right), Anchor(from.top, from.bottom, to.top, to.bottom)};
    return r;
}

} // namespace QorSoftware::StitchAlgorithms::Splitting
