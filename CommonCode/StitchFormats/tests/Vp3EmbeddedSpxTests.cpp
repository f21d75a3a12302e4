// A VP3 file with an embedded stitch pattern, made by a script around a pattern the
// stitch-pattern library saved, reads through the VP3 reader as the pattern's stitches.
// A program of its own: the library is loaded here, so the reader finds it by name,
// while the other VP3 tests run without it.
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/Vp3/SpxLibrary.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchList/DecorationThreads.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Vp3Lib;
using QorSoftware::Archivers::BufferStreamRO;
using QorSoftware::Archivers::MemoryStreamRW;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The library the build made, opened before the reader's first use; the reader then
// finds it loaded under its name, as a program finds it beside itself.
struct Library {
    void* handle = dlopen(QOR_SEAMIO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    decltype(&::QorSpxSave) save = handle ? reinterpret_cast<decltype(save)>(dlsym(handle, "QorSpxSave")) : nullptr;
    decltype(&::LoadSpxInVp3) load =
        handle ? reinterpret_cast<decltype(load)>(dlsym(handle, "LoadSpxInVp3")) : nullptr;
    decltype(&::QorSpxDeletePoints) release =
        handle ? reinterpret_cast<decltype(release)>(dlsym(handle, "QorSpxDeletePoints")) : nullptr;
};

const Library& TheLibrary()
{
    static const Library library;
    return library;
}

// A zigzag along the seam within the narrow needle band, in tenths of a millimetre.
std::vector<Seamio_PointI> Zigzag(int count)
{
    std::vector<Seamio_PointI> points;
    for (int i = 0; i < count; ++i)
        points.push_back({i * 15, (i % 2) ? 70 : 20});
    return points;
}

Bytes SavedPattern(const std::vector<Seamio_PointI>& points)
{
    MemoryStreamRW stream;
    const Seamio_Stream record = MakeSeamioStream(stream);
    EXPECT_EQ(TheLibrary().save(&record, true, 1, points.data(), std::uint32_t(points.size()), L"1A", 30), 0);
    return stream.Bytes();
}

// The library's stitch-by-stitch points of a pattern, read straight from its bytes.
std::vector<Seamio_PointI> PatternPoints(const Bytes& pattern)
{
    BufferStreamRO stream(pattern.data(), pattern.size());
    const Seamio_Stream record = MakeSeamioStream(stream);
    Seamio_PointI* points = nullptr;
    int count = 0;
    EXPECT_EQ(TheLibrary().load(&record, &points, &count), 0);
    std::vector<Seamio_PointI> out(points, points + (points ? count : 0));
    TheLibrary().release(points);
    return out;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<CAbsStitch> StitchesOf(const IDesign& d)
{
    std::vector<CAbsStitch> out;
    ReadAllStitches(d, out);
    return out;
}

} // namespace

TEST(Vp3EmbeddedPattern, ReadsAsThePatternsStitchesWithoutAWarning)
{
    ASSERT_NE(TheLibrary().handle, nullptr) << dlerror();
    ASSERT_NE(TheLibrary().save, nullptr);
    ASSERT_NE(TheLibrary().load, nullptr);
    ASSERT_NE(TheLibrary().release, nullptr);
    ASSERT_TRUE(QorTest::Python::HaveModules({"struct"}));

    const std::vector<Seamio_PointI> saved = Zigzag(9);
    const Bytes pattern = SavedPattern(saved);
    ASSERT_FALSE(pattern.empty());
    const std::vector<Seamio_PointI> points = PatternPoints(pattern);
    ASSERT_EQ(points.size(), saved.size() - 1); // one a stitch, after the start

    const QorTest::TempFolder folder("qor-vp3-spx");
    const std::string spx = folder.file("pattern.spx").string();
    const std::string vp3 = folder.file("design.vp3").string();
    WriteFile(spx, pattern);
    const int offsetX = 25000, offsetY = -12000; // 25 and -12 mm
    const auto made = QorTest::Python::RunFile(QOR_VP3_SPX_SCRIPT, "'" + spx + "' '" + vp3 + "' " +
                                                                       std::to_string(offsetX) + " " +
                                                                       std::to_string(offsetY));
    ASSERT_TRUE(made.ok()) << made.output;

    const Bytes file = ReadFile(vp3);
    DesignList designs;
    CVP3ReadWrite reader;
    ASSERT_EQ(reader.ReadFromMemory(CDesignHolder(designs), file.data(), file.size(), PointI{0, 0}, true), Vp3Ok);
    ASSERT_EQ(designs.size(), 1u);
    const IDesign& design = *designs[0];
    ASSERT_EQ(design.GetColourCount(), 1u);
    EXPECT_EQ(design.GetColour(0).colours[0], 0xF08010u);
    EXPECT_STREQ(design.GetColour(0).code, "1801");

    // Each of the library's points at the pattern's offset, in tenths of a millimetre
    // with y pointing down; the colour change sits at the first.
    std::vector<PointI> expected;
    for (const Seamio_PointI& p : points)
        if (p.x < 0x7F00000)
            expected.push_back(PointI{(offsetX + p.x) / 100, -((offsetY + p.y) / 100)});
    ASSERT_FALSE(expected.empty());
    expected.insert(expected.begin(), expected.front());
    const std::vector<CAbsStitch> got = StitchesOf(design);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].position, expected[i]) << i;

    // Stitch by stitch the saved zigzag: its steps along the seam run down the design,
    // its swings across it.
    for (std::size_t i = 2; i < got.size(); ++i) {
        EXPECT_EQ(std::abs(got[i].position.x - got[i - 1].position.x), 70 - 20) << i;
        EXPECT_EQ(got[i].position.y - got[i - 1].position.y, -(saved[i].x - saved[i - 1].x)) << i;
    }
}
