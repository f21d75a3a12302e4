// Every vector kernel of the machine formats against its plain form: the same designs
// and records (random ones and the edges of each kernel's fast path) written, read and
// measured with the vector forms and again with the plain ones give the same bytes.
#include "Fundamentals/Simd.h"
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/PesFile.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

using namespace StitchFormatsTest;

namespace {

// Each request returns the same stream and asking for another does nothing, so all that a writer
// produces collects in one buffer, which the caller reads through the public member.
class OneStreamRetriever : public IArchiverRetriever {
public:
    IArchiverStream* GetArchiver() override { return &stream; }
    void CreateAnotherArchiver(bool) override {}
    bool IsArchiverValid() override { return true; }
    Archivers::MemoryStreamRW stream;
};

// Moves drawn from the given spread around the vector paths' edges: short moves, moves
// just under and over the one-record length, long ones, stops and jumps.
std::shared_ptr<CSimpleDesign> RandomDesign(unsigned seed, int n, int spread, PointI start = {0, 0})
{
    // The seed fixes the sequence, so a failing case can be repeated from its number alone.
    std::mt19937 rng(seed);
    auto d = std::make_shared<CSimpleDesign>();
    PointI p = start;
    // Four colour blocks share the stitches by whole division: n = 7 gives one stitch a block,
    // four in all. Each block's colour change sits at the current point and so adds no move.
    for (int c = 0; c < 4; ++c) {
        ColourData col;
        col.colours[0] = rng() & 0xFFFFFF;
        d->AddColourStitch(col, p, false);
        for (int i = 0; i < n / 4; ++i) {
            const unsigned r = rng() % 100;
            int dx, dy;
            if (r < 70) {
                dx = static_cast<int>(rng() % 21) - 10;
                dy = static_cast<int>(rng() % 21) - 10;
            } else if (r < 85) {
                // About the one-record limit: on both sides of its square.
                const int a = kMaxShortMove - 2 + static_cast<int>(rng() % 4);
                // The long side runs from two below the limit to one above it. At exactly the
                // limit L, a short side of 1 makes the squared length L * L + 1, just over, while
                // 0 stays on it.
                dx = (rng() & 1) ? a : -a;
                dy = static_cast<int>(rng() % 3) - 1;
                if (rng() & 1)
                    std::swap(dx, dy);
            } else {
                // A spread of 2000 draws from -2000 to 2000, but the clamp below cuts the result:
                // no move can exceed 960 across or 800 down, the full width and height of the
                // allowed area.
                dx = static_cast<int>(rng() % (2 * spread + 1)) - spread;
                dy = static_cast<int>(rng() % (2 * spread + 1)) - spread;
            }
            // Kept within the smallest hoop the formats take, around the start.
            p.x = std::clamp(p.x + dx, start.x - 480, start.x + 480);
            p.y = std::clamp(p.y + dy, start.y - 400, start.y + 400);
            CAbsStitch s;
            s.position = p;
            // 97 and 98 fall in the band above 85, so jumps and trims come with moves drawn from
            // the full spread.
            s.command = r == 97 ? 1 : r == 98 ? 4 : 0; // jumps and trims among the stitches
            d->AddStitch(s);
        }
    }
    return d;
}

// The parts also tell how far a round trip got: no bytes means the save was refused, and bytes
// without stitches mean that nothing was read back.
struct Output {
    std::vector<std::uint8_t> bytes;
    std::vector<CAbsStitch> read;
};

// The codec is made inside the call, so its setup as well as its work runs under whichever kernels
// the caller has in force.
Output WriteAndRead(const IDesign& design, Format format)
{
    auto codec = MakeHusVipCodec();
    auto options = MakeSaveInformation(false);
    options->SetS("Filename", "kernels.shv");
    // The time is pinned because the bytes of two separate saves are compared, and a clock reading
    // could make them differ.
    options->SetS(SaveKeys::kJefTime, "20260101120000");
    Output out;
    OneStreamRetriever r;
    if (Save(design, r, format, options.get(), codec.get()) != SaveOk)
        return out;
    out.bytes = r.stream.GetBytes();
    Archivers::MemoryStreamRW in(out.bytes);
    CSimpleDesign back;
    DesignInfo info;
    DesignDecodingSupport support{nullptr, codec.get(), nullptr};
    if (Load(back, in, 0, format, support, info) == LoadOk)
        for (auto it = back.GetStitchReader(); !it->IsDone(); it->Next())
            out.read.push_back(it->GetCurrentItem());
    return out;
}

// PES goes through its own class here instead of the general Save and Load. A second object does
// the reading, so the stitches can come only from the bytes and not from the design the writer was
// given.
Output PesWriteAndRead(const std::shared_ptr<IDesign>& design)
{
    Output out;
    CPESReadWrite writer{design};
    OneStreamRetriever r;
    if (writer.Save(r, nullptr, nullptr) != SaveOk)
        return out;
    out.bytes = r.stream.GetBytes();
    Archivers::MemoryStreamRW in(out.bytes);
    CPESReadWrite reader;
    DesignDecodingSupport support;
    DesignInfo info;
    if (reader.Load(in, support, info) == LoadOk) {
        CSimpleDesign one;
        reader.GetDesign(one);
        for (auto it = one.GetStitchReader(); !it->IsDone(); it->Next())
            out.read.push_back(it->GetCurrentItem());
    }
    return out;
}

// Sizes are compared first, which keeps the index within both lists. Two failed round trips also
// compare equal, so callers that expect success must check for empty output themselves.
bool operator==(const Output& a, const Output& b)
{
    if (a.bytes != b.bytes || a.read.size() != b.read.size())
        return false;
    for (size_t i = 0; i < a.read.size(); ++i) {
        const CAbsStitch &x = a.read[i], &y = b.read[i];
        if (x.position != y.position || x.command != y.command || x.colourIndex != y.colourIndex ||
            x.markFlag != y.markFlag || x.visible != y.visible)
            return false;
    }
    return true;
}

struct DesignCase {
    const char* name;
    unsigned seed;
    int stitches, spread;
    PointI start;
};

// Random designs, one only of short moves (whole vector runs), one starting off the
// origin, one where the encoder's exact 32-bit range (2^24) ends.
const DesignCase kDesigns[] = {
    {"short moves", 1, 4000, 10, {0, 0}},
    {"mixed moves", 2, 6000, 300, {0, 0}},
    {"long moves", 3, 3000, 2000, {0, 0}},
    {"tiny design", 4, 7, 100, {0, 0}},
    {"off the origin", 5, 3000, 300, {450, -400}},
    {"about 2^24", 6, 3000, 300, {(1 << 24) - 300, -(1 << 24) + 300}},
};

} // namespace

