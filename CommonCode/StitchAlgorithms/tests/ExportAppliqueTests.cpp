/*
 * Checks the export of appliqué pieces to cutter files and to pictures, from option texts and file
 * names up to the files on disk. The helpers for texts, scaling, shapes and the cutting line are
 * tested directly, while the two exports run against scripted answers in a temporary folder. A
 * typical export test queues the dialog answer, calls the export, then checks result, files and
 * messages. Both exports return 2 for success, 1 when the user refuses to replace a file and 0
 * after a failure, but a cancelled dialog gives 1 for the cutter and 0 for the layout.
 */
#include "Graphics/OSX/ImageIO.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportAppliqueCommon.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportForCustomLayout.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportForCutter.h"
#include "ExportAppliqueSupport.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Graphics::VectorWriteUnits;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
namespace fs = std::filesystem;
using ExportAppliqueSupport::DesignWithPieces;
using ExportAppliqueSupport::ScriptedPlatformMethods;
using ExportAppliqueSupport::Shape;
using ExportAppliqueSupport::Square;

namespace {

class ExportForCutterTest : public ExportAppliqueSupport::ExportFolderTest {
protected:
    ExportForCutterTest() : ExportFolderTest(L"piece.svg") {}

    static std::string Read(const fs::path& path)
    {
        // Binary mode keeps the bytes as they were written. A file that cannot be opened reads as
        // an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    VectorWriteUnits mm{VectorWriteUnits::Millimetres, {}};
};

} // namespace

TEST(ExportAppliqueTexts, OptionsHaveTheirFixedTextsAndUnknownValuesTheDefault)
{
    const auto toString = MakeEQorEAPToString();
    const auto& t = *toString;
    EXPECT_EQ(t(EQorEAP_Mode::cutter, "?"), "cutter");
    EXPECT_EQ(t(EQorEAP_Mode::cutworkNeedles, "?"), "cutworkNeedles");
    EXPECT_EQ(t(EQorEAP_Mode::printTemplates, "?"), "printTemplates");
    EXPECT_EQ(t(EQorEAP_Mode::printAppliquePieces, "?"), "printAppliquePieces");
    EXPECT_EQ(t(EQorEAP_Mode::customLayout, "?"), "customLayout");
    EXPECT_EQ(t(static_cast<EQorEAP_Mode>(5), "fallback"), "fallback");
    EXPECT_EQ(t(EQorEAP_CutterFormat::svg, "?"), "svg");
    EXPECT_EQ(t(EQorEAP_CutterFormat::dxf, "?"), "dxf");
    EXPECT_EQ(t(EQorEAP_CutterFormat::fcm, "?"), "fcm");
    EXPECT_EQ(t(static_cast<EQorEAP_CutterFormat>(-1), "d"), "d");
    EXPECT_EQ(t(EQorEAP_CutworkFileFormat::qh4, "?"), "qh4");
    EXPECT_EQ(t(EQorEAP_CutworkFileFormat::vp3, "?"), "vp3");
    EXPECT_EQ(t(EQorEAP_CutworkMethodNeedleCount::needles2, "?"), "2 needles");
    EXPECT_EQ(t(EQorEAP_CutworkMethodNeedleCount::needles4, "?"), "4 needles");
    EXPECT_EQ(t(VectorWriteUnits::Inches, "?"), "inches");
    EXPECT_EQ(t(VectorWriteUnits::Millimetres, "?"), "mm");
    EXPECT_EQ(t(VectorWriteUnits::Points, "?"), "pt");
    // Pixels is a named unit but has no text here, so it falls back to the caller's default just
    // as the out-of-range casts do.
    EXPECT_EQ(t(VectorWriteUnits::Pixels, "px?"), "px?");
}

TEST(ExportAppliqueTexts, FileTypesHaveOneExtensionEach)
{
    // The value 6 lies past the known types and gives an empty extension, not that of some default
    // type.
    const std::vector<std::pair<FileTypeExtension, std::string>> cases = {
        {FileTypeExtension::qh4, "qh4"}, {FileTypeExtension::vp3, "vp3"}, {FileTypeExtension::dxf, "dxf"},
        {FileTypeExtension::fcm, "fcm"}, {FileTypeExtension::svg, "svg"}, {FileTypeExtension::png, "png"},
        {static_cast<FileTypeExtension>(6), ""}};
    for (const auto& [type, extension] : cases)
        EXPECT_EQ(ExtensionOf(type), extension) << static_cast<int>(type);
}

TEST(ExportAppliqueTexts, SaveProblemsNameTheFile)
{
    const std::vector<std::tuple<ErrorsWarnings, std::wstring, std::wstring>> cases = {
        {ErrorsWarnings::CannotSave, L"a.svg", L"Cannot save a.svg."},
        {ErrorsWarnings::TooLargeForFcm, L"b.fcm",
         L"Cannot save b.fcm - the outlines are too large for the Brother ScanNCut work area."},
        {ErrorsWarnings::AlreadyExists, L"a.svg", L"a.svg already exists. Do you want to replace it?"},
        {ErrorsWarnings::AlreadyExists, L"h\u00e9.dxf", L"h\u00e9.dxf already exists. Do you want to replace it?"},
        // A name holding the marker is put in once, not expanded again and again.
        {ErrorsWarnings::CannotSave, L"%1%1.svg", L"Cannot save %1%1.svg."},
        {static_cast<ErrorsWarnings>(3), L"a.svg", L"???"},
    };
    for (const auto& [which, name, text] : cases)
        EXPECT_EQ(IPlatformMethods::GetSaveErrorsWarnings_EnglishOnly(which, name), text);
}

TEST(ExportAppliqueTexts, FileNamesLoseEveryExtension)
{
    // Everything from the first dot on is lost, so piece.tar.gz becomes piece. The result is
    // UTF-8, with é as the bytes C3 A9. The literal is split after them because c and e are hex
    // digits and would be read as part of the escape.
    const std::vector<std::pair<std::wstring, std::string>> cases = {
        {L"piece.tar.gz", "piece"}, {L"piece", "piece"}, {L"piece.svg", "piece"},
        {L"p\u00e9ce.svg", "p\xC3\xA9" "ce"}, {L"", ""}};
    for (const auto& [name, base] : cases)
        EXPECT_EQ(GetFilenameNoExtU8(FolderAndFilename{L"/tmp", name}), base);
}

TEST(ExportAppliqueScale, PlainStitchesRoundHalfAwayFromZero)
{
    // Halves move away from zero on both sides: 1.5 becomes 2 and -1.5 becomes -2. The last case
    // scales around (10, 10): 10 + 2 * 2 = 14 and 10 - 6 * 2 = -2.
    const std::vector<std::tuple<PointI, double, PointF, PointI>> cases = {
        {{10, -10}, 0.5, {0, 0}, {5, -5}},
        {{3, 3}, 0.5, {0, 0}, {2, 2}},
        {{-3, -3}, 0.5, {0, 0}, {-2, -2}},
        {{12, 4}, 2.0, {10, 10}, {14, -2}},
    };
    for (const auto& [in, scale, centre, out] : cases) {
        CEmbStitch s(in, EmbStitchType::Stitch, true, true);
        ScaleStitchAndAppliqueImage(s, scale, scale, centre);
        EXPECT_EQ(s.pt, out) << in.x << "," << in.y;
    }
}

TEST(ExportAppliqueScale, AppliqueStitchesScaleTheirPiecesAndPicture)
{
    CEmbStitch s(PointI{20, 20}, EmbStitchType::Applique, true, true);
    auto data = std::make_unique<AppliqueData>();
    data->shapes = {Square(10, 10, 10)};
    data->position = {30, 40};
    data->renderingSize = {100, 50};
    s.stitchData = std::move(data);
    // Different factors per axis would reveal a swap of x and y. A point p becomes centre + (p -
    // centre) * scale, so (20, 20) goes to (10 + 20, 10 + 5) = (30, 15).
    ScaleStitchAndAppliqueImage(s, 2.0, 0.5, PointF{10, 10});
    const auto* scaled = dynamic_cast<const AppliqueData*>(s.GetEmbStitchData());
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(s.pt, (PointI{30, 15}));
    EXPECT_EQ(scaled->shapes[0][2].point, (PointF{30, 15}));
    EXPECT_TRUE(scaled->shapes[0][2].corner);
    // The position is a point and is scaled around the centre, from (30, 40) to (50, 25), while
    // the size is only multiplied: 100 * 2 and 50 * 0.5.
    EXPECT_EQ(scaled->position, (PointF{50, 25}));
    EXPECT_EQ(scaled->renderingSize.width, 200.0f);
    EXPECT_EQ(scaled->renderingSize.height, 25.0f);
}

TEST(ExportAppliqueShapes, OnlyPiecesAndContoursPresentInBothFormsAreKept)
{
    const auto a = DesignWithPieces({{Square(0, 0, 100), Square(20, 20, 10)}, {Square(200, 0, 50)}});
    const auto b = DesignWithPieces({{Square(0, 300, 80)}});
    // The null sub-design is skipped, and two pieces from a plus one from b make three. Contours
    // stay grouped by piece, so the first entry has two polygons and two curves.
    const auto shapes = GetShapes({a, nullptr, b});
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].polygons.size(), 2u);
    ASSERT_TRUE(shapes[0].curves.has_value());
    EXPECT_EQ(shapes[0].curves->size(), 2u);
    EXPECT_EQ(shapes[1].polygons[0][0], (PointF{200, 0}));
    EXPECT_EQ(shapes[2].polygons[0][0], (PointF{0, 300})); // later sub-designs come after
}

