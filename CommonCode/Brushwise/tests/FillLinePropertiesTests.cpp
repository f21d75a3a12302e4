/*
 * Pins down how fill and line records are stored as versioned, sized blocks and how they are read
 * back. Records are written to memory, compared with expected bytes and read into a fresh record;
 * hand-built blocks cover old versions, unknown kinds and damaged sizes. A block's size lets the
 * reader step over content it does not know, so many cases check the final stream position as well
 * as the result code. The last test leaves the stream aside and checks how the outline modes alter
 * a fill's kind or a line's style in place.
 */
#include "Brushwise/Draw/FillLineProperties.h"
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Serves fill and line records alike, as both offer WriteChunk on a stream.
template <class Record>
Bytes BlockOf(const Record& r)
{
    Archivers::MemoryStreamRW out;
    r.WriteChunk(out);
    return out.Bytes();
}

// Reads without giving ReadChunk a chunk end. Cases about blocks that overrun their chunk pass
// that limit themselves.
template <class Record>
std::uint32_t ReadBlock(Record& r, const Bytes& bytes, std::uint64_t* endPos = nullptr)
{
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    const std::uint32_t result = r.ReadChunk(in);
    if (endPos)
        *endPos = in.GetPos();
    return result;
}

// A block: version, size (counting itself), body.
Bytes Block(std::uint8_t version, const Bytes& body)
{
    // The size covers its own four bytes and the body but not the version byte, so a six-byte body
    // gives 10. It is stored lowest byte first, giving 0A 00 00 00.
    const auto size = static_cast<std::uint32_t>(4 + body.size());
    Bytes b = {version, std::uint8_t(size), std::uint8_t(size >> 8), std::uint8_t(size >> 16), std::uint8_t(size >> 24)};
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

} // namespace

// Literal bytes are compared because a round trip alone would still pass if writer and reader
// changed together, while files already saved would become unreadable.
TEST(BrushwiseFillLine, DefaultAndDisabledRecordsAreWrittenByteForByte)
{
    EXPECT_EQ(BlockOf(FillProperties()), (Bytes{
                                             0x01,                   // version 1
                                             0x0A, 0x00, 0x00, 0x00, // size 10, itself included
                                             0xFF, 0x00, 0x00, 0xFF, // colour A, R, G, B: opaque blue
                                             0x00,                   // fill rule even-odd
                                             0x01,                   // kind solid colour
                                         }));
    EXPECT_EQ(BlockOf(LineProperties()), (Bytes{
                                             0x01,                   // version 1
                                             0x11, 0x00, 0x00, 0x00, // size 17
                                             0x01,                   // enabled
                                             0xFF, 0x00, 0x00, 0xFF, // colour A, R, G, B
                                             0x00,                   // style plain
                                             0x05,                   // width 5, packed
                                             0x00, 0x00, 0x20, 0x41, // miter limit 10.0f
                                             0x02,                   // cap round
                                             0x02,                   // join round
                                         }));
    LineProperties off;
    off.enabled = false;
    off.color = 0x12345678;
    const Bytes disabled = BlockOf(off);
    // A disabled line is stored as the enabled byte alone, so the size is 4 + 1 = 5.
    EXPECT_EQ(disabled, (Bytes{0x01, 0x05, 0x00, 0x00, 0x00, 0x00})); // version, size 5, disabled
    LineProperties back;
    EXPECT_EQ(ReadBlock(back, disabled), 0u);
    EXPECT_FALSE(back.enabled);
    // The colour 0x12345678 was never written, so the record read back still has the one from its
    // constructor.
    EXPECT_EQ(back.color, LineProperties().color);
}

