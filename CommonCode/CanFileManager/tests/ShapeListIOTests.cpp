/*
 * Pins down the byte layout of the "%CAN" container and how its loader and round trip behave on
 * complete, cut and damaged input. Files are built in memory by saving a list with a set of parts,
 * then compared with hand-written hex, patched at known offsets, or loaded through callbacks that
 * record what they saw. The status returned by the load is the main result: a file can be
 * complete, complete but for skipped parts, stopped by a callback, unsupported or truncated. The
 * later tests run load and save as one step on streams and files, and end with Base64 text and the
 * debug writers.
 */
#include "CanFileManager/ShapeListIO.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObjectRW.h"
#include "Fundamentals/ByteReader.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

using namespace ShapeListObjects;
using QorSoftware::IArchiverStream;
using QorSoftware::optional;
using QorSoftware::Archivers::BufferStreamRO;
using QorSoftware::Archivers::MemoryStreamRW;
using QorSoftware::Maths::AffineTransform;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Under the address sanitizer an allocation of more than 1 GB ends the run, so a reader
// that sizes a buffer by a count it has not checked fails instead of passing slowly.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=1024"; }

namespace {

// The arguments of Save apart from the list. Default values stand for absent parts; for extra, an
// empty optional and an optional holding no bytes are two different things.
struct VodParts {
    HoopInfo hoop;
    TextFieldMap texts;
    optional<ImageSaveData> picture;
    Bytes drawing;
    optional<Bytes> extra;
};

// Saves in memory. An absent picture is passed as a null pointer, while drawing and extra go in as
// they are.
Bytes SaveBytes(const CShapeList& list, const VodParts& parts = {},
                SchemaWriteVersion version = SchemaWriteVersion::Current)
{
    MemoryStreamRW out;
    Save(list, out, parts.hoop, parts.texts, parts.picture ? &*parts.picture : nullptr, parts.drawing, parts.extra,
         version);
    return out.GetBytes();
}

// Splits at white space, so the bytes must be separated: "0100" would be read as 0x100 and cut to
// 00. That is why continued literals begin with a space.
Bytes Hex(const char* text)
{
    Bytes bytes;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        bytes.push_back(uint8_t(std::stoul(word, nullptr, 16)));
    return bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Lowest byte first: 0x01020304 gives 04 03 02 01.
Bytes Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The record as written with a default SchemaTriple, without the group that precedes it in the
// object list. Tests splice it into hand-built payloads.
Bytes RecordOf(const MyObject& object)
{
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> w;
    WriteObject(w, &object, SchemaTriple{});
    return w.GetBytes();
}

// Loads with no callbacks set, so the status depends on the file alone. Pass a list to look at the
// objects as well.
uint32_t LoadStatus(const Bytes& bytes, CShapeList* into = nullptr)
{
    CShapeList list;
    BufferStreamRO stream(bytes.data(), bytes.size());
    return Load(into ? *into : list, stream, {}, {}, {}, {}, {});
}

// What the callbacks saw.
struct Seen {
    std::vector<HoopInfo> hoops;
    TextFieldMap texts;
    std::vector<std::string> order;
    AffineTransform transform;
    uint16_t format = 0;
    uint32_t pictureCount = 0;
    float dpiX = 0, dpiY = 0;
    Bytes picture, drawing;
    optional<Bytes> extra;
};

uint32_t LoadSeeing(const Bytes& bytes, CShapeList& list, Seen& seen)
{
    BufferStreamRO stream(bytes.data(), bytes.size());
    auto readAll = [](IArchiverStream& s, uint32_t n) {
        // Sizes the buffer by what the stream still holds if the announced count is larger, and
        // the next line shortens it to what was really read. A wrong count therefore gives a short
        // result and no huge allocation.
        Bytes b(std::min<uint64_t>(n, s.GetSize() - s.GetPos()));
        b.resize(s.Read(b.data(), b.size()));
        return b;
    };
    return Load(
        list, stream,
        [&](IArchiverStream& s, const AffineTransform& t, uint16_t format, uint32_t n, float x, float y) {
            seen.order.push_back("picture");
            seen.transform = t;
            seen.format = format;
            seen.pictureCount = n;
            seen.dpiX = x;
            seen.dpiY = y;
            seen.picture = readAll(s, n);
            return CallbackReturnValue::Continue;
        },
        [&](uint32_t key, const std::string& text) {
            seen.order.push_back("text");
            seen.texts[key] = text;
            return CallbackReturnValue::Continue;
        },
        [&](const HoopInfo& hoop) {
            seen.order.push_back("hoop");
            seen.hoops.push_back(hoop);
            return CallbackReturnValue::Continue;
        },
        [&](IArchiverStream& s, uint32_t n) {
            seen.order.push_back("drawing");
            seen.drawing = readAll(s, n);
            return CallbackReturnValue::Continue;
        },
        [&](Bytes b) {
            seen.order.push_back("extra");
            seen.extra = std::move(b);
        });
}

// A one-letter id and an empty hint keep the record short: 4 + 1 for the id, 1 for the flag, 4 + 4
// for the size and 4 for the hint make 18 bytes.
const HoopInfo kHoop{"H", 1, 100, 200, ""};

// Objects of several kinds with groups; points enough to show a changed coordinate.
void FillRich(CShapeList& list)
{
    // Several tests rely on this order: the colour stitch with group "g1" comes first, and the tie
    // stitch, which has no group, comes last.
    list.push_back(new SColourStitch({0, 0}, QorSoftware::Qh4::MakeEmbThread(1, 2, 3, 40,
                                                                             QorSoftware::Qh4::MaterialType(8), "M",
                                                                             "100", "Red")));
    list.push_back(new SNormalStitch({1, 2}, {30, -40}, 25));
    const PointI points[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {-5, 7}};
    const ECurvePointType types[] = {ECurvePointType::CornerPoint, ECurvePointType::CurvePoint,
                                     ECurvePointType::CurvePoint, ECurvePointType::CornerPoint,
                                     ECurvePointType::CornerPoint};
    list.push_back(new SRunningStitch(points, types, 5));
    list.push_back(new STieStitch);
    // Two entries share a group, the third has a name with a space in it, and the fourth stays
    // without one.
    auto it = list.entries().begin();
    (*it++)->group = "g1";
    (*it++)->group = "g1";
    (*it)->group = "outline group";
}

VodParts RichParts()
{
    VodParts parts;
    parts.hoop = {"hoop 100x100", 1, 1000, 1000, "hint"};
    // Key 7 has no named constant here; it shows that a text is carried by its number, whether the
    // key is a known one or not.
    parts.texts = {{NotesText, "notes"}, {SettingsText, "settings"}, {7, "seven"}};
    ImageSaveData picture;
    picture.transform = {2.0f, 0.0f, 0.5f, 2.0f, -10.0f, 20.0f};
    // Only the start resembles a PNG. These bytes are carried through unchanged, so they need not
    // form a real picture.
    picture.png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    parts.picture = picture;
    parts.drawing = {9, 8, 7};
    parts.extra = Bytes{4, 5};
    return parts;
}

struct TempFolder : QorTest::TempFolder {
    TempFolder() : QorTest::TempFolder("qor-vod") {}
    std::wstring Wide(const char* name) const
    {
        // Widens char by char, which is right for plain ASCII paths only.
        const std::string s = file(name).string();
        return std::wstring(s.begin(), s.end());
    }
};

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read at once.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadFile(const fs::path& path)
{
    // A file that cannot be opened gives an empty result, which a comparison with saved bytes then
    // reports.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The PNG-like picture bytes with a "pHYs" payload at the given offset.
Bytes PictureWithPhys(size_t offset, uint32_t x, uint32_t y, uint8_t unit)
{
    // The offset is where the "p" of the tag lands. After the tag come two big-endian values and
    // the unit, 9 bytes in all, then the CRC.
    Bytes png(offset, 0);
    png.insert(png.end(), {'p', 'H', 'Y', 's'});
    for (uint32_t v : {x, y})
        for (int s = 24; s >= 0; s -= 8)
            png.push_back(uint8_t(v >> s));
    png.push_back(unit);
    png.insert(png.end(), {0xAA, 0xBB, 0xCC, 0xDD}); // the chunk's CRC
    return png;
}

// The offsets of the chunk heads of a well-formed file, in file order.
std::vector<size_t> ChunkOffsets(const Bytes& bytes)
{
    std::vector<size_t> offsets;
    // The count stands behind 4 bytes of magic and 2 of version, and the first chunk head follows
    // at 10. There are no bounds checks, so the input must be well-formed.
    const uint32_t count = QorSoftware::ByteOrder::LoadLE<uint32_t>(bytes.data() + 6);
    size_t at = 10;
    for (uint32_t i = 0; i < count; ++i) {
        offsets.push_back(at);
        // A head has 8 bytes: id, version and a length that does not count the head. With a first
        // chunk of 30 bytes the second starts at 10 + 8 + 30 = 48.
        at += 8 + QorSoftware::ByteOrder::LoadLE<uint32_t>(bytes.data() + at + 4);
    }
    return offsets;
}

} // namespace

TEST(VodContainer, EmptyDesignLayout)
{
    CShapeList list;
    VodParts parts;
    parts.hoop = kHoop;
    const Bytes bytes = SaveBytes(list, parts);
    // Lengths nest: the header's 30 bytes are 4 for the sub-chunk count, 8 for the record's head
    // and 18 for the hoop itself.
    EXPECT_EQ(bytes, Hex("25 43 41 4e"                   // "%CAN"
                         " 01 00"                        // container version 1
                         " 02 00 00 00"                  // two chunks
                         " 01 00 01 00 1e 00 00 00"      // header chunk, version 1, 30 bytes
                         " 01 00 00 00"                  //   one sub-chunk
                         " 01 01 01 00 12 00 00 00"      //   hoop record, version 1, 18 bytes
                         " 01 00 00 00 48"               //     hoopId "H"
                         " 01"                           //     natural
                         " 64 00 00 00 c8 00 00 00"      //     width 100, height 200
                         " 00 00 00 00"                  //     uiHint ""
                         " 02 00 02 00 04 00 00 00"      // object list, version 2, 4 bytes
                         " 00 00 00 00"));               //   no entries

    CShapeList back;
    back.push_back(new SJumpStitch); // cleared by the load
    Seen seen;
    EXPECT_EQ(LoadSeeing(bytes, back, seen), kVodLoaded);
    EXPECT_TRUE(back.empty());
    ASSERT_EQ(seen.hoops.size(), 1u);
    EXPECT_EQ(seen.hoops[0], kHoop);
    // Parts that the file does not hold cause no call, not even one with empty data.
    EXPECT_EQ(seen.order, std::vector<std::string>{"hoop"});
    EXPECT_NE(Load(bytes), nullptr);

    // A file of no chunks is a complete, empty design.
    back.push_back(new SJumpStitch);
    // The ten bytes are magic, version and a chunk count of zero. The list must be cleared even
    // though no object chunk arrives to fill it.
    EXPECT_EQ(LoadStatus(Hex("25 43 41 4e 01 00 00 00 00 00"), &back), kVodLoaded);
    EXPECT_TRUE(back.empty());
}

TEST(VodContainer, EveryPartHasItsChunkInOrder)
{
    CShapeList list;
    list.push_back(new STieStitch);
    list.entries().front()->group = "g1";
    VodParts parts;
    parts.hoop = kHoop;
    // Given in reverse on purpose: the map sorts by key, so the file has 0 before 1.
    parts.texts = {{SettingsText, "s"}, {NotesText, "n"}};
    ImageSaveData picture;
    picture.transform = {1.0f, 0.0f, 0.0f, 1.0f, 2.0f, -1.0f};
    picture.png = {0x89, 'P'};
    parts.picture = picture;
    parts.drawing = {0xD0, 0xD1, 0xD2};
    parts.extra = Bytes{}; // present, empty
    const Bytes record = RecordOf(*list.entries().front()->object);
    const Bytes bytes = SaveBytes(list, parts);
    // The header's 60 bytes are 4 + (8 + 18) + (8 + 22), and the picture's 32 are 24 for the
    // transform, 2 for the format, 4 for the count and 2 of data. The object list has id 2 but is
    // written last. Each entry puts a 16-bit group length and the group before its record.
    EXPECT_EQ(bytes, Cat({Hex("25 43 41 4e 01 00"
                              " 05 00 00 00"                  // five chunks
                              " 01 00 01 00 3c 00 00 00"      // header, 60 bytes
                              " 02 00 00 00"                  //   two sub-chunks
                              " 01 01 01 00 12 00 00 00 01 00 00 00 48 01 64 00 00 00 c8 00 00 00 00 00 00 00"
                              " 02 01 01 00 16 00 00 00"      //   text fields, 22 bytes
                              " 02 00 00 00"                  //     two entries, by key
                              " 00 00 00 00 01 00 00 00 6e"   //     0 "n"
                              " 01 00 00 00 01 00 00 00 73"   //     1 "s"
                              " 03 00 01 00 20 00 00 00"      // picture, 32 bytes
                              " 00 00 80 3f 00 00 00 00 00 00 00 00 00 00 80 3f" // 1 0 0 1
                              " 00 00 00 40 00 00 80 bf"      //   translation 2, -1
                              " 01 00"                        //   PNG
                              " 02 00 00 00 89 50"            //   two bytes
                              " 04 00 01 00 03 00 00 00 d0 d1 d2" // drawing, raw
                              " 05 00 01 00 04 00 00 00 00 00 00 00" // extra: present, no bytes
                              " 02 00 02 00"),                // object list, version 2
                          Le32(uint32_t(4 + 2 + 2 + record.size())),
                          Hex("01 00 00 00 02 00 67 31"),     //   one entry, group "g1"
                          record}));

    CShapeList back;
    Seen seen;
    ASSERT_EQ(LoadSeeing(bytes, back, seen), kVodLoaded);
    EXPECT_EQ(seen.order, (std::vector<std::string>{"hoop", "text", "text", "picture", "drawing", "extra"}));
    EXPECT_EQ(seen.texts, parts.texts);
    EXPECT_EQ(seen.transform, picture.transform);
    EXPECT_EQ(seen.format, 1);
    EXPECT_EQ(seen.picture, picture.png);
    EXPECT_EQ(seen.drawing, parts.drawing);
    ASSERT_TRUE(seen.extra);
    EXPECT_TRUE(seen.extra->empty());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.entries().front()->group, "g1");

    // Absent parts have no chunk at all.
    VodParts none;
    none.picture = ImageSaveData{}; // no PNG bytes: no picture chunk
    // Byte 6 is the low byte of the chunk count. Two chunks remain, the header and the object
    // list, which are written even when there is little to say.
    EXPECT_EQ(SaveBytes(list, none)[6], 2);
}

TEST(VodContainer, SaveLoadSaveGivesTheSameBytesInEveryWriteVersion)
{
    for (auto version : {SchemaWriteVersion::Current, SchemaWriteVersion::Version1, SchemaWriteVersion::Version2}) {
        SCOPED_TRACE(int(version));
        CShapeList list;
        FillRich(list);
        const Bytes first = SaveBytes(list, RichParts(), version);
        BufferStreamRO in(first.data(), first.size());
        auto out = std::make_shared<MemoryStreamRW>();
        // The callable hands out a stream that the test also holds, so the written bytes can still
        // be read afterwards.
        ASSERT_TRUE(RoundTripLoadSave(in, [&] { return out; }, version, {}));
        EXPECT_EQ(out->GetBytes(), first);

        // Version 1 is the list payload without groups.
        CShapeList back;
        ASSERT_EQ(LoadStatus(first, &back), kVodLoaded);
        ASSERT_EQ(back.size(), 4u);
        // Groups are already lost when version 1 is first saved. That is why the second save can
        // match the first byte for byte although the list had groups.
        EXPECT_EQ(back.entries().front()->group, version == SchemaWriteVersion::Version1 ? "" : "g1");
        EXPECT_EQ(back.entries().back()->object->ObjectName(), ObjectTypes::TieStitch);
    }
}

TEST(VodContainer, AnIndependentWalkerAcceptsWrittenFiles)
{
    if (!QorTest::Python::HaveModules({"struct"}))
        GTEST_SKIP() << "python3 is not installed";
    TempFolder folder;
    CShapeList list;
    FillRich(list);
    // An entry reads type/schema@group, so "9/3@g1" is a colour stitch of schema 3 in group g1.
    // Version 1 has no groups and no "@".
    struct Case {
        SchemaWriteVersion version;
        const char* objects;
    } cases[] = {
        {SchemaWriteVersion::Current, "2 v2 objects 4: 9/3@g1 1/2@g1 3/3@outline group 10/0@"},
        {SchemaWriteVersion::Version1, "2 v1 objects 4: 9/2 1/2 3/3 10/0"}, // the older colour schema
    };
    for (const auto& c : cases) {
        const fs::path path = folder.path() / "walk.vod";
        WriteFile(path, SaveBytes(list, RichParts(), c.version));
        const auto [status, out] = QorTest::Python::RunFile(std::string(QOR_TEST_DATA_DIR) + "/vod_walk.py",
                                                            "'" + path.string() + "'", QorTest::Python::Errors::Shown);
        EXPECT_EQ(status, 0) << out;
        // The chunks appear in file order, 1 3 4 5 and then 2, so the object line goes at the end.
        EXPECT_EQ(out, std::string("chunks 5\n"
                                   "1 v1 hoop 'hoop 100x100' 1 1000 1000 'hint'; texts 0='notes' 1='settings' 7='seven'\n"
                                   "3 v1 picture 2 0 0.5 2 -10 20 format 1 bytes 7\n"
                                   "4 v1 drawing 3\n"
                                   "5 v1 extra 2\n") +
                           c.objects + "\n");
    }
}

TEST(VodContainer, EveryTruncatedFileIsStatusOne)
{
    CShapeList list;
    FillRich(list);
    const Bytes bytes = SaveBytes(list, RichParts());
    // Tries each length from the empty file to one byte short. A cut exactly between two chunks is
    // noticed as well, because the chunk count at the front announces more than is there.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const Bytes part(bytes.begin(), bytes.begin() + cut);
        EXPECT_EQ(LoadStatus(part), kVodNotVodOrTruncated) << cut;
    }
}

