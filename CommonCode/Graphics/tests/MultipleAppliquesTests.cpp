/*
 * Checks the export of several shapes, one file per shape, as SVG, DXF or FCM. One form of
 * WriteMultipleAppliques fills a list of names and bytes in memory, which the name and content
 * tests read. The other writes into a folder and calls back to learn whether a file exists and
 * whether it may be replaced; the fixture supplies a temporary folder and records those questions.
 * Names are built from a base, a running number, the size with its unit and the extension, so the
 * expected strings also test rounding and unit choice.
 */
#include "Graphics/Vectors/MultipleAppliques.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace QorSoftware;
using namespace QorSoftware::Graphics;
namespace fs = std::filesystem;

namespace {

using Output = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Lengths are in tenths of a millimetre. The outline is closed by repeating its first corner, so a
// rectangle has five points.
VectorShape Rect(float w, float h, float x = 0, float y = 0)
{
    VectorShape s;
    s.polygons = {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}};
    return s;
}

// Takes a bare number so that tests can also pass a unit such as 9.
VectorWriteUnits Units(uint32_t unit)
{
    VectorWriteUnits u;
    u.unit = unit;
    return u;
}

std::vector<std::string> Names(const Output& out)
{
    std::vector<std::string> names;
    for (const auto& entry : out)
        names.push_back(entry.first);
    return names;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps the bytes as they are on disk, without line-end translation.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AppliqueFolder : public ::testing::Test {
protected:

    // Returns the writer's own result, which is true when the export was cancelled. The given
    // answer is returned to each question, and the question is recorded by file name only, so
    // expectations don't depend on the temporary path.
    bool Write(const std::vector<VectorShape>& pieces, EWriteAplq_Format format, EWriteAplq_OverwriteCallback answer)
    {
        return WriteMultipleAppliques(
            pieces, format, Units(VectorWriteUnits::Millimetres), true, folder, "Applique",
            [](const std::string& path) { return fs::exists(path); },
            [this, answer](const std::string& path) {
                questions.push_back(fs::path(path).filename().string());
                return answer;
            });
    }

    // The order of these members matters: dir is initialised from temp, and folder from dir. The
    // slash at the end is needed because file names are appended directly to folder, which stays
    // changeable so that a test can point it elsewhere.
    const QorTest::TempFolder temp{"appliques"};
    const fs::path dir = temp.path();
    std::string folder = dir.string() + "/";
    std::vector<std::string> questions;
};

} // namespace

TEST(AppliqueNames, NumbersSizesUnitsAndExtensions)
{
    // The old entry must be gone afterwards: the list is replaced, not appended to.
    Output out{{"stale", {}}};
    // Millimetres are rounded up to whole numbers: 1234 is 123.4 mm and becomes 124, while 1230
    // stays 123.
    WriteMultipleAppliques({Rect(1234, 567), Rect(1230, 10)}, out, EWriteAplq_Format::SVG,
                           Units(VectorWriteUnits::Millimetres), false, "Applique");
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Applique_01_124x57mm.svg", "Applique_02_123x1mm.svg"}));

    // Inches are rounded to two decimals and written with a comma: 1234 / 254 = 4.858 gives 4,86.
    WriteMultipleAppliques({Rect(1234, 567), Rect(254, 254)}, out, EWriteAplq_Format::DXF,
                           Units(VectorWriteUnits::Inches), true, "A");
    EXPECT_EQ(Names(out), (std::vector<std::string>{"A_01_4,86x2,23in.dxf", "A_02_1,00x1,00in.dxf"}));

    // Points add _pts except for FCM; the size unit follows the caller's flag.
    WriteMultipleAppliques({Rect(100, 100)}, out, EWriteAplq_Format::SVG, Units(VectorWriteUnits::Points), true, "P");
    EXPECT_EQ(Names(out), (std::vector<std::string>{"P_01_10x10mm_pts.svg"}));
    WriteMultipleAppliques({Rect(100, 100)}, out, EWriteAplq_Format::FCM, Units(VectorWriteUnits::Points), false,
                           "P");
    EXPECT_EQ(Names(out), (std::vector<std::string>{"P_01_0,39x0,39in.fcm"}));
    // Format 7 gets the dxf extension, and unit 9 with the flag set gets millimetres without the
    // _pts suffix.
    WriteMultipleAppliques({Rect(100, 100)}, out, static_cast<EWriteAplq_Format>(7), Units(9), true, "X");
    EXPECT_EQ(Names(out), (std::vector<std::string>{"X_01_10x10mm.dxf"}));

    std::vector<VectorShape> many(100, Rect(10, 10));
    WriteMultipleAppliques(many, out, EWriteAplq_Format::DXF, Units(1), true, "M");
    // The list index is one less than the number in the name. Two digits are a minimum width, so
    // piece 100 simply takes three.
    EXPECT_EQ(out[9].first, "M_10_1x1mm.dxf");
    EXPECT_EQ(out[99].first, "M_100_1x1mm.dxf");

    // A piece without points is named with size 0.
    WriteMultipleAppliques({VectorShape{}}, out, EWriteAplq_Format::SVG, Units(1), true, "E");
    EXPECT_EQ(Names(out), (std::vector<std::string>{"E_01_0x0mm.svg"}));
}

