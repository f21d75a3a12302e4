/*
 * Pins the BWD file format from both ends: the exact bytes a save gives, and what a load makes of
 * whole, odd and damaged files. Trees go through SavePFFFV1 into a memory stream and LoadPFFF
 * reads the bytes back; for other input a KeyValueStore is serialized directly or finished bytes
 * are patched. Round trips that compare bytes load without options, since the options change nodes
 * on the way in. A save source holds a plain pointer to its root, so the tree, or the load result
 * owning it, has to outlive the save.
 */
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/IO/KeyValueStore.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Bytes = std::vector<std::uint8_t>;

// SavePFFFV1 returns a value only on failure, so false means success. A failure marks the test as
// failed but does not stop it, and the bytes written so far are still returned.
Bytes Saved(const SavePFFFSource& source)
{
    Archivers::MemoryStreamRW out;
    EXPECT_FALSE(SavePFFFV1(out, source));
    return out.Bytes();
}

// Turns the load options on: nodes get new identities, cardinal paths become curves and unexpected
// line styles are replaced. Nodes read this way need not write back to the same bytes.
LoadPFFFResult Loaded(const Bytes& bytes)
{
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    return LoadPFFF(in, LoadPFFFParams{true, true, static_cast<EFixUnexpectedStyles>(2)});
}

// Without options: nodes keep their identities, so they are written back byte for byte.
LoadPFFFResult LoadedAsStored(const Bytes& bytes)
{
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    return LoadPFFF(in, LoadPFFFParams{});
}

// A BWD file around a store the test builds.
Bytes BwdOf(const KeyValueStore& store, Bytes version = {0, 0})
{
    Bytes b(kPFFFMagic, kPFFFMagic + kPFFFMagicSize);
    b.insert(b.end(), version.begin(), version.end());
    Archivers::MemoryStreamRW out;
    // The serialized store already begins with its byte length and entry count, so only the magic
    // and the two version bytes go in front. The tests that patch bytes rely on this layout.
    SerializeWriteV1(store, out, {});
    b.insert(b.end(), out.Bytes().begin(), out.Bytes().end());
    return b;
}

// The size field, 9, counts the chunk's own 8-byte header as well as the single child-count byte.
const Bytes kEmptyRootChunk = {0x01, 0x01, 0, 0, 0x09, 0, 0, 0, 0};

Bytes TinyPng(std::uint32_t w, std::uint32_t h)
{
    // One opaque colour with unequal red (0x33) and blue (0x99), so a mix-up of the channel order
    // shows in the decoded pixels.
    std::vector<std::uint32_t> argb(std::size_t{w} * h, 0xFF336699u);
    return Graphics::MakeImageIO()->EncodedPngBytesFromARGB(w, h, reinterpret_cast<const std::uint8_t*>(argb.data()),
                                                            w * 4, false, {});
}

} // namespace

// The length field does not count itself or what precedes it: 9 magic bytes, 2 of version and 4 of
// length, then the 37 it announces, make 52. A size, grid or picture that is not set leaves no
// entry at all, and reads back as absent rather than as a default.
TEST(BwdFormat, AnEmptyRootIsThe52ByteFile)
{
    const CRoot root;
    SavePFFFSource source;
    source.root = &root;
    const Bytes expected = {
        '%', 'P', 'F', 'F', 'F', '-', 'v', '1', '%', // magic
        0x00, 0x00,                                   // format version 0
        0x25, 0x00, 0x00, 0x00,                       // store bytes that follow: 37
        0x01, 0x00, 0x00, 0x00,                       // one entry
        0x0F, 0x00, 0x00, 0x00,                       // key length 15
        'b', 'r', 'u', 's', 'h', 'w', 'i', 's', 'e', '-', 'b', 'y', 't', 'e', 's',
        0x00,                                         // blob
        0x09, 0x00, 0x00, 0x00,                       // blob length 9
        0x01, 0x01, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, // root chunk: type, version, size, no children
    };
    ASSERT_EQ(expected.size(), 52u);
    EXPECT_EQ(Saved(source), expected);

    const LoadPFFFResult back = Loaded(expected);
    EXPECT_FALSE(back.error);
    EXPECT_FALSE(back.warnings);
    ASSERT_TRUE(back.root);
    EXPECT_EQ(back.root->ChildCount(), 0u);
    EXPECT_FALSE(back.documentSize);
    EXPECT_FALSE(back.showGrid || back.gridStart || back.gridSize || back.gridDivisions);
    EXPECT_FALSE(back.background);
}

