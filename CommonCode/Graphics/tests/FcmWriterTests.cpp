/*
 * Writes cutting files into memory and checks them byte by byte, then checks the steps that
 * prepare the points. A file is a header with two names, a 1-bit thumbnail, and a cut section
 * whose offset table leads to the pieces. Design coordinates are multiplied by 10 on the way into
 * the file, and points are stored relative to their piece's centre. The offsets used by the later
 * tests follow from the layout spelt out in the first one, so a change of layout touches them all.
 */
#include "Graphics/Vectors/FcmWriter.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace QorSoftware;
using namespace QorSoftware::Graphics;
using Archivers::MemoryStreamRW;

namespace {

using Lists = std::vector<std::vector<PointF>>;

// Low byte first by shifting, so the expected bytes do not depend on the machine's own byte order.
void AppendU32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Each byte is widened before it is shifted, so the top byte does not overflow a signed int. The
// caller must make sure that four bytes exist at the offset.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::vector<uint8_t> Write(const Lists& lists, const std::string& name)
{
    MemoryStreamRW stream;
    FCMPointSource source;
    // The source holds only a pointer, so the lists must outlive the call that reads them.
    source.floatPointLists = &lists;
    EXPECT_TRUE(WriteFCM(source, stream, name));
    return stream.GetBytes();
}

// Thumbnail pixel (x, y): true when black. The BMP starts at offset 37 + 2N.
bool ThumbnailPixel(const std::vector<uint8_t>& file, size_t bmpAt, int x, int y)
{
    // Pixels start after 62 header bytes; 92 bits are padded to 12 bytes a row, and the bottom row
    // comes first. Palette entry 1 is white, so a clear bit is black. Pixel (8, 4) is found at 62
    // + 95 x 12 + 1 = 1203, in bit 0x80.
    return (file[bmpAt + 62 + (99 - y) * 12 + x / 8] & (0x80 >> (x % 8))) == 0;
}

} // namespace