TEST(AppliqueContents, BiggestOutlineLastInEveryFormat)
{
    VectorShape piece = Rect(500, 500); // largest first
    // The triangle lies inside the rectangle. Drawn with the even-odd rule checked below, it
    // becomes a hole.
    piece.polygons.push_back({{100, 100}, {200, 100}, {200, 200}, {100, 100}});
    Output out;
    WriteMultipleAppliques({piece}, out, EWriteAplq_Format::SVG, Units(1), true, "S");
    const std::string svg = Text(out[0].second);
    // The triangle starts at 100,100, which is 10,10 in millimetres, and must come before the
    // rectangle that starts at 0,0.
    EXPECT_LT(svg.find("M10,10 "), svg.find("M0,0 ")) << svg;
    EXPECT_NE(svg.find("fill:#808080; fill-opacity:1.000000; stroke:none; fill-rule:evenodd; "), std::string::npos);
    WriteMultipleAppliques({piece}, out, EWriteAplq_Format::DXF, Units(1), true, "D");
    const std::string dxf = Text(out[0].second);
    // Searching from here skips the earlier sections, where the same text could also occur. Group
    // code 10 holds an X coordinate; 20 occurs only in the triangle and 50 only in the rectangle.
    const size_t entities = dxf.find("ENTITIES");
    EXPECT_LT(dxf.find("10\n20.000000\n", entities), dxf.find("10\n50.000000\n", entities));
    WriteMultipleAppliques({piece}, out, EWriteAplq_Format::FCM, Units(1), true, "F");
    ASSERT_GT(out[0].second.size(), 4u);
    EXPECT_EQ(Text(out[0].second).substr(0, 8), "#FCM0100");
    // The input pieces are not reordered.
    EXPECT_EQ(piece.polygons[0].size(), 5u);
}

TEST(AppliqueContents, FcmUsesTheCurveDescriptions)
{
    VectorShape piece;
    // The first list is the plain outline, the second the curve points with one flag for each. The
    // two differ on purpose, so the output shows which of them was used.
    piece.push_back({{0, 0}, {100, 0}, {100, 100}, {0, 0}},
                    {{{0, 0}, {50, -40}, {100, 0}, {140, 50}, {100, 100}, {50, 140}, {0, 100}},
                     {1, 0, 0, 0, 0, 0, 1}});
    Output out;
    WriteMultipleAppliques({piece}, out, EWriteAplq_Format::FCM, Units(1), true, "C");
    const auto& bytes = out[0].second;
    // The name's length counts twice in this offset, so a longer file name moves the piece data by
    // two bytes per letter. The size check that follows must pass before the byte is read.
    const size_t pieceAt = 37 + 2 * out[0].first.size() + 1262 + 40 + 6;
    ASSERT_GT(bytes.size(), pieceAt + 104);
    EXPECT_EQ(bytes[pieceAt + 100], 1); // Bézier sequence
}

TEST(AppliqueContents, TooBigForTheCutterIsRefusedByName)
{
    Output out;
    try {
        // The second piece is 300 mm wide and is refused. The exception names that piece, not the
        // first one, and in this form without a folder.
        WriteMultipleAppliques({Rect(10, 10), Rect(3000, 10)}, out, EWriteAplq_Format::FCM, Units(1), true, "Big");
        FAIL() << "no exception";
    } catch (const WriteAplq_TooBigForFcm& e) {
        EXPECT_EQ(e.file, "Big_02_300x1mm.fcm");
    }
}