TEST(BwdFormat, PictureSizeGridAndBezierChildrenReadBackEqual)
{
    CRoot root;
    auto bezier = MakeBezierPath();
    bezier->AddSplitUpCurve(std::vector<PointF>{{0, 0}, {4, 9}, {8, 9}, {12, 0}}, {Corner, NonCorner, NonCorner, Corner});
    // The path's bytes are taken now because the root takes ownership just below, after which the
    // local pointer is empty.
    Archivers::MemoryStreamRW pathBytes;
    bezier->WriteChunk(pathBytes);
    const Bytes path = pathBytes.Bytes();
    root.ChildAppend(std::move(bezier));
    SavePFFFSource source;
    source.root = &root;
    // The negative height checks that the sign survives the trip through the store's 64-bit
    // integers.
    source.documentSize = CommonTypes::SizeI{1200, -800};
    source.grid = GridSettings{true, IProperties::GridOrigin::Centre, 12.5f, IProperties::GridDivisions{4}};
    source.backgroundFileBytes = std::make_shared<const Bytes>(TinyPng(3, 2));
    source.backgroundSize = {3, 2};
    const LoadPFFFResult back = LoadedAsStored(Saved(source));
    ASSERT_FALSE(back.error);
    EXPECT_FALSE(back.warnings);
    EXPECT_EQ(back.documentSize, source.documentSize);
    EXPECT_EQ(back.showGrid, optional<bool>(true));
    EXPECT_EQ(back.gridStart, optional<IProperties::GridOrigin>(IProperties::GridOrigin::Centre));
    EXPECT_EQ(back.gridSize, optional<float>(12.5f));
    EXPECT_EQ(back.gridDivisions, optional<IProperties::GridDivisions>(4));
    ASSERT_TRUE(back.background);
    EXPECT_EQ(back.backgroundSize, (CommonTypes::SizeI{3, 2}));
    EXPECT_EQ(back.background->GetSize(), (CommonTypes::SizeI{3, 2}));
    // Decoded pixels hold red and blue the other way round from the encoder's input: 0xFF336699 is
    // expected back as 0xFF996633.
    EXPECT_EQ(back.background->GetData()[0], Graphics::SwapRedBlue(0xFF336699u));
    EXPECT_EQ(*back.backgroundFileBytes, *source.backgroundFileBytes);
    ASSERT_EQ(back.root->ChildCount(), 1u);
    Archivers::MemoryStreamRW backBytes;
    back.root->Children()[0]->WriteChunk(backBytes);
    EXPECT_EQ(backBytes.Bytes(), path);

    // Read, written again and read: the same bytes.
    SavePFFFSource again = source;
    // Only the root is replaced by the one read; size, grid and picture stay those of the first
    // source, so a difference in the bytes can come only from the tree.
    again.root = back.root.get();
    EXPECT_EQ(Saved(again), Saved(source));
}

