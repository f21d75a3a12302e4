// Designs moved between machine files: load, save, load and save again must settle on
// the same bytes and keep every needle point, colour change, trim and stop the format
// can hold; files written the way other programs write them read back with every
// needle point in its place.
#include "Fundamentals/ByteReader.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"
#include "StitchFormatsTestSupport.h"

#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>

using namespace StitchFormatsTest;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr uint8_t kStitch = uint8_t(EAbsStitchCommand::Stitch);
constexpr uint8_t kChange = uint8_t(EAbsStitchCommand::ColourChange);
constexpr uint8_t kStop = uint8_t(EAbsStitchCommand::Stop);
constexpr uint8_t kTrim = uint8_t(EAbsStitchCommand::Trim);
constexpr uint8_t kJump = uint8_t(EAbsStitchCommand::Jump);

constexpr unsigned kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kYellow = 0x00FFFF;

struct Saved {
    int status = -1;
    Bytes bytes;
};

Saved SaveDesign(const IDesign& design, Format format)
{
    auto codec = MakeHusVipCodec();
    auto options = MakeSaveInformation(false);
    options->SetS("Filename", "/designs/rose.any");
    options->SetS(SaveKeys::kJefTime, "20260101120000");
    MemoryRetriever r;
    Saved s;
    s.status = Save(design, r, format, options.get(), codec.get());
    for (size_t i = 0; i < r.Count(); ++i)
        s.bytes.insert(s.bytes.end(), r.Bytes(i).begin(), r.Bytes(i).end());
    return s;
}

int LoadDesign(const Bytes& bytes, Format format, CSimpleDesign& out, DesignInfo* infoOut = nullptr)
{
    auto codec = MakeHusVipCodec();
    auto encoding = MakeWin1252Encoding();
    Archivers::MemoryStreamRW in(bytes);
    DesignInfo info;
    const int status = Load(out, in, 0, format, DesignDecodingSupport{encoding.get(), codec.get(), nullptr}, info);
    if (infoOut)
        *infoOut = info;
    return status;
}

// A needle point or a machine command, where it happens.
struct Point {
    uint8_t command;
    PointI at;
    friend bool operator==(const Point&, const Point&) = default;
};

std::vector<Point> Sewing(const IDesign& d, PointI shift = {0, 0})
{
    std::vector<Point> out;
    for (const CAbsStitch& s : Stitches(d))
        out.push_back({s.command, {s.position.x - shift.x, s.position.y - shift.y}});
    return out;
}

void PrintTo(const Point& p, std::ostream* out)
{
    *out << int(p.command) << "@" << p.at.x << "," << p.at.y;
}

std::string Describe(const std::vector<Point>& points)
{
    std::ostringstream out;
    for (const Point& p : points)
        out << int(p.command) << "@" << p.at.x << "," << p.at.y << " ";
    return out.str();
}

std::vector<unsigned> BlockColours(const IDesign& d)
{
    std::vector<unsigned> out;
    for (unsigned long i = 0; i < d.GetColourCount(); ++i)
        out.push_back(d.GetColour(i).colours[0]);
    return out;
}

// A design under the colour rules readers deliver: each block's colour change on its
// first needle point, stops and trims where the needle is.
struct Builder {
    CSimpleDesign d;
    PointI at{0, 0};
    void Colour(unsigned rgb, PointI p)
    {
        d.AddColourStitch(StitchFormatsTest::Colour(rgb), p, false);
        at = p;
    }
    void To(std::initializer_list<PointI> points)
    {
        for (PointI p : points) {
            d.AddStitch(Stitch(p.x, p.y));
            at = p;
        }
    }
    void Command(uint8_t command) { d.AddStitch(Stitch(at.x, at.y, command)); }
};

// Five colours (one of them twice), stops, trims followed by long moves, a needle point
// repeated in place, a colour that begins where the last one ended and one that begins
// at the origin. Moves inside a block stay below three jumps, which readers of formats
// without a trim code would take for a trim.
CSimpleDesign Busy()
{
    Builder b;
    b.Colour(kRed, {-250, -200});
    b.To({{-240, -200}, {-200, -190}, {-200, -190}, {-20, -190}});
    b.Command(kTrim);
    b.To({{120, 100}, {130, 110}, {140, 100}});
    b.Command(kStop);
    b.To({{150, 110}, {160, 100}});
    b.Colour(kBlue, {160, 100});
    b.To({{170, 110}, {180, 100}});
    b.Colour(kGreen, {-200, 150});
    b.To({{-190, 150}, {-180, 160}});
    b.Command(kTrim);
    b.To({{100, 160}, {110, 170}});
    b.Colour(kRed, {0, 0});
    b.To({{10, 0}, {20, 10}});
    b.Colour(kYellow, {20, 10});
    b.To({{30, 20}, {40, 20}});
    return b.d;
}

// What other programs often hand over: one colour whose first needle point is the
// origin, the design lying to the right of it and below.
CSimpleDesign FromTheOrigin()
{
    Builder b;
    b.Colour(kGreen, {0, 0});
    b.To({{0, 0}, {60, 0}, {60, 40}, {120, 40}, {120, 80}});
    return b.d;
}

// As other programs hand it over: after each colour change a jump to where the new
// colour goes down.
CSimpleDesign JumpAfterEachColour()
{
    Builder b;
    b.Colour(kRed, {0, 0});
    b.To({{0, 0}, {40, 0}, {40, 30}});
    for (unsigned colour : {kBlue, kGreen, kYellow}) {
        const PointI from = b.at;
        b.Colour(colour, from);
        b.d.AddStitch(Stitch(from.x + 120, from.y + 90, kJump));
        b.at = {from.x + 120, from.y + 90};
        b.To({b.at, {b.at.x + 20, b.at.y}, {b.at.x + 20, b.at.y + 20}});
    }
    return b.d;
}

// A trim, then a travel of jumps long enough that a machine takes its jumps for a trim
// (and PCS, without a trim code, its long move): it reads back as the one trim.
CSimpleDesign TrimThenTravel()
{
    Builder b;
    b.Colour(kRed, {0, 0});
    b.To({{0, 0}, {40, 0}, {40, 30}});
    b.Command(kTrim);
    b.d.AddStitch(Stitch(400, 300, kJump));
    b.at = {400, 300};
    b.To({b.at, {420, 300}, {420, 320}});
    return b.d;
}

// The last colour a single needle point, reached by a jump.
CSimpleDesign LastColourOneNeedleAfterJump()
{
    Builder b;
    b.Colour(kRed, {0, 0});
    b.To({{0, 0}, {40, 0}, {40, 30}});
    b.Colour(kBlue, b.at);
    b.d.AddStitch(Stitch(160, 120, kJump));
    b.at = {160, 120};
    b.To({b.at});
    return b.d;
}

struct Writable {
    Format format;
    bool trims;   // PCS has no trim code: its reader takes a long move for one
    bool centres; // PCS centres on the start of its hoop code 3, SEW on its start offset
    // Whether a stop comes back as one; the others sew it as a colour change (the format table's).
    bool Stops() const { return FindFormatRow(format)->stops != StopKeeping::ColourChange; }
    // Whether the file names its threads; the others cycle through a palette.
    bool Threads() const { return FindFormatRow(format)->namesThreads; }
};

