// The document property and notes chunks and sizing a document around a drawing.
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/IO/VectorDrawingDocProperties.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Props = CVectorDrawingDocProperties;

Bytes PropsChunk(const Props& p)
{
    Archivers::MemoryStreamRW out;
    p.WriteChunk(out);
    return out.Bytes();
}

Bytes NotesChunk(const Props& p)
{
    Archivers::MemoryStreamRW out;
    p.WriteNotesChunk(out);
    return out.Bytes();
}

// Answers whether the reader accepted the chunk. The stream reads from the caller's bytes, which
// stay alive for the whole call.
bool ReadProps(const Bytes& bytes, Props& p)
{
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    return p.ReadChunk(in);
}

Props RoundTripped(const Props& p)
{
    Props back;
    // An expectation, because the fatal assertions need a function that returns void. After a
    // failure the caller gets a block that may hold defaults.
    EXPECT_TRUE(ReadProps(PropsChunk(p), back));
    return back;
}

Props SampleQuiltBlock()
{
    Props p;
    p.documentType = Props::QuiltBlockDocument;
    p.width = 300;
    p.height = 200;
    // The values include both ends of the signed 32-bit range. The lowest is written as
    // -2147483647 - 1 because 2147483648 does not fit an int before the minus sign applies.
    p.quiltBlock = {L"block \x263A", L"", -7, 2147483647, {{-1, 2}, {-2147483647 - 1, 0}}, {-5, 0, 5, 64, -64}};
    return p;
}

} // namespace