// Integers are stored with 64 bits and cut down on reading instead of being refused: 0x100000005
// keeps its low 32 bits and gives a width of 5. A value of the wrong type counts as missing and
// raises no error.
TEST(BwdFormat, StoredValuesAreNarrowedAsTheReaderSays)
{
    KeyValueStore store;
    store[BwdKeys::kDocumentWidth] = std::int64_t{0x100000005}; // truncated to 32 bits
    store[BwdKeys::kDocumentHeight] = std::int64_t{7};
    store[BwdKeys::kGridStart] = std::int64_t{5};
    // 259 is 0x103; its low byte, 3, is what the reader keeps.
    store[BwdKeys::kGridDivisions] = std::int64_t{259};
    store[BwdKeys::kGridSize] = std::string("12"); // of another type: absent
    store[BwdKeys::kBrushwiseBytes] = kEmptyRootChunk;
    const LoadPFFFResult r = Loaded(BwdOf(store));
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.documentSize, (CommonTypes::SizeI{5, 7}));
    EXPECT_EQ(r.gridStart, optional<IProperties::GridOrigin>(IProperties::GridOrigin::Centre));
    EXPECT_EQ(r.gridDivisions, optional<IProperties::GridDivisions>(3));
    EXPECT_FALSE(r.gridSize);

    // A width without a height gives no document size at all, not a size with one side zero.
    KeyValueStore widthOnly;
    widthOnly[BwdKeys::kDocumentWidth] = std::int64_t{10};
    widthOnly[BwdKeys::kBrushwiseBytes] = kEmptyRootChunk;
    EXPECT_FALSE(Loaded(BwdOf(widthOnly)).documentSize);
}

