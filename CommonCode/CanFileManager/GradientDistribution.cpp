/*
 * Spreads lines over rows by adding up a rate per row and placing a line whenever the sum passes a
 * threshold, with the rate sliding from marker to marker. A density gradient does this once on
 * empty rows. A colour gradient first lays evenly spaced lines of thread 1, then lets each further
 * thread take over some of them, so the number of lines stays the same. The density data must be
 * set before a distribution or preview is asked for, and its mode decides which of the two runs.
 * The preview uses the same distributions, with one pixel column for each row.
 */
#include "CanFileManager/GradientDistribution.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::CanFileManager::Private {

namespace {

constexpr int kSearchRowsPerDensity = 4;
constexpr double kLineAt = 0.5;

// Marker density multiplies the base spacing: with base density 4 and marker density 2 the rate is
// 0.5, which gives a line every 8 rows. Zero counts as 1 to avoid the division.
double LineRate(const ShapeListObjects::Properties::FillDensityMarker& m)
{
    return m.density == 0 ? 1.0 : 1.0 / double(m.density);
}

} // namespace

void CGradientDistribution::SetDensityData(const ShapeListObjects::Properties::FillDensityData2Ex& data)
{
    if (&data.data != &m_data)
        m_data = data.data;
}

int CGradientDistribution::MarkerRow(size_t k, int rows) const
{
    // Positions outside 0 to 1 are taken to the ends of the range.
    const double row = double(m_data.markers[k].position) * rows;
    // Written as a negation so that a position that is not a number also ends up at row 0. The
    // result may equal rows, because callers use it as an exclusive end: position 0.25 of 200 rows
    // gives 50.
    if (!(row > 0))
        return 0;
    return row >= rows ? rows : int(row);
}

// Returns the accumulator so that the next segment goes on with the spacing instead of starting
// afresh. At a constant rate of 1 and density 4 the threshold is 2: the sum reaches it at row 1,
// drops to -2 and reaches it again at row 5, then 9. An empty range hands the accumulator back
// unchanged.
double CGradientDistribution::FillLines(std::vector<int>& dist, double accumulator, double curve, int start, int end,
                                        double startRate, double endRate, int density, int value, int freeValue)
{
    start = std::max(start, 0);
    end = std::min(end, int(dist.size()));
    if (start >= end)
        return accumulator;
    const double len = end - start, step = (endRate - startRate) / len, d = density;
    double rate = startRate;
    for (int i = start; i < end; ++i) {
        accumulator += rate;
        if (accumulator >= kLineAt * d) {
            // Subtracting the density instead of resetting to zero keeps the remainder, so
            // rounding does not build up over many lines.
            accumulator -= d;
            if (dist[size_t(i)] == freeValue) {
                dist[size_t(i)] = value;
            } else if (density > 0) {
                // The row is taken, so the nearest free one in the segment is used, the later row
                // first at equal distance. The search ends after 4 * density - 1 rows; if none is
                // free, no line is placed. Colour passes depend on this, as their free rows are
                // the base lines, which lie density rows apart.
                for (int k = 1; k < kSearchRowsPerDensity * density; ++k) {
                    if (i + k < end && dist[size_t(i + k)] == freeValue) {
                        dist[size_t(i + k)] = value;
                        break;
                    }
                    if (i - k >= start && dist[size_t(i - k)] == freeValue) {
                        dist[size_t(i - k)] = value;
                        break;
                    }
                }
            }
        }
        // The factor runs from 1 - curve to nearly 1 + curve and averages about 1, so the rate
        // still arrives close to endRate. A curve of 0.5 changes the rate at half speed first and
        // at one and a half times the speed last; 0 gives a straight slope.
        rate += step * CurvePostion(double(i - start) / len, curve);
    }
    return accumulator;
}

double CGradientDistribution::GetThreadLevel(unsigned long thread, const std::vector<double>& levels)
{
    return thread >= 1 && thread <= levels.size() ? levels[thread - 1] : 0;
}

void CGradientDistribution::MonoGradientGenerate(std::vector<int>& dist) const
{
    const auto& markers = m_data.markers;
    const size_t n = markers.size();
    if (n == 0)
        return;
    const int rows = int(dist.size()), d = m_data.baseDensity;
    double acc = 0;
    int previous = 0;
    // Rows before the first marker get its constant rate. Rows after the last marker are treated
    // the same way below.
    if (markers[0].position != 0) {
        previous = MarkerRow(0, rows);
        acc = FillLines(dist, acc, 0, 0, previous, LineRate(markers[0]), LineRate(markers[0]), d, 1, 0);
    }
    for (size_t k = 1; k < n; ++k) {
        const int row = MarkerRow(k, rows);
        // The curve of a segment comes from the marker at its end, so the halfway value of the
        // first marker is not used.
        acc = FillLines(dist, acc, markers[k].halfway, previous, row, LineRate(markers[k - 1]), LineRate(markers[k]), d,
                        1, 0);
        previous = row;
    }
    if (markers[n - 1].position != 1.0f)
        FillLines(dist, acc, 0, previous, rows, LineRate(markers[n - 1]), LineRate(markers[n - 1]), d, 1, 0);
}