const Writable kWritable[] = {
    {Vip, true, false},    {Hus, true, false}, {Tajima, true, false}, {Toyota, true, false},
    {Molne, true, true},   {Melco, true, false}, {Pes, true, false},  {Pec, true, false},
    {Sew, false, true},    {Jef, false, false}, {Xxx, true, false},   {Shv, true, false},
};

// The design as the format holds it: stops become colour changes on the next needle
// point where the format has none, trims vanish where it has no trim code.
std::vector<Point> AsHeld(const IDesign& d, const Writable& f, std::vector<int>& blockOf)
{
    std::vector<Point> in = Sewing(d), out;
    int block = -1;
    blockOf.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i].command == kChange) {
            ++block;
            blockOf.push_back(block);
        }
        if (in[i].command == kTrim && !f.trims)
            continue;
        if (in[i].command == kJump)
            continue; // a move: the needle goes down where it ends
        if (in[i].command == kChange && i + 1 < in.size() && in[i + 1].command == kJump) {
            size_t j = i + 1;
            while (j < in.size() && in[j].command == kJump)
                ++j;
            if (j < in.size() && in[j].command == kStitch) {
                // The new colour begins where the needle first goes down.
                out.push_back({kChange, in[j].at});
                i = j;
                continue;
            }
        }
        if (in[i].command == kStop && !f.Stops() && i + 1 < in.size() && in[i + 1].command == kStitch) {
            out.push_back({kChange, in[i + 1].at});
            blockOf.push_back(block); // the same thread again
            ++i;
            continue;
        }
        out.push_back(in[i]);
    }
    return out;
}

} // namespace

TEST(MachineFileRoundTrip, EveryWritableFormatSettlesAndKeepsWhatItHolds)
{
    for (const CSimpleDesign& design :
         {Busy(), FromTheOrigin(), JumpAfterEachColour(), LastColourOneNeedleAfterJump(), TrimThenTravel()}) {
        for (const Writable& f : kWritable) {
            SCOPED_TRACE(static_cast<int>(f.format));
            const Saved first = SaveDesign(design, f.format);
            ASSERT_EQ(first.status, SaveOk);
            CSimpleDesign l1, l2;
            ASSERT_EQ(LoadDesign(first.bytes, f.format, l1), LoadOk);
            const Saved s1 = SaveDesign(l1, f.format);
            ASSERT_EQ(s1.status, SaveOk);
            // The first re-save already writes the bytes of the first save.
            EXPECT_EQ(first.bytes, s1.bytes);
            ASSERT_EQ(LoadDesign(s1.bytes, f.format, l2), LoadOk);
            const Saved s2 = SaveDesign(l2, f.format);
            // The fixed point: the second save writes the bytes of the first.
            EXPECT_EQ(s1.bytes, s2.bytes);
            EXPECT_EQ(Sewing(l1), Sewing(l2)) << Describe(Sewing(l1)) << "\n" << Describe(Sewing(l2));
            EXPECT_EQ(BlockColours(l1), BlockColours(l2));

            // Every needle point, colour change, trim and stop the format holds, in
            // place (after the format's own centring).
            std::vector<int> blockOf;
            const std::vector<Point> expected = AsHeld(design, f, blockOf);
            const std::vector<Point> got = Sewing(l1);
            ASSERT_FALSE(got.empty());
            const PointI shift{got.front().at.x - expected.front().at.x, got.front().at.y - expected.front().at.y};
            if (!f.centres) {
                EXPECT_EQ(shift, (PointI{0, 0}));
            }
            EXPECT_EQ(Sewing(l1, shift), expected) << Describe(Sewing(l1, shift)) << "\n" << Describe(expected);

            // Every block keeps its own thread: blocks of one colour share a thread,
            // blocks of different colours do not.
            const std::vector<unsigned> threads = BlockColours(l1), colours = BlockColours(design);
            ASSERT_EQ(threads.size(), blockOf.size());
            if (!f.Threads())
                continue;
            for (size_t i = 0; i < threads.size(); ++i) {
                for (size_t j = 0; j < threads.size(); ++j) {
                    EXPECT_EQ(threads[i] == threads[j], colours[blockOf[i]] == colours[blockOf[j]])
                        << "blocks " << i << " and " << j;
                }
            }
        }
    }
}

TEST(MachineFileRoundTrip, EveryPaletteThreadIsWrittenAgainAsItWasRead)
{
    // A design in every colour of the format's own palette: the re-save of what was
    // read writes the same thread codes as the first save.
    struct Palette {
        Format format;
        int count;
        rgbData (*colour)(int);
    } palettes[] = {{Jef, NumSewColsNew, GetExtendedSewRGB},
                    {Pes, NumBrotherCols, GetBrotherRGB},
                    {Pec, NumBrotherCols, GetBrotherRGB}};
    for (const Palette& p : palettes) {
        SCOPED_TRACE(static_cast<int>(p.format));
        Builder b;
        for (int k = 0; k < p.count; ++k) {
            b.Colour(p.colour(k), {(k % 10) * 30, (k / 10) * 30});
            b.To({{(k % 10) * 30 + 10, (k / 10) * 30 + 10}});
        }
        const Saved first = SaveDesign(b.d, p.format);
        ASSERT_EQ(first.status, SaveOk);
        CSimpleDesign read;
        ASSERT_EQ(LoadDesign(first.bytes, p.format, read), LoadOk);
        const Saved again = SaveDesign(read, p.format);
        ASSERT_EQ(again.status, SaveOk);
        EXPECT_EQ(first.bytes, again.bytes);
    }
}

namespace {

// Colours a design may hold, three pinks among them, and the nearest entry of a palette
// or chart by the one distance of the formats (half the lightness difference plus the
// RGB distance; an exact entry first, then the first of equal ones; `none` when no entry
// is nearer than 255), worked out here on its own.
const unsigned kTableColours[] = {0x7A3AD8, 0xB469FF, 0x8040E0, 0x000000, 0xFFFFFF, 0x794E1F,
                                  0x47AD70, 0x00C0FF, 0xA03070, 0x808080, 0x2060C0, 0x00FFFF};

double Lightness(unsigned c)
{
    return 0.349 * (c & 0xFF) + 0.537 * ((c >> 8) & 0xFF) + 0.114 * ((c >> 16) & 0xFF);
}

double Distance(unsigned a, unsigned b)
{
    const double dr = double(a & 0xFF) - (b & 0xFF), dg = double((a >> 8) & 0xFF) - ((b >> 8) & 0xFF),
                 db = double((a >> 16) & 0xFF) - ((b >> 16) & 0xFF);
    return 0.5 * std::fabs(Lightness(a) - Lightness(b)) + std::sqrt(dr * dr + dg * dg + db * db);
}

int NearestOf(const std::vector<unsigned>& palette, unsigned colour, int none)
{
    double best = 255;
    int found = none;
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i] == colour)
            return int(i);
    for (size_t i = 0; i < palette.size(); ++i)
        if (const double d = Distance(colour, palette[i]); d < best)
            best = d, found = int(i);
    return found;
}

} // namespace