TEST(VodContainer, DamagedFilesGiveTheirStatus)
{
    CShapeList one;
    one.push_back(new STieStitch);
    VodParts parts;
    parts.hoop = kHoop;
    parts.texts = {{NotesText, "n"}};
    parts.extra = Bytes{1, 2, 3};
    const Bytes good = SaveBytes(one, parts);
    // Offsets in the good file.
    const size_t headerLength = 14, headerCount = 18, hoopLength = 26, hoopIdLength = 30, textVersion = 50,
                 textCount = 56, textLength = 64, extraHead = 69, extraLength = 73, extraCount = 77,
                 listVersion = 86, listCount = 92;
    // These two checks fail first if the layout ever shifts, before the patches below hit the
    // wrong bytes.
    ASSERT_EQ(good[extraHead], 5);
    ASSERT_EQ(good[listVersion - 2], 2);
    // Each row patches a copy of the good file, mostly one byte. Setting the top byte of a count,
    // at offset + 3, to 0xFF makes it exceed 4 billion; adding 1 at headerLength + 2 adds 65536 to
    // the length. A strange header, list or container version is unsupported, while an unknown
    // chunk id or an extra chunk of another version can be stepped over by its length and gives
    // the skipped status.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        uint32_t status;
    } cases[] = {
        {"bad magic", [](Bytes& b) { b[1] = 'c'; }, kVodNotVodOrTruncated},
        {"container version 2", [](Bytes& b) { b[4] = 2; }, kVodUnsupportedVersion},
        {"chunk count past the data", [](Bytes& b) { b[6] = 9; }, kVodNotVodOrTruncated},
        {"header version 2", [](Bytes& b) { b[12] = 2; }, kVodUnsupportedVersion},
        {"header length past the end", [&](Bytes& b) { b[headerLength + 2] = 1; }, kVodNotVodOrTruncated},
        {"sub-chunk count too large", [&](Bytes& b) { b[headerCount] = 200; }, kVodNotVodOrTruncated},
        {"hoop length past its chunk", [&](Bytes& b) { b[hoopLength] = 40; }, kVodNotVodOrTruncated},
        {"hoop id of 4 GB", [&](Bytes& b) { b[hoopIdLength + 3] = 0xFF; }, kVodNotVodOrTruncated},
        {"hoop record too short", [&](Bytes& b) { b[hoopLength] = 12; }, kVodNotVodOrTruncated},
        {"text record of another version: skipped silently", [&](Bytes& b) { b[textVersion] = 2; }, kVodLoaded},
        {"text count of 4 billion", [&](Bytes& b) { b[textCount + 3] = 0xFF; }, kVodNotVodOrTruncated},
        {"text longer than its record", [&](Bytes& b) { b[textLength] = 2; }, kVodNotVodOrTruncated},
        {"extra count past its chunk", [&](Bytes& b) { b[extraCount] = 4; }, kVodNotVodOrTruncated},
        {"extra count of 4 GB", [&](Bytes& b) { b[extraCount + 3] = 0xFF; }, kVodNotVodOrTruncated},
        {"extra chunk without its count", [&](Bytes& b) {
             // Shrinks the chunk to 3 bytes and drops the other 4 from the file.
             b[extraLength] = 3;
             // Removing the count leaves the three data bytes, which match the new length, so the
             // following chunk stays in place. The error is then that 3 bytes cannot hold a 4-byte
             // count.
             b.erase(b.begin() + extraCount, b.begin() + extraCount + 4);
         }, kVodNotVodOrTruncated},
        {"object list version 3", [&](Bytes& b) { b[listVersion] = 3; }, kVodUnsupportedVersion},
        {"object count of 4 billion", [&](Bytes& b) { b[listCount + 3] = 0xFF; }, kVodNotVodOrTruncated},
        {"object record past the chunk", [&](Bytes& b) { b[listCount + 10] = 0x40; }, kVodNotVodOrTruncated},
        {"unknown chunk id 9", [](Bytes& b) { b[10] = 9; }, kVodSkipped},
        {"extra chunk version 2", [&](Bytes& b) { b[extraHead + 2] = 2; }, kVodSkipped},
    };
    // The undamaged file has to load first, otherwise a failing row would prove nothing about its
    // damage.
    ASSERT_EQ(LoadStatus(good), kVodLoaded);
    for (const auto& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        EXPECT_EQ(LoadStatus(bad), c.status) << c.what;
        // The form that returns a pointer is stricter than the status: a file with skipped parts
        // gives null too.
        EXPECT_EQ(Load(bad) != nullptr, c.status == kVodLoaded) << c.what;
    }
}