TEST(FcmWriter, WorkedExampleByteByByte)
{
    const Lists square{{{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}}};
    const std::vector<uint8_t> file = Write(square, "A");
    // 37 + 2 header bytes and 1262 of thumbnail make 1301; the cut section adds 40 + 6 for one
    // piece and the 140 bytes of the piece itself.
    ASSERT_EQ(file.size(), 1487u);

    std::vector<uint8_t> header{
        '#', 'F', 'C', 'M', '0', '1', '0', '0', // format tag
        0x01, 0x84, 0xD7, 0x17,                 // constant
        0x0D, 0x05, 0x00, 0x00,                 // header length 1301 - 8
        'A', 0, 0, 0, 0, 0, 0, 0,               // short name
        0x01,                                   // long name: 1 UTF-16 unit
        'A', 0x00,                              //   "A"
        0x01, 0x20, 0x00, 0x01, 0x20, 0x00, 0x03, 0x03, // constant
        0xEE, 0x04, 0x00, 0x00,                 // thumbnail length 1262
    };
    ASSERT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 37 + 2), header);

    const std::vector<uint8_t> bmpHeader{
        0x42, 0x4D, 0xEE, 0x04, 0x00, 0x00, // "BM", file size 1262
        0x00, 0x00, 0x00, 0x00,             // reserved
        0x3E, 0x00, 0x00, 0x00,             // pixels at 62
        0x28, 0x00, 0x00, 0x00,             // info header 40
        0x5C, 0x00, 0x00, 0x00,             // width 92
        0x64, 0x00, 0x00, 0x00,             // height 100, bottom-up
        0x01, 0x00, 0x01, 0x00,             // 1 plane, 1 bit
        0x00, 0x00, 0x00, 0x00,             // no compression
        0x00, 0x00, 0x00, 0x00,             // image size 0
        0xC4, 0x0E, 0x00, 0x00,             // 3780 pixels per metre
        0xC4, 0x0E, 0x00, 0x00,             //
        0x02, 0x00, 0x00, 0x00,             // 2 colours
        0x02, 0x00, 0x00, 0x00,             // 2 important
        0x00, 0x00, 0x00, 0xFF,             // black
        0xFF, 0xFF, 0xFF, 0xFF,             // white
    };
    const size_t bmp = 39;
    ASSERT_EQ(std::vector<uint8_t>(file.begin() + bmp, file.begin() + bmp + 62), bmpHeader);
    // The square (1000..2000 file units) maps to pixels 8..11 by 4..7.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 92; ++x) {
            // Only the outline is drawn: of the 4 x 4 pixels the inner four stay white.
            const bool edge = x >= 8 && x <= 11 && y >= 4 && y <= 7 && (x == 8 || x == 11 || y == 4 || y == 7);
            ASSERT_EQ(ThumbnailPixel(file, bmp, x, y), edge) << x << "," << y;
        }

    std::vector<uint8_t> cut{0x31, 0x57, 0x45, 0x42, 0x64, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00};
    // There is one offset more than there are pieces: 0 is where the piece starts and 140 is where
    // it ends.
    for (uint32_t v : {0u, 29667u, 29880u, 700u, // fixed fields
                       1u,                        // one piece
                       0u, 140u,                  // offsets
                       1u})                       // piece count again
        AppendU32(cut, v);
    cut.push_back(0x00); // piece index 0
    cut.push_back(0x00);
    std::vector<uint8_t> piece;
    for (uint32_t v : {0u, 0u, 1000u, 1000u, 1u}) // width, height 1000
        AppendU32(piece, v);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 1500.0f, 1500.0f}) { // identity, centre
        uint32_t bits;
        // Copying the bytes gives the float's bit pattern, where a cast would convert its value.
        std::memcpy(&bits, &f, 4);
        AppendU32(piece, bits);
    }
    for (uint32_t v : {0u, 0u, 4u, 4u})
        AppendU32(piece, v);
    for (uint8_t c : {uint8_t(0x01), uint8_t('A'), uint8_t('0'), uint8_t('1')}) // identifier A01
        piece.push_back(c);
    // The length counts from the field after it to the end of the piece: 140 - 72 = 68.
    for (uint32_t v : {1u, 68u, 4u, 6u, 1u, 0u, 0u}) // length 68, closed, one sequence
        AppendU32(piece, v);
    // Points are relative to the centre (1500, 1500), so the corner (1000, 1000) becomes (-500,
    // -500). The start is stored apart, and the fourth point returns to it, which closes the
    // shape.
    for (int32_t v : {-500, -500, 0, 4, 500, -500, 500, 500, -500, 500, -500, -500}) // start, kind, count, points
        AppendU32(piece, static_cast<uint32_t>(v));
    ASSERT_EQ(piece.size(), 140u);
    cut.insert(cut.end(), piece.begin(), piece.end());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 1301, file.end()), cut);

    // An independent reader accepts the thumbnail as a 92 x 100 picture.
    if (QorTest::HaveTool("identify")) {
        const QorTest::TempFolder folder("fcm_thumb");
        const auto path = folder.file("thumb.bmp");
        // The temporary stream is destroyed at the end of this statement, so the file is complete
        // and closed before the tool reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data() + bmp), 1262);
        // grep matches the whole line and supplies the exit status, so 0 means exactly this size
        // was printed.
        EXPECT_EQ(std::system(("identify -format '%w %h' '" + path.string() + "' | grep -qx '92 100'").c_str()), 0);
    }
}

TEST(FcmWriter, RefusedWritesAreReported)
{
    class FullStream final : public IArchiverStream {
    public:
        std::size_t Read(void*, std::size_t) override { return 0; }
        // Accepts only half of every block, as a full disk might, so the writer has to compare the
        // count it gets back with the count it asked for.
        std::size_t Write(const void*, std::size_t count) override { return count / 2; }
        std::uint64_t GetPos() override { return 0; }
        void SetPos(std::uint64_t) override {}
        bool Flush() override { return true; }
        std::uint64_t GetSize() override { return 0; }
        bool IsEOF() override { return true; }
    } stream;
    const Lists square{{{0, 0}, {10, 0}, {10, 10}}};
    FCMPointSource source;
    source.floatPointLists = &square;
    EXPECT_FALSE(WriteFCM(source, stream, "x"));
}

TEST(FcmWriter, EmptyFileHasNoThumbnailAndNoPieces)
{
    const std::vector<uint8_t> file = Write({}, "");
    // Without a name, thumbnail or pieces, 37 fixed header bytes and 40 of the cut section remain.
    ASSERT_EQ(file.size(), 37u + 40u);
    EXPECT_EQ(U32At(file, 12), 29u);          // H - 8
    EXPECT_EQ(file[24], 0);                   // N
    EXPECT_EQ(U32At(file, 33), 0u);           // T
    EXPECT_EQ(U32At(file, 37 + 28), 0u);      // n
    EXPECT_EQ(U32At(file, 37 + 32), 0u);      // single offset 0
    EXPECT_EQ(U32At(file, 37 + 36), 0u);      // n again
}