TEST_F(ExportForCutterTest, CancellingTheDialogTouchesNothing)
{
    methods.dialogAnswers = {nullopt};
    const auto design = DesignWithPieces({{Square(0, 0, 100)}});
    const optional<FolderAndFilename> initial = Location(L"start.dxf");
    // The initial location must reach the dialog unchanged, and the cutter format decides which
    // file type the dialog asks for.
    EXPECT_EQ(ExportForCutter(methods, EQorEAP_CutterFormat::dxf, initial, {design}, mm, true), 1);
    EXPECT_TRUE(Files().empty());
    ASSERT_EQ(methods.dialogTypes.size(), 1u);
    EXPECT_EQ(methods.dialogTypes[0], FileTypeExtension::dxf);
    EXPECT_EQ(methods.initials[0], initial);
    EXPECT_FALSE(methods.GetShowDialogResult().has_value());
}

TEST_F(ExportForCutterTest, NoPiecesWriteNothingAndSucceed)
{
    methods.dialogAnswers = {Location()};
    const auto design = DesignWithPieces({});
    // Having nothing to cut counts as success here, unlike in ExportForCustomLayout, which returns
    // 0 for it.
    EXPECT_EQ(ExportForCutter(methods, EQorEAP_CutterFormat::svg, nullopt, {design}, mm, true), 2);
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(methods.errors.empty());
}