TEST(VodContainer, SkippedPartsMarkTheStatus)
{
    CShapeList list;
    list.push_back(new SNormalStitch);
    const Bytes empty = SaveBytes(CShapeList{});
    // An unreadable schema of a known type is dropped and marks the status; an unknown
    // type id is dropped silently.
    Bytes record = RecordOf(*list.entries().front()->object);
    Bytes unreadable = record;
    // Bytes 0 and 1 of a record hold the type id and bytes 2 and 3 its schema, so this patch
    // spoils the schema and the one on byte 0 spoils the type.
    unreadable[2] = 0x63;
    Bytes unknown = record;
    unknown[0] = 0xEE;
    auto withRecord = [&](const Bytes& r) {
        // The last 8 bytes of an empty design are the length of its object list and a count of
        // zero. They are replaced by a new length and a payload of one entry: count 1, an empty
        // group, then the record.
        Bytes b(empty.begin(), empty.end() - 8);
        const Bytes payload = Cat({Hex("01 00 00 00 00 00"), r});
        return Cat({b, Le32(uint32_t(payload.size())), payload});
    };
    CShapeList back;
    EXPECT_EQ(LoadStatus(withRecord(record), &back), kVodLoaded);
    EXPECT_EQ(back.size(), 1u);
    EXPECT_EQ(LoadStatus(withRecord(unreadable), &back), kVodSkipped);
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(Load(withRecord(unreadable)), nullptr);
    EXPECT_EQ(LoadStatus(withRecord(unknown), &back), kVodLoaded);
    EXPECT_TRUE(back.empty());

    // A picture chunk of version 2 and a drawing chunk of version 3 are skipped by
    // their lengths; the rest of the file is read.
    VodParts parts;
    parts.picture = ImageSaveData{};
    parts.picture->png = {1, 2, 3};
    parts.drawing = {4};
    Bytes bytes = SaveBytes(list, parts);
    const auto chunks = ChunkOffsets(bytes);
    // In order: header, picture, drawing and object list. The version stands 2 bytes into each
    // head.
    ASSERT_EQ(chunks.size(), 4u);
    bytes[chunks[1] + 2] = 2;
    bytes[chunks[2] + 2] = 3;
    Seen seen;
    EXPECT_EQ(LoadSeeing(bytes, back, seen), kVodSkipped);
    EXPECT_EQ(seen.order, std::vector<std::string>{"hoop"});
    EXPECT_EQ(back.size(), 1u);
}