TEST(MachineFileRoundTrip, EveryPaletteFormatWritesTheNearestEntryOfItsPalette)
{
    struct Palette {
        Format format;
        int count;
        rgbData (*colour)(int);
    } palettes[] = {{Jef, NumSewColsNew, GetExtendedSewRGB}, {Sew, NumSewColsNew, GetExtendedSewRGB},
                    {Pes, NumBrotherCols, GetBrotherRGB},    {Pec, NumBrotherCols, GetBrotherRGB}};
    for (const Palette& p : palettes) {
        SCOPED_TRACE(static_cast<int>(p.format));
        std::vector<unsigned> palette;
        for (int k = 0; k < p.count; ++k)
            palette.push_back(p.colour(k));
        Builder b;
        int k = 0;
        for (unsigned colour : kTableColours) {
            b.Colour(colour, {k * 30, 0});
            b.To({{k * 30 + 10, 10}});
            ++k;
        }
        const Saved saved = SaveDesign(b.d, p.format);
        ASSERT_EQ(saved.status, SaveOk);
        CSimpleDesign read;
        ASSERT_EQ(LoadDesign(saved.bytes, p.format, read), LoadOk);
        const std::vector<unsigned> got = BlockColours(read);
        ASSERT_EQ(got.size(), std::size(kTableColours));
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], palette[size_t(NearestOf(palette, kTableColours[i], 0))]) << std::hex << kTableColours[i];
    }
}

TEST(MachineFileRoundTrip, ShvNamesTheNearestThreadOfTheChartItNames)
{
    // SHV names a thread of a maker's chart: the nearest row of the chart it names, for
    // every chart, codes below 1000 included.
    for (unsigned chart = 0; chart <= 8; ++chart) {
        SCOPED_TRACE(chart);
        std::vector<unsigned> rows;
        for (const SThreadDbRGB& row : std::get<0>(GetThreadTableEntry(chart)))
            rows.push_back(unsigned(row.r) | unsigned(row.g) << 8 | unsigned(row.b) << 16);
        std::vector<CStitch> records;
        for (size_t i = 0; i < std::size(kTableColours); ++i) {
            if (i > 0)
                records.push_back({kStitchColour, 0, 0});
            records.push_back({kStitchNormal, 10, 10});
        }
        records.push_back({kStitchEnd, 0, 0});
        CStitches store(1);
        Fill(store, records, std::vector<unsigned>(std::begin(kTableColours), std::end(kTableColours)));
        for (int i = 0; i < store.GetNumberColours(); ++i)
            store.SetManufacturer(i, int(chart));
        MemoryRetriever r;
        auto options = MakeSaveInformation(false);
        options->SetS("Filename", "/designs/rose.shv");
        ASSERT_EQ(store.Save(r, Shv, options.get(), nullptr), SaveOk);
        CStitches back(1);
        Archivers::MemoryStreamRW in(r.Bytes());
        DesignInfo info;
        ASSERT_EQ(back.Load(in, Shv, DesignDecodingSupport{}, info), LoadOk);
        ASSERT_EQ(back.GetNumberColours(), int(std::size(kTableColours)));
        for (int i = 0; i < back.GetNumberColours(); ++i) {
            const int nearest = NearestOf(rows, kTableColours[i], -1);
            ASSERT_GE(nearest, 0);
            EXPECT_EQ(back.GetColour(i), rows[size_t(nearest)]) << std::hex << kTableColours[i];
            EXPECT_EQ(back.GetManufacturer(i), int(chart));
        }
    }
}