// The expected error tells how far the reader got. Until all nine magic bytes match, the file is
// NotBwd; a version other than 0 is UnsupportedVersion; whatever is wrong after that, a cut
// version field included, is Unreadable.
TEST(BwdFormat, DamagedFilesGiveTheReadersErrorValue)
{
    const Bytes magic(kPFFFMagic, kPFFFMagic + kPFFFMagicSize);
    auto with = [&](Bytes tail) {
        Bytes b = magic;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    KeyValueStore asString;
    asString[BwdKeys::kBrushwiseBytes] = std::string("not a blob");
    KeyValueStore without;
    without[BwdKeys::kShowGrid] = true;
    // The third byte is the low half of the chunk's version, here 1 where the reader accepts 0;
    // the rest equals the empty root chunk.
    KeyValueStore version1Root;
    version1Root[BwdKeys::kBrushwiseBytes] = Bytes{0x01, 0x01, 0x01, 0, 0x09, 0, 0, 0, 0};
    KeyValueStore duplicate;
    // The first value is a string, which alone would make the file Unreadable. The case can
    // therefore load only if the later blob replaces it.
    duplicate[BwdKeys::kBrushwiseBytes] = std::string("first");
    Bytes duplicateBytes = BwdOf(duplicate);
    {
        // A second "brushwise-bytes" holding a blob: the last value is kept.
        KeyValueStore second;
        second[BwdKeys::kBrushwiseBytes] = kEmptyRootChunk;
        Archivers::MemoryStreamRW out;
        SerializeWriteV1(second, out, {});
        const Bytes& s = out.Bytes();
        // The length sits at offset 11, after 9 magic and 2 version bytes, and the count follows
        // at 15. Both have to grow along with the spliced entry, or the reader would stop before
        // reaching it.
        std::uint32_t length = 0, count = 0;
        std::memcpy(&length, &duplicateBytes[11], 4);
        std::memcpy(&count, &duplicateBytes[15], 4);
        // The second store is 41 bytes long; without its own length and count, 8 bytes, its one
        // entry adds 33.
        const std::uint32_t added = static_cast<std::uint32_t>(s.size() - 8);
        length += added;
        count += 1;
        std::memcpy(&duplicateBytes[11], &length, 4);
        std::memcpy(&duplicateBytes[15], &count, 4);
        duplicateBytes.insert(duplicateBytes.end(), s.begin() + 8, s.end());
    }
    struct Case {
        const char* name;
        Bytes bytes;
        optional<ELoadPFFFError> error;
    };
    // The large length is 0x08000001, one byte above 128 MiB, with no data behind it. In the count
    // case the length 4 covers just the count field, so nine entries are promised and no bytes are
    // left for them.
    const std::vector<Case> cases = {
        {"empty", {}, ELoadPFFFError::NotBwd},
        {"8 bytes", Bytes(magic.begin(), magic.begin() + 8), ELoadPFFFError::NotBwd},
        {"wrong magic", Bytes(20, 'x'), ELoadPFFFError::NotBwd},
        {"one version byte", with({0}), ELoadPFFFError::Unreadable},
        {"version 1", with({1, 0}), ELoadPFFFError::UnsupportedVersion},
        {"no store", with({0, 0}), ELoadPFFFError::Unreadable},
        {"store of 134217729 bytes", with({0, 0, 0x01, 0, 0, 0x08}), ELoadPFFFError::Unreadable},
        {"count past the bytes", with({0, 0, 4, 0, 0, 0, 9, 0, 0, 0}), ELoadPFFFError::Unreadable},
        {"no brushwise-bytes", BwdOf(without), ELoadPFFFError::Unreadable},
        {"brushwise-bytes as a string", BwdOf(asString), ELoadPFFFError::Unreadable},
        {"root chunk of version 1", BwdOf(version1Root), ELoadPFFFError::Unreadable},
        {"duplicate key keeps the last", duplicateBytes, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadPFFFResult r = Loaded(c.bytes);
        EXPECT_EQ(r.error, c.error);
        // A root is returned exactly when there is no error, so callers can test either one.
        EXPECT_EQ(r.root != nullptr, !c.error);
    }
}

// A bad picture costs only the picture: the tree still loads. The raw file bytes are dropped along
// with the decoded bitmap, so a save built from this result would not carry the bad bytes on.
TEST(BwdFormat, PictureBytesThatAreNoPictureOpenWithWarningZero)
{
    KeyValueStore store;
    store[BwdKeys::kImageBytes] = Bytes{1, 2, 3, 4};
    store[BwdKeys::kBrushwiseBytes] = kEmptyRootChunk;
    const LoadPFFFResult r = Loaded(BwdOf(store));
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.warnings, (optional<std::vector<ELoadPFFFWarning>>{{ELoadPFFFWarning::PictureUndecodable}}));
    EXPECT_FALSE(r.background);
    EXPECT_FALSE(r.backgroundFileBytes);
}

TEST(BwdFormat, GarbageAfterTheMagicIsRefusedWithoutAHugeAllocation)
{
    // The fixed seed gives the same 100 MiB of noise in each run, so a failure can be repeated.
    std::mt19937 random(203);
    Bytes bytes(100u << 20);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    std::memcpy(bytes.data(), kPFFFMagic, kPFFFMagicSize);
    // Version 0 lets the reader go on to the random length and count; left random, the version
    // would almost surely end the load earlier, with UnsupportedVersion.
    bytes[9] = bytes[10] = 0;
    const LoadPFFFResult r = Loaded(bytes);
    EXPECT_EQ(r.error, optional<ELoadPFFFError>(ELoadPFFFError::Unreadable));
}

TEST(BwdFormat, AShortWriteIsReportedAsFailure)
{
    struct Refusing : Archivers::MemoryStreamRW {
        std::size_t limit;
        explicit Refusing(std::size_t l) : limit(l) {}
        std::size_t Write(const void* b, std::size_t n) override
        {
            // A write that would pass the limit stores nothing instead of a part, so the stream's
            // size always falls on the boundary between two writes.
            if (GetSize() + n > limit)
                return 0;
            return MemoryStreamRW::Write(b, n);
        }
    };
    const CRoot root;
    SavePFFFSource source;
    source.root = &root;
    // Limit 0 refuses the magic, 9 lets it through and refuses the version, and 11 refuses the
    // store. The size check shows that nothing reaches the stream after the refused write.
    for (std::size_t limit : {0u, 9u, 11u}) {
        Refusing out(limit);
        EXPECT_TRUE(SavePFFFV1(out, source)) << limit;
        EXPECT_EQ(out.Bytes().size(), limit);
    }
}

// QOR_BWD_SEED_DIR=<folder> writes small BWD files there as fuzz seeds (bwd_file/).
TEST(BwdFormatSeeds, WritesFuzzSeedsWhenAsked)
{
    const char* dir = std::getenv("QOR_BWD_SEED_DIR");
    // An empty value counts as unset, so an ordinary run ends here and writes no files.
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_BWD_SEED_DIR is not set";
    const std::filesystem::path folder = std::filesystem::path(dir) / "bwd_file";
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
    };
    CRoot root;
    // The lambda is called on the spot, while the root is still empty; the child appended
    // afterwards belongs only to the next seed.
    write("empty_root.bwd", [&] {
        SavePFFFSource s;
        s.root = &root;
        return Saved(s);
    }());
    // A carried node is written as the chunk bytes it was given, so they must be a well-formed
    // chunk: type 0x0112, version 1, size 11 for the 8-byte header and the body 7, 8, 9.
    root.ChildAppend(std::make_unique<CCarriedNode>(Bytes{0x12, 0x01, 1, 0, 0x0B, 0, 0, 0, 7, 8, 9}));
    SavePFFFSource full;
    full.root = &root;
    full.documentSize = CommonTypes::SizeI{100, 50};
    full.grid = GridSettings{true, IProperties::GridOrigin::TopLeft, 10.0f, IProperties::GridDivisions{2}};
    full.backgroundFileBytes = std::make_shared<const Bytes>(TinyPng(2, 2));
    full.backgroundSize = {2, 2};
    write("picture_grid_carried.bwd", Saved(full));
    KeyValueStore store;
    store[BwdKeys::kImageBytes] = Bytes{1, 2, 3};
    // The root's size 0x1A is 26: its own 9 bytes, an 8-byte chunk without a body and a 9-byte
    // chunk. Its count says 3 although only two children follow.
    store[BwdKeys::kBrushwiseBytes] = Bytes{0x01, 0x01, 0, 0, 0x1A, 0, 0, 0, 3, 0x03, 0x01, 0, 0, 0x08, 0, 0, 0,
                                            0x13, 0x01, 1, 0, 0x09, 0, 0, 0, 5};
    write("bad_picture_skipped_child.bwd", BwdOf(store));
}