TEST(VodContainer, ACallbackAnsweringStopEndsTheLoad)
{
    CShapeList list;
    list.push_back(new SNormalStitch);
    VodParts parts = RichParts();
    const Bytes bytes = SaveBytes(list, parts);
    const auto stop = CallbackReturnValue::Stop;
    const auto go = CallbackReturnValue::Continue;
    // One callback per round answers stop: 0 is the picture, 1 a text, 2 the hoop and 3 the
    // drawing. The extra callback returns nothing and so cannot end the load this way.
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        CShapeList back;
        int texts = 0;
        BufferStreamRO stream(bytes.data(), bytes.size());
        const uint32_t status = Load(
            back, stream,
            [&](IArchiverStream&, const AffineTransform&, uint16_t, uint32_t, float, float) { return which == 0 ? stop : go; },
            [&](uint32_t, const std::string&) {
                ++texts;
                return which == 1 ? stop : go;
            },
            [&](const HoopInfo&) { return which == 2 ? stop : go; },
            [&](IArchiverStream&, uint32_t) { return which == 3 ? stop : go; }, {});
        EXPECT_EQ(status, kVodStoppedByCallback);
        EXPECT_TRUE(back.empty()); // the object list comes last
        if (which == 1) {
            // The file holds three texts; the load must stop after the first and not merely ignore
            // the answer until the record ends.
            EXPECT_EQ(texts, 1);
        }
    }
    // A callback's own exception is the caller's.
    BufferStreamRO stream(bytes.data(), bytes.size());
    CShapeList back;
    // The exception passes through the load as it is and is not turned into a status.
    EXPECT_THROW(Load(back, stream, {}, {}, {}, {}, [](Bytes) { throw std::logic_error("mine"); }), std::logic_error);
}

