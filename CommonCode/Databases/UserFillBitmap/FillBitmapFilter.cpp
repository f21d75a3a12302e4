/*
 * Thins the set pixels of a bitmap, row by row, into needle points. ProcessRow lists the regular
 * points of a row, then either puts them into a blank row and stops there, or opens a solid row,
 * cuts runs of set pixels down to their ends or middle and evens out the distances left. The
 * offsets behind the regular points are worked out once per filter, from the step and the height.
 * Columns wrap round, row numbers do not. FillPatternDB puts inverting and compressing around this
 * for an import.
 */
#include "Databases/UserFillBitmap/FillBitmapFilter.h"

#include "Graphics/BWMapStorage.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace QorSoftware::Graphics {

const std::array<int, 120> FillPositions = {
    9,   102, 71,  19,  54,  114, 90,  5,   49,  115, 16,  84, 60,  104, 32,  66,  1,   79,  54, 15,
    117, 44,  68,  20,  108, 84,  9,   32,  92,  57,  115, 41, 2,   18,  74,  99,  119, 64,  85, 32,
    98,  50,  9,   61,  107, 119, 26,  42,  90,  73,  10,  38, 113, 22,  58,  4,   31,  15,  86, 40,
    73,  50,  102, 113, 19,  67,  107, 48,  92,  2,   37,  59, 13,  73,  115, 27,  97,  63,  39, 89,
    52,  3,   109, 69,  23,  84,  32,  14,  116, 43,  67,  95, 56,  38,  4,   78,  102, 23,  117, 51,
    14,  74,  84,  108, 96,  6,   65,  25,  43,  87,  34,  111, 18, 98,  59,  79,  46,  2,   25, 88,
};

namespace {

constexpr int kSatinStaggerRows = 120;
// The regular staggers by pattern index 1 to 4: step, limit, period multiplier.
struct Stagger {
    // step is the shift from one group of rows to the next, limit the offset at which the shift
    // starts again from 0, and multiplier the number of row periods a group lasts. limit is also
    // the filter step that selects the entry.
    int step, limit, multiplier;
};
constexpr std::array<Stagger, 4> kProps{{{15, 30, 1}, {13, 39, 1}, {16, 48, 1}, {20, 60, 1}}};
// A solid row is opened this far right of row 0's offset.
constexpr int kSolidRowOpening = 20;
// The import's filter: rows share offsets in pairs, stitches at least 6 pixels, needle
// points every 120 pixels.
constexpr int kImportRowPeriod = 2;
constexpr int kImportMinimumGap = 6;
constexpr int kImportStep = 120;
constexpr float kImportThreshold = 0.5f;
constexpr int kBorderClearWeight = 3;

// The second addition brings negative columns into range: with width 100, -1 becomes 99 and 103
// becomes 3. The width must not be 0.
int Wrap(int x, int width) { return ((x % width) + width) % width; }

} // namespace

void MonoBitmap::SetPixel(unsigned x, unsigned y, bool value)
{
    if (value)
        m_map.SetPixel(int(x), int(y));
    else
        m_map.ResetPixel(int(x), int(y));
}

// The bitmap is kept by reference and must outlive the filter. Its size is read only here, and the
// offsets need that height, so they are prepared last.
CFillBitmapFilter::CFillBitmapFilter(IMonoBitmap& bitmap, int rowPeriod, int minimumGap, int step)
    : m_step(step), m_minimumGap(minimumGap), m_rowPeriod(rowPeriod), m_bitmap(bitmap), m_width(int(bitmap.GetWidth())),
      m_height(int(bitmap.GetHeight()))
{
    m_regular.reserve(100);
    PrepareRandomRowData();
}

bool CFillBitmapFilter::Get(int x, int row) const { return m_bitmap.GetPixel(unsigned(Wrap(x, m_width)), unsigned(row)); }

void CFillBitmapFilter::Set(int x, int row, bool value) { m_bitmap.SetPixel(unsigned(Wrap(x, m_width)), unsigned(row), value); }

bool CFillBitmapFilter::IsRegular(int x) const { return std::find(m_regular.begin(), m_regular.end(), x) != m_regular.end(); }

void CFillBitmapFilter::PrepareRandomRowData()
{
    // A step of 60 selects entry 4, while the import's step of 120 equals no limit and takes the
    // satin offsets.
    for (std::size_t i = 0; i < kProps.size(); ++i)
        if (m_step == kProps[i].limit) {
            GetFillPatternPositions(int(i) + 1);
            return;
        }
    GetSatinFillPositions();
}