TEST(BwdFormat, LoadOptionsRenewIdentitiesAndFixUnexpectedLineStyles)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    auto dashed = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    const PointF points[] = {{0, 0}, {4, 4}};
    const int corners[] = {1, 1};
    dashed->AddCurve(points, corners, 2);
    // Style 3, cap 0 and join 1 are the values that the fixing load below turns into 0, 2 and 2,
    // while the plain load keeps the style.
    dashed->line.style = 3;
    dashed->line.cap = 0;
    dashed->line.join = 1;
    group->ChildAdd(dashed);
    root.ChildAdd(group);
    SavePFFFSource source;
    source.root = &root;
    const Bytes bwd = Saved(source);

    Archivers::BufferStreamRO plain(bwd.data(), bwd.size());
    const LoadPFFFResult kept = LoadPFFF(plain, {});
    ASSERT_TRUE(kept.root);
    const CNode& keptGroup = *kept.root->Children()[0];
    EXPECT_EQ(keptGroup.GetObjectID(), group->GetObjectID());
    EXPECT_EQ(static_cast<const CPathBase&>(*keptGroup.Children()[0]).line.style, 3);

    // Each load gets a stream of its own, because the first has already read its stream forward.
    Archivers::BufferStreamRO in(bwd.data(), bwd.size());
    const LoadPFFFResult fixed = LoadPFFF(in, LoadPFFFParams{true, false, static_cast<EFixUnexpectedStyles>(2)});
    ASSERT_TRUE(fixed.root);
    const CNode& fixedGroup = *fixed.root->Children()[0];
    // Both the group and the path inside it are compared, since renewal has to reach nested nodes
    // and not just the root's children.
    EXPECT_NE(fixedGroup.GetObjectID(), group->GetObjectID());
    EXPECT_NE(fixedGroup.Children()[0]->GetObjectID(), dashed->GetObjectID());
    const LineProperties& line = static_cast<const CPathBase&>(*fixedGroup.Children()[0]).line;
    EXPECT_EQ((std::vector<std::int32_t>{line.style, line.cap, line.join}), (std::vector<std::int32_t>{0, 2, 2}));
}