void CGradientDistribution::ColourGradientGenerate(std::vector<int>& dist) const
{
    const auto& markers = m_data.markers;
    const int n = int(markers.size()), d = m_data.baseDensity, rows = int(dist.size());
    // A base density of zero or less would keep the loop below from ending. With fewer than two
    // markers dist stays as it was passed in.
    if (d <= 0 || n < 2)
        return;
    for (int r = 0; r < rows; r += d)
        dist[size_t(r)] = 1;
    // The level of thread j at marker k: 1 for j = k + 1, else 0 (GetThreadLevel over a
    // list with one 1, without building the list for every segment).
    auto level = [](int j, int k) { return j == k + 1 ? 1.0 : 0.0; };
    // Thread j rises from level 0 at the marker before its own to 1 at its own, then falls back to
    // 0 at the next. Only rows that still hold 1 are taken, so rows won by an earlier pass are
    // kept. At level 0.5 about every second base line changes over.
    for (int j = 2; j <= n; ++j) {
        double acc = 0;
        int previous = 0;
        if (markers[0].position != 0) {
            previous = MarkerRow(0, rows);
            acc = FillLines(dist, acc, 0, 0, previous, level(j, 0), level(j, 0), d, j, 1);
        }
        for (int k = 1; k < n; ++k) {
            const int row = MarkerRow(size_t(k), rows);
            acc = FillLines(dist, acc, markers[size_t(k)].halfway, previous, row, level(j, k - 1), level(j, k), d, j, 1);
            previous = row;
        }
        if (markers[size_t(n - 1)].position != 1.0f)
            FillLines(dist, acc, 0, previous, rows, level(j, n - 1), level(j, n - 1), d, j, 1);
    }
    // With two markers the rows left at 1 do belong to thread 1.
    if (n < 3)
        return;
    // Beyond the second marker thread 1 has no share, so its leftover rows go to the nearer
    // marker's thread. With markers at 0, 0.5 and 1 over 100 rows, leftovers in rows 50 to 74
    // become 2 and those in 75 to 99 become 3.
    for (int k = 1; k <= n - 1; ++k) {
        const int s = MarkerRow(size_t(k), rows), e = k == n - 1 ? rows : MarkerRow(size_t(k + 1), rows);
        if (s >= e)
            continue;
        const int half = (e - s) / 2;
        for (int i = s; i < e; ++i)
            if (dist[size_t(i)] == 1)
                dist[size_t(i)] = i < s + half ? k + 1 : std::min(k + 2, n);
    }
}

void CGradientDistribution::GetMonoGradientLineDistributions(int rows, std::vector<int>& dist) const
{
    if (m_data.mode != FillDensityData2::MultiDensity)
        return;
    dist.assign(size_t(std::max(rows, 0)), 0);
    MonoGradientGenerate(dist);
}

void CGradientDistribution::GetColourGradientLineDistributions(int rows, std::vector<Qh4::CEmbThread>& threads,
                                                                std::vector<int>& dist, bool keepEveryMarker) const
{
    if (m_data.mode != FillDensityData2::MultiColour)
        return;
    dist.assign(size_t(std::max(rows, 0)), 0);
    threads.clear();
    std::vector<size_t> index;
    for (const auto& m : m_data.markers) {
        size_t at = threads.size();
        if (!keepEveryMarker)
            for (size_t t = 0; t < threads.size() && at == threads.size(); ++t)
                if (Qh4::Equal_Simple(m.thread, threads[t], true))
                    at = t;
        if (at == threads.size())
            threads.push_back(m.thread);
        index.push_back(at);
    }
    ColourGradientGenerate(dist);
    // Rows hold marker numbers until here. For markers red, blue, red the list has two threads and
    // index is 0, 1, 0, so a row with 3 becomes 1. Without merged threads both numberings agree.
    if (threads.size() < m_data.markers.size())
        for (int& v : dist)
            if (v > 0 && size_t(v) <= index.size())
                v = int(index[size_t(v - 1)]) + 1;
}

void CGradientDistribution::GeneratePreview(ShapeListObjects::IFillStitchDraw& drawer, float x, float y, float width,
                                            float height)
{
    if (m_data.mode == FillDensityData2::SingleDensity)
        return;
    // The drawing sink paints no background: the caller's view is white already.
    std::vector<int> dist(size_t(std::max(0, int(width))), 0);
    std::vector<Qh4::CEmbThread> threads;
    if (m_data.mode == FillDensityData2::MultiDensity) {
        MonoGradientGenerate(dist);
        Qh4::CEmbThread colour;
        if (m_data.markers.empty())
            colour.colours = {{kDefaultPreviewColour, 0}};
        else
            colour = m_data.markers[0].thread;
        threads = {colour};
        for (int& v : dist)
            v = v != 0 ? 1 : 0;
    } else if (m_data.mode == FillDensityData2::MultiColour) {
        // Keeping every marker makes the row value the marker number, so merging is not needed for
        // drawing.
        GetColourGradientLineDistributions(int(dist.size()), threads, dist, true);
    } else {
        return;
    }
    for (size_t i = 0; i < dist.size(); ++i) {
        const int v = dist[i];
        if (v <= 0 || size_t(v) > threads.size())
            continue;
        drawer.MoveTo(x + float(i), y);
        drawer.LineTo(x + float(i), y + height, threads[size_t(v - 1)]);
    }
}

void GetMonoGradientLineDistributions(const FillDensityData2& data, int rows, std::vector<int>& dist)
{
    CGradientDistribution d;
    d.SetDensityData(data);
    d.GetMonoGradientLineDistributions(rows, dist);
}

void GetColourGradientLineDistributions(const FillDensityData2& data, int rows, std::vector<int>& dist,
                                        std::vector<Qh4::CEmbThread>& threads)
{
    CGradientDistribution d;
    d.SetDensityData(data);
    d.GetColourGradientLineDistributions(rows, threads, dist, false);
}

} // namespace QorSoftware::CanFileManager::Private