TEST_F(ExportForCutterTest, EachPieceBecomesOneNamedSvgFile)
{
    methods.dialogAnswers = {Location(L"piece.svg")};
    const auto design = DesignWithPieces({{Square(0, 0, 100)}, {Square(500, 0, 255)}});
    EXPECT_EQ(ExportForCutter(methods, EQorEAP_CutterFormat::svg, nullopt, {design}, mm, true), 2);
    EXPECT_EQ(methods.dialogTypes[0], FileTypeExtension::svg);
    // A name consists of the base, a two-digit piece number and the size in whole millimetres. One
    // unit is 0.1 mm, so 255 units are 25.5 mm, rounded up to 26.
    EXPECT_EQ(Files(), (std::set<std::string>{"piece_01_10x10mm.svg", "piece_02_26x26mm.svg"}));
    EXPECT_TRUE(methods.warnings.empty());
    if (QorTest::HaveTool("xmllint")) {
        for (const auto& name : Files())
            EXPECT_EQ(std::system(("xmllint --noout '" + (folder / name).string() + "'").c_str()), 0) << name;
    }
}

TEST_F(ExportForCutterTest, DxfFilesReadBackWithAnIndependentParser)
{
    methods.dialogAnswers = {Location(L"cut.dxf")};
    const auto design = DesignWithPieces({{Square(0, 0, 100), Square(30, 30, 20)}});
    EXPECT_EQ(ExportForCutter(methods, EQorEAP_CutterFormat::dxf, nullopt, {design}, mm, true), 2);
    ASSERT_EQ(Files(), (std::set<std::string>{"cut_01_10x10mm.dxf"}));
    // The skip comes after the checks of result and file name, so those count even without the
    // Python module.
    if (!QorTest::Python::HaveModules({"ezdxf"}))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const auto run = QorTest::Python::Run("-c 'import ezdxf,sys; ezdxf.readfile(sys.argv[1])' '" +
                                          (folder / "cut_01_10x10mm.dxf").string() + "'");
    EXPECT_TRUE(run.ok()) << run.output;
}

