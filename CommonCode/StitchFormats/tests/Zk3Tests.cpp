#include "StitchFormats/Zk3/Zk3ReadWrite.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "StitchFormats/tests/Zk3FontParse.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace QorSoftware;
using namespace QorSoftware::Zk3Lib;
using namespace QorSoftware::Zk3Lib::Testing;

namespace {

std::unique_ptr<IDesign> Letter(int width, bool sewn = true)
{
    auto d = std::make_unique<CSimpleDesign>();
    d->AddColourStitch(ColourData{}, PointI{0, 0}, false);
    CAbsStitch s;
    s.command = sewn ? 0 : 1;
    s.position = PointI{width, 30};
    d->AddStitch(s);
    return d;
}

} // namespace

TEST(Zk3Font, WritesTheTableRecordsAndLargestSizes)
{
    Zk3FontMap map;
    map[66] = Zk3FontData{Letter(254), {10, 20}, {30, 20}};
    map[65] = Zk3FontData{Letter(255), {0, 0}, {0, 0}};
    map[67] = Zk3FontData{Letter(900, false), {0, 0}, {0, 0}}; // only jumps
    CZK3ReadWrite writer(L"Script", 20, Zk3FontStyle::BoldItalic, Zk3CharSet::Hiragana1);
    Bytes file;
    ASSERT_EQ(writer.WriteToBytes(map, file), Zk3Ok);
    const Parsed p = Parse(file);
    EXPECT_EQ(p.name, L"Script");
    EXPECT_EQ(p.charSet, "Hiragana1");
    EXPECT_EQ(p.size, 20);
    EXPECT_EQ(p.style, 3);
    // 255 + 5 units make 26 mm; the jumps-only letter still counts by its rectangle.
    EXPECT_EQ(p.maxWidth, 90);
    EXPECT_EQ(p.maxHeight, 3);
    ASSERT_EQ(p.table.size(), 3u);
    EXPECT_EQ(p.table[0].first, 65);
    EXPECT_EQ(p.table[0].second, 0u);

    // Each entry's offset leads to a class-17 record; B's base line is in 1/1000 mm, y negated.
    ByteReader reader{std::span<const std::uint8_t>(file)};
    Vp3Lib::CVp3Input in(reader);
    std::vector<std::uint32_t> lengths;
    for (const auto& [code, offset] : p.table) {
        reader.SetPos(p.recordsAt + offset);
        Vp3Lib::CPatternClassHeader h;
        Vp3Lib::CPatternBase::ReadClassInfo(in, h);
        EXPECT_EQ(h.classId, 17) << code;
        const int startX = in.Get<std::int32_t>(), startY = in.Get<std::int32_t>();
        if (code == 66) {
            EXPECT_EQ(startX, 1000);
            EXPECT_EQ(startY, -2000);
        }
        in.Skip(8);
        Vp3Lib::CDesignPlacement placement;
        placement.Read(in, 12);
        in.Skip(1);
        in.GetWide();
        EXPECT_EQ(in.Get<std::uint16_t>(), code == 67 ? 0 : 1) << code; // colour blocks
        lengths.push_back(static_cast<std::uint32_t>(h.end - (p.recordsAt + offset)));
    }
    EXPECT_EQ(p.table[1].second, lengths[0]);
    EXPECT_EQ(p.table[2].second, lengths[0] + lengths[1]);
    EXPECT_EQ(p.recordsAt + lengths[0] + lengths[1] + lengths[2], file.size());

    // A second write differs only in the identifier.
    Bytes again;
    ASSERT_EQ(writer.WriteToBytes(map, again), Zk3Ok);
    ASSERT_EQ(again.size(), file.size());
    for (std::size_t i = 0; i < 16; ++i)
        again[p.idAt + i] = file[p.idAt + i];
    EXPECT_EQ(again, file);
}

TEST(Zk3Font, RefusedFontsLeaveTheOldFile)
{
    const QorTest::TempFolder folder("zk3");
    const std::string path = folder.file("font.zk3").string();
    {
        std::ofstream f(path, std::ios::binary);
        f << "old";
    }
    const std::wstring wide(path.begin(), path.end());
    Zk3FontMap map;
    map[65] = Zk3FontData{Letter(10), {0, 0}, {0, 0}};
    struct Case {
        const Zk3FontMap* map;
        Zk3CharSet charSet;
        unsigned expected;
    };
    const Zk3FontMap empty;
    const Case cases[] = {
        {&empty, Zk3CharSet::Western1, Zk3NoCharacter},
        {&map, static_cast<Zk3CharSet>(7), Zk3NoCharSetName},
    };
    for (const Case& c : cases) {
        CZK3ReadWrite writer(L"F", 10, Zk3FontStyle::Regular, c.charSet);
        EXPECT_EQ(writer.WriteToFile(*c.map, wide.c_str()), c.expected);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    }
    CZK3ReadWrite writer(L"F", 10, Zk3FontStyle::Regular, Zk3CharSet::Western1);
    EXPECT_EQ(writer.WriteToFile(map, wide.c_str()), Zk3Ok);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 5), "%qor%");
    EXPECT_EQ(writer.WriteToFile(map, static_cast<std::FILE*>(nullptr)), Zk3NoFile);
}
