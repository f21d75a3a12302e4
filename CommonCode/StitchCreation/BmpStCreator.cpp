// One thread's photo stitch: grey map to dots, dots to one route, route to stitches.
#include "StitchCreation/BmpStCreator.h"

#include "Graphics/ImageEnhance.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "StitchCreation/ProgressReporting.h"
#include "StitchCreation/RouteImprover.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace QorSoftware::StitchCreation {

using Maths::DistanceBetween2Points;
using Maths::RoundHalfAwayFromZero;

namespace {

// On false, out is left as it was, so a caller that ignores the result goes on with the stitch it
// passed in.
bool LastStitch(const IDesign& design, CAbsStitch& out)
{
    if (design.GetStitchCount() == 0)
        return false;
    auto reader = design.GetReverseStitchReader();
    reader->First();
    if (reader->IsDone())
        return false;
    out = reader->GetCurrentItem();
    return true;
}

double Dist(PointI a, PointI b) { return DistanceBetween2Points(a, b); }

} // namespace

// The qualified name reaches the free function; unqualified, this member would call itself.
void CBmpStCreator::ReportProgress(int percent) { StitchCreation::ReportProgress(m_progress, percent); }

bool CBmpStCreator::ToStop() { return StitchCreation::ToStop(m_progress); }

void CBmpStCreator::AssignProgressPosition(const ProgressBlock* block, double fraction)
{
    StitchCreation::AssignProgressPosition(m_progress, block, fraction);
}

namespace {

// A cubic curve lightens the middle greys, which leaves fewer dots after diffusion. Its
// coefficients add up to 1, so 0 and 255 stay where they are, and it rises throughout, so the
// order of greys is kept. A value of 64 becomes 145.
int EnhancedGrey(int v)
{
    const double x = v / 255.0;
    const double y = (3 * x - 3.25 * x * x + 1.25 * x * x * x) * 255;
    return std::clamp(RoundHalfAwayFromZero(y), 0, 255);
}

} // namespace

void CBmpStCreator::EnhanceGrayBitmap(std::vector<int>& grey, SizeI)
{
    for (int& v : grey)
        v = EnhancedGrey(v);
}

// The grey array must already hold width times height entries. Null arguments leave it untouched.
void CBmpStCreator::GetGrayScaleBitmap(const CColourMap32bit* image, int* grey)
{
    if (!image || !grey)
        return;
    const SizeI s = image->GetSize();
    const uint32_t* px = image->GetData();
    const size_t n = size_t(std::max(0, s.width)) * size_t(std::max(0, s.height));
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = px[i];
        // The lowest byte is weighted as red, the next as green and the third as blue; the top
        // byte is ignored. A pure red of 255 gives 76.2, stored as 76.
        const double g = (p & 0xFF) * 0.2989 + ((p >> 8) & 0xFF) * 0.587 + ((p >> 16) & 0xFF) * 0.114;
        grey[i] = std::clamp(RoundHalfAwayFromZero(g), 0, 255);
    }
}

// Shrinks the picture to one pixel per cell, sharpens it, turns it grey and passes it on to the
// route and stitch steps. A stop request is checked between the stages and ends in null.
std::unique_ptr<IDesign> CBmpStCreator::CreateBlackThreadDesign(const CColourMap32bit* picture, SizeI designSize,
                                                                bool keepAspect, const ColourData& thread)
{
    if (ToStop() || !picture)
        return nullptr;
    // A cell size of zero or less would otherwise divide by zero below. With a cell of 10, a
    // design of 1000 by 800 is sampled at 100 by 80.
    const int cell = std::max(1, m_cellSize);
    auto image = Graphics::CImageEnhance::ResampleBitmap(
        picture, SizeI{designSize.width / cell, designSize.height / cell}, true, true);
    if (!image)
        return nullptr; // too large a picture, or a design smaller than one cell
    Graphics::CImageEnhance::ApplyConvolutionFilters(image.get(), Graphics::CImageEnhance::eConvMediumSharpen, true);
    ReportProgress(20);
    if (ToStop())
        return nullptr;
    m_gridSize = image->GetSize();
    // The grey buffer needs its full size before GetGrayScaleBitmap writes into it through a bare
    // pointer.
    m_grey.assign(size_t(m_gridSize.width) * size_t(m_gridSize.height), 0);
    GetGrayScaleBitmap(image.get(), m_grey.data());
    ReportProgress(40);
    if (ToStop())
        return nullptr;
    // A copy is passed because the callee shrinks its argument when the aspect is kept, while the
    // offset below uses the size that was asked for.
    SizeI size = designSize;
    auto result = CreateSingleColourDesign(size, keepAspect, thread);
    // Coordinates start at the corner, so half the requested size is subtracted to put the origin
    // in the middle. A width of 1000 shifts x by -500.
    if (result && result->GetStitchCount() > 0)
        CSimpleDesign::Offset(*result, -(designSize.width / 2), -(designSize.height / 2));
    return result;
}