bool CFillBitmapFilter::GetFillPatternPositions(int index)
{
    if (index < 1 || index > int(kProps.size()))
        return false;
    const Stagger& s = kProps[std::size_t(index - 1)];
    GetCheckerPatternPositions(s.step, s.limit, s.multiplier);
    return true;
}

void CFillBitmapFilter::GetSatinFillPositions()
{
    m_rowOffsets.assign(std::size_t(std::max(m_height, 0)), 0);
    // Multiplying before dividing keeps the fraction: for row 1 and step 40, 102 * 40 / 120 gives
    // 34, where 102 / 120 alone would give 0. Table values stay below 120, so for a positive step
    // the offset stays below the step.
    for (int r = 0; r < m_height; ++r)
        m_rowOffsets[std::size_t(r)] = FillPositions[std::size_t(r % kSatinStaggerRows)] * m_step / kSatinStaggerRows;
}

void CFillBitmapFilter::GetCheckerPatternPositions(int step, int limit, int multiplier)
{
    m_rowOffsets.assign(std::size_t(std::max(m_height, 0)), 0);
    if (multiplier < 1)
        return;
    const int rowsPerOffset = std::max(multiplier * m_rowPeriod, 1);
    int offset = 0;
    // With step 13, limit 39 and two rows per offset, the rows get 0, 0, 13, 13, 26, 26 and then 0
    // again, because 39 reaches the limit.
    for (int r = 0; r < m_height; ++r) {
        if (r > 0 && r % rowsPerOffset == 0)
            offset = offset + step >= limit ? 0 : offset + step;
        m_rowOffsets[std::size_t(r)] = offset;
    }
}

void CFillBitmapFilter::Process()
{
    for (int row = 0; row < m_height; ++row)
        ProcessRow(row);
}

void CFillBitmapFilter::ProcessRow(int row)
{
    if (m_width < 1 || row < 0 || row >= m_height)
        return;
    PrepareRandomRow(row);
    // True means the row was blank and now holds its regular points, so there is nothing left to
    // thin. The runs are cut down before the gaps are measured.
    if (!EnsurePixelsAreaNotAllSameColour(row)) {
        RemoveSolidWhiteness(row);
        EnforceMinMaxGap(row);
    }
}

void CFillBitmapFilter::PrepareRandomRow(int row)
{
    m_regular.clear();
    // A step below 1 gives the offset alone.
    const int step = m_step >= 1 ? m_step : m_width;
    // Offset 71 and step 120 in a row 300 wide give the points 71 and 191.
    for (int x = m_rowOffsets[std::size_t(row)]; x < m_width; x += step)
        m_regular.push_back(x);
}

bool CFillBitmapFilter::EnsurePixelsAreaNotAllSameColour(int row)
{
    int set = 0;
    for (int x = 0; x < m_width; ++x)
        set += Get(x, row);
    if (set > 0 && set < m_width)
        return false;
    // A solid row counts as unfinished: it gets one gap and goes on to the thinning steps.
    if (set == m_width) {
        Set(m_rowOffsets.empty() ? kSolidRowOpening : m_rowOffsets[0] + kSolidRowOpening, row, false);
        return false;
    }
    for (int x = 0; x + 1 < m_width; ++x)
        if (IsRegular(x))
            Set(x, row, true);
    return true;
}

void CFillBitmapFilter::RemoveSolidWhiteness(int row)
{
    const int last = m_width - 1;
    // The first and last columns are neighbours because the row wraps. The end to clear alternates
    // from one such row to the next, starting with column 0, so the result depends on the order in
    // which rows are processed.
    if (Get(0, row) && Get(last, row)) {
        Set(m_endToggle ? last : 0, row, false);
        m_endToggle = !m_endToggle;
    }
    int x = 0;
    while (x < m_width) {
        if (!Get(x, row)) {
            ++x;
            continue;
        }
        int e = x;
        while (e + 1 < m_width && Get(e + 1, row))
            ++e;
        // A run that reaches the last column is left as it is.
        if (e == last)
            break;
        if (e > x) {
            // With a minimum gap of 6, the run 10 to 14 keeps only 12, while 10 to 20 keeps both
            // its ends.
            const bool close = e - x < m_minimumGap;
            for (int p = x; p <= e; ++p)
                Set(p, row, close ? p == (x + e) / 2 : (p == x || p == e));
        }
        x = e + 1;
    }
}

// Merges two points that are too close: 10 and 14 are cleared, 12 is set and becomes the point to
// measure from next. At a distance of 1 the middle rounds down to low, so only high stays set.
int CFillBitmapFilter::EnforceMinGap(int low, int high, int row)
{
    const int mid = Wrap((low + high) / 2, m_width);
    if (high - low >= 2) {
        Set(high, row, false);
        Set(mid, row, true);
    }
    Set(low, row, false);
    return mid;
}