namespace {

// Bytes as other programs write them, made from the formats' definitions.

// A DST triplet: both moves in balanced ternary over the weights 1, 3, 9, 27, 81.
void Triplet(Bytes& out, int dx, int dy, std::uint8_t kind = 0x03)
{
    // {byte, plus bit, minus bit} of each weight, for y and for x.
    static const int yBits[5][3] = {{0, 0x80, 0x40}, {1, 0x80, 0x40}, {0, 0x20, 0x10}, {1, 0x20, 0x10}, {2, 0x20, 0x10}};
    static const int xBits[5][3] = {{0, 0x01, 0x02}, {1, 0x01, 0x02}, {0, 0x04, 0x08}, {1, 0x04, 0x08}, {2, 0x04, 0x08}};
    std::uint8_t b[3] = {0, 0, kind};
    auto put = [&](int v, const int (*bits)[3]) {
        for (int i = 0; i < 5; ++i) {
            int d = ((v % 3) + 3) % 3;
            if (d == 2)
                d = -1;
            v = (v - d) / 3;
            if (d != 0)
                b[bits[i][0]] |= static_cast<std::uint8_t>(d > 0 ? bits[i][1] : bits[i][2]);
        }
    };
    put(dx, xBits);
    put(dy, yBits);
    out.insert(out.end(), b, b + 3);
}

void Pair(Bytes& out, int a, int b)
{
    out.push_back(static_cast<std::uint8_t>(a));
    out.push_back(static_cast<std::uint8_t>(b));
}

// A PEC coordinate in its long (12-bit) form, with the flag nibble of a stitch (0x80),
// a jump feed (0x90) or a trim feed (0xA0).
void Long(Bytes& out, int v, int flag)
{
    out.push_back(static_cast<std::uint8_t>(flag | ((v >> 8) & 0x0F)));
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

// A PEC stitch: each coordinate in the short form when it fits, else the long one.
void PecStitch(Bytes& out, int dx, int dy)
{
    for (int v : {dx, dy}) {
        if (v >= -64 && v <= 63)
            out.push_back(static_cast<std::uint8_t>(v & 0x7F));
        else
            Long(out, v, 0x80);
    }
}

// A PES file of version 1 around one PEC block: header, colour list (Brother palette
// indices), stitch block of the given command bytes with its mask, no thumbnails.
Bytes PesFile(const std::vector<int>& paletteIndices, int maskW, int maskH, const Bytes& commands)
{
    ByteWriter w;
    w.Put(std::string("#PES0001"));
    w.Put32(16); // the PEC block follows the 16-byte header
    w.Put16(0);  // hoop code: 100 x 100
    w.Put16(1);
    Bytes pec(512, ' ');
    pec[34] = 6;
    pec[35] = 38;
    pec[48] = static_cast<std::uint8_t>(paletteIndices.size() - 1);
    for (size_t i = 0; i < paletteIndices.size(); ++i)
        pec[49 + i] = static_cast<std::uint8_t>(paletteIndices[i] + 1);
    w.Put(pec.data(), pec.size());
    w.Put16(0);
    w.Put24(static_cast<unsigned>(20 + commands.size() + 1));
    w.Put8(0x31), w.Put8(0xFF), w.Put8(0xF0);
    w.Put16(static_cast<unsigned>(maskW));
    w.Put16(static_cast<unsigned>(maskH));
    w.Put8(0xE0), w.Put8(0x01), w.Put8(0xB0), w.Put8(0x01);
    w.Put(commands.data(), commands.size());
    w.Put8(0xFF);
    return w.Bytes();
}

std::vector<Point> Expect(std::initializer_list<Point> points)
{
    return points;
}

} // namespace

TEST(MachineFileRoundTrip, FilesOfOtherProgramsKeepEveryNeedlePoint)
{
    // Each file: no leading jump, the first stitch on the origin, a trim (as the
    // format's trim code, or a run of jumps where it has none) whose move lands on a
    // needle point, and a colour change followed by a move to the next block.
    Bytes dst(512, ' ');
    std::copy_n("LA:other", 8, dst.begin());
    Triplet(dst, 0, 0);  // the first stitch, on the origin
    Triplet(dst, 30, 0);
    Triplet(dst, 0, 20); // y up
    for (int i = 0; i < 3; ++i)
        Triplet(dst, 40, 0, 0x83); // a trim: three jumps
    Triplet(dst, 0, 0);            // the needle point the jumps land on
    Triplet(dst, 10, 0);
    Triplet(dst, 0, 0, 0xC3);         // colour change
    Triplet(dst, -100, -50, 0x83);    // the move to the next block
    Triplet(dst, 0, 0);               // landing there
    Triplet(dst, 5, 5);
    Triplet(dst, 0, 0, 0xF3);

    Bytes exp;
    Pair(exp, 0, 0);
    Pair(exp, 30, 0);
    Pair(exp, 0, 20);
    Pair(exp, 0x80, 0x80), Pair(exp, 0x07, 0x00); // trim code; the pair after it is a jump
    Pair(exp, 120, 0);
    Pair(exp, 0, 0); // landing
    Pair(exp, 10, 0);
    Pair(exp, 0x80, 0x01), Pair(exp, 0, 0); // colour change
    Pair(exp, 0x80, 0x04), Pair(exp, -100, -50);
    Pair(exp, 0, 0);
    Pair(exp, 5, 5);

    ByteWriter xxx;
    xxx.Fill(0, 256);
    const Bytes stitches{0x00, 0x00, 30, 0, 0, 20,
                         0x7F, 0x03, 120, 0, // trim code, then its jump
                         0x00, 0x00, 10, 0,
                         0x7F, 0x0B, 0x9C, 0xCE, // colour change naming slot 2, then the jump
                         0x00, 0x00, 5, 5,
                         0x7E, 200, 0, 0, 0, // a long jump
                         0x00, 0x00, 3, 0, 0x7F, 0x7F};
    xxx.Put(stitches.data(), stitches.size());
    xxx.Poke32(252, static_cast<std::uint32_t>(xxx.Size() - 2));
    xxx.Put8(0x03);
    xxx.Put32(20);
    // Colour slots with a gap: slot 1 holds nothing.
    xxx.Put32(kRed), xxx.Put32(0), xxx.Put32(kBlue);
    xxx.Fill(0, 4 * 17);

    const std::vector<Point> common = Expect({{kChange, {0, 0}},
                                              {kStitch, {30, 0}},
                                              {kStitch, {30, -20}},
                                              {kTrim, {30, -20}},
                                              {kStitch, {150, -20}},
                                              {kStitch, {160, -20}},
                                              {kChange, {60, 30}},
                                              {kStitch, {65, 25}}});
    struct Case {
        Format format;
        Bytes bytes;
        std::vector<Point> extra;
    } cases[] = {
        {Tajima, dst, {}},
        {Melco, exp, {}},
        {Xxx, xxx.Bytes(), {{kStitch, {265, 25}}, {kStitch, {268, 25}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        CSimpleDesign d;
        ASSERT_EQ(LoadDesign(c.bytes, c.format, d), LoadOk);
        std::vector<Point> expected = common;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Sewing(d), expected) << Describe(Sewing(d));
    }
    // The XXX colour codes name the trailer's slots, gap and all.
    CStitches store(1);
    Archivers::MemoryStreamRW in(xxx.Bytes());
    DesignInfo info;
    ASSERT_EQ(store.Load(in, Xxx, DesignDecodingSupport{}, info), LoadOk);
    EXPECT_EQ(store.Colours(), (std::vector<unsigned>{kRed, kBlue}));
}

TEST(MachineFileRoundTrip, PesBlocksFromTheCornerAreCentredOthersStayInPlace)
{
    // As the PEC definition has it: a start jump from the top-left corner of the mask
    // to the first stitch, the design lying inside the mask; the reader centres it.
    Bytes corner;
    Long(corner, 20, 0x90), Long(corner, 10, 0x90); // start jump
    PecStitch(corner, 0, 0);                        // the first stitch, where it lands
    PecStitch(corner, 80, 0);                       // (100, 10)
    PecStitch(corner, 0, 50);                       // (100, 60), y down
    PecStitch(corner, -100, 0);                     // (0, 60)
    // As many programs write it: the block starts at the design's own origin with its
    // first stitch there, and after the colour change the move to the next block comes
    // as an ordinary stitch.
    Bytes origin;
    PecStitch(origin, 0, 0);
    PecStitch(origin, 30, 0);
    PecStitch(origin, 0, -20);
    PecStitch(origin, -70, 0);
    origin.push_back(0xFE), origin.push_back(0xB0), origin.push_back(0x02);
    PecStitch(origin, 240, 170);
    PecStitch(origin, 10, 0);
    PecStitch(origin, 0, 10);
    // The same with the move after the colour change as a jump: a move still, never a
    // stitch of the new colour.
    Bytes jump;
    PecStitch(jump, 0, 0);
    PecStitch(jump, 30, 0);
    PecStitch(jump, 0, -20);
    PecStitch(jump, -70, 0);
    jump.push_back(0xFE), jump.push_back(0xB0), jump.push_back(0x02);
    Long(jump, 240, 0x90), Long(jump, 170, 0x90);
    PecStitch(jump, 10, 0);
    PecStitch(jump, 0, 10);
    struct Case {
        Bytes file;
        std::vector<Point> expected;
    } cases[] = {
        {PesFile({4}, 100, 60, corner),
         {{kChange, {-30, -20}}, {kStitch, {50, -20}}, {kStitch, {50, 30}}, {kStitch, {-50, 30}}}},
        {PesFile({4, 9}, 250, 180, origin),
         {{kChange, {0, 0}},
          {kStitch, {30, 0}},
          {kStitch, {30, -20}},
          {kStitch, {-40, -20}},
          {kChange, {200, 150}},
          {kStitch, {210, 150}},
          {kStitch, {210, 160}}}},
        // The needle first goes down after the jump, where the new colour begins.
        {PesFile({4, 9}, 250, 180, jump),
         {{kChange, {0, 0}},
          {kStitch, {30, 0}},
          {kStitch, {30, -20}},
          {kStitch, {-40, -20}},
          {kChange, {210, 150}},
          {kStitch, {210, 160}}}},
    };
    for (const Case& c : cases) {
        CSimpleDesign d;
        ASSERT_EQ(LoadDesign(c.file, Pes, d), LoadOk);
        EXPECT_EQ(Sewing(d), c.expected) << Describe(Sewing(d));
        // Read as the programs read it, into the design record: the same needle points
        // show, and no travel becomes a visible stitch.
        Qh4::Qh4DesignData record;
        ASSERT_TRUE(Load(c.file, L"other.pes", record, 0, false, nullptr).Succeeded());
        ASSERT_EQ(record.subDesigns.size(), 1u);
        CSimpleDesign shown;
        Qh4::Convert_EmbSubDesignToIDesign(*record.subDesigns.front(), shown);
        std::vector<Point> visible;
        for (const CAbsStitch& s : Stitches(shown))
            if (s.visible)
                visible.push_back({s.command, s.position});
        EXPECT_EQ(visible, c.expected) << Describe(visible);
        // Read from PES, saved as PES with the default hoop, read again: in place.
        const Saved again = SaveDesign(d, Pes);
        ASSERT_EQ(again.status, SaveOk);
        CSimpleDesign back;
        ASSERT_EQ(LoadDesign(again.bytes, Pes, back), LoadOk);
        EXPECT_EQ(Sewing(back), c.expected) << Describe(Sewing(back));
    }
    // 88 x 71 mm lying right of and below its first stitch (as read from a file that
    // starts there) fits the 100 x 100 mm hoop once centred in it.
    Builder b;
    b.Colour(kRed, {0, 0});
    b.To({{880, 0}, {880, 710}, {0, 710}});
    const Saved large = SaveDesign(b.d, Pes);
    ASSERT_EQ(large.status, SaveOk);
    CSimpleDesign back;
    ASSERT_EQ(LoadDesign(large.bytes, Pes, back), LoadOk);
    EXPECT_EQ(Sewing(back), Expect({{kChange, {-440, -355}},
                                    {kStitch, {440, -355}},
                                    {kStitch, {440, 355}},
                                    {kStitch, {-440, 355}}}));
}

TEST(MachineFileRoundTrip, PesBlockPlacementFollowsTheBlockLayoutWhereverTheDesignStarts)
{
    // An 80 x 60 box sewn from its first stitch S: S, then the four corners. With the
    // start jump (the jump from the mask's corner to S) the block is centred by its mask,
    // also where the mask is smaller than the design; without it the block starts at
    // the design's own origin and stays there, as the same block read as a PEC file.
    const PointI corners[] = {{0, 0}, {80, 0}, {80, 60}, {0, 60}};
    const struct {
        PointI start;
        bool startJump;
        int maskW, maskH;
    } cases[] = {
        {{0, 0}, true, 80, 60},   {{40, 30}, true, 80, 60},  {{20, 45}, true, 80, 60},
        {{20, 45}, true, 40, 30}, {{0, 0}, false, 80, 60},  {{40, 30}, false, 80, 60},
        {{20, 45}, false, 80, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe({{0, c.start}}) + (c.startJump ? "with start jump" : "from the origin"));
        Bytes commands;
        if (c.startJump)
            Long(commands, c.start.x, 0x90), Long(commands, c.start.y, 0x90);
        PecStitch(commands, 0, 0); // the first stitch, at S
        PointI at = c.start;
        for (PointI p : corners) {
            PecStitch(commands, p.x - at.x, p.y - at.y);
            at = p;
        }
        const PointI origin = c.startJump ? PointI{c.maskW / 2, c.maskH / 2} : c.start;
        std::vector<Point> expected = {{kChange, {c.start.x - origin.x, c.start.y - origin.y}}};
        for (PointI p : corners)
            expected.push_back({kStitch, {p.x - origin.x, p.y - origin.y}});
        const Bytes pes = PesFile({4}, c.maskW, c.maskH, commands);
        CSimpleDesign d;
        ASSERT_EQ(LoadDesign(pes, Pes, d), LoadOk);
        EXPECT_EQ(Sewing(d), expected) << Describe(Sewing(d));
        if (c.startJump)
            continue;
        // The PEC block of the file, on its own.
        Bytes pec = {'#', 'P', 'E', 'C', '0', '0', '0', '1'};
        pec.insert(pec.end(), pes.begin() + 16, pes.end());
        CSimpleDesign alone;
        ASSERT_EQ(LoadDesign(pec, Pec, alone), LoadOk);
        EXPECT_EQ(Sewing(alone), expected) << Describe(Sewing(alone));
    }
}

TEST(MachineFileRoundTrip, LongPecMovesLandOnceAndSettle)
{
    // Long moves as other programs write them: one long stitch, a jump and the stitch
    // landing where it ends, a jump of two feed pairs, a trim feed. Each lands one
    // needle point, at the first save and at every save after it.
    const auto pec = [](const Bytes& commands) {
        Bytes file = {'#', 'P', 'E', 'C', '0', '0', '0', '1'};
        const Bytes pes = PesFile({4}, 400, 100, commands);
        file.insert(file.end(), pes.begin() + 16, pes.end());
        return file;
    };
    Bytes stitch, jump, twoFeeds, trim;
    for (Bytes* b : {&stitch, &jump, &twoFeeds, &trim})
        PecStitch(*b, 0, 0), PecStitch(*b, 10, 0);
    PecStitch(stitch, 1500, 0);
    Long(jump, 1500, 0x90), Long(jump, 0, 0x90), PecStitch(jump, 0, 0);
    Long(twoFeeds, 2000, 0x90), Long(twoFeeds, 0, 0x90), Long(twoFeeds, 1000, 0x90), Long(twoFeeds, 0, 0x90);
    PecStitch(twoFeeds, 0, 0);
    Long(trim, 1500, 0xA0), Long(trim, 0, 0xA0), PecStitch(trim, 0, 0);
    for (Bytes* b : {&stitch, &jump, &twoFeeds, &trim})
        PecStitch(*b, 10, 0);
    const struct {
        Bytes file;
        int landingX;
        bool trimmed;
    } cases[] = {{pec(stitch), 1510, false}, {pec(jump), 1510, false}, {pec(twoFeeds), 3010, false},
                 {pec(trim), 1510, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.landingX * 2 + c.trimmed);
        CSimpleDesign l1, l2;
        ASSERT_EQ(LoadDesign(c.file, Pec, l1), LoadOk);
        std::vector<Point> expected = {{kChange, {0, 0}}, {kStitch, {10, 0}}};
        if (c.trimmed)
            expected.push_back({kTrim, {10, 0}});
        expected.push_back({kStitch, {c.landingX, 0}});
        expected.push_back({kStitch, {c.landingX + 10, 0}});
        std::vector<Point> sewn;
        for (const Point& p : Sewing(l1))
            if (p.command != kJump)
                sewn.push_back(p);
        EXPECT_EQ(sewn, expected) << Describe(Sewing(l1));
        const Saved first = SaveDesign(l1, Pec);
        ASSERT_EQ(LoadDesign(first.bytes, Pec, l2), LoadOk);
        EXPECT_EQ(Sewing(l2), Sewing(l1)) << Describe(Sewing(l2)) << "\n" << Describe(Sewing(l1));
        EXPECT_EQ(SaveDesign(l2, Pec).bytes, first.bytes);
    }
}

TEST(MachineFileRoundTrip, HeadersOfOtherProgramsAreAccepted)
{
    // HUS extents with the smallest x and y stored as distances from the origin.
    Builder b;
    b.Colour(kRed, {-300, -100});
    b.To({{100, -100}, {100, 50}});
    Saved hus = SaveDesign(b.d, Hus);
    ASSERT_EQ(hus.status, SaveOk);
    hus.bytes[16] = 44, hus.bytes[17] = 1; // smallest x: 300, more than the largest, 100
    CSimpleDesign d;
    ASSERT_EQ(LoadDesign(hus.bytes, Hus, d), LoadOk);
    EXPECT_EQ(Sewing(d), Expect({{kChange, {-300, -100}}, {kStitch, {100, -100}}, {kStitch, {100, 50}}}));
    // Extents that fit neither reading are still refused.
    hus.bytes[12] = 0xF0, hus.bytes[13] = 0xFF; // largest x -16
    CSimpleDesign bad;
    EXPECT_EQ(LoadDesign(hus.bytes, Hus, bad), LoadBadCoordinates);

    // A PCS file of three colours, each opened by its colour record.
    ByteWriter pcs;
    pcs.Put8('2'), pcs.Put8(3), pcs.Put16(3);
    for (unsigned c : {kRed, kBlue, kGreen})
        pcs.Put32(c);
    pcs.Put16(6);
    auto colour = [&](int i) {
        pcs.Put8(static_cast<unsigned>(i));
        pcs.Fill(0, 7);
        pcs.Put8(3);
    };
    auto stitch = [&](int x, int y) { // 0.1 mm from the start of hoop code 3
        pcs.Put32(static_cast<std::uint32_t>(static_cast<std::int32_t>((600 + x) / 1.6667 * 256.0)));
        pcs.Put32(static_cast<std::uint32_t>(static_cast<std::int32_t>((575 + y) / 1.6667 * 256.0)));
        pcs.Put8(0);
    };
    colour(0), stitch(0, 0), stitch(30, 0);
    colour(1), stitch(30, 30), stitch(0, 30);
    colour(2), stitch(0, 60), stitch(30, 60);
    pcs.Fill(0, 13);
    CStitches store(1);
    Archivers::MemoryStreamRW in(pcs.Bytes());
    DesignInfo info;
    ASSERT_EQ(store.Load(in, Molne, DesignDecodingSupport{}, info), LoadOk);
    EXPECT_EQ(store.Colours(), (std::vector<unsigned>{kRed, kBlue, kGreen}));
    EXPECT_EQ(store.GetActualColourCount(), 2);
}

TEST(MachineFileRoundTrip, EmptyFilesAndFarCoordinatesAreCorrupt)
{
    // Nothing, or a header alone, is no design.
    const struct {
        Format format;
        Bytes bytes;
    } empty[] = {{Tajima, {}}, {Tajima, Bytes(512, ' ')}, {Melco, {}}, {Melco, {0x05}}, {Toyota, {}},
                 {Toyota, {0x80, 0x01}}, {Pec, {}}, {Pec, {'#', 'P', 'E', 'C'}}};
    for (const auto& e : empty) {
        CSimpleDesign d;
        EXPECT_EQ(LoadDesign(e.bytes, e.format, d), LoadCorrupt) << e.format << " of " << e.bytes.size();
    }

    // About a hundred bytes of PCS whose stitches lie hundreds of metres away.
    ByteWriter pcs;
    pcs.Put8('2'), pcs.Put8(3), pcs.Put16(1), pcs.Put32(kRed), pcs.Put16(8);
    for (int i = 0; i < 8; ++i) {
        pcs.Put32(i % 2 ? 0x7FFFFF00u : 0x80000100u);
        pcs.Put32(0x40000000u);
        pcs.Put8(0);
    }
    // PEC and PES blocks whose jumps carry the needle several metres off.
    Bytes far;
    for (int i = 0; i < 20; ++i)
        Long(far, 2047, 0x90), Long(far, 0, 0x90);
    PecStitch(far, 1, 0);
    const Bytes pes = PesFile({4}, 100, 100, far);
    Bytes pec{'#', 'P', 'E', 'C', '0', '0', '0', '1'};
    pec.insert(pec.end(), pes.begin() + 16, pes.end());
    const struct {
        Format format;
        Bytes bytes;
    } faraway[] = {{Molne, pcs.Bytes()}, {Pes, pes}, {Pec, pec}};
    for (const auto& f : faraway) {
        CSimpleDesign d;
        EXPECT_EQ(LoadDesign(f.bytes, f.format, d), LoadCorrupt) << f.format;
    }
}

TEST(MachineFileRoundTrip, EveryFileStartsWithItsFormatsSignature)
{
    const CSimpleDesign design = Busy();
    for (const Writable& w : kWritable) {
        const FormatRow* row = FindFormatRow(w.format);
        ASSERT_NE(row, nullptr) << w.format;
        const Saved s = SaveDesign(design, w.format);
        ASSERT_EQ(s.status, SaveOk) << w.format;
        const FormatRow* found = FindFormatRowOfSignature(s.bytes);
        if (row->signature.empty()) {
            EXPECT_TRUE(found == nullptr || found->id != w.format) << w.format;
        } else {
            EXPECT_EQ(found, row) << w.format;
        }
    }
    const std::uint8_t shortPes[] = {'#', 'P', 'E'};
    EXPECT_EQ(FindFormatRowOfSignature(shortPes), nullptr);
}

namespace {

// Four threads, a stop inside the second block, needle points close together and no
// trim: what every written format holds.
CSimpleDesign StopAndColours()
{
    Builder b;
    b.Colour(kRed, {-120, -100});
    b.To({{-110, -100}, {-100, -90}, {-90, -100}, {-80, -90}});
    b.Colour(kBlue, {-70, -90});
    b.To({{-60, -80}, {-50, -90}, {-40, -80}});
    b.Command(kStop);
    b.To({{-30, -70}, {-20, -80}, {-10, -70}});
    b.Colour(kGreen, {0, -60});
    b.To({{10, -50}, {20, -60}, {30, -50}});
    b.Colour(kYellow, {40, -40});
    b.To({{50, -30}, {60, -40}, {70, -30}});
    return b.d;
}

// The same with the stop at the end of its block, right before the next colour.
CSimpleDesign StopBeforeAColour()
{
    Builder b;
    b.Colour(kRed, {-120, -100});
    b.To({{-110, -100}, {-100, -90}, {-90, -100}, {-80, -90}});
    b.Colour(kBlue, {-70, -90});
    b.To({{-60, -80}, {-50, -90}, {-40, -80}, {-30, -70}, {-20, -80}, {-10, -70}});
    b.Command(kStop);
    b.Colour(kGreen, {0, -60});
    b.To({{10, -50}, {20, -60}, {30, -50}});
    b.Colour(kYellow, {40, -40});
    b.To({{50, -30}, {60, -40}, {70, -30}});
    return b.d;
}

// Needle points, colour changes and stops; moves are where the needle goes next.
std::vector<Point> Sewn(const IDesign& d)
{
    std::vector<Point> out;
    for (const Point& p : Sewing(d))
        if (p.command != kJump)
            out.push_back(p);
    return out;
}

// The same, placed from its first point.
std::vector<Point> SewnFromStart(const IDesign& d)
{
    std::vector<Point> out = Sewn(d);
    if (out.empty())
        return out;
    const PointI start = out.front().at;
    for (Point& p : out)
        p.at = {p.at.x - start.x, p.at.y - start.y};
    return out;
}

// What a format that writes stops as plain colour changes gives back: the stop is a
// colour change on the needle point that follows it.
std::vector<Point> StopsAsChanges(std::vector<Point> points)
{
    std::vector<Point> out;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].command == kStop && i + 1 < points.size() && points[i + 1].command == kStitch) {
            out.push_back({kChange, points[i + 1].at});
            ++i;
            continue;
        }
        out.push_back(points[i]);
    }
    return out;
}

// Each block's colour and the maker of its thread.
std::vector<std::pair<unsigned, std::string>> BlockThreads(const IDesign& d)
{
    std::vector<std::pair<unsigned, std::string>> out;
    for (unsigned long i = 0; i < d.GetColourCount(); ++i) {
        const ColourData c = d.GetColour(i);
        out.emplace_back(c.colours[0], std::string(c.manufacturer, strnlen(c.manufacturer, sizeof c.manufacturer)));
    }
    return out;
}

std::vector<const FormatRow*> WrittenRows()
{
    std::vector<const FormatRow*> rows;
    for (const FormatRow& row : FormatRows())
        if (row.writable && row.machine != nullptr)
            rows.push_back(&row);
    return rows;
}

} // namespace