TEST_F(ExportForCutterTest, OneQuestionForTheFirstExistingFile)
{
    const std::vector<std::pair<bool, int>> cases = {{true, 1}, {false, 2}}; // not OK, result
    for (const auto& [notOk, result] : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the old text is on disk
        // before the export looks for it.
        std::ofstream(folder / "p_01_10x10mm.fcm") << "old one";
        std::ofstream(folder / "p_02_10x10mm.fcm") << "old two";
        methods.warnings.clear();
        methods.dialogAnswers = {Location(L"p.fcm")};
        // The second answer would refuse: if the export asked again for the second file, the
        // accepted case would return 1 instead of 2.
        methods.notOkAnswers = {notOk, true};
        const auto design = DesignWithPieces({{Square(0, 0, 100)}, {Square(0, 0, 100)}});
        EXPECT_EQ(ExportForCutter(methods, EQorEAP_CutterFormat::fcm, nullopt, {design}, mm, true), result);
        ASSERT_EQ(methods.warnings.size(), 1u);
        EXPECT_EQ(methods.warnings[0], L"p_01_10x10mm.fcm already exists. Do you want to replace it?");
        // The old text stays exactly when the user refused, and the one answer decides for both
        // files.
        EXPECT_EQ(Read(folder / "p_01_10x10mm.fcm") == "old one", notOk);
        EXPECT_EQ(Read(folder / "p_02_10x10mm.fcm") == "old two", notOk);
        EXPECT_TRUE(methods.errors.empty());
    }
}

TEST_F(ExportForCutterTest, FailuresAreReportedWithTheFileName)
{
    // A piece larger than the cutter's work area.
    methods.dialogAnswers = {Location(L"big.fcm")};
    // 4000 units are 400 mm. The first piece fits and is written before the second one fails, so a
    // failed export can leave files behind.
    const auto big = DesignWithPieces({{Square(0, 0, 100)}, {Square(0, 0, 4000)}});
    EXPECT_EQ(ExportForCutter(methods, EQorEAP_CutterFormat::fcm, nullopt, {big}, mm, true), 0);
    ASSERT_EQ(methods.errors.size(), 1u);
    EXPECT_EQ(methods.errors[0],
              L"Cannot save big_02_400x400mm.fcm - the outlines are too large for the Brother ScanNCut work area.");
    EXPECT_EQ(Files(), (std::set<std::string>{"big_01_10x10mm.fcm"})); // earlier pieces stay

    // A folder that cannot be written.
    methods.errors.clear();
    // The export does not create a missing folder; it fails on the first file it tries to write
    // there.
    methods.dialogAnswers = {FolderAndFilename{(folder / "missing").wstring(), L"x.svg"}};
    const auto small = DesignWithPieces({{Square(0, 0, 100)}});
    EXPECT_EQ(ExportForCutter(methods, EQorEAP_CutterFormat::svg, nullopt, {small}, mm, true), 0);
    ASSERT_EQ(methods.errors.size(), 1u);
    EXPECT_EQ(methods.errors[0], L"Cannot save x_01_10x10mm.svg.");
}