TEST(VodContainer, PictureResolutionFromThePhysChunk)
{
    // The values are dots per metre and come out as whole dots per inch: 2835 * 0.0254 is about
    // 72.01 and gives 72, 3937 gives 100. -1 means unknown. Tag and payload take 13 bytes, so at
    // 16384 - 13 they just fit into a block of 16384, at - 12 the unit falls into the next one,
    // and at 16382 the tag itself is split.
    struct Case {
        const char* what;
        Bytes png;
        uint16_t format;
        float dpiX, dpiY;
    } cases[] = {
        {"2835 and 3780 per metre", PictureWithPhys(33, 2835, 3780, 1), 1, 72, 96},
        {"unit unknown", PictureWithPhys(33, 2835, 2835, 0), 1, -1, -1},
        {"format 2 is not scanned", PictureWithPhys(33, 2835, 2835, 1), 2, -1, -1},
        {"tag at the end of the first block", PictureWithPhys(16384 - 13, 3937, 3937, 1), 1, 100, 100},
        {"payload in the second block", PictureWithPhys(16384 - 12, 3937, 3937, 1), 1, 100, 100},
        {"tag across two blocks", PictureWithPhys(16382, 3937, 3937, 1), 1, 100, 100},
        {"tag too near the end", Bytes{'p', 'H', 'Y', 's', 0, 0, 0x0b, 0x13, 0, 0, 0x0b, 0x13}, 1, -1, -1},
        {"the first tag decides", Cat({PictureWithPhys(8, 1, 1, 0), PictureWithPhys(0, 2835, 2835, 1)}), 1, -1, -1},
        {"no tag", Bytes(40000, 'p'), 1, -1, -1},
    };
    for (const auto& c : cases) {
        ImageSaveData picture;
        picture.png = c.png;
        VodParts parts;
        parts.picture = picture;
        Bytes bytes = SaveBytes(CShapeList{}, parts);
        // The format follows the six floats of the transform, 24 bytes into the payload. Save
        // writes 1, so the other value has to be patched in.
        bytes[ChunkOffsets(bytes)[1] + 8 + 24] = uint8_t(c.format);
        CShapeList back;
        Seen seen;
        ASSERT_EQ(LoadSeeing(bytes, back, seen), kVodLoaded) << c.what;
        EXPECT_EQ(seen.dpiX, c.dpiX) << c.what;
        EXPECT_EQ(seen.dpiY, c.dpiY) << c.what;
        EXPECT_EQ(seen.format, c.format) << c.what;
        EXPECT_EQ(seen.picture, c.png) << c.what; // the callback still starts at the first byte
    }
}