// Sets the regular points from from up to but not including to, and returns the last position
// before wrapping, or INT_MIN if there was none. An empty or reversed range changes nothing.
int CFillBitmapFilter::EnforceMaxGap(int from, int to, int row)
{
    int last = INT_MIN;
    for (int p = from; p < to; ++p)
        if (IsRegular(Wrap(p, m_width))) {
            Set(p, row, true);
            last = p;
        }
    return last;
}

void CFillBitmapFilter::EnforceMinMaxGap(int row)
{
    // Past the right edge once round, so the gap that wraps to the row's start is seen
    // too; a row without any point has nothing to do.
    const int reach = 3 * m_width + m_minimumGap;
    int low = -1;
    // Positions run on without wrapping: in a row 100 wide, a lone point at 10 is met again at
    // 110. A merge can put low back below the width, so the bound on high is what surely ends the
    // scan.
    for (int high = 0; low < m_width && high < reach; ++high) {
        if (low == -1 && high >= m_width)
            break;
        if (!Get(high, row))
            continue;
        if (low == -1) {
            low = high;
        } else if (high - low < m_minimumGap) {
            low = EnforceMinGap(low, high, row);
        } else {
            // For points 10 and 200 and a minimum gap of 6, columns 16 to 193 are open to regular
            // points, so an added one keeps its distance from both.
            EnforceMaxGap(low + m_minimumGap, high - m_minimumGap, row);
            low = high;
        }
    }
}

// Replaces the points from from to to, both included, with regular ones. The row must exist, and
// its regular points are listed afresh because m_regular holds one row at a time.
void CFillBitmapFilter::LongStitchProcessRow(int row, int from, int to)
{
    for (int p = from; p <= to; ++p)
        Set(p, row, false);
    PrepareRandomRow(row);
    EnforceMaxGap(from + m_minimumGap, to - m_minimumGap, row);
}

namespace FillPatternDB {

// Counts each border pixel once, corners included. A 10 by 10 bitmap has 36 of them: 8 clear ones
// give 24 < 28 and true, 9 give 27 < 27 and false.
bool IsBlackOnWhite(const IMonoBitmap& bitmap)
{
    const unsigned w = bitmap.GetWidth(), h = bitmap.GetHeight();
    if (w < 2 || h < 1)
        return false;
    int set = 0, clear = 0;
    auto count = [&](unsigned x, unsigned y) { (bitmap.GetPixel(x, y) ? set : clear) += 1; };
    for (unsigned x = 0; x < w; ++x)
        count(x, 0);
    for (unsigned y = 1; y + 1 < h; ++y) {
        count(0, y);
        count(w - 1, y);
    }
    if (h > 1)
        for (unsigned x = 0; x < w; ++x)
            count(x, h - 1);
    return clear * kBorderClearWeight < set;
}

void Invert(IMonoBitmap& bitmap)
{
    for (unsigned y = 0; y < bitmap.GetHeight(); ++y)
        for (unsigned x = 0; x < bitmap.GetWidth(); ++x)
            bitmap.SetPixel(x, y, !bitmap.GetPixel(x, y));
}

std::vector<uint8_t> PrepareImageForUserFillDB(const BWMap& source)
{
    if (source.GetSize().width < 2 || source.GetSize().height < 1)
        return {};
    BWMap map = source;
    // The bitmap writes through to map, so inverting and filtering change what CompressRLE reads
    // below, while the source stays as it was.
    MonoBitmap bitmap(map);
    if (IsBlackOnWhite(bitmap))
        Invert(bitmap);
    CFillBitmapFilter filter(bitmap, kImportRowPeriod, kImportMinimumGap, kImportStep);
    for (unsigned row = 0; row < bitmap.GetHeight(); ++row)
        filter.ProcessRow(int(row));
    std::vector<uint8_t> out;
    CompressRLE(map, out);
    return out;
}

std::vector<uint8_t> PrepareImageForUserFillDB(const CColourMap32bit& picture)
{
    const std::unique_ptr<CColourMap32bit> copy = picture.Clone();
    if (!copy)
        return {};
    // Transparency goes before the threshold, so see-through parts are judged as white.
    copy->RemoveTransparency(255, 255, 255);
    return PrepareImageForUserFillDB(MakeBWMapByThresholding(*copy, kImportThreshold));
}

} // namespace FillPatternDB

} // namespace QorSoftware::Graphics