TEST(BrushwiseFillLine, FractionsAndWidthsAreStoredAsTheirBytes)
{
    struct Case {
        float value;
        std::uint8_t stored;
        float readBack;
    };
    // A fraction is stored as one byte scaled by 255 and rounded: 0.5 gives 127.5, hence 128,
    // which reads back as about 0.502. The ends 0 and 1 survive exactly.
    for (const Case& c : std::vector<Case>{{0.5f, 128, 128 / 255.0f}, {1.0f, 255, 1.0f}, {0.0f, 0, 0.0f}}) {
        SCOPED_TRACE(c.value);
        FillProperties fill;
        fill.kind = 2;
        // One value serves as position and weight, so both are checked for the same rounding.
        fill.gradientColors = {{0xFF102030, 7, c.value, c.value}};
        const Bytes block = BlockOf(fill);
        // version, size, colour, rule, kind, flag2, flag1, count, then the stop's position
        ASSERT_GT(block.size(), 14u);
        // The offset is the sum of the fields before it: version 1, size 4, colour 4, then rule,
        // kind, two flags and the count at one byte apiece, 14 in all. The assertion above keeps
        // this index inside the block.
        EXPECT_EQ(block[14], c.stored);
        EXPECT_EQ(block[13], 1); // one stop
        FillProperties back;
        ASSERT_EQ(ReadBlock(back, block), 0u);
        ASSERT_EQ(back.gradientColors.size(), 1u);
        EXPECT_FLOAT_EQ(back.gradientColors[0].position, c.readBack);
        EXPECT_FLOAT_EQ(back.gradientColors[0].weight, c.readBack);
        EXPECT_EQ(back.gradientColors[0].color, 0xFF102030u);
        EXPECT_EQ(back.gradientColors[0].level, 7);
    }
    struct WidthCase {
        float width;
        std::uint64_t packed;
    };
    // Widths are stored as whole numbers, with halves rounded up: 2.5 becomes 3 and 2.49 becomes
    // 2. Negative widths become 0, and huge ones stop at 2^35 - 1, the most that five bytes of
    // seven bits can hold.
    for (const WidthCase& c : std::vector<WidthCase>{{2.5f, 3}, {-1.0f, 0}, {2.49f, 2}, {1e30f, (1ull << 35) - 1}}) {
        EXPECT_EQ(WidthToPacked(c.width), c.packed) << c.width;
        LineProperties line;
        line.width = c.width;
        LineProperties back;
        ASSERT_EQ(ReadBlock(back, BlockOf(line)), 0u);
        // The expected value goes through float as well, because 2^35 - 1 has no exact float and
        // rounds to 2^35.
        EXPECT_EQ(back.width, static_cast<float>(c.packed));
    }
    FillProperties defaults;
    defaults.InitializeDefaultGradientColours();
    ASSERT_EQ(defaults.gradientColors.size(), 3u);
    // The middle one of the three default stops is opaque green, halfway along.
    EXPECT_EQ(defaults.gradientColors[1], (GradientColor{0xFF00FF00, 100, 0.5f, 0.5f}));
}