// Works on m_grey and m_gridSize, which the caller must have filled. The buffer is used up:
// enhancement and diffusion both overwrite it, so another run needs the greys loaded again.
std::unique_ptr<IDesign> CBmpStCreator::CreateSingleColourDesign(SizeI& designSize, bool keepAspect,
                                                                 const ColourData& thread)
{
    if (keepAspect) {
        const RectI fit = Maths::FitRectInsideRect(RectI{0, 0, m_gridSize.width, m_gridSize.height},
                                                   RectI{0, 0, designSize.width, designSize.height});
        designSize = SizeI{fit.right - fit.left, fit.bottom - fit.top};
    }
    if (m_gridSize.width > 0 && m_gridSize.height > 0)
        EnhanceGrayBitmap(m_grey, m_gridSize);
    std::vector<int> dots;
    GrayErrorDiffusion(m_grey.data(), m_gridSize, dots);
    return CreateSingleColourDesignToFit(dots, m_gridSize, designSize, thread);
}

std::unique_ptr<IDesign> CBmpStCreator::CreateSingleColourDesign(const int* grey, SizeI grid, bool keepAspect,
                                                                 SizeI designSize, const ColourData& thread)
{
    const size_t n = size_t(std::max(0, grid.width)) * size_t(std::max(0, grid.height));
    m_grey.assign(grey, grey + (grey ? n : 0));
    // Entries that were not supplied become white. White produces no dots, so a null grey pointer
    // ends in a null design.
    m_grey.resize(n, 255);
    // The overload called below reads the grid from this member and not from a parameter.
    m_gridSize = grid;
    SizeI size = designSize;
    return CreateSingleColourDesign(size, keepAspect, thread);
}

// Turns greys into dots by passing each pixel's rounding error on to its neighbours in the shares
// 7, 3, 5 and 1 sixteenths. Values below 128 become a dot. A first pixel of 100 gives a dot and an
// error of 100, which adds 43 to the next pixel; if that is 100 too, it works with 143 and stays
// empty.
void CBmpStCreator::GrayErrorDiffusion(int* grey, SizeI grid, std::vector<int>& dots)
{
    const int w = grid.width, h = grid.height;
    if (h <= 0 || w <= 0)
        return;
    dots.assign(size_t(w) * size_t(h), 0);
    // Errors gather in these two working rows while the source row keeps its input values, which
    // the error calculation reads.
    std::vector<int> cur(grey, grey + w), next(size_t(w), 0);
    for (int y = 0; y < h; ++y) {
        int* row = grey + size_t(y) * size_t(w);
        const bool hasNext = y + 1 < h;
        // The next row has to be loaded before this row's errors are added, or the copy would wipe
        // them out.
        if (hasNext)
            std::copy_n(row + w, w, next.begin());
        // Rows alternate in direction, and ahead and behind follow the direction. This keeps the
        // errors from drifting to one side.
        const bool ltr = (y % 2) == 0;
        const int dir = ltr ? 1 : -1;
        for (int i = 0; i < w; ++i) {
            const int x = ltr ? i : w - 1 - i;
            const int out = cur[size_t(x)] < 128 ? 0 : 255;
            dots[size_t(y) * size_t(w) + size_t(x)] = out == 0 ? 1 : 0;
            cur[size_t(x)] = out;
            // The error of the input value, not of the working value.
            const int e = row[x] - out;
            const int ahead = x + dir, behind = x - dir;
            if (ahead >= 0 && ahead < w)
                cur[size_t(ahead)] += e * 7 / 16;
            if (hasNext) {
                if (behind >= 0 && behind < w)
                    next[size_t(behind)] += e * 3 / 16;
                next[size_t(x)] += e * 5 / 16;
                if (ahead >= 0 && ahead < w)
                    next[size_t(ahead)] += e * 1 / 16;
            }
        }
        std::copy_n(cur.begin(), w, row);
        // The next row, with the errors it has collected, becomes the working row.
        cur.swap(next);
    }
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i)
        grey[i] = std::clamp(grey[i], 0, 255);
}