TEST_F(ExportForCutterTest, AnUnexpectedFailureIsStillReported)
{
    // Any other exception from the writer answers 0, so the user must have been told.
    struct Throwing : ScriptedPlatformMethods {
        // The exception must not leave ExportForCutter. It turns into result 0 and the usual
        // message for the file in hand.
        bool PathFileExists(const std::wstring&) const override { throw std::runtime_error("no answer"); }
    } throwing;
    throwing.dialogAnswers = {Location(L"x.svg")};
    const auto small = DesignWithPieces({{Square(0, 0, 100)}});
    EXPECT_EQ(ExportForCutter(throwing, EQorEAP_CutterFormat::svg, nullopt, {small}, mm, true), 0);
    EXPECT_EQ(throwing.errors, std::vector<std::wstring>({L"Cannot save x_01_10x10mm.svg."}));
    EXPECT_TRUE(Files().empty());
}

TEST(ExportAppliqueCuttingLine, StampBlendsPremultipliedBlackAndStaysInsideThePicture)
{
    // Pixels are stored row by row, so index 4 is the middle. The vertex itself turns fully black,
    // its direct neighbours go from 255 to 217 (0xD9), about 15 percent black, and the diagonal
    // one to 230 (0xE6), about 10 percent.
    std::vector<uint32_t> pixels(9, 0xFFFFFFFFu);
    StampCuttingLineVertex(pixels, 3, 3, 0, 0); // on the corner: the cells outside are skipped
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF000000u, 0xFFD9D9D9u, 0xFFFFFFFFu, 0xFFD9D9D9u, 0xFFE6E6E6u,
                                             0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}));
    // On a transparent pixel the stamp has to raise the alpha too, or the line would not show
    // there.
    std::vector<uint32_t> clear(1, 0x00000000u);
    StampCuttingLineVertex(clear, 1, 1, 0, 0);
    EXPECT_EQ(clear[0], 0xFF000000u);
    std::vector<uint32_t> outside(4, 0x80402010u);
    // A vertex may lie wholly outside the picture, even at a negative coordinate; no pixel changes
    // then.
    StampCuttingLineVertex(outside, 2, 2, 5, -3);
    EXPECT_EQ(outside, std::vector<uint32_t>(4, 0x80402010u));
}

namespace {

class ExportForCustomLayoutTest : public ExportForCutterTest {
protected:
    Graphics::DIB_ARGB Decode(const std::string& name) const
    {
        Graphics::DIB_ARGB dib;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a
        // failure the caller goes on with the dib as it stands.
        EXPECT_TRUE(Graphics::MakeImageIO()->CreateDIBFromFilePath((folder / name).wstring(), dib)) << name;
        return dib;
    }
};

} // namespace

TEST_F(ExportForCustomLayoutTest, NothingToDrawOrNoLocationWritesNothing)
{
    // No appliqué, and an appliqué whose piece has no contour point: no dialog at all.
    const auto empty = DesignWithPieces({{Shape{}}});
    EXPECT_EQ(ExportForCustomLayout(methods, {DesignWithPieces({}), empty, nullptr}, nullopt), 0);
    EXPECT_TRUE(methods.dialogTypes.empty());

    methods.dialogAnswers = {nullopt};
    // With a piece to draw the dialog does open, and cancelling it gives the same 0 as having
    // nothing to draw.
    EXPECT_EQ(ExportForCustomLayout(methods, {DesignWithPieces({{Square(0, 0, 100)}})}, nullopt), 0);
    ASSERT_EQ(methods.dialogTypes.size(), 1u);
    EXPECT_EQ(methods.dialogTypes[0], FileTypeExtension::png);
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(methods.errors.empty());
}

