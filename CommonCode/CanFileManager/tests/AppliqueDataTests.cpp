/*
 * Checks the appliqué record by writing it to memory and reading it back: exact bytes first, then
 * round trips, then records that are too long or cut short. Reads fill an existing object, so one
 * test reuses its target to see what a read leaves alone. The last test turns to property copying,
 * the key-value text and the picture a colour tile renders.
 */
#include "CanFileManager/AppliqueVodData.h"
#include "CanFileManager/DesignObjects.h"
#include "Qh4/IO/BaseArchiver.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;
using Bytes = std::vector<uint8_t>;
using Reader = QorSoftware::MemoryReadArchiverT<CBaseArchiver>;
using Writer = QorSoftware::MemoryWriteArchiverT<CBaseArchiver>;

namespace {

Bytes Write(const AppliqueVodData& d)
{
    Writer w;
    WriteAppliqueData(w, d);
    return w.GetBytes();
}

} // namespace

TEST(AppliqueData, DefaultRecordBytes)
{
    // The two groups 00 00 7A 44 are 1000.0f in little-endian order, the default tile render size.
    // AA FF 80 00 is the default colour 0x0080FFAA, or 8454058 in the key-value text below, and
    // the 7 after it is the colour tile index.
    const Bytes expected{0, 0, 0, 0,    0x00, 0x00, 0x03, 0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0x7A, 0x44,
                         0x00, 0, 0, 0xAA, 0xFF, 0x80, 0x00, 7,    0,    0,    0,    0,    0};
    EXPECT_EQ(Write(AppliqueVodData()), expected);
}

TEST(AppliqueData, TilePointVarints)
{
    // Signed values are zigzag coded, then split into groups of seven bits, low group first: -1
    // becomes 1 and 1 becomes 2, while 64 becomes 128 and needs two bytes, 80 01. -65 becomes 129,
    // or 81 01.
    const std::vector<std::pair<PointI, Bytes>> cases = {{{-1, 1}, {0x01, 0x02}}, {{64, -65}, {0x80, 0x01, 0x81, 0x01}},
                                                         {{-1, 64}, {0x01, 0x80, 0x01}}};
    for (const auto& [p, bytes] : cases) {
        AppliqueVodData d;
        d.tilePoint = p;
        const Bytes b = Write(d);
        // The tile point starts at offset 4, and its length varies with its value, so only that
        // stretch is compared.
        EXPECT_EQ(Bytes(b.begin() + 4, b.begin() + 4 + std::ptrdiff_t(bytes.size())), bytes);
        AppliqueVodData back;
        Reader r(b);
        ReadAppliqueData(r, back);
        EXPECT_EQ(back.tilePoint, p);
    }
}

TEST(AppliqueData, PicturesRoundTripAndAreKeptOnCountZero)
{
    AppliqueVodData d;
    d.appliqueType = AppliqueType::PictureApplique;
    d.fabricUUID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    d.fabricRotation = -30;
    d.tileRenderSize = {512.5f, 256};
    d.colourTile.fabricKind = 0x10003; // only the low 16 bits are stored
    d.pictureBytes = std::make_shared<const Bytes>(Bytes{1, 2, 3, 4, 5});
    AppliqueVodData back;
    Reader r(Write(d));
    ReadAppliqueData(r, back);
    EXPECT_EQ(back.fabricUUID, d.fabricUUID);
    EXPECT_EQ(back.fabricRotation, -30);
    EXPECT_EQ(back.tileRenderSize, d.tileRenderSize);
    EXPECT_EQ(back.colourTile.fabricKind, 3u);
    ASSERT_TRUE(back.pictureBytes);
    EXPECT_EQ(*back.pictureBytes, *d.pictureBytes);

    // A quick appliqué writes no picture; reading it keeps the picture held.
    d.appliqueType = AppliqueType::QuickApplique;
    Reader q(Write(d));
    ReadAppliqueData(q, back);
    ASSERT_TRUE(back.pictureBytes);
    EXPECT_EQ(back.pictureBytes->size(), 5u);
}

