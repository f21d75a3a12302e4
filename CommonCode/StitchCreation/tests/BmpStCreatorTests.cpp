/*
 * Checks the way from a picture to stitches stage by stage: grey values and dithering, chaining
 * the dark cells into one route, shortening that route, thinning its points and turning them into
 * stitches with ties and trims. Linking and route improvement are each compared with a slow,
 * plainly written search kept here, and their results must agree point for point, not just in
 * quality. Random input comes from fixed seeds, so a failing trial can be repeated. Routes hold
 * pointers into a unit list owned by the caller, so that list has to live as long as its route.
 */
#include "StitchCreation/BmpStCreator.h"

#include "Maths/LinePrimitives.h"
#include "StitchListHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <set>

namespace QorSoftware::StitchCreation {
namespace {

using Testing::Stitches;

ColourData Thread(uint32_t colour)
{
    ColourData c;
    c.colours[0] = colour;
    return c;
}

// The curve works in place. Black and white stay, while 64 rises by 81 to 145 and 128 by 87 to
// 215.
TEST(BmpStCreatorGrey, EnhancementCurveKeepsEndsAndLightensMidTones)
{
    std::vector<int> grey{0, 64, 128, 255};
    CBmpStCreator::EnhanceGrayBitmap(grey, SizeI{4, 1});
    EXPECT_EQ(grey, (std::vector<int>{0, 145, 215, 255}));
}

// Red sits in the lowest colour byte and blue in the highest below alpha. The result is rounded to
// the nearest whole number, as green shows: 149.685 gives 150 and not 149.
TEST(BmpStCreatorGrey, LumaWeightsTheChannels)
{
    auto image = Testing::MakePicture(3, 1, [](int x, int) {
        static const uint32_t px[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}; // red, green, blue
        return px[x];
    });
    int grey[3];
    CBmpStCreator::GetGrayScaleBitmap(image.get(), grey);
    EXPECT_EQ(grey[0], 76);  // 255 x 0.2989
    EXPECT_EQ(grey[1], 150); // 255 x 0.587
    EXPECT_EQ(grey[2], 29);  // 255 x 0.114
}

TEST(BmpStCreatorGrey, DiffusionSpreadsTheErrorOfTheInputValueSerpentine)
{
    // Worked by hand: row 0 left to right, row 1 right to left; the error is the input
    // grey minus the output, so the second row's first cell gets 100, not 58.
    std::vector<int> grey{100, 100, 100, 100};
    std::vector<int> dots;
    CBmpStCreator::GrayErrorDiffusion(grey.data(), SizeI{2, 2}, dots);
    // A dot marks a cell that came out black: the ones here stand where the grey buffer, which is
    // overwritten with the output, holds 0.
    EXPECT_EQ(dots, (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(grey, (std::vector<int>{0, 255, 255, 0}));

    struct Case {
        int value;
        int expectedDots;
    };
    // Black and white equal their own output, so no error arises to spread: all 64 cells become
    // dots, or none does.
    for (const Case c : {Case{0, 64}, Case{255, 0}}) {
        std::vector<int> flat(64, c.value);
        CBmpStCreator::GrayErrorDiffusion(flat.data(), SizeI{8, 8}, dots);
        EXPECT_EQ(std::count(dots.begin(), dots.end(), 1), c.expectedDots) << c.value;
    }
    std::vector<int> empty;
    // Filled beforehand to show that a grid without rows leaves the list at its old length.
    dots.assign(3, 7);
    CBmpStCreator::GrayErrorDiffusion(empty.data(), SizeI{5, 0}, dots);
    EXPECT_EQ(dots.size(), 3u);
}

// Links the dark cells of a dot map and checks the route holds every cell once, its
// two ends side by side.
CBmpStCreator::Route LinkedRoute(CBmpStCreator& creator, const std::vector<int>& dots, SizeI grid,
                                 CBmpStCreator::UnitList& units)
{
    // The cells are needed only while linking, so they may end with this function. The units may
    // not: the returned route points to them, which is why the caller passes them in.
    std::vector<CBmpStCreator::Cell> cells(dots.size());
    CBmpStCreator::Route route;
    creator.CreateInitialCellRoute(grid, dots, route, cells.data(), units);
    const auto dark = size_t(std::count(dots.begin(), dots.end(), 1));
    // Each dark cell has two ends, so it stands in the route twice.
    EXPECT_EQ(route.size(), 2 * dark);
    std::set<std::pair<int, int>> seen;
    // Reads two units per turn. The check after the inner step stops at a route of odd length
    // before the end is read or passed.
    for (auto it = route.begin(); it != route.end(); ++it) {
        const PointI a = (*it)->pos;
        ++it;
        if (it == route.end())
            break;
        EXPECT_EQ((*it)->pos, a);
        // The insertion fails for a cell already met, which catches a route that comes back to
        // one.
        EXPECT_TRUE(seen.insert({a.x, a.y}).second) << a.x << "," << a.y;
        EXPECT_EQ(dots[size_t(a.y) * size_t(grid.width) + size_t(a.x)], 1);
    }
    EXPECT_EQ(seen.size(), dark);
    return route;
}

TEST(BmpStCreatorLinking, RouteVisitsEveryDarkCellOnceOnRandomMaps)
{
    // Sizes start at 1, so single rows and columns occur, and a density of 0 gives a map without
    // dark cells, whose route must be empty.
    std::mt19937 random(7);
    for (int trial = 0; trial < 20; ++trial) {
        const SizeI grid{int(random() % 40) + 1, int(random() % 40) + 1};
        const unsigned density = random() % 100;
        std::vector<int> dots(size_t(grid.width * grid.height));
        for (int& d : dots)
            d = random() % 100 < density ? 1 : 0;
        CBmpStCreator creator;
        CBmpStCreator::UnitList units;
        LinkedRoute(creator, dots, grid, units);
    }
}

// The linking as plainly stated: every cell of the grid and of each window looked at,
// every distance measured. The word-wise sweep must link the same ends.
void PlainLinkLineSegment(int minStitch, int maxStitch, int cellSize, CBmpStCreator::Cell* cells,
                          CBmpStCreator::UnitList& units, CBmpStCreator::Route& route, SizeI grid)
{
    // Each dark cell starts as a chain of its own with two free ends. Pass after pass, each free
    // end is joined to the nearest end of another chain within a radius, until one chain is left.
    // A join does not write the route down; it only records what was joined, and the second half
    // unfolds these records from the last join back to single cells.
    route.clear();
    // Counted before linking, since the list also receives copies later and its size then no
    // longer tells how many ends are free.
    size_t freeEnds = units.size();
    // With no cell or just one there is nothing to join, and the ends as they stand are the route.
    if (freeEnds < 3) {
        for (CBmpStCreator::Unit& u : units)
            route.push_back(&u);
        return;
    }
    const int w = grid.width, h = grid.height;
    // Measured in cells: a minimum stitch of 10 with cells of 4 gives 2.5, so an end 2 cells away
    // is refused and one 3 cells away is taken.
    const double minLink = double(minStitch) / cellSize;
    // The largest radius at which the minimum link still holds. With 40 and 4 it is 10, so the
    // radii 2, 4 and 8 keep it, and from 16 on close neighbours may be joined, as leftover ends
    // might find no other partner.
    const int guarded = maxStitch / cellSize;
    int g = 2;
    int p = 0;
    using Unit = CBmpStCreator::Unit;
    using Cell = CBmpStCreator::Cell;
    // A far end of the newest chain. After the last join it is one end of the whole route, from
    // which unfolding starts.
    Unit* lastA = nullptr;
    // Past this radius every window holds the whole grid: a pass without a link then
    // means no end can be linked at all, which only inconsistent cells can cause.
    const int widest = 2 * std::max(w, h) + 2;
    bool done = false;
    while (!done) {
        ++p;
        bool linked = false;
        for (int row = 0; row < h && !done; ++row) {
            for (int col = 0; col < w && !done; ++col) {
                Cell& cell = cells[size_t(row) * size_t(w) + size_t(col)];
                if (cell.freeEnds <= 0)
                    continue;
                for (int slot = 0; slot < 2 && !done; ++slot) {
                    Unit* e = slot == 0 ? cell.endA : cell.endB;
                    // An end carrying the current pass number has had its turn: it found no
                    // partner, or it became the end of a chain joined in this pass. This keeps one
                    // chain from growing again and again while others wait.
                    if (!e || e->pass == p)
                        continue;
                    Unit* best = nullptr;
                    Cell* bestCell = nullptr;
                    double bestD = 0;
                    const int r0 = std::max(0, e->pos.y - g), r1 = std::min(h - 1, e->pos.y + g);
                    const int c0 = std::max(0, e->pos.x - g), c1 = std::min(w - 1, e->pos.x + g);
                    for (int r = r0; r <= r1; ++r) {
                        for (int c = c0; c <= c1; ++c) {
                            Cell& fc = cells[size_t(r) * size_t(w) + size_t(c)];
                            if (fc.freeEnds <= 0)
                                continue;
                            for (int fs = 0; fs < 2; ++fs) {
                                Unit* f = fs == 0 ? fc.endA : fc.endB;
                                // Joining an end to the other end of its own chain would close a
                                // ring and cut it off from the rest. Ends already handled in this
                                // pass are left out as well.
                                if (!f || f == e || f == e->other || f->pass > p - 1)
                                    continue;
                                const double d = Maths::DistanceBetween2Points(e->pos, f->pos);
                                if (!(d < 2 * g))
                                    continue;
                                if (g <= guarded && !(d > minLink))
                                    continue;
                                // Only a strictly shorter distance replaces the choice, so among
                                // equals the first in row order wins. The faster search has to
                                // settle ties alike, or the routes would part.
                                if (!best || d < bestD) {
                                    best = f;
                                    bestCell = &fc;
                                    bestD = d;
                                }
                            }
                        }
                    }
                    // Marked as handled so that this end is not searched again before the next
                    // pass.
                    if (!best) {
                        e->pass = p;
                        continue;
                    }
                    // These are the far ends of the two chains. They become the ends of the joined
                    // chain, while the two ends that meet turn into inner points and stop being
                    // free.
                    Unit* a = e->other;
                    Unit* b = best->other;
                    // The copies must be taken before the far ends change, because they keep the
                    // record of earlier joins. Adding to the list must not move its units, as
                    // ends, cells and copies all point to one another.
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
                    (cell.endA == e ? cell.endA : cell.endB) = nullptr;
                    --cell.freeEnds;
                    (bestCell->endA == best ? bestCell->endA : bestCell->endB) = nullptr;
                    --bestCell->freeEnds;
                    freeEnds -= 2;
                    lastA = a;
                    linked = true;
                    // Two free ends left means that a single chain holds all cells.
                    if (freeEnds < 3)
                        done = true;
                }
            }
        }
        // The radius doubles only after a pass without any join, so short links are used up before
        // longer ones are tried.
        if (!linked) {
            if (g > widest)
                break;
            g *= 2;
        }
    }
    if (!lastA)
        return;
    // The route begins as just the two ends of the final chain; the loop below puts the inner
    // points between and around them.
    route.push_back(lastA);
    route.push_back(lastA->other);
    // Goes through the passes backwards, so the latest joins are opened first and the pieces they
    // held can then be opened in turn.
    for (int level = p; level >= 0; --level) {
        for (auto it = route.begin(); it != route.end();) {
            Unit* u = *it;
            // A unit without a record is a bare cell end and stays as it is. One whose record
            // belongs to an earlier pass waits for its level.
            if (!u->snapshot || !u->linked || u->snapshot->pass < level || u->linked->pass < level) {
                ++it;
                continue;
            }
            // A record stands for a piece of chain with two ends. The one at the unit's own
            // position takes its place, and the other is added beside it.
            Unit* s = u->snapshot->pos == u->pos ? u->snapshot : u->linked;
            Unit* o = s == u->snapshot ? u->linked : u->snapshot;
            const bool isFirst = it == route.begin();
            auto nextIt = std::next(it);
            const bool isLast = nextIt == route.end();
            bool before = true;
            if (!isFirst && !isLast) {
                const PointI prevPos = (*std::prev(it))->pos;
                const PointI nextPos = (*nextIt)->pos;
                const double costBefore = Maths::DistanceBetween2Points(o->pos, prevPos) + Maths::DistanceBetween2Points(o->pos, s->pos) - Maths::DistanceBetween2Points(s->pos, prevPos);
                const double costAfter = Maths::DistanceBetween2Points(s->pos, o->pos) + Maths::DistanceBetween2Points(o->pos, nextPos) - Maths::DistanceBetween2Points(s->pos, nextPos);
                before = !(costAfter > costBefore);
            }
            *it = s;
            if (before) {
                route.insert(it, o);
                it = nextIt;
            } else {
                // The walk goes on at the added unit, so it can be opened within this same level.
                // In the other branch the walk goes on behind the pair.
                it = route.insert(nextIt, o);
            }
        }
    }
}

// Runs each of the five settings eight times on grids of random size and fill. The linking uses up
// cells and ends, so both searches get their own set, built alike.
TEST(BmpStCreatorLinking, SweepLinksTheEndsThePlainSearchLinks)
{
    std::mt19937 random(19);
    // Minimum and maximum stitch and cell size: the photo stitch's own, a whole minimum
    // link of 3 cells, none at all, and the point route's (a minimum link below one cell).
    const int settings[][3] = {{10, 40, 4}, {12, 40, 4}, {0, 30, 3}, {1, 400, 1}, {10, 40, 7}};
    for (int trial = 0; trial < 40; ++trial) {
        const auto& [minStitch, maxStitch, cellSize] = settings[trial % 5];
        const SizeI grid{int(random() % 90) + 1, int(random() % 70) + 1};
        const unsigned density = 1 + random() % 60;
        std::vector<int> dots(size_t(grid.width * grid.height));
        for (int& d : dots)
            d = random() % 100 < density ? 1 : 0;
        CBmpStCreator creator;
        creator.m_minStitch = minStitch;
        creator.m_maxStitch = maxStitch;
        creator.m_cellSize = cellSize;
        CBmpStCreator::UnitList units, plainUnits;
        CBmpStCreator::Route route, plainRoute;
        std::vector<CBmpStCreator::Cell> cells(dots.size()), plainCells(dots.size());
        creator.CreateInitialCellRoute(grid, dots, route, cells.data(), units);
        // The same cells and ends for the plain search, linked afresh.
        for (size_t i = 0; i < dots.size(); ++i) {
            if (dots[i] != 1)
                continue;
            // The index runs row by row: with a width of 5, index 17 is column 2 in row 3.
            const PointI pos{int(i % size_t(grid.width)), int(i / size_t(grid.width))};
            // Both references are used after the next unit is added, and the cell keeps their
            // addresses, so this too relies on a list whose elements stay put.
            auto& a = plainUnits.emplace_back(CBmpStCreator::Unit{pos});
            auto& b = plainUnits.emplace_back(CBmpStCreator::Unit{pos});
            a.other = &b;
            b.other = &a;
            plainCells[i] = CBmpStCreator::Cell{2, &a, &b};
        }
        PlainLinkLineSegment(minStitch, maxStitch, cellSize, plainCells.data(), plainUnits, plainRoute, grid);
        // Positions are compared, as the two routes point into different unit lists.
        std::vector<PointI> got, expected;
        for (const auto* u : route)
            got.push_back(u->pos);
        for (const auto* u : plainRoute)
            expected.push_back(u->pos);
        EXPECT_EQ(got, expected) << trial;
    }
}

TEST(BmpStCreatorLinking, FullGridIsChainedWithLegsLongerThanTheMinimumLink)
{
    const SizeI grid{30, 30};
    std::vector<int> dots(900, 1);
    CBmpStCreator creator;
    CBmpStCreator::UnitList units;
    const auto route = LinkedRoute(creator, dots, grid, units);
    // Between cells (every second unit to the next): legs of about three cells, none
    // to a direct neighbour while the radius stays within the guarded ten cells.
    std::vector<double> legs;
    // Starts at the second unit, the one that leaves the first cell, and pairs it with the unit
    // entering the next. Pairs from the very first unit would lie within one cell and measure 0.
    for (auto it = std::next(route.begin()); it != route.end() && std::next(it) != route.end(); std::advance(it, 2))
        legs.push_back(Maths::DistanceBetween2Points((*it)->pos, (*std::next(it))->pos));
    ASSERT_FALSE(legs.empty());
    // Counts links of 1, 1.41, 2 and 2.24 cells. A few are allowed, since the minimum no longer
    // holds once the radius has grown past the guarded range.
    const auto shortLegs = std::count_if(legs.begin(), legs.end(), [](double d) { return d <= 2.5; });
    EXPECT_LT(double(shortLegs), 0.05 * double(legs.size()));
    std::sort(legs.begin(), legs.end());
    // After sorting, the middle entry is the median, which a few long closing links do not shift.
    EXPECT_NEAR(legs[legs.size() / 2], 3.0, 0.2);
}

// The two units of a cell give one point, so twelve units make six. Cell (5, 1) scaled by 10 and
// 20 lies at (50, 20) and comes out as (48, 18), moved by -2 both ways. The second call must
// repeat these offsets, so no generator state may survive between calls.
TEST(BmpStCreatorLinking, NeedlePointJitterStartsAfreshEveryCall)
{
    CBmpStCreator::UnitList units;
    CBmpStCreator::Route route;
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; k < 2; ++k)
            route.push_back(&units.emplace_back(CBmpStCreator::Unit{PointI{i, 1}}));
    }
    std::vector<PointI> points, again;
    CBmpStCreator::GetRandomizedNeedlePoints(route, points, 10.0, 20.0);
    // The first states of the generator from 1000, replayed independently.
    const std::vector<PointI> expected{{0, 21}, {10, 20}, {21, 20}, {29, 20}, {40, 20}, {48, 18}};
    EXPECT_EQ(points, expected);
    CBmpStCreator::GetRandomizedNeedlePoints(route, again, 10.0, 20.0);
    EXPECT_EQ(again, expected);
}

// Starting at the second point makes the length 0 for an empty list and for a single point.
double RouteLength(const std::vector<PointI>& p)
{
    double l = 0;
    for (size_t i = 1; i < p.size(); ++i)
        l += Maths::DistanceBetween2Points(p[i - 1], p[i]);
    return l;
}

// The route improvement as plainly stated: restart from the first leg after every
// change and scan the whole path for a pair. The indexed one must find the same pairs.
std::vector<PointI> PlainBasicLK(std::vector<PointI> points, int threshold)
{
    using Node = CBmpStCreator::Node;
    // Takes the points by value, so the caller's route stays as it was for comparison. For each
    // leg longer than the threshold it looks for a second leg such that exchanging the two
    // shortens the path, turns round the section between them and begins again.
    if (points.empty())
        return points;
    const size_t n = points.size();
    // Sized once and never grown, because the nodes link to each other by address.
    std::vector<Node> nodes(n);
    // Each node stores the leg to its successor. The last has none and gets -1, which keeps it
    // below the threshold.
    auto setLength = [](Node* x) { x->length = x->next ? Maths::DistanceBetween2Points(x->pos, x->next->pos) : -1; };
    for (size_t i = 0; i < n; ++i) {
        nodes[i].pos = points[i];
        nodes[i].prev = i ? &nodes[i - 1] : nullptr;
        nodes[i].next = i + 1 < n ? &nodes[i + 1] : nullptr;
    }
    for (Node& x : nodes)
        setLength(&x);
    // Turns a section round in place by swapping the two links of each node, then ties its new
    // ends to the neighbours. Both calls below pass a section that begins behind another node, so
    // the head of the path never changes.
    auto reverse = [](Node* first, Node* last) {
        Node* before = first->prev;
        Node* after = last->next;
        for (Node* x = first;;) {
            // Read before the swap, since afterwards this link points backwards.
            Node* next = x->next;
            std::swap(x->prev, x->next);
            if (x == last)
                break;
            x = next;
        }
        last->prev = before;
        first->next = after;
        if (before)
            before->next = last;
        if (after)
            after->prev = first;
    };
    auto dist = [](Node* a, Node* b) { return Maths::DistanceBetween2Points(a->pos, b->pos); };
    // Compares squared distances, which avoids a root and keeps the comparison of whole
    // coordinates free of rounding.
    auto sq = [](Node* a, Node* b) {
        const double dx = double(a->pos.x) - b->pos.x, dy = double(a->pos.y) - b->pos.y;
        return dx * dx + dy * dy;
    };
    Node* head = &nodes[0];
    CBmpStCreator::TryReverseSection(head);
    Node* a = head;
    while (a && a->next) {
        Node* b = a->next;
        if (!(a->length > threshold)) {
            a = b;
            continue;
        }
        Node* found = nullptr;
        // Remembers whether the second leg lies behind the first on the path. That decides which
        // section has to be turned.
        bool afterB = false, passedB = false;
        for (Node* d = head; d && d->next; d = d->next) {
            passedB = passedB || d == b;
            if (d == a || d == b)
                continue;
            Node* c = d->next;
            // Legs a-b and d-c give way to a-d and c-b. With a at 0, b at 100, d at 10 and c at 90
            // on a line, 100 + 80 is replaced by 10 + 10, a gain of 160. The first test is strict,
            // which also rules out the leg that ends in a, where c and a are the same node.
            if (sq(c, b) < sq(a, b) && a->length - dist(c, b) + d->length - dist(d, a) > 1.0) {
                // Takes the first pair in path order, not the best one. The indexed search must
                // stop at the same pair, since a different choice leads to a different route.
                found = d;
                afterB = passedB;
                break;
            }
        }
        if (!found) {
            a = b;
            continue;
        }
        Node* d = found;
        Node* c = d->next;
        if (afterB) {
            // The second leg lies behind: turning b to d makes the path run a, d, back to b, then
            // c.
            reverse(b, d);
            setLength(a);
            // Turning a section changes each node's successor, so the stored lengths inside it are
            // wrong until they are measured again.
            for (Node* x = d; x != c; x = x->next)
                setLength(x);
        } else {
            // The second leg lies in front: turning c to a makes the path run d, a, back to c,
            // then b.
            reverse(c, a);
            setLength(d);
            for (Node* x = a; x != b; x = x->next)
                setLength(x);
        }
        // A change may open a gain for an earlier leg, so the search begins anew. It comes to an
        // end because each change shortens the path by more than 1.
        a = head;
    }
    // The closing rounds of neighbour swaps are part of the expected result, as is the one before
    // the search; a different number could change the route.
    for (int i = 0; i < 3; ++i)
        CBmpStCreator::TryReverseSection(head);
    // The nodes keep their places in memory, so the new order is found only by following the
    // links.
    size_t i = 0;
    for (Node* x = head; x; x = x->next)
        points[i++] = x->pos;
    return points;
}

TEST(BmpStCreatorRoute, IndexedImprovementFindsThePlainOnesPairs)
{
    std::mt19937 random(11);
    int changed = 0;
    for (int trial = 0; trial < 42; ++trial) {
        // Two long routes over a wide field reach the skipping of far parts of the path.
        const int n = trial < 40 ? 2 + int(random() % 400) : 1500;
        const int spread = trial < 40 ? 20 + int(random() % 600) : 2000;
        std::vector<PointI> points;
        for (int i = 0; i < n; ++i) {
            // Mostly short steps with now and then a jump, like a chained dot route;
            // some repeated points.
            PointI p = points.empty() ? PointI{0, 0} : points.back();
            // One point in eight jumps anywhere. Of the others, nine in ten move by up to 12 units
            // each way and the rest repeat the point before.
            if (random() % 8 == 0)
                p = PointI{int(random() % spread), int(random() % spread)};
            else if (random() % 10 != 0)
                p = PointI{p.x + int(random() % 25) - 12, p.y + int(random() % 25) - 12};
            points.push_back(p);
        }
        std::vector<PointI> indexed = points;
        CBmpStCreator::BasicLK(indexed, 40);
        EXPECT_EQ(indexed, PlainBasicLK(points, 40)) << trial;
        changed += indexed != points;
    }
    // Guards against an empty success: if the routes were seldom changed, the equal results above
    // would prove little.
    EXPECT_GT(changed, 30);
}

// The chained route through the cells marked 1, scaled and jittered.
std::vector<PointI> CellRoutePoints(SizeI grid, const std::vector<int>& dots, double scale)
{
    // Gives one point per cell marked 1, with the same scale in both directions. Cells and units
    // may end here, because the points are copied out as positions.
    CBmpStCreator creator;
    std::vector<CBmpStCreator::Cell> cells(dots.size());
    CBmpStCreator::UnitList units;
    CBmpStCreator::Route route;
    creator.CreateInitialCellRoute(grid, dots, route, cells.data(), units);
    std::vector<PointI> points;
    CBmpStCreator::GetRandomizedNeedlePoints(route, points, scale, scale);
    return points;
}

// A dotted route as the photo stitch makes it: dark blobs on a light field, dithered,
// chained and jittered. Many long legs there find no pair and are searched again only
// after several changes elsewhere.
std::vector<PointI> DottedRoute(std::mt19937& random, SizeI grid)
{
    // The light background of 235 leaves scattered dots between the blobs, which is where the long
    // legs come from.
    std::vector<int> grey(size_t(grid.width) * size_t(grid.height), 235);
    for (int blob = 0; blob < 30; ++blob) {
        const int cx = int(random() % unsigned(grid.width)), cy = int(random() % unsigned(grid.height));
        const int r = 2 + int(random() % 9), tone = 60 + int(random() % 170);
        // The square around the blob is clipped to the grid, and the test inside leaves a disc. A
        // later blob overwrites an earlier one where they overlap.
        for (int y = std::max(0, cy - r); y < std::min(grid.height, cy + r + 1); ++y)
            for (int x = std::max(0, cx - r); x < std::min(grid.width, cx + r + 1); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    grey[size_t(y) * size_t(grid.width) + size_t(x)] = tone;
    }
    std::vector<int> dots;
    CBmpStCreator::GrayErrorDiffusion(grey.data(), grid, dots);
    // At 4 units a cell, a leg has to span about ten cells to pass the threshold of 40 used below.
    return CellRoutePoints(grid, dots, 4.0);
}

TEST(BmpStCreatorRoute, IndexedImprovementFindsThePlainOnesPairsOnDottedRoutes)
{
    // One generator serves all trials, so each gets different blobs, on grids 90 to 140 cells
    // wide.
    std::mt19937 random(5);
    for (int trial = 0; trial < 6; ++trial) {
        const std::vector<PointI> points = DottedRoute(random, SizeI{90 + 10 * trial, 80});
        std::vector<PointI> indexed = points;
        CBmpStCreator::BasicLK(indexed, 40);
        EXPECT_EQ(indexed, PlainBasicLK(points, 40)) << trial << " " << points.size();
    }
}

// Routes through tiles 40 apart, as the colour tiles make them: every diagonal step is
// a long leg.
TEST(BmpStCreatorRoute, IndexedImprovementFindsThePlainOnesPairsOnTileGrids)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 4; ++trial) {
        const SizeI grid{36, 30};
        const double fx = 0.15 + 0.05 * trial, fy = 0.2 + 0.03 * trial;
        std::vector<int> dots(size_t(grid.width) * size_t(grid.height), 0);
        for (int y = 0; y < grid.height; ++y)
            for (int x = 0; x < grid.width; ++x)
                dots[size_t(y) * size_t(grid.width) + size_t(x)] =
                    std::sin(fx * x) + std::cos(fy * y + trial) + 0.3 * double(random() % 100) / 100 > 0.4;
        const std::vector<PointI> points = CellRoutePoints(grid, dots, 40.0);
        // Makes sure that the pattern left enough tiles for a meaningful route before it is
        // compared.
        ASSERT_GT(points.size(), 200u);
        std::vector<PointI> indexed = points;
        CBmpStCreator::BasicLK(indexed, 40);
        // The route must really change, otherwise the comparison below could pass without a single
        // exchange being tested.
        EXPECT_NE(indexed, points);
        EXPECT_EQ(indexed, PlainBasicLK(points, 40)) << trial << " " << points.size();
    }
}

// Tile routes of other shapes: a checkerboard (every step diagonal), scattered tiles,
// stripes and two blobs far apart, so that chunks are split, turned, joined and passed
// over clean many times, and the point grid finds pairs near and far.
TEST(BmpStCreatorRoute, IndexedImprovementFindsThePlainOnesPairsOnTilePatterns)
{
    std::mt19937 random(23);
    const SizeI grid{40, 32};
    using Pattern = bool (*)(int x, int y, unsigned r);
    // All patterns share one signature so that they fit in one table. A random number is drawn for
    // each cell even where the pattern ignores it, so the generator moves on by the same amount in
    // each trial.
    const Pattern patterns[] = {
        [](int x, int y, unsigned) { return (x + y) % 2 == 0; },
        [](int, int, unsigned r) { return r % 3 == 0; },
        [](int x, int y, unsigned r) { return (x / 3 + y / 5) % 2 == 0 && r % 7 != 0; },
        [](int x, int y, unsigned) {
            // Two discs, around (8, 8) and (32, 24), with a wide empty gap that the route has to
            // cross.
            return (x - 8) * (x - 8) + (y - 8) * (y - 8) < 40 || (x - 32) * (x - 32) + (y - 24) * (y - 24) < 30;
        },
    };
    for (size_t trial = 0; trial < std::size(patterns); ++trial) {
        std::vector<int> dots(size_t(grid.width) * size_t(grid.height), 0);
        for (int y = 0; y < grid.height; ++y)
            for (int x = 0; x < grid.width; ++x)
                dots[size_t(y) * size_t(grid.width) + size_t(x)] = patterns[trial](x, y, unsigned(random()));
        const std::vector<PointI> points = CellRoutePoints(grid, dots, 40.0);
        std::vector<PointI> indexed = points;
        CBmpStCreator::BasicLK(indexed, 40);
        EXPECT_EQ(indexed, PlainBasicLK(points, 40)) << trial << " " << points.size();
    }
}

// The path 0, 20, 10, 30 measures 20 + 10 + 20 = 50. Swapping the middle two gives 10 + 10 + 10 =
// 30, and the function returns the 20 saved. Links and stored lengths must both follow the swap,
// since later steps read the lengths instead of measuring again.
TEST(BmpStCreatorRoute, AdjacentSwapTakesTheShorterOrder)
{
    std::vector<CBmpStCreator::Node> n(4);
    const PointI pos[4] = {{0, 0}, {20, 0}, {10, 0}, {30, 0}};
    for (int i = 0; i < 4; ++i) {
        n[size_t(i)].pos = pos[i];
        n[size_t(i)].prev = i ? &n[size_t(i - 1)] : nullptr;
        n[size_t(i)].next = i < 3 ? &n[size_t(i + 1)] : nullptr;
    }
    EXPECT_DOUBLE_EQ(CBmpStCreator::TryReverseSection(&n[0]), 20.0);
    EXPECT_EQ(n[0].next, &n[2]);
    EXPECT_EQ(n[2].next, &n[1]);
    EXPECT_EQ(n[1].next, &n[3]);
    EXPECT_DOUBLE_EQ(n[0].length, 10.0);
}

TEST(BmpStCreatorRoute, LongLegsAreShortenedWithoutLosingPoints)
{
    // Points in a random order: most legs are long, and the improved route is a
    // permutation of the same points, much shorter.
    std::mt19937 random(3);
    std::vector<PointI> points;
    for (int i = 0; i < 300; ++i)
        points.push_back(PointI{int(random() % 400), int(random() % 400)});
    std::vector<PointI> improved = points;
    CBmpStCreator::BasicLK(improved, 40);
    EXPECT_LT(RouteLength(improved), 0.5 * RouteLength(points));
    // Orders by x, then y, so that both lists can be sorted and compared as plain collections,
    // repeated points included.
    auto less = [](PointI a, PointI b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); };
    std::vector<PointI> a = points, b = improved;
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    EXPECT_EQ(a, b);
    // Short legs only: nothing to improve beyond adjacent swaps, which gain nothing here.
    std::vector<PointI> line{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    CBmpStCreator::BasicLK(line, 40);
    EXPECT_EQ(line, (std::vector<PointI>{{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
    // An empty route has no first node, so it needs its own way out.
    std::vector<PointI> none;
    CBmpStCreator::BasicLK(none, 40);
    EXPECT_TRUE(none.empty());
}

// In the first case only the ends of the straight run remain. With the last point at 60 the run is
// too long, so the point at 10 stays. A corner stays too, and repeated points fall away.
TEST(BmpStCreatorCleanUp, CollinearPointsWithinFourMillimetresCollapse)
{
    struct Case {
        std::vector<PointI> in;
        std::vector<PointI> out;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {{0, 0}, {30, 0}}},
        {{{0, 0}, {10, 0}, {60, 0}}, {{0, 0}, {10, 0}, {60, 0}}},
        {{{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {20, 0}}, {{0, 0}, {20, 0}}},
        {{{5, 5}}, {{5, 5}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // Holds a stray point beforehand to show that the output is replaced and not added to, for
        // empty input as well.
        std::vector<PointI> out{{99, 99}};
        CBmpStCreator::RemoveMiddleStitchPoints(c.in, out);
        EXPECT_EQ(out, c.out) << c.in.size();
    }
}

// The point at 200 is 170 and 200 units from its neighbours and goes; a first or last point far
// from its only neighbour goes as well. In the case named too close, 5 lies within 10 of the start
// and is dropped and 12 is kept, but 14 stays as the last point although it is only 2 further on.
// A list of two points is left alone.
TEST(BmpStCreatorCleanUp, IsolatedAndFarLastPointsDisappear)
{
    struct Case {
        const char* what;
        std::vector<PointI> in;
        std::vector<PointI> out;
    };
    const Case cases[] = {
        {"isolated middle point",
         {{0, 0}, {30, 0}, {200, 0}, {400, 0}, {430, 0}, {460, 0}},
         {{0, 0}, {30, 0}, {400, 0}, {430, 0}, {460, 0}}},
        {"isolated first point", {{0, 0}, {100, 0}, {130, 0}}, {{100, 0}, {130, 0}}},
        {"far last point", {{0, 0}, {30, 0}, {60, 0}, {200, 0}}, {{0, 0}, {30, 0}, {60, 0}}},
        {"too close", {{0, 0}, {5, 0}, {12, 0}, {14, 0}}, {{0, 0}, {12, 0}, {14, 0}}},
        {"two points stay", {{0, 0}, {500, 0}}, {{0, 0}, {500, 0}}},
    };
    const CBmpStCreator creator;
    for (const Case& c : cases) {
        std::vector<PointI> p = c.in;
        creator.RemoveIsolatedPoints(p, 10);
        EXPECT_EQ(p, c.out) << c.what;
    }
}

// The steps are scaled for short stitches: at 15 units, 8, 2 and 6 shrink by 15/20 to 6, 1.5 and
// 4.5, which round to 6, 2 and 5. Halves round away from zero, so the upward case gives -2 and -5.
// The vectors (10, 0) and (6, 8) are both 10 long and get no tie, so true distance counts and not
// the larger coordinate.
TEST(BmpStCreatorStitches, TieOffStitchesEightTwoAndSixUnitsAndBack)
{
    struct Case {
        PointI toward;
        bool made;
        std::vector<PointI> added;
    };
    const Case cases[] = {
        {{30, 0}, true, {{8, 0}, {2, 0}, {6, 0}, {0, 0}}},
        {{15, 0}, true, {{6, 0}, {2, 0}, {5, 0}, {0, 0}}}, // counts as 20 units
        {{0, -15}, true, {{0, -6}, {0, -2}, {0, -5}, {0, 0}}},
        {{10, 0}, false, {}},
        {{6, 8}, false, {}},
    };
    const CBmpStCreator creator;
    for (const Case& c : cases) {
        CSimpleDesign d;
        // The design gets a starting stitch with its colour first, which is then removed from the
        // list before comparing.
        d.AddColourStitch(ColourData{}, PointI{0, 0}, false);
        EXPECT_EQ(creator.InsertTieOff(&d, PointI{0, 0}, c.toward), c.made);
        std::vector<PointI> added;
        for (const CAbsStitch& s : Stitches(d))
            added.push_back(s.position);
        added.erase(added.begin());
        EXPECT_EQ(added, c.added) << c.toward.x << "," << c.toward.y;
    }
}

// Legs of 30 units get a stitch at their middle. The leg of 270 gets none; it is tied off, trimmed
// and tied in again. The tie-off is measured to the previous route point, 30 units back, and not
// to the midpoint at 15, so its steps are 8, 2 and 6 instead of 6, 2 and 5. The route's last point
// has no tie-off here.
TEST(BmpStCreatorStitches, PointsBecomeStitchesWithTiesTrimsAndMidPoints)
{
    CBmpStCreator creator;
    const std::vector<PointI> points{{0, 0}, {30, 0}, {30, 30}, {300, 30}, {300, 60}};
    auto d = creator.CreateDesignFromCellLink(points, SizeI{1000, 1000}, Thread(0x112233), 10);
    ASSERT_TRUE(d);
    struct Expect {
        PointI p;
        uint8_t command;
    };
    // Command 2 starts the colour, 4 is the trim and 0 a plain stitch. The trim sits on the last
    // point sewn, before the long move.
    const std::vector<Expect> expected{
        {{0, 0}, 2},
        // tie-in toward the first stitch, then its midpoint
        {{8, 0}, 0}, {{2, 0}, 0}, {{6, 0}, 0}, {{0, 0}, 0}, {{15, 0}, 0}, {{30, 0}, 0},
        {{30, 15}, 0}, {{30, 30}, 0},
        // leaving the run: tie-off back along the way it came, trim, the long stitch
        {{30, 22}, 0}, {{30, 28}, 0}, {{30, 24}, 0}, {{30, 30}, 0}, {{30, 30}, 4}, {{300, 30}, 0},
        // tie-in after the long stitch
        {{300, 38}, 0}, {{300, 32}, 0}, {{300, 36}, 0}, {{300, 30}, 0}, {{300, 45}, 0}, {{300, 60}, 0},
    };
    const auto s = Stitches(*d);
    // Stops the test on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(s.size(), expected.size());
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].position, expected[i].p) << i;
        EXPECT_EQ(s[i].command, expected[i].command) << i;
        EXPECT_EQ(s[i].colourIndex, 0u);
    }
    EXPECT_EQ(d->GetColour(0).colours[0], 0x112233u);
    EXPECT_EQ(creator.CreateDesignFromCellLink({}, SizeI{10, 10}, Thread(0), 10), nullptr);
}

// Index 12 in a grid 5 wide is row 2, column 2. A route of one point has no direction to tie
// towards, so just the colour stitch remains.
TEST(BmpStCreatorStitches, OneDarkCellGivesOneColourStitch)
{
    CBmpStCreator creator;
    std::vector<int> grey(25, 255);
    grey[12] = 0;
    auto d = creator.CreateSingleColourDesign(grey.data(), SizeI{5, 5}, false, SizeI{50, 50}, Thread(0));
    ASSERT_TRUE(d);
    const auto s = Stitches(*d);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].command, 2);
    // Cell (2, 2) at 10 units a cell, jittered by the first offset (0, 1).
    EXPECT_EQ(s[0].position, (PointI{20, 21}));

    // A picture without any dark cell gives null, not a design without stitches.
    std::vector<int> white(25, 255);
    EXPECT_EQ(creator.CreateSingleColourDesign(white.data(), SizeI{5, 5}, false, SizeI{50, 50}, Thread(0)), nullptr);
}

// A new creator for each run shows that the result depends on the input alone, with no random
// state carried over from the process.
TEST(BmpStCreatorStitches, BlackThreadDesignIsTheSameEveryRun)
{
    auto picture = Testing::GradientPicture();
    uint64_t first = 0;
    for (int run = 0; run < 2; ++run) {
        CBmpStCreator creator;
        auto d = creator.CreateBlackThreadDesign(picture.get(), SizeI{256, 256}, true, Thread(0));
        ASSERT_TRUE(d);
        const RectI r = d->GetDesignRectangle();
        // The design of 256 units is centred on the origin, so it runs from -128 to just under
        // 128.
        EXPECT_GE(r.left, -128);
        EXPECT_LT(r.right, 128);
        if (run == 0)
            first = Testing::HashStitches(*d);
        else
            EXPECT_EQ(Testing::HashStitches(*d), first);
    }
    // The dark side of the gradient holds more stitches than the light side.
    CBmpStCreator creator;
    auto d = creator.CreateBlackThreadDesign(picture.get(), SizeI{256, 256}, true, Thread(0));
    int left = 0, right = 0;
    for (const CAbsStitch& s : Stitches(*d))
        (s.position.x < 0 ? left : right)++;
    // Darker cells give more dots and so more stitches. Being centred, the design can be split
    // into its halves by the sign of x.
    EXPECT_GT(left, 2 * right);
    // Two runs may agree and still both differ from before. The stored hash also catches a change
    // in any stage that moves the stitches, so it must be renewed when such a change is intended.
    EXPECT_EQ(first, 0x03e86cdab9615528ull) << std::hex << first;
}

// A picture 16385 pixels wide, a design of only 3 by 3 units and a null picture each end in null
// before any stitch is made.
TEST(BmpStCreatorStitches, PicturesTheResamplerRefusesGiveNoDesign)
{
    CBmpStCreator creator;
    auto wide = Testing::MakePicture(16385, 1, [](int, int) { return Testing::Grey(0); });
    EXPECT_EQ(creator.CreateBlackThreadDesign(wide.get(), SizeI{400, 400}, true, Thread(0)), nullptr);
    auto small = Testing::GradientPicture(8, 8);
    EXPECT_EQ(creator.CreateBlackThreadDesign(small.get(), SizeI{3, 3}, true, Thread(0)), nullptr);
    EXPECT_EQ(creator.CreateBlackThreadDesign(nullptr, SizeI{100, 100}, true, Thread(0)), nullptr);
}

// Every second cell of a 6 by 6 grid gives 18 points. Cell (1, 1) becomes x 20 + 5 and y 10, so
// odd rows are shifted. All values are exact multiples, so this route has no needle jitter, unlike
// the one for photo stitches.
TEST(BmpStCreatorPointRoute, GridPointsAreRoutedInDesignUnits)
{
    CBmpStCreator creator;
    std::vector<PointI> points;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if ((r + c) % 2 == 0)
                points.push_back(PointI{c, r});
    const size_t count = points.size();
    creator.OptimizePointRoute(points, SizeI{6, 6}, 10.0, 5.0, 10.0, 20.0);
    ASSERT_EQ(points.size(), count);
    std::set<std::pair<int, int>> seen;
    for (const PointI& p : points) {
        // column x 20 (+5 on odd rows), row x 10
        const int row = p.y / 10;
        EXPECT_EQ(p.y % 10, 0);
        EXPECT_EQ((p.x - (row % 2 ? 5 : 0)) % 20, 0) << p.x << "," << p.y;
        seen.insert({p.x, p.y});
    }
    // Together with the equal count this proves that no point was lost and replaced by a repeat of
    // another.
    EXPECT_EQ(seen.size(), count);
    // The call sets the creator's own stitch limits for its search and leaves them so. A creator
    // used afterwards for something else would work with these values.
    EXPECT_EQ(creator.m_minStitch, 1);
    EXPECT_EQ(creator.m_maxStitch, 125); // 6 x 10 + (6 x 10 + 5)
}

// Of seven points, two are repeats and two, (9, 9) and (-1, 0), lie outside the 4 by 4 grid. A
// grid cell holds one point, so the count of ends to link must come from the three that remain;
// otherwise the search would wait for ends that do not exist.
TEST(BmpStCreatorPointRoute, RepeatedAndStrayPointsAreDroppedInsteadOfSearchedForever)
{
    CBmpStCreator creator;
    std::vector<PointI> points{{0, 0}, {3, 2}, {0, 0}, {3, 2}, {1, 1}, {9, 9}, {-1, 0}};
    creator.OptimizePointRoute(points, SizeI{4, 4}, 10.0, 0.0, 10.0, 10.0);
    std::set<std::pair<int, int>> seen;
    for (const PointI& p : points)
        seen.insert({p.x, p.y});
    // The size is checked beside the set, because a set alone would hide points that were returned
    // twice.
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{0, 0}, {30, 20}, {10, 10}}));
}