TEST_F(AppliqueFolder, WritesEveryPieceWithoutAsking)
{
    // Cancel is the prepared answer, but no file exists yet, so nothing is asked and the result is
    // false.
    EXPECT_FALSE(Write({Rect(1234, 567), Rect(100, 200), Rect(50, 50)}, EWriteAplq_Format::SVG,
                       EWriteAplq_OverwriteCallback::Cancel));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(fs::exists(dir / "Applique_01_124x57mm.svg"));
    EXPECT_TRUE(fs::exists(dir / "Applique_02_10x20mm.svg"));
    EXPECT_TRUE(fs::exists(dir / "Applique_03_5x5mm.svg"));
    EXPECT_NE(ReadFile(dir / "Applique_02_10x20mm.svg").find("<svg "), std::string::npos);
    // An empty list also counts as not cancelled.
    EXPECT_FALSE(Write({}, EWriteAplq_Format::SVG, EWriteAplq_OverwriteCallback::Cancel));
}

TEST_F(AppliqueFolder, CancelStopsBeforeTheExistingFile)
{
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the export looks for it.
    std::ofstream(dir / "Applique_02_10x20mm.dxf") << "old";
    // Cancelling does not undo earlier work: piece 1 stays written, piece 2 keeps its old content
    // and piece 3 is not started.
    EXPECT_TRUE(Write({Rect(10, 10), Rect(100, 200), Rect(50, 50)}, EWriteAplq_Format::DXF,
                      EWriteAplq_OverwriteCallback::Cancel));
    EXPECT_EQ(questions, (std::vector<std::string>{"Applique_02_10x20mm.dxf"}));
    EXPECT_TRUE(fs::exists(dir / "Applique_01_1x1mm.dxf"));
    EXPECT_EQ(ReadFile(dir / "Applique_02_10x20mm.dxf"), "old");
    EXPECT_FALSE(fs::exists(dir / "Applique_03_5x5mm.dxf"));
}

TEST_F(AppliqueFolder, OneAnswerHoldsForTheWholeExport)
{
    std::ofstream(dir / "Applique_01_1x1mm.dxf") << "old";
    std::ofstream(dir / "Applique_03_5x5mm.dxf") << "old";
    // Pieces 1 and 3 exist already, with a new file between them. The answer given for the first
    // must be remembered for the third.
    EXPECT_FALSE(Write({Rect(10, 10), Rect(100, 200), Rect(50, 50)}, EWriteAplq_Format::DXF,
                       EWriteAplq_OverwriteCallback::Overwrite));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_NE(ReadFile(dir / "Applique_01_1x1mm.dxf"), "old");
    EXPECT_NE(ReadFile(dir / "Applique_03_5x5mm.dxf"), "old");
}

TEST_F(AppliqueFolder, TooBigKeepsTheFileTheUserAgreedToReplace)
{
    std::ofstream(dir / "Applique_01_300x1mm.fcm") << "old";
    try {
        // The size check has to come before the old file is opened for writing, or the refusal
        // would leave it emptied. Here the exception carries the full path, unlike the in-memory
        // form.
        Write({Rect(3000, 10)}, EWriteAplq_Format::FCM, EWriteAplq_OverwriteCallback::Overwrite);
        FAIL() << "no exception";
    } catch (const WriteAplq_TooBigForFcm& e) {
        EXPECT_EQ(e.file, folder + "Applique_01_300x1mm.fcm");
    }
    EXPECT_EQ(ReadFile(dir / "Applique_01_300x1mm.fcm"), "old");
}

TEST_F(AppliqueFolder, UnwritableFolderIsABadWrite)
{
    // The subfolder is not created by the export, so opening the file fails and must surface as an
    // exception with the full path.
    folder = (dir / "missing").string() + "/";
    try {
        Write({Rect(10, 10)}, EWriteAplq_Format::SVG, EWriteAplq_OverwriteCallback::Overwrite);
        FAIL() << "no exception";
    } catch (const WriteAplq_BadWriteException& e) {
        EXPECT_EQ(e.file, folder + "Applique_01_1x1mm.svg");
    }
}