TEST_F(ExportForCustomLayoutTest, OnePieceIsOnePictureAt300DpiWithAWhiteMarginAndTheCuttingLine)
{
    methods.dialogAnswers = {Location(L"layout.tar.png")};
    // 254 units are 25.4 mm, or one inch, so the square alone is about 300 pixels wide. Its first
    // point is repeated at the end, so this contour is explicitly closed, unlike those of the
    // other tests.
    Shape closed = Square(0, 0, 254);
    closed.push_back(closed.front());
    const auto design = DesignWithPieces({{closed}});
    ASSERT_EQ(ExportForCustomLayout(methods, {design}, nullopt), 2);
    // A single piece gets no number, and both extensions of layout.tar.png are dropped before .png
    // is added.
    ASSERT_EQ(Files(), (std::set<std::string>{"layout.png"}));
    const auto dib = Decode("layout.png");
    // (254 + 8) units at 300 dpi, and the margin of two pixels on each side.
    EXPECT_NEAR(static_cast<double>(dib.width), 262 * 1.1811024 + 4, 1.5);
    // The factor is 300 pixels per inch over 254 units per inch, so each side comes to about 313.4
    // pixels; the tolerance leaves room for rounding.
    EXPECT_NEAR(static_cast<double>(dib.height), 262 * 1.1811024 + 4, 1.5);
    EXPECT_NEAR(dib.dpiX, 300.0f, 0.5f);
    const uint32_t w = dib.width;
    const uint32_t h = dib.height;
    for (uint32_t corner : {0u, w - 1, (h - 1) * w, h * w - 1})
        EXPECT_EQ(dib.pixels[corner], 0xFFFFFFFFu);
    // The line's core is black and lies on the drawn fabric, which sits inside the
    // margin: as far from the left edge as from the right one.
    const uint32_t row = h / 2;
    // The middle row crosses the outline twice, at the left and the right edge of the square. Only
    // the core of the line is pure black, so exactly two columns are expected.
    std::vector<uint32_t> black;
    for (uint32_t x = 0; x < w; ++x)
        if (dib.pixels[row * w + x] == 0xFF000000u)
            black.push_back(x);
    ASSERT_EQ(black.size(), 2u);
    EXPECT_NEAR(static_cast<double>(black[0]), static_cast<double>(w - 1 - black[1]), 1.0);
    EXPECT_GE(black[0], 4u);
    if (QorTest::HaveTool("pngcheck")) {
        // 300 / 0.0254 gives 11811 pixels per metre, the unit in which a PNG stores its
        // resolution. grep comes last in the pipe, so its exit status tells whether the text was
        // found.
        const std::string command =
            "pngcheck -v '" + (folder / "layout.png").string() + "' | grep -q '11811x11811 pixels/meter'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

TEST_F(ExportForCustomLayoutTest, SeveralPiecesAreNumberedAndOneQuestionCoversThemAll)
{
    const auto design = DesignWithPieces({{Square(0, 0, 50)}, {Square(100, 0, 30)}});
    methods.dialogAnswers = {Location(L"p.png")};
    ASSERT_EQ(ExportForCustomLayout(methods, {design}, nullopt), 2);
    EXPECT_EQ(Files(), (std::set<std::string>{"p_01.png", "p_02.png"}));
    EXPECT_GT(Decode("p_01.png").width, Decode("p_02.png").width); // in stitch order
    EXPECT_TRUE(methods.warnings.empty());

    // Both pictures still exist from the first export; the new content of this one makes an
    // overwrite visible.
    std::ofstream(folder / "p_01.png") << "old";
    methods.dialogAnswers = {Location(L"p.png")};
    methods.notOkAnswers = {true};
    EXPECT_EQ(ExportForCustomLayout(methods, {design}, nullopt), 1);
    EXPECT_EQ(Read(folder / "p_01.png"), "old");
    ASSERT_EQ(methods.warnings.size(), 1u);
    EXPECT_EQ(methods.warnings[0], L"p_01.png already exists. Do you want to replace it?");

    methods.warnings.clear();
    methods.dialogAnswers = {Location(L"p.png")};
    // The second answer would refuse and turn the result into 1 if p_02.png, which also exists,
    // led to a question of its own.
    methods.notOkAnswers = {false, true};
    EXPECT_EQ(ExportForCustomLayout(methods, {design}, nullopt), 2);
    EXPECT_NE(Read(folder / "p_01.png"), "old");
    EXPECT_EQ(methods.warnings.size(), 1u);
}

TEST_F(ExportForCustomLayoutTest, AnUnwritablePictureIsReported)
{
    methods.dialogAnswers = {FolderAndFilename{(folder / "missing").wstring(), L"x.png"}};
    EXPECT_EQ(ExportForCustomLayout(methods, {DesignWithPieces({{Square(0, 0, 50)}})}, nullopt), 0);
    ASSERT_EQ(methods.errors.size(), 1u);
    // The message gives the final file name, which has no number because there is only one piece.
    EXPECT_EQ(methods.errors[0], L"Cannot save x.png.");
}