TEST(AppliqueData, AFabricIdentifierOverTheCountFieldIsRefusedBeforeWriting)
{
    AppliqueVodData d;
    // 65535 is the largest length a 16-bit count can hold; the byte added below makes it one too
    // many.
    d.fabricUUID = std::string(65535, 'f');
    AppliqueVodData back;
    Reader r(Write(d));
    ReadAppliqueData(r, back);
    EXPECT_EQ(back.fabricUUID.size(), 65535u);
    d.fabricUUID += 'f';
    Writer w;
    EXPECT_THROW(WriteAppliqueData(w, d), std::length_error);
    // The length check must come before the first write, or a refused record would leave a partial
    // one in the archive.
    EXPECT_TRUE(w.GetBytes().empty());
}

TEST(AppliqueData, DamagedRecordsGiveAStatus)
{
    AppliqueVodData d;
    d.appliqueType = AppliqueType::FabricApplique;
    d.fabricUUID = "abc";
    d.pictureBytes = std::make_shared<const Bytes>(Bytes(10, 9));
    const Bytes good = Write(d);
    // Each proper prefix must throw, from the empty record to the one short of just its last
    // picture byte.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        AppliqueVodData x;
        Reader r(Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)));
        EXPECT_THROW(ReadAppliqueData(r, x), QorSoftware::Archivers::ReadRanOutOfBytes) << cut;
    }
    // A picture count of 4 GB in a short record is refused before any allocation.
    Bytes huge = good;
    // Dropping the 10 picture bytes leaves the four-byte picture count at the end, which is then
    // set to 0xFFFFFFFF.
    huge.resize(good.size() - 10);
    huge[huge.size() - 4] = huge[huge.size() - 3] = huge[huge.size() - 2] = huge[huge.size() - 1] = 0xFF;
    AppliqueVodData x;
    Reader r(huge);
    EXPECT_THROW(ReadAppliqueData(r, x), QorSoftware::Archivers::ReadRanOutOfBytes);
}

TEST(AppliqueData, CopyKeysAndTile)
{
    AppliqueVodData a;
    a.tilePoint = {5, 5};
    AppliqueVodData b;
    b.tilePoint = {9, 9};
    b.fabricRotation = 45;
    b.pictureBytes = std::make_shared<const Bytes>(Bytes{1});
    a.CopyProperties(b);
    // The tile point stays with its object, while the other properties are taken over; the picture
    // is shared, not duplicated.
    EXPECT_EQ(a.tilePoint, (PointI{5, 5}));
    EXPECT_EQ(a.fabricRotation, 45);
    EXPECT_EQ(a.pictureBytes, b.pictureBytes);

    StringKeyValueTreeWriter w;
    WriteKeyValueAplq(w, b);
    EXPECT_EQ(w.text, "appliqueType: QuickApplique\ncolourTileIndex: 7\nrgbForColouredTile: 8454058\n"
                      "fabricRotation: 45\ntileRenderSize_x: 1000\ntileRenderSize_y: 1000\n");
    b.fabricUUID = "u";
    b.appliqueType = AppliqueType(9);
    StringKeyValueTreeWriter w2;
    WriteKeyValueAplq(w2, b);
    EXPECT_EQ(w2.text.rfind("appliqueType: ???\nfabricUUID: u\n", 0), 0u);

    // The colour tile renders as a PNG picture on every call while asked to.
    ColouredFabricData tile;
    const auto png = tile.GetImageBytes();
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ(Bytes(png->begin(), png->begin() + 8), (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    // Compares pointers, not bytes: png is still held, so a new rendering must have another
    // address.
    EXPECT_NE(tile.GetImageBytes(), png);
    if (QorTest::HaveTool("pngcheck")) {
        const QorTest::TempFolder folder("colour_tile");
        const auto path = folder.file("tile.png");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        EXPECT_EQ(std::system(("pngcheck -q '" + path.string() + "'").c_str()), 0);
    }
    // With generate off the held tilePicture is handed out as it is, which is null for a tile that
    // never rendered.
    tile.generate = false;
    EXPECT_EQ(tile.GetImageBytes(), tile.tilePicture);
    ColouredFabricData never;
    never.generate = false;
    EXPECT_EQ(never.GetImageBytes(), nullptr);
}