namespace {

// Bytes with the one bool value of the key set to another non-zero byte.
Bytes WithBoolByte(Bytes bwd, const std::string& key, std::uint8_t value)
{
    // An entry is laid out as key text, type byte, value, so the value is found one byte past the
    // end of the key. The key must not occur earlier in the file, for instance inside a blob,
    // because the first match is taken.
    const auto at = std::search(bwd.begin(), bwd.end(), key.begin(), key.end());
    EXPECT_NE(at, bwd.end());
    const auto type = at + static_cast<std::ptrdiff_t>(key.size());
    EXPECT_EQ(*type, 5);
    *(type + 1) = value;
    return bwd;
}

// A PNG signature and header declaring the size, with nothing decodable behind it.
Bytes PngHeaderDeclaring(std::uint32_t w, std::uint32_t h)
{
    // The 13 is the header's data length: width and height of 4 bytes each, plus 5 bytes of
    // settings. PNG numbers are big-endian, hence the shifts from 24 down: 60000 is written as 00
    // 00 EA 60.
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<std::uint8_t>(v >> shift));
    // Depth 8, colour type 6 (RGBA) and three zero settings, then four zero bytes in the place of
    // the checksum.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

} // namespace

TEST(BwdFormat, PicturesThatDoNotDecodeAreWarningsAndShowGridTakesAnyNonZeroByte)
{
    struct Case {
        const char* name;
        Bytes picture;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"JPEG start then garbage", {0xFF, 0xD8, 0x13, 0x37, 0x00, 0x42}},
        {"PNG declaring 60000 x 60000", PngHeaderDeclaring(60000, 60000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueStore store;
        store[BwdKeys::kImageBytes] = c.picture;
        store[BwdKeys::kShowGrid] = true;
        store[BwdKeys::kBrushwiseBytes] = kEmptyRootChunk;
        const LoadPFFFResult r = Loaded(WithBoolByte(BwdOf(store), BwdKeys::kShowGrid, 2));
        ASSERT_FALSE(r.error);
        EXPECT_EQ(r.warnings, (optional<std::vector<ELoadPFFFWarning>>{{ELoadPFFFWarning::PictureUndecodable}}));
        EXPECT_FALSE(r.background);
        EXPECT_FALSE(r.backgroundFileBytes);
        EXPECT_EQ(r.showGrid, optional<bool>(true));
    }
}

// Three nodes are saved under the root and two come back. The chunk of type 0x0199 is dropped
// without an error, and the second cardinal path moves up to index 1.
TEST(BwdFormat, UnknownChildrenAreSkippedAndCardinalPathsInNestedGroupsBecomeCurves)
{
    // group > group > cardinal, an unknown chunk, then a cardinal at the top.
    auto cardinal = [] {
        std::shared_ptr<CCardinalPath> path(MakeCardinalPath());
        const PointF points[] = {{0, 0}, {5, 8}, {10, 0}};
        const int corners[] = {1, 0, 1};
        path->AddCurve(points, corners, 3);
        return path;
    };
    CRoot root;
    auto outer = std::make_shared<CGroup>();
    auto inner = std::make_shared<CGroup>();
    inner->ChildAdd(cardinal());
    outer->ChildAdd(inner);
    root.ChildAdd(outer);
    root.ChildAdd(std::make_shared<CCarriedNode>(Bytes{0x99, 0x01, 0, 0, 0x0C, 0, 0, 0, 1, 2, 3, 4}));
    root.ChildAdd(cardinal());
    SavePFFFSource source;
    source.root = &root;
    const LoadPFFFResult r = Loaded(Saved(source));
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.root->ChildCount(), 2u);
    EXPECT_STREQ(r.root->Children()[1]->GetTypeName(), "QorCurvePath");
    const CNode& nested = *r.root->Children()[0]->Children()[0]->Children()[0];
    EXPECT_STREQ(nested.GetTypeName(), "QorCurvePath");
    // The curve that takes the cardinal path's place must be linked to the inner group, as the
    // path it replaces was.
    EXPECT_EQ(nested.GetParent(), r.root->Children()[0]->Children()[0].get());
}