TEST(BmpStCreatorProgress, ReportsGoToTheReceiverAndOneHundredFinishes)
{
    struct Receiver : ISubThreadProgress {
        std::vector<int> seen;
        void SetProgress(int p) override { seen.push_back(p); }
        bool IsStopRequested() override { return false; }
    } receiver;
    CBmpStCreator creator;
    // Without a receiver the report is simply dropped, so a creator can be used with no progress
    // display.
    creator.ReportProgress(50);
    creator.m_progress = &receiver;
    EXPECT_FALSE(creator.ToStop());
    creator.ReportProgress(40);
    EXPECT_EQ(receiver.m_state, 0);
    // The block starts at 0.2 and covers 0.5 of the whole, so its halfway mark is 0.2 + 0.5 x 0.5
    // = 0.45, reported as 45. Position 1.6 gives 0.2 + 0.8 = 1, reported as 100. A null block
    // reports nothing, which is why three values are seen.
    const ProgressBlock block{0.2, 0.5};
    creator.AssignProgressPosition(&block, 0.5);
    creator.AssignProgressPosition(nullptr, 0.5);
    creator.AssignProgressPosition(&block, 1.6);
    EXPECT_EQ(receiver.seen, (std::vector<int>{40, 45, 100}));
    // The state was still 0 after the 40, so it is reaching 100 that marks the work as finished.
    EXPECT_EQ(receiver.m_state, 2);
}

} // namespace
} // namespace QorSoftware::StitchCreation