TEST(VectorKernels, EveryFormatWritesAndReadsTheSameWithThePlainForms)
{
    const Format formats[] = {Tajima, Toyota, Melco, Xxx, Jef, Pec, Sew, Hus, Vip, Shv, Molne};
    for (const DesignCase& c : kDesigns) {
        SCOPED_TRACE(c.name);
        // The design is built once, outside the switch of kernels, so both forms get identical
        // input.
        const auto design = RandomDesign(c.seed, c.stitches, c.spread, c.start);
        for (Format f : formats) {
            SCOPED_TRACE(static_cast<int>(f));
            const Output vector = WriteAndRead(*design, f);
            Output plain;
            {
                // The plain forms hold while this object lives. The inner block ends it before the
                // next format, whose first run must use the vector forms again.
                Simd::PlainKernels scalar;
                plain = WriteAndRead(*design, f);
            }
            // Designs off the origin lie outside some formats' range: refused alike.
            if (c.start == PointI{0, 0}) {
                // Without this check, a format that failed under both forms would pass as two
                // equal empty outputs.
                EXPECT_FALSE(vector.bytes.empty() || vector.read.empty());
            }
            EXPECT_TRUE(vector == plain);
        }
        const Output vector = PesWriteAndRead(design);
        Output plain;
        {
            Simd::PlainKernels scalar;
            plain = PesWriteAndRead(design);
        }
        if (c.start == PointI{0, 0}) {
            EXPECT_FALSE(vector.bytes.empty() || vector.read.empty()) << "PES";
        }
        EXPECT_TRUE(vector == plain) << "PES";
    }
}