TEST(DocProperties, ChunksAreWrittenByteForByte)
{
    Props sized;
    sized.documentType = Props::Sized;
    sized.width = 2000;
    sized.height = 1500;
    // The size counts the 8 header bytes too: 8 + 1 + 2 + 2 = 13. Numbers are stored seven bits to
    // a byte, low part first, with the top bit set while more follow: 0xD0, 0x0F is 80 + 15 * 128
    // = 2000.
    EXPECT_EQ(PropsChunk(sized), (Bytes{0x01, 0x00, 0x00, 0x00, // type 0x0001, version 0
                                        0x0D, 0x00, 0x00, 0x00, // size 13
                                        0x01,                   // document type 1
                                        0xD0, 0x0F,             // width 2000
                                        0xDC, 0x0B}));          // height 1500

    // A hoop document without a hoop still writes a hoop description.
    Props hoop;
    // Size 26 is 8 header bytes, 1 for the type, 2 for the size, 2 for the name length and 13
    // values of one byte.
    EXPECT_EQ(PropsChunk(hoop), (Bytes{0x01, 0x00, 0x00, 0x00, 0x1A, 0x00, 0x00, 0x00, // header, size 26
                                       0x00,       // document type 0
                                       0x00, 0x00, // the effective size
                                       0x00, 0x00, // an empty name
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // thirteen values
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    const Props back = RoundTripped(hoop);
    // The description is written even when no hoop was set, so reading it back marks a hoop as
    // present.
    EXPECT_TRUE(back.hoopPresent);

    Props notes;
    notes.notes1 = L"ab";
    // A text is a 16-bit count followed by 16-bit characters, low byte first. The size is 8 + 2 +
    // 4 + 2 = 16.
    EXPECT_EQ(NotesChunk(notes), (Bytes{0x02, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, // type 2, size 16
                                        0x02, 0x00, 0x61, 0x00, 0x62, 0x00,             // "ab"
                                        0x00, 0x00}));                                  // an empty text
}

TEST(DocProperties, HoopValuesAndQuiltBlocksRoundTripExactly)
{
    Props hoop;
    hoop.hoopPresent = true;
    const std::wstring name = L"Hoop 260 x 160";
    std::copy(name.begin(), name.end(), hoop.hoop.name.begin());
    // The first two values are the hoop's width and height, and the ninth, here 1, turns the hoop.
    // The two values with the top bit set show that nothing is lost in storage when doubling takes
    // them past 32 bits.
    hoop.hoop.values = {1600, 2600, 0xFFFFFFFFu, 3, 4, 5, 0x80000000u, 7, 1, 10, 11, 0, 13};
    const Props back = RoundTripped(hoop);
    EXPECT_EQ(back.hoop, hoop.hoop); // a doubled 2^32 - 1 is stored as 2^33 - 2 and read back
    // Turned: the hoop's height is the document's width.
    EXPECT_EQ(back.GetHoopSize(), (CommonTypes::SizeI{2600, 1600}));
    // The centre follows the turned size: half of 2600 by 1600.
    EXPECT_EQ(CentreOfDocProps(back), (CommonTypes::PointF{1300, 800}));
    hoop.hoop.values[8] = 0;
    EXPECT_EQ(hoop.GetHoopSize(), (CommonTypes::SizeI{1600, 2600}));
    // Without a hoop the size falls back to the document's own width and height, here 3 and the
    // default 0.
    hoop.hoopPresent = false;
    hoop.width = 3;
    EXPECT_EQ(hoop.GetHoopSize(), (CommonTypes::SizeI{3, 0}));

    const Props quilt = SampleQuiltBlock();
    const Props q = RoundTripped(quilt);
    EXPECT_EQ(q.quiltBlock, quilt.quiltBlock);
    EXPECT_EQ(q.GetHoopSize(), (CommonTypes::SizeI{300, 200}));

    Props five;
    // Type 5 is reached through a cast, and the round trip has to keep the number as it is. Its
    // size comes from width and height, as for a sized document.
    five.documentType = static_cast<Props::DocumentType>(5);
    five.width = 70;
    five.height = 80;
    const Props f = RoundTripped(five);
    EXPECT_EQ(f.documentType, 5);
    EXPECT_EQ(f.GetHoopSize(), (CommonTypes::SizeI{70, 80}));

    Props notes;
    // 65535 is the largest length a 16-bit count can hold.
    notes.notes1 = std::wstring(65535, L'n');
    notes.notes2 = L"\x263A";
    Props notesBack;
    const Bytes n = NotesChunk(notes);
    Archivers::BufferStreamRO in(n.data(), n.size());
    ASSERT_TRUE(notesBack.ReadNotesChunk(in));
    EXPECT_EQ(notesBack.notes1, notes.notes1);
    EXPECT_EQ(notesBack.notes2, notes.notes2);
}

TEST(DocProperties, AHoopNameThatFillsTheFieldIsCutAndNeverReadPast)
{
    // A name of 200 characters written by hand (the writer never makes one).
    Bytes chunk = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC8, 0x00};
    for (int i = 0; i < 200; ++i)
        chunk.insert(chunk.end(), {std::uint8_t('a' + i % 26), 0x00});
    chunk.insert(chunk.end(), 13, 0x01);
    // The chunk is 13 + 400 + 13 = 426 bytes long, or 0x01AA, so the low byte 0xAA goes into byte
    // 4 and 0x01 into byte 5. It is patched in afterwards because the size includes the name.
    chunk[4] = static_cast<std::uint8_t>(chunk.size());
    chunk[5] = static_cast<std::uint8_t>(chunk.size() >> 8);
    Props once;
    ASSERT_TRUE(ReadProps(chunk, once));
    // Character 158 is the last one kept: 158 % 26 is 2, so it is a 'c'. The place after it holds
    // the terminator, and the rest of the 200 characters is dropped.
    EXPECT_EQ(once.hoop.name[158], L'a' + 158 % 26);
    EXPECT_EQ(once.hoop.name[159], L'\0');
    const Props twice = RoundTripped(once);
    EXPECT_EQ(twice.hoop.name, once.hoop.name);
    // A field set full without its terminator is measured to its end.
    Props full = once;
    // No terminator is left anywhere in the field, so the writer has to stop at the end of the
    // array.
    full.hoop.name.fill(L'z');
    EXPECT_EQ(RoundTripped(full).hoop.name[158], L'z');
}

TEST(DocProperties, DamagedChunksAnswerFalseAndLeaveTheBlock)
{
    const Bytes quilt = PropsChunk(SampleQuiltBlock());
    Props kept;
    kept.notes1 = L"kept";
    kept.width = 9;
    // Cuts the chunk at each length short of the full one, from empty to one byte missing. A
    // reader that stored values while still parsing would show here as a changed width or quilt
    // block.
    for (std::size_t cut = 0; cut < quilt.size(); ++cut) {
        Props p = kept;
        EXPECT_FALSE(ReadProps(Bytes(quilt.begin(), quilt.begin() + std::ptrdiff_t(cut)), p)) << cut;
        EXPECT_EQ(p.width, 9u) << cut;
        EXPECT_EQ(p.quiltBlock, QuiltBlock{}) << cut;
        EXPECT_EQ(p.notes1, L"kept");
    }
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The version 1 row matches the valid 2000 by 1500 chunk except for its version number. In the
    // last row a size of 10 covers the header, the type and the first byte of the width, so the
    // width's second byte lies outside the chunk.
    const std::vector<Case> cases = {
        {"notes chunk", NotesChunk(kept)},
        {"version 1", {0x01, 0x00, 0x01, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x01, 0xD0, 0x0F, 0xDC, 0x0B}},
        // 2^35 - 1 points claimed in a short body: refused before the list is sized.
        {"huge point count",
         {0x01, 0x00, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF,
          0xFF, 0xFF, 0xFF, 0x7F}},
        // A value whose bytes run past the chunk's end.
        {"size below the body", {0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x01, 0xD0, 0x0F, 0xDC, 0x0B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Props p = kept;
        EXPECT_FALSE(ReadProps(c.bytes, p));
        EXPECT_EQ(p.width, 9u);
    }
    Props notes = kept;
    // The reverse mix-up: the notes reader is given a property chunk and has to refuse it by its
    // type.
    Archivers::BufferStreamRO in(quilt.data(), quilt.size());
    EXPECT_FALSE(notes.ReadNotesChunk(in));
    EXPECT_EQ(notes.notes1, L"kept");

    // Every type byte reads without harm.
    for (int type = 0; type < 256; ++type) {
        Bytes b = PropsChunk(SampleQuiltBlock());
        // Byte 8 is the document type, the first byte after the header. The body stays that of a
        // quilt block, so for other types it is read under the wrong layout. The answer is ignored
        // because either result is acceptable.
        b[8] = static_cast<std::uint8_t>(type);
        Props p;
        ReadProps(b, p);
    }
}

TEST(DocProperties, TheDocumentIsSizedAroundTheDrawingAndTheDrawingCentred)
{
    CRoot root;
    auto path = std::make_shared<CBezierPath>();
    path->AddSplitUpCurve(std::vector<PointF>{{10, 20}, {110, 20}, {110, 70}, {10, 70}, {10, 20}},
                          std::vector(5, Corner));
    // With the line off the measured box is just that of the points, 100 by 50.
    path->line.enabled = false;
    root.ChildAdd(path);
    Props p;
    p.hoopPresent = true;
    p.hoop.values[0] = 77;
    AdjustDocPropsForDesign(root, p, Props::Sized);
    EXPECT_EQ(p.documentType, Props::Sized);
    // The page is a tenth larger than the drawing: 100 by 50 gives 110 by 55.
    EXPECT_EQ(p.width, 110u);
    EXPECT_EQ(p.height, 55u);
    // Sizing the document leaves the hoop description in place.
    EXPECT_EQ(p.hoop.values[0], 77u);
    // The page centre is (55, 27.5) and the drawing's is (60, 45), so the path moves by (-5,
    // -17.5). Its box then starts at (5, 2.5), leaving equal margins on opposite sides.
    EXPECT_EQ(path->GetTransform().m[0][2], -5.0f);
    EXPECT_EQ(path->GetTransform().m[1][2], -17.5f);
    EXPECT_EQ(GetBBoxRecurse(root, true, CMatrix3x3{}), (RectF{5, 2.5f, 100, 50}));

    // A path node handed alone moves itself.
    auto alone = std::make_shared<CBezierPath>();
    alone->AddSplitUpCurve(std::vector<PointF>{{0, 0}, {10, 10}}, {Corner, Corner});
    alone->line.enabled = false;
    AdjustDocPropsForDesign(*alone, p, Props::Sized2);
    EXPECT_EQ(p.width, 11u);
    // A 10 by 10 drawing on an 11 by 11 page moves by half a unit.
    EXPECT_EQ(alone->GetTransform().m[0][2], 0.5f);

    // Nothing to measure: block and drawing unchanged.
    CRoot empty;
    CRoot emptyGroup;
    emptyGroup.ChildAdd(std::make_shared<CGroup>());
    // One root has no children and the other holds a group without shapes. Both keep the type and
    // width set by the call before.
    for (CRoot* r : {&empty, &emptyGroup}) {
        Props q = p;
        AdjustDocPropsForDesign(*r, q, Props::QuiltBlockDocument);
        EXPECT_EQ(q.documentType, Props::Sized2);
        EXPECT_EQ(q.width, 11u);
    }
    EXPECT_EQ(emptyGroup.Children()[0]->GetTransform().m[0][2], 0.0f);
}

// QOR_BWD_SEED_DIR=<folder> writes property and notes chunks there as fuzz seeds
// (brushwise_doc_properties/).
TEST(DocPropertiesSeeds, WritesFuzzSeedsWhenAsked)
{
    const char* dir = std::getenv("QOR_BWD_SEED_DIR");
    // An empty value counts as unset, since it would otherwise put the seeds into a folder
    // relative to the current one.
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_BWD_SEED_DIR is not set";
    const std::filesystem::path folder = std::filesystem::path(dir) / "brushwise_doc_properties";
    std::filesystem::create_directories(folder);
    // A seed file is the property chunk followed directly by the notes chunk of the same block.
    auto write = [&](const char* name, const Props& p) {
        Bytes b = PropsChunk(p);
        const Bytes n = NotesChunk(p);
        b.insert(b.end(), n.begin(), n.end());
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    Props quilt = SampleQuiltBlock();
    quilt.notes1 = L"first";
    quilt.notes2 = L"second \x263A";
    write("quilt_block.bin", quilt);
    Props hoop;
    hoop.hoopPresent = true;
    hoop.hoop.name[0] = L'H';
    hoop.hoop.values = {1600, 2600, 0xFFFFFFFFu, 3, 4, 5, 6, 7, 1, 10, 11, 0, 13};
    write("hoop.bin", hoop);
    Props sized;
    sized.documentType = Props::Sized;
    sized.width = 2000;
    sized.height = 1500;
    write("sized.bin", sized);
}