TEST(BrushwiseFillLine, BlockReadersFollowVersionsKindsAndSizes)
{
    struct Case {
        const char* name;
        bool fill;
        Bytes bytes;
        // 0 means the block was accepted, 2 that its size or content does not fit, and 3 that the
        // fill kind is unknown.
        std::uint32_t result;
        std::int32_t kindOrStyle; // what the record holds after reading
    };
    // Where the body is not interpreted, the expected kind is 1 or the style 0, the constructor
    // values. An unknown fill version gives 0, while an unknown line version gives the skip
    // warning. Version 0 orders its fields differently: a fill has its kind before the colour, and
    // a line has its style after width and miter limit. In the case with 2^35 - 1 stops, just six
    // bytes follow the count, so the reader must give up with 2 while keeping the kind it has
    // already read.
    const std::vector<Case> cases = {
        {"version 0 fill, kind first then colour", true, Block(0, {0x01, 0xFF, 0x11, 0x22, 0x33, 0x01}), 0, 1},
        {"version 0 fill of kind 3 skips the rest", true, Block(0, {0x03, 0xAA, 0xBB}), 0, 3},
        {"unknown fill kind", true, Block(1, {0xFF, 0, 0, 0xFF, 0x00, 0x04}), 3, 4},
        {"unknown fill version is skipped silently", true, Block(7, {1, 2, 3}), 0, 1},
        {"fill block size below 4", true, Bytes{0x01, 0x02, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 1}, 2, 1},
        {"fill block past its chunk", true, Bytes{0x01, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 1}, 2, 1},
        {"2^35 - 1 stops in a short block", true,
         Block(1, {0xFF, 0, 0, 0xFF, 0, 2, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6}), 2, 2},
        {"unknown line version", false, Block(2, {1, 2}), Chunks::kReadWarningSkipped, 0},
        {"line style above 5 skips to the block end", false, Block(1, {0x01, 0xFF, 0, 0, 0xFF, 0x09, 0xEE}), 0, 9},
        {"version 0 line", false, Block(0, {0x01, 0xFF, 0, 0, 0xFF, 0x03, 0, 0, 0x20, 0x41, 0x02, 0, 1}), 0, 2},
        {"line block size below 4", false, Bytes{0x01, 0x00, 0, 0, 0, 0x01}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t end = 0;
        // Bytes after the block show where the reader stopped.
        Bytes bytes = c.bytes;
        bytes.push_back(0x5C);
        // The block's chunk ends where the block claims to.
        const auto readInChunk = [&](auto& record) {
            Archivers::BufferStreamRO in(bytes.data(), bytes.size());
            // The limit is one byte less than the stream holds, so a reader that ignores it could
            // run into the marker byte.
            const std::uint32_t res = record.ReadChunk(in, c.bytes.size());
            end = in.GetPos();
            return res;
        };
        if (c.fill) {
            FillProperties f;
            EXPECT_EQ(readInChunk(f), c.result);
            EXPECT_EQ(f.kind, c.kindOrStyle);
        } else {
            LineProperties l;
            EXPECT_EQ(readInChunk(l), c.result);
            EXPECT_EQ(l.style, c.kindOrStyle);
        }
        // After success or a skip the reader must stand exactly at the block's end, or whatever
        // follows would be misread. After an error the position is left open.
        if (c.result == 0 || c.result == Chunks::kReadWarningSkipped) {
            EXPECT_EQ(end, c.bytes.size());
        }
    }
    FillProperties v0;
    ASSERT_EQ(ReadBlock(v0, Block(0, {0x01, 0xFF, 0x11, 0x22, 0x33, 0x01})), 0u);
    // The body 01 FF 11 22 33 01 splits into kind 1, colour 0xFF112233 and fill rule 1.
    EXPECT_EQ(v0.color, 0xFF112233u);
    EXPECT_EQ(v0.fillRule, 1);

    // An old block's kind 128 saves as none, which version 1 reads, not as the unknown kind.
    FillProperties odd;
    ASSERT_EQ(ReadBlock(odd, Block(0, {0x80})), 0u);
    // The odd kind is kept in memory as read, and it is the writer that replaces it with 0.
    // Written as 128 it would come back with result 3.
    EXPECT_EQ(odd.kind, 128);
    FillProperties saved;
    EXPECT_EQ(ReadBlock(saved, BlockOf(odd)), 0u);
    EXPECT_EQ(saved.kind, 0);
    // Likewise a line style above 5 saves as plain with its width.
    LineProperties oddLine;
    // In this version 0 body, 0x03 is the width, the next four bytes are the miter limit 10.0f and
    // 0x09 is the style.
    ASSERT_EQ(ReadBlock(oddLine, Block(0, {0x01, 0xFF, 0, 0, 0xFF, 0x03, 0, 0, 0x20, 0x41, 0x09, 0, 1})), 0u);
    EXPECT_EQ(oddLine.style, 9);
    LineProperties savedLine;
    EXPECT_EQ(ReadBlock(savedLine, BlockOf(oddLine)), 0u);
    // Style and width are compared as one pair, so a failure prints both.
    EXPECT_EQ((std::vector<float>{float(savedLine.style), savedLine.width}), (std::vector<float>{0, 3}));
}

TEST(BrushwiseFillLine, ExtensionObjectsRoundTripAndMissingOnesWriteAnEmptyOne)
{
    FillProperties fill;
    fill.kind = 3;
    // 300 does not fit in one byte, and the zero between other values shows that it is neither
    // dropped nor taken as an end.
    fill.extensionParams = {1, 300, 0, 7};
    // The first argument is the extension's type number and the second its raw payload, which must
    // come back unchanged.
    fill.extension = std::make_shared<GenericDUveFill>(2, Bytes{9, 8, 7});
    FillProperties fillBack;
    const Bytes fillBlock = BlockOf(fill);
    ASSERT_EQ(ReadBlock(fillBack, fillBlock), 0u);
    EXPECT_TRUE(SameFill(fill, fillBack));
    // Writing the copy again must give identical bytes, which also catches a loss in something
    // SameFill might not compare.
    EXPECT_EQ(BlockOf(fillBack), fillBlock);

    LineProperties line;
    line.style = 5;
    line.extension = std::make_shared<GenericDUveLine>(11, Bytes{1, 2});
    LineProperties lineBack;
    ASSERT_EQ(ReadBlock(lineBack, BlockOf(line)), 0u);
    EXPECT_TRUE(SameLine(line, lineBack));

    // Without their objects both records still save, and read back to the same bytes.
    fill.extension = nullptr;
    line.extension = nullptr;
    FillProperties f;
    ASSERT_EQ(ReadBlock(f, BlockOf(fill)), 0u);
    // Bytes are compared here because the record read back may hold an empty extension where the
    // original had none, and both must save alike.
    EXPECT_EQ(BlockOf(f), BlockOf(fill));
    LineProperties l;
    ASSERT_EQ(ReadBlock(l, BlockOf(line)), 0u);
    EXPECT_EQ(BlockOf(l), BlockOf(line));
    // A style-5 block that ends at the object holds none.
    LineProperties none;
    // The body stops right after style 5, where the object would begin. This is accepted and
    // leaves the extension null.
    EXPECT_EQ(ReadBlock(none, Block(1, {0x01, 0xFF, 0, 0, 0xFF, 0x05})), 0u);
    EXPECT_EQ(none.style, 5);
    EXPECT_FALSE(none.extension);
    // Saving a style 5 line without an extension must again give a block that reads with result 0.
    EXPECT_EQ(ReadBlock(none, BlockOf(none)), 0u);
}

TEST(BrushwiseFillLine, OutlineFiltersChangeKindsAndStylesByMode)
{
    // The two extensions differ in type, 2 and 5, because mode 3 treats them differently.
    const auto ext = std::make_shared<GenericDUveFill>(2, Bytes{});
    const auto otherExt = std::make_shared<GenericDUveFill>(5, Bytes{});
    struct FillCase {
        int mode;
        std::int32_t kind;
        std::shared_ptr<REVodFill> extension;
        std::int32_t after;
    };
    // Mode 0 removes the fill. Mode 1 does too but spares kind 3. Mode 2 turns gradients and
    // extensions into a solid fill and leaves an absent fill absent. Mode 3 makes an extension of
    // type 2 solid, while type 5 or a missing object stays as it was. Mode 9 stands for an unknown
    // mode, which changes nothing.
    const std::vector<FillCase> fills = {
        {0, 1, nullptr, 0}, {0, 3, nullptr, 0}, {1, 1, nullptr, 0}, {1, 2, nullptr, 0}, {1, 3, nullptr, 3},
        {2, 2, nullptr, 1}, {2, 3, nullptr, 1}, {2, 0, nullptr, 0}, {3, 3, ext, 1},     {3, 3, otherExt, 3},
        {3, 3, nullptr, 3}, {9, 2, nullptr, 2},
    };
    for (const FillCase& c : fills) {
        FillProperties f;
        f.kind = c.kind;
        f.extension = c.extension;
        FillProperties::FilterFillForOutlineMode(f, c.mode);
        EXPECT_EQ(f.kind, c.after) << "mode " << c.mode << " kind " << c.kind;
    }
    struct LineCase {
        int mode;
        std::int32_t style;
        std::uint8_t extensionType; // 0: none
        std::int32_t after;
    };
    // Modes 0 and 1 leave the style alone and mode 2 resets it to plain. Mode 3 resets style 5
    // when the extension has type 11, so type 4 or no extension keeps it.
    for (const LineCase& c : std::vector<LineCase>{
             {0, 3, 0, 3}, {1, 3, 0, 3}, {2, 3, 0, 0}, {2, 5, 0, 0}, {3, 5, 11, 0}, {3, 5, 4, 5}, {3, 5, 0, 5}}) {
        LineProperties l;
        l.style = c.style;
        // Type 0 leaves the pointer null, which the filter has to accept for style 5.
        if (c.extensionType)
            l.extension = std::make_shared<GenericDUveLine>(c.extensionType, Bytes{});
        LineProperties::FilterLineForOutlineMode(l, c.mode);
        EXPECT_EQ(l.style, c.after) << "mode " << c.mode << " style " << c.style;
    }
}