TEST(FcmWriter, ShortAndLongNames)
{
    const Lists none;
    const auto spaced = Write(none, "My Cut 1");
    // The short name leaves out spaces and is filled to 8 bytes with zeros. The explicit length is
    // needed because a plain literal would end at the first zero.
    EXPECT_EQ(std::string(spaced.begin() + 16, spaced.begin() + 24), std::string("MyCut1\0\0", 8));
    EXPECT_EQ(spaced[24], 8);
    // The long name keeps its spaces: the third 16-bit unit starts at 25 + 2 x 2.
    EXPECT_EQ(spaced[25 + 2 * 2], ' ');

    const auto accented = Write(none, "\xC3\xA9t\xC3\xA9"); // "été"
    // Letters outside ASCII are left out of the short name but kept in the long one, where é is
    // the unit 0x00E9.
    EXPECT_EQ(std::string(accented.begin() + 16, accented.begin() + 24), std::string("t\0\0\0\0\0\0\0", 8));
    ASSERT_EQ(accented[24], 3);
    EXPECT_EQ(accented[25], 0xE9);

    // A character beyond 16 bits is dropped, not split into two units, so two units remain. The
    // literal is in two parts because the b would otherwise be read as part of the hex escape.
    const auto emoji = Write(none, "a\xF0\x9F\x98\x80" "b"); // a, U+1F600, b
    ASSERT_EQ(emoji[24], 2);
    EXPECT_EQ(emoji[25], 'a');
    EXPECT_EQ(emoji[27], 'b');

    const auto longName = Write(none, std::string(300, 'x'));
    // The unit count has a single byte, so 300 characters are cut to 255.
    EXPECT_EQ(longName[24], 255);
    EXPECT_EQ(longName.size(), 37u + 2 * 255 + 40u);
}

TEST(FcmWriter, PieceNamesClosureAndLength)
{
    // 26 letters with 99 numbers each name 2574 pieces, so one more shows that the names start
    // again at A01.
    Lists many(2575, std::vector<PointF>{{10, 10}, {20, 10}, {20, 20}});
    many[1].push_back(many[1].front());
    const auto file = Write(many, "n");
    const size_t H = 37 + 2 + 1262;
    const size_t n = many.size();
    // The cut section's fixed part takes 40 bytes, and each piece adds a 4-byte offset and a
    // 2-byte index.
    const size_t first = H + 40 + 6 * n;
    // Table offsets count from the first piece, not from the start of the file.
    auto pieceAt = [&](size_t i) { return first + U32At(file, H + 32 + 4 * i); };
    // Byte 60 of a piece holds the identifier's length, so its three characters start at 61.
    auto id = [&](size_t i) { return std::string(file.begin() + pieceAt(i) + 61, file.begin() + pieceAt(i) + 64); };
    EXPECT_EQ(id(0), "A01");
    EXPECT_EQ(id(98), "A99");
    EXPECT_EQ(id(99), "B01");
    EXPECT_EQ(id(2573), "Z99");
    EXPECT_EQ(id(2574), "A01");
    EXPECT_EQ(U32At(file, pieceAt(0) + 76), 3u); // open
    EXPECT_EQ(U32At(file, pieceAt(1) + 76), 6u); // closed
    // The first point is the start and is not counted again: three points leave two of 8 bytes
    // each, and closing the shape adds a third.
    EXPECT_EQ(U32At(file, pieceAt(0) + 68), 36u + 8 * 2);
    EXPECT_EQ(U32At(file, pieceAt(1) + 68), 36u + 8 * 3);
    // The last piece is open, so it takes 72 + 36 + 16 = 124 bytes and must end exactly where the
    // file does.
    EXPECT_EQ(file.size(), pieceAt(n - 1) + 36 + 8 * 2 + 72);
}