std::unique_ptr<IDesign> CBmpStCreator::CreateSingleColourDesignToFit(const std::vector<int>& dots, SizeI grid,
                                                                      SizeI designSize, const ColourData& thread)
{
    m_gridSize = grid;
    if (grid.width <= 0 || grid.height <= 0)
        return nullptr;
    // The cells and the route hold pointers into units, so all three have to live together until
    // the points have been read out.
    std::vector<Cell> cells(size_t(grid.width) * size_t(grid.height));
    UnitList units;
    Route route;
    CreateInitialCellRoute(grid, dots, route, cells.data(), units);
    std::vector<PointI> points;
    // The scales turn cells into design units: 1000 units across 100 cells makes 10 per cell.
    GetRandomizedNeedlePoints(route, points, double(designSize.width) / grid.width,
                              double(designSize.height) / grid.height);
    BasicLK(points, 40);
    return CreateDesignFromCellLink(points, designSize, thread, m_minStitch);
}

// Every dot starts as a chain of its own: two units at the same place, each naming the other as
// the far end, both free to be linked. Returns the number of dots.
int CBmpStCreator::CreateInitialCellRoute(SizeI grid, const std::vector<int>& dots, Route& route, Cell* cells,
                                          UnitList& units)
{
    int count = 0;
    const size_t n = size_t(grid.width) * size_t(grid.height);
    for (size_t i = 0; i < n && i < dots.size(); ++i) {
        if (dots[i] != 1)
            continue;
        // The index counts along rows. With a width of 100, index 205 is column 5 of row 2.
        const PointI pos{int32_t(i % size_t(grid.width)), int32_t(i / size_t(grid.width))};
        // UnitList must keep the addresses of its elements as it grows, because references taken
        // here stay in use while more units are added.
        Unit& a = units.emplace_back(Unit{pos});
        Unit& b = units.emplace_back(Unit{pos});
        a.other = &b;
        b.other = &a;
        cells[i] = Cell{2, &a, &b};
        ++count;
    }
    LinkLineSegment(cells, units, route, grid);
    return count;
}

namespace {

// Whether the distance whose square is given exceeds the minimum; measured exactly only
// when the square lies within rounding of the minimum's.
template <class Measure>
bool AboveMinimum(int64_t square, double minimum, Measure measure)
{
    // A negative minimum accepts any distance, even zero. A minimum of zero only refuses ends at
    // the same position.
    if (minimum < 0)
        return true;
    if (minimum == 0)
        return square > 0;
    const double m2 = minimum * minimum;
    if (double(square) < m2 * (1 - 1e-9))
        return false;
    if (double(square) > m2 * (1 + 1e-9))
        return true;
    return measure() > minimum;
}

} // namespace