TEST(VodRoundTrip, APictureLongerThanItsChunkThrowsBeforeAllocating)
{
    ImageSaveData picture;
    picture.png = {1, 2, 3, 4};
    VodParts parts;
    parts.picture = picture;
    Bytes bytes = SaveBytes(CShapeList{}, parts);
    // Behind the head come 24 bytes of transform and 2 of format, then the count.
    const size_t count = ChunkOffsets(bytes)[1] + 8 + 26;
    ASSERT_EQ(bytes[count], 4);
    // With 5 the missing byte could still be taken from the chunk behind, so the limit has to be
    // the chunk and not the file. The second value would ask for nearly 4 GB.
    for (uint32_t announced : {5u, 0xFFFFFFF0u}) {
        const Bytes n = Le32(announced);
        std::copy(n.begin(), n.end(), bytes.begin() + count);
        BufferStreamRO in(bytes.data(), bytes.size());
        bool asked = false;
        try {
            RoundTripLoadSave(in, [&] {
                asked = true;
                return std::make_shared<MemoryStreamRW>();
            }, SchemaWriteVersion::Current, {});
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Ran out of vod-image bytes.");
        }
        // The output stream must not even be requested, since opening it could already destroy an
        // existing file.
        EXPECT_FALSE(asked);
    }
}