TEST(FcmWriter, ThumbnailDropsPixelsBeyondTheBitmap)
{
    // x = 2851.4 design units is 28514 file units: column 92 and beyond.
    const auto file = Write({{{2851.4f, 100}, {2900, 100}}, {{0, 0}, {0, 0.01f}}}, "t");
    // Scanning the whole bitmap also catches a dropped pixel that turns up somewhere else.
    for (int x = 0; x < 92; ++x) {
        for (int y = 0; y < 100; ++y) {
            if (!(x == 5 && y == 1)) {
                ASSERT_FALSE(ThumbnailPixel(file, 39, x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(ThumbnailPixel(file, 39, 5, 1)); // both ends on one pixel
}

TEST(FcmWriter, CurvedOutlinesBecomeBezierSequences)
{
    const Lists circleish{{{0, 0}, {100, -50}, {200, 0}, {250, 100}, {200, 200}, {100, 250}, {0, 200}}};
    // One flag for each point; here only the two ends are set and the points between them are left
    // to form a curve.
    const std::vector<std::vector<int32_t>> flags{{1, 0, 0, 0, 0, 0, 1}};
    FCMPointSource source;
    source.floatPointLists = &circleish;
    const auto groups = MakeFcmPointSequenceGroups(source, flags);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].sequences.size(), 1u);
    EXPECT_EQ(groups[0].sequences[0].kind, 1);
    // Each Bezier segment adds two control points and an end point, its start being the end of the
    // one before.
    EXPECT_EQ(groups[0].sequences[0].points.size() % 3, 0u);
    EXPECT_EQ(groups[0].start.x, 0.0f);
    EXPECT_FALSE(groups[0].outline.empty());

    MemoryStreamRW stream;
    ASSERT_TRUE(WriteFCM(source, flags, stream, "c"));
    const auto& file = stream.GetBytes();
    // One unit of name and one piece put the first piece at 1301 + 46 = 1347.
    const size_t piece = 37 + 2 + 1262 + 40 + 6;
    EXPECT_EQ(U32At(file, piece + 100), 1u);
    // For curves the stored count is the number of segments, whereas the straight sequence of the
    // worked example stores its number of points.
    EXPECT_EQ(U32At(file, piece + 104), groups[0].sequences[0].points.size() / 3);
}

TEST(FcmPoints, GroupsOfStraightAndIntegerLists)
{
    // A triangle, a single point and an empty list: only the first has anything to cut, so one
    // group is expected.
    const std::vector<std::vector<PointI>> ints{{{50, 20}, {60, 20}, {60, 30}}, {{1, 1}}, {}};
    // Integer lists win when both kinds are given, so these points must not turn up in the result.
    const Lists ignored{{{9, 9}, {8, 8}}};
    FCMPointSource source;
    source.intPointLists = &ints;
    source.floatPointLists = &ignored;
    const auto groups = MakeFcmPointSequenceGroups(source, {{1, 1, 1}, {1}, {}});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].start.x, 500.0f);
    EXPECT_EQ(groups[0].start.y, 200.0f);
    EXPECT_EQ(groups[0].sequences[0].kind, 0);
    // The start is kept apart from the sequence, so three points leave two here, while the outline
    // holds all three.
    EXPECT_EQ(groups[0].sequences[0].points.size(), 2u);
    EXPECT_EQ(groups[0].outline.size(), 3u);
    // Flags shorter than the lists: only the paired lists count.
    EXPECT_TRUE(MakeFcmPointSequenceGroups(source, {}).empty());
}

TEST(FcmPoints, PlacementCentredThenTopLeftElseRefused)
{
    EXPECT_EQ(WriteFCMBoundsRect().right, 2966);
    EXPECT_EQ(WriteFCMBoundsRect().bottom, 2988);

    Lists centred{{{-1000, -1000}, {1000, 1000}}};
    ASSERT_TRUE(OffsetAndCheckFCMPoints(centred));
    // Half of the 2966 x 2988 area is added first: -1000 + 1483 = 483 and -1000 + 1494 = 494.
    EXPECT_EQ(centred[0][0].x, 483.0f);
    EXPECT_EQ(centred[0][0].y, 494.0f);

    Lists far{{{3000, 100}, {3500, 400}}};
    // Centring would put x at 4483, outside the area, so the top left corner of the points is
    // moved to (2, 2) instead.
    ASSERT_TRUE(OffsetAndCheckFCMPoints(far));
    EXPECT_EQ(far[0][0].x, 2.0f); // moved by (-2998, -98)
    EXPECT_EQ(far[0][0].y, 2.0f);

    Lists wide{{{0, 0}, {3000, 10}}};
    const Lists wideCopy = wide;
    // A width of 3000 fits neither way, and a refused list must keep its points as they were.
    EXPECT_FALSE(OffsetAndCheckFCMPoints(wide));
    EXPECT_EQ(wide[0][1].x, wideCopy[0][1].x);

    // Centred, these become 0 and 2965, the first and last positions allowed.
    Lists edge{{{-1483, 0}, {1482, 0}}};
    EXPECT_TRUE(OffsetAndCheckFCMPoints(edge));
    Lists edgeRight{{{-1482, 0}, {1483, 0}}};
    // Here the right end becomes 2966, which is already outside. The second attempt fails too,
    // since 2 + 2965 = 2967.
    EXPECT_FALSE(OffsetAndCheckFCMPoints(edgeRight));

    Lists empty, blank{{}, {}};
    // Without any point there is nothing to place, whether there are no lists or only empty ones.
    EXPECT_FALSE(OffsetAndCheckFCMPoints(empty));
    EXPECT_FALSE(OffsetAndCheckFCMPoints(blank));
}