// Joins chains of dots greedily into one. In each pass a free end looks for the nearest free end
// of another chain inside a square window, and the window doubles after a pass that joined
// nothing. Each join saves the earlier state of the two outer ends, and once two ends are left
// those records are unfolded from the latest pass to the earliest to write out the route.
void CBmpStCreator::LinkLineSegment(Cell* cells, UnitList& units, Route& route, SizeI grid)
{
    route.clear();
    size_t freeEnds = units.size();
    // With one dot or none there is nothing to join, so its units are the route.
    if (freeEnds < 3) {
        for (Unit& u : units)
            route.push_back(&u);
        return;
    }
    const int w = grid.width, h = grid.height;
    // The stitch limits are converted to cells, the unit of the search. With a cell of 5, a
    // minimum of 10 becomes 2 cells and a maximum of 120 becomes 24, so windows of 2, 4, 8 and 16
    // enforce the minimum and 32 no longer does.
    const double minLink = double(m_minStitch) / m_cellSize;
    const int guarded = m_maxStitch / m_cellSize;
    int g = 2;
    int p = 0;
    Unit* lastA = nullptr;
    // Past this radius every window holds the whole grid: a pass without a link then
    // means no end can be linked at all, which only inconsistent cells can cause.
    const int widest = 2 * std::max(w, h) + 2;
    bool done = false;
    // Cells with free ends, a bit per cell: the sweeps pass over the linked cells, which
    // soon are most of them, a word at a time.
    const size_t words = (size_t(w) + 63) / 64;
    std::vector<uint64_t> open(size_t(h) * words, 0);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (cells[size_t(row) * size_t(w) + size_t(col)].freeEnds > 0)
                open[size_t(row) * words + size_t(col) / 64] |= uint64_t(1) << (col % 64);
    // Takes an end out of its cell. Once both are used, the dot lies inside a chain and its bit is
    // cleared so the sweeps pass over it.
    auto useEnd = [&](Cell& c, int row, int col, Unit* end) {
        (c.endA == end ? c.endA : c.endB) = nullptr;
        if (--c.freeEnds <= 0)
            open[size_t(row) * words + size_t(col) / 64] &= ~(uint64_t(1) << (col % 64));
    };
    while (!done) {
        ++p;
        bool linked = false;
        for (int row = 0; row < h && !done; ++row) {
            for (size_t word = 0; word < words && !done; ++word) {
                // Bits are only ever cleared, and a cleared one is caught by freeEnds.
                for (uint64_t bits = open[size_t(row) * words + word]; bits && !done; bits &= bits - 1) {
                    const int col = int(word * 64) + std::countr_zero(bits);
                    Cell& cell = cells[size_t(row) * size_t(w) + size_t(col)];
                    if (cell.freeEnds <= 0)
                        continue;
                    for (int slot = 0; slot < 2 && !done; ++slot) {
                        Unit* e = slot == 0 ? cell.endA : cell.endB;
                        // An end marked with this pass has either found no partner or already
                        // belongs to a chain joined in this pass. It waits for the next one.
                        if (!e || e->pass == p)
                            continue;
                        Unit* best = nullptr;
                        Cell* bestCell = nullptr;
                        int bestRow = 0, bestCol = 0;
                        double bestD = -1; // not measured yet
                        int64_t bestSquare = 0;
                        const int64_t reach = 4 * int64_t(g) * g;
                        const int r0 = std::max(0, e->pos.y - g), r1 = std::min(h - 1, e->pos.y + g);
                        const int c0 = std::max(0, e->pos.x - g), c1 = std::min(w - 1, e->pos.x + g);
                        for (int r = r0; r <= r1; ++r) {
                            const uint64_t* line = open.data() + size_t(r) * words;
                            for (size_t wi = size_t(c0) / 64; wi <= size_t(c1) / 64; ++wi) {
                                uint64_t candidates = line[wi];
                                // The first and last words also cover columns outside the window,
                                // and those bits are masked off. For c0 = 70 the low 6 bits of
                                // word 1 are cleared.
                                if (wi == size_t(c0) / 64)
                                    candidates &= ~uint64_t(0) << (c0 % 64);
                                // Column 63 of a word needs no mask, and building one would shift
                                // by 64 bits, which is undefined.
                                if (wi == size_t(c1) / 64 && c1 % 64 != 63)
                                    candidates &= (uint64_t(1) << (c1 % 64 + 1)) - 1;
                                for (; candidates; candidates &= candidates - 1) {
                                    const int c = int(wi * 64) + std::countr_zero(candidates);
                                    Cell& fc = cells[size_t(r) * size_t(w) + size_t(c)];
                                    for (int fs = 0; fs < 2; ++fs) {
                                        Unit* f = fs == 0 ? fc.endA : fc.endB;
                                        // The far end of the same chain is refused because joining
                                        // it would close a loop. Ends marked in this pass are
                                        // refused too, so a chain is joined at most once per pass.
                                        if (!f || f == e || f == e->other || f->pass > p - 1)
                                            continue;
                                        // Whole squares order the distances as their roots do, far
                                        // apart from rounding: a distance is measured only where
                                        // its square cannot tell, at a limit or against an equal one.
                                        const int64_t dx = int64_t(e->pos.x) - f->pos.x, dy = int64_t(e->pos.y) - f->pos.y;
                                        const int64_t square = dx * dx + dy * dy;
                                        if (square > reach || (best && square > bestSquare))
                                            continue;
                                        double d = -1;
                                        const auto measured = [&] {
                                            if (d < 0)
                                                d = Dist(e->pos, f->pos);
                                            return d;
                                        };
                                        if (square == reach && !(measured() < 2 * g))
                                            continue;
                                        // Short links are refused only while the window is small.
                                        // Later the limit is dropped, so dots with nothing but
                                        // close neighbours can still be joined.
                                        if (g <= guarded && !AboveMinimum(square, minLink, measured))
                                            continue;
                                        // Of two equally distant ends the one found first stays,
                                        // so the result follows the row and column order of the
                                        // scan.
                                        if (best && square == bestSquare) {
                                            if (bestD < 0)
                                                bestD = Dist(e->pos, best->pos);
                                            if (!(measured() < bestD))
                                                continue;
                                        }
                                        best = f;
                                        bestCell = &fc;
                                        bestRow = r;
                                        bestCol = c;
                                        bestD = d;
                                        bestSquare = square;
                                    }
                                }
                            }
                        }
                        if (!best) {
                            // The mark keeps this end from being searched for, or offered to
                            // others, again before the next pass.
                            e->pass = p;
                            continue;
                        }
                        // The two ends that met become interior, and the far ends a and b are now
                        // the ends of the merged chain.
                        Unit* a = e->other;
                        Unit* b = best->other;
                        // The copies must be taken before a and b are changed: they hold the
                        // earlier snapshot, link and pass that the unfolding below follows back.
                        Unit* copyA = &units.emplace_back(*a);
                        Unit* copyB = &units.emplace_back(*b);
                        a->snapshot = copyA;
                        a->linked = e;
                        a->pass = p;
                        a->other = b;
                        b->snapshot = copyB;
                        b->linked = best;
                        b->pass = p;
                        b->other = a;
                        useEnd(cell, row, col, e);
                        useEnd(*bestCell, bestRow, bestCol, best);
                        freeEnds -= 2;
                        lastA = a;
                        linked = true;
                        // Fewer than three free ends means that a single chain is left.
                        if (freeEnds < 3)
                            done = true;
                    }
                }
            }
        }
        // The window grows only after a pass without a link, so nearby ends are used up before
        // distant ones are considered.
        if (!linked) {
            if (g > widest)
                break;
            g *= 2;
        }
    }
    if (!lastA)
        return;
    // Starts with just the two ends of the last merged chain. Each unit with a record is then
    // replaced by the two ends of the smaller chain it stood for, down to single dots.
    route.push_back(lastA);
    route.push_back(lastA->other);
    // Going from the latest pass down undoes the joins in reverse order, so a merged chain is
    // opened before the chains inside it.
    for (int level = p; level >= 0; --level) {
        for (auto it = route.begin(); it != route.end();) {
            Unit* u = *it;
            if (!u->snapshot || !u->linked || u->snapshot->pass < level || u->linked->pass < level) {
                ++it;
                continue;
            }
            Unit* s = u->snapshot->pos == u->pos ? u->snapshot : u->linked;
            Unit* o = s == u->snapshot ? u->linked : u->snapshot;
            const bool isFirst = it == route.begin();
            // The following position is saved before the insertion and used after it, so Route
            // must be a container whose iterators survive an insert.
            auto nextIt = std::next(it);
            const bool isLast = nextIt == route.end();
            bool before = true;
            if (!isFirst && !isLast) {
                const PointI prevPos = (*std::prev(it))->pos;
                const PointI nextPos = (*nextIt)->pos;
                const double costBefore = Dist(o->pos, prevPos) + Dist(o->pos, s->pos) - Dist(s->pos, prevPos);
                const double costAfter = Dist(s->pos, o->pos) + Dist(o->pos, nextPos) - Dist(s->pos, nextPos);
                before = !(costAfter > costBefore);
            }
            *it = s;
            if (before) {
                route.insert(it, o);
                it = nextIt;
            } else {
                it = route.insert(nextIt, o);
            }
        }
    }
}