TEST(MachineFileRoundTrip, EveryWrittenFormatIntoEveryOtherAndBackKeepsStopsStitchesAndColours)
{
    for (const CSimpleDesign& design : {StopAndColours(), StopBeforeAColour()})
    for (const FormatRow* a : WrittenRows()) {
        const Saved first = SaveDesign(design, a->id);
        ASSERT_EQ(first.status, SaveOk) << a->plainName;
        CSimpleDesign inA;
        ASSERT_EQ(LoadDesign(first.bytes, a->id, inA), LoadOk) << a->plainName;
        // Into the first format: every stop where the format keeps one.
        const std::vector<Point> held =
            a->stops == StopKeeping::ColourChange ? StopsAsChanges(SewnFromStart(design)) : SewnFromStart(design);
        EXPECT_EQ(SewnFromStart(inA), held) << a->plainName << "\n" << Describe(SewnFromStart(inA));
        for (const FormatRow* b : WrittenRows()) {
            if (b == a)
                continue;
            const std::string what = std::string(a->plainName) + " -> " + b->plainName;
            const Saved toB = SaveDesign(inA, b->id);
            ASSERT_EQ(toB.status, SaveOk) << what;
            CSimpleDesign inB, back;
            ASSERT_EQ(LoadDesign(toB.bytes, b->id, inB), LoadOk) << what;
            const bool stopsLost = b->stops == StopKeeping::ColourChange;
            EXPECT_EQ(SewnFromStart(inB), stopsLost ? StopsAsChanges(SewnFromStart(inA)) : SewnFromStart(inA))
                << what << "\n" << Describe(SewnFromStart(inB));
            const Saved toA = SaveDesign(inB, a->id);
            ASSERT_EQ(toA.status, SaveOk) << what;
            ASSERT_EQ(LoadDesign(toA.bytes, a->id, back), LoadOk) << what;
            EXPECT_EQ(SewnFromStart(back), stopsLost ? StopsAsChanges(SewnFromStart(inA)) : SewnFromStart(inA))
                << what << " -> back\n" << Describe(SewnFromStart(back));
            // Every block keeps a thread of its own; where the second format holds the
            // first one's threads, they come back.
            const std::vector<Point> sewnBack = SewnFromStart(back);
            EXPECT_EQ(BlockColours(back).size(), size_t(std::count_if(sewnBack.begin(), sewnBack.end(), [](const Point& p) {
                          return p.command == kChange;
                      }))) << what;
            if (a->namesThreads && b->namesThreads && BlockThreads(inB) == BlockThreads(inA)) {
                EXPECT_EQ(BlockColours(back), BlockColours(inA)) << what;
            }
        }
    }
}