TEST(VodRoundTrip, OnlyACompleteLoadIsWritten)
{
    const Bytes good = SaveBytes(CShapeList{});
    Bytes skipped = good;
    skipped[10] = 9; // the header chunk becomes an unknown one
    // Two ways to write nothing: the first input loads incompletely, so no stream is asked for;
    // the second is complete, but the callable returns a null stream.
    for (const Bytes* input : {static_cast<const Bytes*>(&skipped), &good}) {
        bool asked = false;
        BufferStreamRO in(input->data(), input->size());
        const bool written = RoundTripLoadSave(in, [&] {
            asked = true;
            return std::shared_ptr<IArchiverStream>();
        }, SchemaWriteVersion::Current, {});
        EXPECT_FALSE(written);
        EXPECT_EQ(asked, input == &good); // a callable without a stream writes nothing either
    }
}

TEST(VodRoundTrip, OptionsReplaceTextsAndHoopAndAlterTheList)
{
    CShapeList list;
    FillRich(list);
    const Bytes bytes = SaveBytes(list, RichParts());
    const std::function<void(CShapeList&)> move = [](CShapeList& l) {
        l.AlterPoints([](PointI& p) { p.x += 1000; }, false);
    };
    RoundTripLoadSaveOptions options;
    // The options keep only a pointer, so the function has to live until the round trip is over.
    options.alterList = &move;
    // Replaces the whole map: the settings text and key 7 of the input do not survive.
    options.texts = TextFieldMap{{NotesText, "new"}};
    options.hoop = kHoop;
    BufferStreamRO in(bytes.data(), bytes.size());
    auto out = std::make_shared<MemoryStreamRW>();
    ASSERT_TRUE(RoundTripLoadSave(in, [&] { return out; }, SchemaWriteVersion::Current, options));

    // Builds the expected file independently, by altering a fresh list. Picture, drawing and extra
    // must come through from the input unchanged.
    CShapeList expected;
    FillRich(expected);
    move(expected);
    VodParts parts = RichParts();
    parts.texts = *options.texts;
    parts.hoop = kHoop;
    EXPECT_EQ(out->GetBytes(), SaveBytes(expected, parts));
}

TEST(VodRoundTripFile, RewritesAFileInPlace)
{
    TempFolder folder;
    CShapeList list;
    FillRich(list);
    WriteFile(folder.path() / "a.vod", SaveBytes(list, RichParts()));
    int calls = 0;
    // Input and output are the same path, so reading must be finished before the old content is
    // replaced.
    ASSERT_TRUE(RoundTripLoadSave(folder.Wide("a.vod"), folder.Wide("a.vod"), SchemaWriteVersion::Version1,
                                  [&](CShapeList& l) {
                                      ++calls;
                                      l.pop_back();
                                  }));
    EXPECT_EQ(calls, 1);
    list.pop_back();
    EXPECT_EQ(ReadFile(folder.path() / "a.vod"), SaveBytes(list, RichParts(), SchemaWriteVersion::Version1));
    // One entry in the folder means that the rewrite left no helper file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 1);

    EXPECT_FALSE(RoundTripLoadSave(folder.Wide("missing.vod"), folder.Wide("b.vod"), SchemaWriteVersion::Current, {}));
    EXPECT_FALSE(fs::exists(folder.path() / "b.vod"));
}