// Scales the route to design units and moves many of the points slightly, which breaks up the
// regular grid. The offsets are at most 2 units in each direction.
void CBmpStCreator::GetRandomizedNeedlePoints(const Route& route, std::vector<PointI>& points, double xScale,
                                              double yScale)
{
    static const int kDx[12] = {2, 2, 0, -2, -2, -2, 0, 2, 1, 0, -1, 0};
    static const int kDy[12] = {0, 2, 2, 2, 0, -2, -2, -2, 0, 1, 0, -1};
    points.clear();
    points.reserve(route.size() / 2 + 1);
    // The fixed seed makes the sequence repeatable, so the same route and scales give the same
    // points every time.
    uint32_t state = 1000;
    bool even = true;
    for (const Unit* u : route) {
        // A dot appears in the route as two neighbouring units, so every second entry is enough.
        const bool take = even;
        even = !even;
        if (!take)
            continue;
        PointI p{RoundHalfAwayFromZero(u->pos.x * xScale), RoundHalfAwayFromZero(u->pos.y * yScale)};
        state = state * 1664525u + 1013904223u;
        // Below three quarters of the 32-bit range the top four bits are 0 to 11, exactly the
        // indexes of the offset tables. The remaining values leave the point where it is.
        if (state < 3u * (1u << 30)) {
            const unsigned k = state >> 28;
            p.x += kDx[k];
            p.y += kDy[k];
        }
        points.push_back(p);
    }
}