TEST(MachineFileRoundTrip, XxxKeepsEveryBlockBeyondItsTwentyColours)
{
    // What a DST of 200 colour changes reads as: the old palette's 28 colours in turn.
    Builder b;
    for (int k = 0; k < 201; ++k) {
        b.Colour(GetBrennRGB(k % 28 + 1), {(k % 20) * 30, (k / 20) * 30});
        b.To({{(k % 20) * 30 + 10, (k / 20) * 30}, {(k % 20) * 30 + 10, (k / 20) * 30 + 10}});
    }
    const Saved saved = SaveDesign(b.d, Xxx);
    ASSERT_EQ(saved.status, SaveOk);
    CSimpleDesign back;
    ASSERT_EQ(LoadDesign(saved.bytes, Xxx, back), LoadOk);
    // Every block and needle point, no stop.
    EXPECT_EQ(Sewn(back), Sewn(b.d)) << Describe(Sewn(back));
    const std::vector<unsigned> colours = BlockColours(back), asked = BlockColours(b.d);
    ASSERT_EQ(colours.size(), 201u);
    for (size_t k = 0; k < colours.size(); ++k) {
        // The first twenty colours are held as they are, the others in one of them.
        if (k % 28 < 20) {
            EXPECT_EQ(colours[k], asked[k]) << k;
        } else {
            EXPECT_NE(std::find(asked.begin(), asked.begin() + 20, colours[k]), asked.begin() + 20) << k;
        }
        if (k > 0) {
            EXPECT_NE(colours[k], colours[k - 1]) << k;
        }
    }
}