TEST(BwdFormat, EveryNodeKindAndEveryKeyWrittenAgainGivesTheSameBytes)
{
    CRoot root;
    auto group = std::make_shared<CGroup>();
    std::shared_ptr<CCardinalPath> cardinal(MakeCardinalPath());
    const PointF points[] = {{0, 0}, {5, 8}, {10, 0}};
    const int corners[] = {1, 0, 1};
    cardinal->AddCurve(points, corners, 3);
    group->ChildAdd(cardinal);
    auto bezier = std::shared_ptr<CBezierPath>(MakeBezierPath());
    bezier->AddSplitUpCurve(std::vector<PointF>{{0, 0}, {4, 9}, {8, 9}, {12, 0}}, {Corner, NonCorner, NonCorner, Corner});
    group->ChildAdd(bezier);
    root.ChildAdd(group);
    auto qorBezier = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    // Six points make two triples, each a control point, its anchor and another control point; the
    // states array follows the same order.
    const PointF triple[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    const StatesBezierPoint states[] = {ControlPoint, CornerAnchor, ControlPoint,
                                        ControlPoint, CornerAnchor, ControlPoint};
    qorBezier->AddCurveWithPointTriples(triple, states, 6);
    root.ChildAdd(qorBezier);
    auto curve = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    curve->AddCurve(points, corners, 3);
    curve->line.style = 4;
    root.ChildAdd(curve);

    SavePFFFSource source;
    source.root = &root;
    source.documentSize = CommonTypes::SizeI{640, 480};
    // A stored false has to come back as a present false, unlike the absent value of a file
    // without the key. 255 is the largest division count that fits the single byte kept on
    // reading.
    source.grid = GridSettings{false, IProperties::GridOrigin::TopLeft, 25.0f, IProperties::GridDivisions{255}};
    source.backgroundFileBytes = std::make_shared<const Bytes>(TinyPng(2, 2));
    source.backgroundSize = {2, 2};
    const Bytes first = Saved(source);

    const LoadPFFFResult once = LoadedAsStored(first);
    ASSERT_FALSE(once.error);
    SavePFFFSource again;
    again.root = once.root.get();
    again.documentSize = once.documentSize;
    again.grid = GridSettings{once.showGrid, once.gridStart, once.gridSize, once.gridDivisions};
    // The picture's original file bytes are passed on instead of encoding the bitmap again, so
    // they match whatever the encoder does.
    again.backgroundFileBytes = once.backgroundFileBytes;
    again.backgroundSize = once.backgroundSize;
    const Bytes second = Saved(again);
    EXPECT_EQ(second, first);
    // A second generation is read from the rewritten bytes, to show that the result stays stable
    // from one round to the next.
    const LoadPFFFResult twice = LoadedAsStored(second);
    ASSERT_TRUE(twice.root);
    SavePFFFSource third = again;
    third.root = twice.root.get();
    EXPECT_EQ(Saved(third), first);
}