namespace {

void SetLength(CBmpStCreator::Node* n)
{
    // The last node has no step to measure and is marked with -1.
    n->length = n->next ? Dist(n->pos, n->next->pos) : -1;
}

} // namespace

// Looks at four nodes in a row and swaps the middle two when that shortens the path; the step
// between those two is the same either way. Positions 0, 20, 10, 30 on a line cost 20 + 20 outside
// the middle step and 10 + 10 after the swap, a gain of 20. Returns the total saved.
double CBmpStCreator::TryReverseSection(Node* first)
{
    double gain = 0;
    Node* p = first;
    while (p && p->next && p->next->next && p->next->next->next) {
        Node* q = p->next;
        Node* r = q->next;
        Node* s = r->next;
        const double now = Dist(p->pos, q->pos) + Dist(r->pos, s->pos);
        const double swapped = Dist(p->pos, r->pos) + Dist(q->pos, s->pos);
        if (now > swapped) {
            p->next = r;
            r->prev = p;
            r->next = q;
            q->prev = r;
            q->next = s;
            s->prev = q;
            // Three steps changed their end points, so their stored lengths are refreshed.
            SetLength(p);
            SetLength(r);
            SetLength(q);
            gain += now - swapped;
            p = r;
        } else {
            p = q;
        }
    }
    return gain;
}

// Shortens the path in place: one sweep of swaps, then ImproveLongLegs on the point array, then
// three more sweeps. The number of points must stay the same throughout, because the nodes are
// refilled by index.
void CBmpStCreator::BasicLK(std::vector<PointI>& points, int threshold)
{
    if (points.empty())
        return;
    const size_t n = points.size();
    // Sized once and not grown afterwards, since the nodes point at one another.
    std::vector<Node> nodes(n);
    auto link = [&] {
        for (size_t i = 0; i < n; ++i) {
            nodes[i].prev = i > 0 ? &nodes[i - 1] : nullptr;
            nodes[i].next = i + 1 < n ? &nodes[i + 1] : nullptr;
        }
        for (Node& node : nodes)
            SetLength(&node);
    };
    for (size_t i = 0; i < n; ++i)
        nodes[i].pos = points[i];
    link();
    // The first node never moves: swaps and reversals keep both ends of the path.
    Node* head = &nodes[0];
    TryReverseSection(head);
    size_t i = 0;
    for (Node* x = head; x; x = x->next)
        points[i++] = x->pos;
    ImproveLongLegs(points, threshold);
    for (size_t k = 0; k < n; ++k)
        nodes[k].pos = points[k];
    // The swaps left the nodes linked in another order than the array. They are linked afresh so
    // that list and array agree again.
    link();
    for (int k = 0; k < 3; ++k)
        TryReverseSection(head);
    i = 0;
    for (Node* x = head; x; x = x->next)
        points[i++] = x->pos;
}

// Thins out points that lie on one straight line, keeping one at least every 40 units or so.
// Points at x = 0, 10, 20, 30, 60 on a line become 0, 30, 60.
void CBmpStCreator::RemoveMiddleStitchPoints(const std::vector<PointI>& points, std::vector<PointI>& result)
{
    result.clear();
    if (points.empty())
        return;
    result.push_back(points[0]);
    if (points.size() == 1)
        return;
    size_t i = 1;
    // Repeats of the first point are skipped, because they would give the line no direction.
    while (i + 1 < points.size() && points[i] == points[0])
        ++i;
    const PointI p1 = points[i];
    int64_t dx = int64_t(p1.x) - points[0].x, dy = int64_t(p1.y) - points[0].y;
    PointI anchor = p1;
    result.push_back(p1);
    for (++i; i < points.size(); ++i) {
        const PointI q = points[i];
        const PointI last = result.back();
        if (q == last)
            continue;
        const int64_t ex = int64_t(q.x) - last.x, ey = int64_t(q.y) - last.y;
        // The cross product is zero when the new step lies on the current line; it is compared in
        // 64 bits. Any other value is a corner, which is kept and sets a new direction.
        if (ex * dy != ey * dx) {
            anchor = q;
            dx = ex;
            dy = ey;
            // The anchor is the point from which the run on this line is measured. A closer point
            // replaces the previous one, and a point 40 or more away starts a new run.
            result.push_back(q);
        } else if (Dist(q, anchor) < 40) {
            result.back() = q;
        } else {
            anchor = q;
            result.push_back(q);
        }
    }
}