TEST(MachineFileRoundTrip, NotesComeBackWhereTheFormatTableSaysTheFormatKeepsThem)
{
    CSimpleDesign design = StopAndColours();
    design.SetDesignNotes(L"A note for the machine");
    for (const FormatRow* row : WrittenRows()) {
        const Saved saved = SaveDesign(design, row->id);
        ASSERT_EQ(saved.status, SaveOk) << row->plainName;
        CSimpleDesign back;
        ASSERT_EQ(LoadDesign(saved.bytes, row->id, back), LoadOk) << row->plainName;
        EXPECT_EQ(back.GetDesignNotes() == design.GetDesignNotes(), row->keepsNotes) << row->plainName;
    }
}

namespace {

// The 30 mm opening stitch as another program stores it in DST or EXP: two jumps of 100,
// a stitch, two more stitches.
Bytes OpeningStitchFile(Format format)
{
    Bytes file;
    if (format == Tajima) {
        file.assign(512, ' ');
        std::copy_n("LA:other", 8, file.begin());
        Triplet(file, 100, 0, 0x83);
        Triplet(file, 100, 0, 0x83);
        Triplet(file, 100, 0);
        Triplet(file, 10, 0);
        Triplet(file, 0, 10);
        Triplet(file, 0, 0, 0xF3);
    } else {
        Pair(file, 0x80, 0x04), Pair(file, 100, 0);
        Pair(file, 0x80, 0x04), Pair(file, 100, 0);
        Pair(file, 100, 0);
        Pair(file, 10, 0);
        Pair(file, 0, 10);
    }
    return file;
}

// The same, read.
CSimpleDesign OpeningStitchAsJumps(Format format)
{
    CSimpleDesign d;
    EXPECT_EQ(LoadDesign(OpeningStitchFile(format), format, d), LoadOk);
    return d;
}

// An EXP file of another program with a trim right after a colour change: its trim code,
// whose pair is the travel's first jump, a second jump, then the landing stitch.
Bytes TrimAfterColourExp()
{
    Bytes exp;
    Pair(exp, 0, 0);
    Pair(exp, 10, 0);
    Pair(exp, 10, 0);
    Pair(exp, 0x80, 0x01), Pair(exp, 0, 0);       // colour change
    Pair(exp, 0x80, 0x80), Pair(exp, 0x07, 0x00); // trim code; the pair after it is a jump
    Pair(exp, 100, 0);
    Pair(exp, 0x80, 0x04), Pair(exp, 100, 0);
    Pair(exp, 0, 0); // landing
    Pair(exp, 10, 0);
    return exp;
}

} // namespace