TEST(VodRoundTripFile, AFailedSaveLeavesTheOldFile)
{
    TempFolder folder;
    CShapeList list;
    FillRich(list);
    const Bytes old = SaveBytes(list, RichParts());
    WriteFile(folder.path() / "a.vod", old);
    // A group the version 2 payload cannot hold makes Save throw half-way.
    const auto longGroup = [](CShapeList& l) { l.entries().back()->group.assign(70000, 'x'); };
    // The group length is a 16-bit field with a limit of 65535, and 70000 is past it. Version 1
    // stores no groups and would not fail here.
    EXPECT_THROW(RoundTripLoadSave(folder.Wide("a.vod"), folder.Wide("a.vod"), SchemaWriteVersion::Current, longGroup),
                 std::length_error);
    EXPECT_EQ(ReadFile(folder.path() / "a.vod"), old);
    // A folder that does not exist.
    EXPECT_FALSE(RoundTripLoadSave(folder.Wide("a.vod"), folder.Wide("no/b.vod"), SchemaWriteVersion::Current, {}));
    // An input that is not complete leaves the output untouched.
    Bytes damaged = old;
    damaged[10] = 9;
    WriteFile(folder.path() / "d.vod", damaged);
    WriteFile(folder.path() / "out.vod", old);
    EXPECT_FALSE(RoundTripLoadSave(folder.Wide("d.vod"), folder.Wide("out.vod"), SchemaWriteVersion::Current, {}));
    EXPECT_EQ(ReadFile(folder.path() / "out.vod"), old);
    // Just a.vod, d.vod and out.vod: the failed attempts left nothing behind either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 3);
}

TEST(VodBase64, TextFromCoreutilsLoadsAsTheFile)
{
    if (!QorTest::HaveTool("base64"))
        GTEST_SKIP() << "base64 is not installed";
    TempFolder folder;
    CShapeList list;
    FillRich(list);
    const Bytes bytes = SaveBytes(list, RichParts());
    WriteFile(folder.path() / "a.vod", bytes);
    const auto encoded = QorTest::RunCommand("base64 -w0 '" + (folder.path() / "a.vod").string() + "'");
    ASSERT_TRUE(encoded.ok());
    const std::string& text = encoded.output;
    const auto back = LoadFromBase64(text);
    ASSERT_NE(back, nullptr);
    // The loader returns the list alone, so the other parts are supplied again to get comparable
    // bytes.
    EXPECT_EQ(SaveBytes(*back, RichParts()), bytes);

    // The text is read leniently: wrapped lines load as the file; a cut-off file or one
    // with skipped parts gives nothing.
    std::string wrapped = QorTest::RunCommand("base64 -w20 '" + (folder.path() / "a.vod").string() + "'").output;
    const auto unwrapped = LoadFromBase64(wrapped);
    ASSERT_NE(unwrapped, nullptr);
    EXPECT_EQ(SaveBytes(*unwrapped, RichParts()), bytes);
    // Dropping 4 characters leaves valid Base64 but takes one to three bytes off the end, so it is
    // the container that is incomplete.
    EXPECT_EQ(LoadFromBase64(text.substr(0, text.size() - 4)), nullptr);
    Bytes skipped = bytes;
    skipped[10] = 9;
    EXPECT_EQ(LoadFromBase64(QorPlatform::Foundation::Base64Encode(skipped)), nullptr);
}

TEST(VodDebugWriters, SaveForDebuggingWritesAnEnteredSizeHoop)
{
    TempFolder folder;
    CShapeList list;
    FillRich(list);
    SaveForDebugging(list, folder.Wide("debug.vod"), 1300, 1800);
    VodParts parts;
    // The given width and height go into a hoop with the enter-size id, a zero flag and no hint;
    // no other part is written.
    parts.hoop = {kEnterSizeHoop, 0, 1300, 1800, ""};
    EXPECT_EQ(ReadFile(folder.path() / "debug.vod"), SaveBytes(list, parts));
    SaveForDebugging(list, folder.Wide("no/debug.vod"), 1, 1); // skipped silently

    // The curve needs the satin line's conversion to an area, which the engine does not
    // have yet: nothing is written.
    const PointI points[] = {{0, 0}, {100, 0}};
    const ECurvePointType types[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
    SaveCurve((folder.path() / "curve.vod").string(), points, types, 2);
    EXPECT_FALSE(fs::exists(folder.path() / "curve.vod"));
}