// First drops points closer than minLength to the last kept one, then points that can be reached
// and left only by steps longer than the maximum. Lists of two points or fewer are left alone.
void CBmpStCreator::RemoveIsolatedPoints(std::vector<PointI>& points, int minLength) const
{
    if (points.size() <= 2)
        return;
    std::vector<PointI> kept;
    kept.reserve(points.size());
    kept.push_back(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        // The final point stays at this stage however close it is, so the path keeps its end.
        if (i + 1 == points.size() || Dist(points[i], kept.back()) >= minLength)
            kept.push_back(points[i]);
    }
    points.swap(kept);
    if (points.size() > 2) {
        const size_t n = points.size();
        std::vector<char> marked(n, 0);
        double stepIn = 100;
        size_t lastUnmarked = SIZE_MAX;
        for (size_t i = 0; i + 1 < n; ++i) {
            const double out = Dist(points[i], points[i + 1]);
            if (stepIn > m_maxStitch && out > m_maxStitch) {
                marked[i] = 1;
                // A marked point will disappear, so the step into its successor is measured from
                // the last point that stays.
                const size_t from = lastUnmarked == SIZE_MAX ? 0 : lastUnmarked;
                stepIn = Dist(points[i + 1], points[from]);
            } else {
                lastUnmarked = i;
                stepIn = out;
            }
        }
        size_t j = 0;
        for (size_t i = 0; i < n; ++i)
            if (!marked[i])
                points[j++] = points[i];
        points.resize(j);
    }
    // The marking loop stops before the last point because nothing follows it. It is judged here
    // by its incoming step alone.
    if (points.size() >= 3 && Dist(points.back(), points[points.size() - 2]) > m_maxStitch)
        points.pop_back();
}

// Fastens the thread with tiny stitches towards a neighbouring point and back, ending at the
// starting point. Returns false, adding nothing, when the points are 10 units or less apart.
bool CBmpStCreator::InsertTieOff(IDesign* design, PointI from, PointI toward) const
{
    if (!design)
        return false;
    double d = Dist(toward, from);
    if (d <= 10)
        return false;
    // Short distances are treated as 20, which shrinks the tie-off with them. Towards a point 40
    // away the stitches land at 8, 2, 6 and 0; towards one 15 away they land at 6, 2, 5 and 0.
    if (d < 20)
        d = 20;
    const double ux = (double(toward.x) - from.x) * 8, uy = (double(toward.y) - from.y) * 8;
    const double f[3] = {1.0, 0.25, 0.75};
    for (double k : f) {
        const PointI p{from.x + RoundHalfAwayFromZero(k * ux / d), from.y + RoundHalfAwayFromZero(k * uy / d)};
        CSimpleDesign::StitchOutPut(p, 0, 0, m_maxStitch, *design);
    }
    CSimpleDesign::StitchOutPut(from, 0, 0, m_maxStitch, *design);
    return true;
}