// Travels that the DST and EXP writers cut into three or more pieces: the first re-save
// writes the bytes of the first save, and the reading holds a trim where the design had
// one and none where it had none.
TEST(MachineFileRoundTrip, LongTravelsInDstAndExpSettleAtTheFirstReSave)
{
    const auto made = [](PointI from, std::vector<PointI> to, bool trim) {
        return [=](Format) {
            Builder b;
            b.Colour(kRed, {0, 0});
            b.To({{0, 0}, from});
            if (trim)
                b.Command(kTrim);
            for (PointI p : to)
                b.To({p});
            return b.d;
        };
    };
    const auto colourThenFar = [](Format) {
        // Block 1 ending at P = (40, 30), a colour change at P, a stitch 60 mm away.
        Builder b;
        b.Colour(kRed, {0, 0});
        b.To({{0, 0}, {40, 0}, {40, 30}});
        b.Colour(kBlue, b.at);
        b.To({{640, 30}, {660, 30}, {660, 50}});
        return b.d;
    };
    const struct {
        const char* what;
        std::function<CSimpleDesign(Format)> design;
        int trims;
    } cases[] = {
        {"a stitch at (0, 0), then a stitch to (300, 0)", made({0, 0}, {{300, 0}}, false), 0},
        {"block 1 ending at P, a colour change at P, a stitch 60 mm away", colourThenFar, 0},
        {"the 30 mm opening stitch as two jumps of 100 and a stitch", OpeningStitchAsJumps, 0},
        {"36 mm on both axes after a stitch", made({10, 0}, {{373, 363}, {383, 363}}, false), 0},
        {"a trim, then 30 mm", made({10, 0}, {{310, 0}, {320, 0}}, true), 1},
        {"a trim, then 60 mm", made({10, 0}, {{610, 0}, {620, 0}}, true), 1},
        // Longer than three of the longest jumps: a trim in these formats either way.
        {"60 mm after a stitch", made({10, 0}, {{610, 0}, {620, 0}}, false), 1},
    };
    for (const auto& c : cases)
        for (const Format format : {Tajima, Melco}) {
            SCOPED_TRACE(std::string(c.what) + (format == Tajima ? " in DST" : " in EXP"));
            const CSimpleDesign design = c.design(format);
            const Saved first = SaveDesign(design, format);
            ASSERT_EQ(first.status, SaveOk);
            CSimpleDesign back;
            ASSERT_EQ(LoadDesign(first.bytes, format, back), LoadOk);
            EXPECT_EQ(SaveDesign(back, format).bytes, first.bytes);
            int trims = 0;
            for (const Point& p : Sewing(back))
                trims += p.command == kTrim;
            EXPECT_EQ(trims, c.trims) << Describe(Sewing(back));
        }
}

// Designs with long travels, which readers of formats without a trim code may take for
// trims, with the first needle point far from the origin, and with a trim feed after
// each colour change as another program writes it: every written format writes at the
// first re-save the bytes of the first save.
TEST(MachineFileRoundTrip, EveryWritableFormatSettlesAtTheFirstReSaveAfterLongTravels)
{
    std::vector<std::pair<const char*, CSimpleDesign>> designs;
    {
        // The first needle point at the origin, a 30 mm stitch from it, a stitch 36 mm on
        // each axis; a colour change and a 40 mm move.
        Builder b;
        b.Colour(kRed, {0, 0});
        b.To({{0, 0}, {300, 0}, {310, 0}, {-53, 363}, {-43, 363}});
        b.Colour(kBlue, b.at);
        b.To({{357, 363}, {367, 363}, {367, 373}});
        designs.emplace_back("long travels", b.d);
    }
    // The first needle point 30 mm from the origin, as a DST file of another program
    // reaches it.
    designs.emplace_back("a long opening travel", OpeningStitchAsJumps(Tajima));
    {
        // After each colour change the travel to the next block as a trim feed landing
        // with a zero stitch.
        Bytes commands;
        for (int block = 0; block < 3; ++block) {
            if (block > 0) {
                commands.insert(commands.end(), {0xFE, 0xB0, static_cast<std::uint8_t>(block)});
                Long(commands, 200, 0xA0), Long(commands, 30, 0xA0);
                PecStitch(commands, 0, 0);
            }
            PecStitch(commands, 10, 0);
            PecStitch(commands, 0, 10);
            PecStitch(commands, 10, 0);
        }
        CSimpleDesign d;
        EXPECT_EQ(LoadDesign(PesFile({4, 9, 12}, 650, 150, commands), Pes, d), LoadOk);
        designs.emplace_back("a trim feed after each colour change", d);
    }
    for (const auto& [what, design] : designs)
        for (const Writable& f : kWritable) {
            SCOPED_TRACE(std::string(what) + " in " + FindFormatRow(f.format)->plainName);
            const Saved first = SaveDesign(design, f.format);
            ASSERT_EQ(first.status, SaveOk);
            CSimpleDesign back;
            ASSERT_EQ(LoadDesign(first.bytes, f.format, back), LoadOk);
            EXPECT_EQ(SaveDesign(back, f.format).bytes, first.bytes) << Describe(Sewing(design)) << "\n"
                                                                     << Describe(Sewing(back));
        }
}

// A trim right after a colour change, as an EXP file of another program has it: the
// colour change goes onto the landing point, and no stitch crosses the travel.
TEST(MachineFileRoundTrip, ATrimRightAfterAColourChangeAddsNothing)
{
    CSimpleDesign d;
    ASSERT_EQ(LoadDesign(TrimAfterColourExp(), Melco, d), LoadOk);
    EXPECT_EQ(Sewing(d), Expect({{kChange, {0, 0}},
                                 {kStitch, {10, 0}},
                                 {kStitch, {20, 0}},
                                 {kChange, {220, 0}},
                                 {kStitch, {230, 0}}}))
        << Describe(Sewing(d));
    const Saved first = SaveDesign(d, Melco);
    CSimpleDesign back;
    ASSERT_EQ(LoadDesign(first.bytes, Melco, back), LoadOk);
    EXPECT_EQ(Sewing(back), Sewing(d));
    EXPECT_EQ(SaveDesign(back, Melco).bytes, first.bytes);
}

// The fixtures of other programs' DST and EXP files cut at every byte: refused, or the
// needle points before the cut in their places (a colour change at the cut is undone).
TEST(MachineFileRoundTrip, OtherProgramsTravelFilesCutAtEveryByte)
{
    const struct {
        Format format;
        Bytes file;
    } cases[] = {{Tajima, OpeningStitchFile(Tajima)}, {Melco, OpeningStitchFile(Melco)}, {Melco, TrimAfterColourExp()}};
    // The places the needle goes down at, each once (none where only the opening colour
    // change is left).
    const auto needlePoints = [](const IDesign& d) {
        std::vector<PointI> out;
        const std::vector<Point> sewn = Sewing(d);
        if (sewn.size() < 2)
            return out;
        for (const Point& p : sewn)
            if ((p.command == kStitch || p.command == kChange) && (out.empty() || out.back() != p.at))
                out.push_back(p.at);
        return out;
    };
    for (const auto& c : cases) {
        CSimpleDesign whole;
        ASSERT_EQ(LoadDesign(c.file, c.format, whole), LoadOk);
        const std::vector<PointI> all = needlePoints(whole);
        for (size_t n = 0; n < c.file.size(); ++n) {
            SCOPED_TRACE(n);
            CSimpleDesign d;
            const int status = LoadDesign(Bytes(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(n)), c.format, d);
            ASSERT_TRUE(status == LoadOk || status == LoadCorrupt) << status;
            if (status != LoadOk)
                continue;
            const std::vector<PointI> got = needlePoints(d);
            ASSERT_LE(got.size(), all.size());
            EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin())) << Describe(Sewing(d));
        }
    }
}