TEST(VectorKernels, RecordWalksAndSplitsMatchThePlainForms)
{
    std::mt19937 rng(7);
    const std::function<CStitch()> kinds[] = {
        [&] { return CStitch{kStitchNormal, static_cast<std::int8_t>(rng()), static_cast<std::int8_t>(rng())}; },
        [&] { return CStitch{kStitchNormal, 127, -128}; }, // the extremes, summed past 16 bits
        [&] {
            const std::uint8_t types[] = {kStitchNormal, kStitchJump, kStitchColour, kStitchTrim, kStitchStop};
            return CStitch{types[rng() % 5], static_cast<std::int8_t>(rng()), static_cast<std::int8_t>(rng())};
        },
    };
    for (const auto& kind : kinds) {
        // The lengths sit around a step of 16 and a group of 256; 4099 is sixteen such groups and
        // 3 left over. With the extreme records, 256 of them sum dy to -32768, the last value 16
        // bits can hold, and 4099 reach -524672.
        for (size_t n : {size_t{0}, size_t{15}, size_t{16}, size_t{17}, size_t{255}, size_t{256}, size_t{4099}}) {
            SCOPED_TRACE(n);
            std::vector<CStitch> records(n);
            // The algorithm takes its own copy of the function, but the lambdas hold rng by
            // reference, so the sequence still moves on from one length to the next.
            std::generate(records.begin(), records.end(), kind);
            const auto vector = CStitches::MeasureRecords(records.data(), n);
            std::vector<std::uint8_t> t(n), x(n), y(n), pt(n), px(n), py(n);
            SplitRecords(records.data(), n, t.data(), x.data(), y.data());
            // From here to the end of the loop body the plain forms are in force, so the vector
            // results have to be taken above this line.
            Simd::PlainKernels scalar;
            const auto plain = CStitches::MeasureRecords(records.data(), n);
            SplitRecords(records.data(), n, pt.data(), px.data(), py.data());
            EXPECT_EQ(std::tie(vector.minX, vector.maxX, vector.minY, vector.maxY, vector.endX, vector.endY,
                               vector.colourChanges),
                      std::tie(plain.minX, plain.maxX, plain.minY, plain.maxY, plain.endX, plain.endY,
                               plain.colourChanges));
            EXPECT_EQ(t, pt);
            EXPECT_EQ(x, px);
            EXPECT_EQ(y, py);
        }
    }
}

TEST(VectorKernels, RecordsBecomeStitchesAsInThePlainForm)
{
    // Records of every kind, runs of plain ones of every length about sixteen, from
    // needle positions near the origin and about 2^30, turned or not, with jumps or not,
    // into an empty list and behind stitches already there.
    std::mt19937 rng(9);
    std::vector<CStitch> records;
    const std::uint8_t types[] = {kStitchJump, kStitchColour, kStitchTrim, kStitchStop, kStitchEnd};
    // Each run is 0 to 39 plain records closed by one of another type, so there are at least 400
    // records, enough for the fixed lengths of 20 and 16 used below.
    for (int run = 0; run < 400; ++run) {
        const int plain = static_cast<int>(rng() % 40);
        for (int k = 0; k < plain; ++k)
            records.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(rng()), static_cast<std::int8_t>(rng())});
        records.push_back(CStitch{types[rng() % 5], static_cast<std::int8_t>(rng()), static_cast<std::int8_t>(rng())});
    }
    // Three colours are far fewer than the colour records to be expected in 400 runs, so both
    // forms also have to agree once the list is used up.
    const std::vector<unsigned> colours{0x0000FF, 0x00FF00, 0xFF0000};
    CPESReadWrite reader;
    for (const PointI from : {PointI{0, 0}, PointI{(1 << 30) - 2000, -(1 << 30) + 2000}, PointI{1 << 30, 5}})
        for (const bool turn : {false, true})
            for (const bool jumps : {false, true})
                for (const bool behind : {false, true})
                    for (const size_t n : {records.size(), size_t{20}, size_t{16}}) {
                        SCOPED_TRACE(testing::Message() << from.x << " " << turn << jumps << behind << " " << n);
                        const std::vector<CStitch> some(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(n));
                        const auto convert = [&](std::vector<CAbsStitch>& stitches, std::vector<ColourData>& list,
                                                 CAbsStitch& current, StitchBounds& bounds) {
                            current = CAbsStitch{};
                            current.position = from;
                            current.markFlag = 1;
                            // One stitch and one colour already in the lists shift the place where
                            // new ones are written, and the call must append behind them.
                            if (behind) {
                                stitches.push_back(current);
                                list.emplace_back();
                            }
                            reader.AppendRecordsAsStitches(some, turn, colours, current, jumps, stitches, list, &bounds);
                        };
                        std::vector<CAbsStitch> vs, ps;
                        std::vector<ColourData> vl, pl;
                        CAbsStitch vc, pc;
                        StitchBounds vb, pb;
                        convert(vs, vl, vc, vb);
                        {
                            Simd::PlainKernels scalar;
                            convert(ps, pl, pc, pb);
                        }
                        // Wrapping the stitches in an Output with no bytes reuses the
                        // field-by-field comparison. The extra parentheses keep the macro from
                        // splitting its argument at the commas inside the braces.
                        EXPECT_TRUE((Output{{}, vs} == Output{{}, ps}));
                        EXPECT_EQ(vl.size(), pl.size());
                        // The current stitch is a result too: it carries the position, colour and
                        // command reached after the last record, so it must match as well as the
                        // list.
                        EXPECT_EQ(std::tie(vc.position, vc.colourIndex, vc.command), std::tie(pc.position, pc.colourIndex, pc.command));
                        EXPECT_EQ(std::tie(vb.minX, vb.maxX, vb.minY, vb.maxY), std::tie(pb.minX, pb.maxX, pb.minY, pb.maxY));
                    }
}