// Writes the cleaned points as stitches. A step longer than m_maxStitch counts as a jump: the
// thread is tied off and trimmed before it and tied on again where stitching resumes. Returns null
// if no points are left.
std::unique_ptr<IDesign> CBmpStCreator::CreateDesignFromCellLink(const std::vector<PointI>& input, SizeI designSize,
                                                                 const ColourData& thread, int minLength)
{
    std::vector<PointI> points;
    RemoveMiddleStitchPoints(input, points);
    RemoveIsolatedPoints(points, minLength);
    if (points.empty())
        return nullptr;
    auto design = std::make_unique<CSimpleDesign>();
    design->AddColourStitch(thread, points[0], false);
    PointI prev = points[0], prevprev = points[0];
    // Starting as if after a jump gives the first short stitch its tie-on.
    bool lastLong = true;
    for (const PointI& pt : points) {
        // The random offsets can push a point over the edge, so it is brought back to 0 up to size
        // minus 1.
        const PointI c{std::clamp(pt.x, 0, std::max(0, designSize.width - 1)),
                       std::clamp(pt.y, 0, std::max(0, designSize.height - 1))};
        const double d = Dist(c, prev);
        // Clamping can shorten a step. A skipped point does not move prev, so the next distance is
        // still measured from the last stitch written.
        if (d < minLength)
            continue;
        if (lastLong && d <= m_maxStitch) {
            InsertTieOff(design.get(), prev, c);
        } else if (!lastLong && d > m_maxStitch) {
            // Ties off back along the stitch just made, then trims at that place. A jump that
            // follows another jump needs neither.
            InsertTieOff(design.get(), prev, prevprev);
            CAbsStitch trim;
            LastStitch(*design, trim);
            trim.command = uint8_t(EAbsStitchCommand::Trim);
            design->AddStitch(trim);
        }
        // The new stitch starts as a copy of the last one, so fields not set below carry over. The
        // command is reset because the last one may be a trim.
        CAbsStitch s;
        LastStitch(*design, s);
        s.command = uint8_t(EAbsStitchCommand::Stitch);
        // Steps above 25 units are halved with an extra needle point: from (0, 0) to (60, 0) the
        // needle also goes in at (30, 0).
        if (d > 25 && d <= m_maxStitch) {
            s.position = PointI{(prev.x + c.x) / 2, (prev.y + c.y) / 2};
            design->AddStitch(s);
        }
        s.position = c;
        design->AddStitch(s);
        prevprev = prev;
        prev = c;
        lastLong = d > m_maxStitch;
    }
    return design;
}

// Puts grid positions into a short route and returns them as pattern coordinates in the same
// vector. It replaces the stitch limits and grid size held by the object, which later calls will
// then see.
void CBmpStCreator::OptimizePointRoute(std::vector<PointI>& points, SizeI grid, double rowPitch, double oddRowShift,
                                       double cellWidth, double columnPitch)
{
    m_minStitch = 1;
    // The limit is the pattern's height plus its width, so the minimum length stays in force
    // across the usual range of search windows.
    m_maxStitch = RoundHalfAwayFromZero(grid.height * rowPitch + (grid.width * cellWidth + oddRowShift));
    m_gridSize = grid;
    if (grid.width <= 0 || grid.height <= 0) {
        points.clear();
        return;
    }
    // A repeated cell would leave ends that no cell offers, and the search would widen
    // forever; points outside the grid have no cell.
    std::vector<PointI> distinct;
    distinct.reserve(points.size());
    std::vector<char> seen(size_t(grid.width) * size_t(grid.height), 0);
    for (const PointI& p : points) {
        if (p.x < 0 || p.y < 0 || p.x >= grid.width || p.y >= grid.height)
            continue;
        char& s = seen[size_t(p.y) * size_t(grid.width) + size_t(p.x)];
        if (s)
            continue;
        s = 1;
        distinct.push_back(p);
    }
    std::vector<Cell> cells(seen.size());
    UnitList units;
    for (const PointI& p : distinct) {
        Unit& a = units.emplace_back(Unit{p});
        Unit& b = units.emplace_back(Unit{p});
        a.other = &b;
        b.other = &a;
        cells[size_t(p.y) * size_t(grid.width) + size_t(p.x)] = Cell{2, &a, &b};
    }
    Route route;
    LinkLineSegment(cells.data(), units, route, grid);
    points.clear();
    bool even = true;
    for (const Unit* u : route) {
        const bool take = even;
        even = !even;
        if (!take)
            continue;
        // Odd rows are shifted sideways, as in brickwork. With a column pitch of 10, a row pitch
        // of 8 and a shift of 5, column 4 of row 3 lands at (45, 24).
        points.push_back(PointI{RoundHalfAwayFromZero(u->pos.x * columnPitch + ((u->pos.y % 2) ? oddRowShift : 0)),
                                RoundHalfAwayFromZero(u->pos.y * rowPitch)});
    }
    // Runs after the conversion, so distances are compared in pattern units, with the odd rows
    // already shifted.
    BasicLK(points, 40);
}

} // namespace QorSoftware::StitchCreation
