/*
 * Checks the decisions that turn a design's bounds, a hoop id and a machine id into the hoop
 * settings for PES and JEF files. The shared fit and rounding rules are tested first, then the PES
 * choices with their fallbacks, then the JEF orientation and startup choices. The larger tests are
 * tables whose rows hold the input and the full expected result, so a row also shows which fields
 * a decision leaves alone. Hoops are named by id, and the fixture must install the catalogue
 * before a test body runs.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/JefHoopLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/PesHoopLogic.h"

#include "SkeinhubUI1/Export/tests/BrandHoopCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace QorSoftware::ExportEmbroideryOSX;
using QorSoftware::CommonTypes::RectI;
namespace Hoops = QorSoftware::Hoops;

// Design takes half extents, so Design(600, 800) spans 1200 by 1600 units and is compared directly
// with half the hoop size.
class HoopLogic : public ::testing::Test {
protected:
    HoopLogic()
    {
        // The catalogue is reached through a static setter rather than passed to the functions
        // under test, so it has to be installed before the first lookup. GoogleTest builds a new
        // fixture for each test, which gives each one a fresh installation.
        ExportHoopTest::InstallBrandCatalogue();
    }
    // Clears the process-wide catalogue so that tests run later in the same program don't find
    // these hoops.
    ~HoopLogic() override { Hoops::MockHoopDatabaseForPlatform::Set(nullptr); }
    // A design of the given half extents around the centre.
    static RectI Design(int halfW, int halfH) { return RectI{-halfW, -halfH, halfW, halfH}; }
};

TEST_F(HoopLogic, FitsAreInclusiveAtTruncatedHalves)
{
    struct Case {
        RectI rect;
        int32_t w, h;
        bool fits;
    };
    // The size is halved with integer division and the edges are compared with plus and minus that
    // half. For a width of 1001 the half is 500, so a right edge of 500 fits and 501 does not,
    // even when the left edge has room to spare. The last row has a width that does not fit in
    // int32_t, so the edges must be compared one by one, not subtracted.
    const Case cases[] = {
        {Design(500, 500), 1000, 1000, true},   // exactly half the width
        {Design(501, 500), 1000, 1000, false},  // one unit beyond
        {Design(500, 10), 1001, 100, true},     // 1001 allows -500 to 500
        {RectI{-100, -10, 501, 10}, 1001, 100, false},
        {RectI{-1, -1, 1, 1}, 2, 2, true},      // no design
        {Design(1, 1), 0, 0, false},
        {RectI{INT32_MIN, 0, INT32_MAX, 0}, INT32_MAX, INT32_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestFit(c.rect, c.w, c.h), c.fits) << c.rect.left << " " << c.w;
    // Rounds to the nearest unit with halves going away from zero: 1800.5 gives 1801 and -2.5
    // gives -3. NaN has to be caught before the conversion, because converting it to an integer is
    // undefined; the agreed result is 0.
    EXPECT_EQ(RoundCatalogueSize(1300.4f), 1300);
    EXPECT_EQ(RoundCatalogueSize(1800.5f), 1801);
    EXPECT_EQ(RoundCatalogueSize(-2.5f), -3);
    EXPECT_EQ(RoundCatalogueSize(float(std::nan(""))), 0);
}

TEST_F(HoopLogic, PesDecisionsForCatalogueHoops)
{
    // Left at its defaults, which the last row of the table makes visible: an unknown hoop yields
    // the hoop and machine held here.
    const BrotherLastGoodHoop last;
    struct Case {
        const char* name;
        RectI design;
        bool inputNatural;
        const char* hoop;
        const char* machine;
        int32_t version;
        // The three turns are separate answers. In these rows hoopTurned is set for a coded hoop,
        // shownTurned for a hoop known by size alone, and designTurned when the hoop stays put and
        // the design must turn.
        bool fits, hoopTurned, shownTurned, designTurned;
        const char* resultMachine;
        bool industrial;
        // A hoop without a PES code leaves pesHoop empty and gives userSize instead, while
        // catalogueHoop still names it. For coded hoops userSize is empty.
        std::optional<std::string> pesHoop, catalogueHoop;
        std::optional<std::pair<int32_t, int32_t>> userSize;
    };
    using P = std::pair<int32_t, int32_t>;
    // Plain_1001x400 shows the turn of an uncoded hoop. Its halves are 500 and 200, so Design(150,
    // 400) is too tall; exchanged, the halves are 200 and 500, it fits, and the size is reported
    // as 400 by 1001. A design that fits neither way keeps the requested hoop and only clears the
    // fit flag. A machine that does not list the hoop is replaced, but the hoop stays.
    const Case cases[] = {
        {"coded, fits", Design(600, 800), true, "Brother_130x180", "brotherQuattro2NV6700D_Quattro6000D_Innov-isI", 5,
         true, false, false, false, "brotherQuattro2NV6700D_Quattro6000D_Innov-isI", false, "Brother_130x180",
         "Brother_130x180", std::nullopt},
        {"coded, fits only turned", Design(850, 600), true, "Brother_130x180", "brotherPR1000", 5, true, true, false,
         false, "brotherPR1000", true, "Brother_130x180", "Brother_130x180", std::nullopt},
        {"coded, fits neither way", Design(2000, 2000), true, "Brother_130x180", "brotherPR1000", 5, false, false, false,
         false, "brotherPR1000", true, "Brother_130x180", "Brother_130x180", std::nullopt},
        {"baby lock machine asked for", Design(10, 10), true, "Brother_130x180", "babylockEllisimo", 5, true, false,
         false, false, "babylockEllisimo", false, "Brother_130x180", "Brother_130x180", std::nullopt},
        {"machine lists no such hoop", Design(10, 10), true, "Brother_130x180", "brotherPRCase", 5, true, false, false,
         false, "brotherQuattro2NV6700D_Quattro6000D_Innov-isI", false, "Brother_130x180", "Brother_130x180",
         std::nullopt},
        {"no file version", Design(10, 10), true, "Brother_NoVersion", "brotherPR1000", 0, true, false, false, false,
         "brotherPR1000", true, "Brother_NoVersion", "Brother_NoVersion", std::nullopt},
        {"PR1000 350, natural design", Design(1700, 900), true, "BrotherPR1000_350", "brotherPR1000", 6, true, false,
         false, false, "brotherPR1000", true, "BrotherPR1000_350", "BrotherPR1000_350", std::nullopt},
        {"PR1000 350, turned design", Design(1700, 900), false, "BrotherPR1000_350", "brotherPR1000", 6, false, false,
         false, true, "brotherPR1000", true, "BrotherPR1000_350", "BrotherPR1000_350", std::nullopt},
        {"PR1000 350 taken unfitting", Design(5000, 5000), true, "BrotherPR1000_350", "brotherPR1000", 6, false, false,
         false, false, "brotherPR1000", true, "BrotherPR1000_350", "BrotherPR1000_350", std::nullopt},
        {"uncoded, fits only turned", Design(150, 400), true, "Plain_1001x400", "brotherQuattro2NV6700D_Quattro6000D_Innov-isI",
         9, true, false, true, false, "brotherQuattro2NV6700D_Quattro6000D_Innov-isI", false, std::nullopt,
         "Plain_1001x400", P{400, 1001}},
        {"uncoded, fits", Design(500, 200), true, "Plain_1001x400", "brotherQuattro2NV6700D_Quattro6000D_Innov-isI", 9,
         true, false, false, false, "brotherQuattro2NV6700D_Quattro6000D_Innov-isI", false, std::nullopt,
         "Plain_1001x400", P{1001, 400}},
        {"multipart hoop without code", Design(900, 1400), true, "Split_200x300", "brotherPR1000", 9, true, false, false,
         false, "brotherPR1000", true, std::nullopt, "Split_200x300", P{2000, 3000}},
        {"unknown hoop: the last good one", Design(10, 10), true, "Nothing", "brotherPR1000", 1, true, false, false,
         false, "brotherQuattro2NV6700D_Quattro6000D_Innov-isI", false, "BrotherInnov_100x100", "BrotherInnov_100x100",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same last hoop serves all the rows, so a row's result does not depend on the rows
        // before it.
        const auto r = DeterminePesHoopForChangeHoop(c.design, c.inputNatural, c.hoop, c.machine, last);
        EXPECT_EQ(r.pesVersion, c.version);
        EXPECT_EQ(r.designFits, c.fits);
        EXPECT_EQ(r.hoopIsRotated90, c.hoopTurned);
        EXPECT_EQ(r.hoopShownRotated, c.shownTurned);
        EXPECT_EQ(r.designNeedsRotate90, c.designTurned);
        EXPECT_EQ(r.machineId, c.resultMachine);
        EXPECT_EQ(r.machineIsIndustrialNotHome, c.industrial);
        EXPECT_EQ(r.pesHoopId, c.pesHoop);
        EXPECT_EQ(r.catalogueHoopId, c.catalogueHoop);
        EXPECT_EQ(r.userHoopSize, c.userSize);
    }
}

TEST_F(HoopLogic, PesFallsBackToTheLastSizeOnlyHoop)
{
    BrotherLastGoodHoop last;
    // With this flag set, the stored width and height are what counts, and the unknown id "Gone"
    // plays no part until the flag is cleared below.
    last.isUserHoop = true;
    last.userHoopWidth = 1200;
    last.userHoopHeight = 800;
    last.hoopId = "Gone";
    last.machineId = "brotherPR1000";
    // Unknown hoop, the last a size-only one: its size for the machine asked for, turned
    // when only that fits.
    auto r = DeterminePesHoopForChangeHoop(Design(300, 550), true, "Nothing", "babylockEllisimo", last);
    // 1200 by 800 has halves 600 and 400, and 550 exceeds 400. Exchanged to 800 by 1200 the halves
    // are 400 and 600, which hold 300 and 550.
    EXPECT_EQ(r.userHoopSize, (std::make_pair(800, 1200)));
    EXPECT_TRUE(r.hoopShownRotated);
    EXPECT_TRUE(r.designFits);
    EXPECT_EQ(r.machineId, "babylockEllisimo");
    EXPECT_EQ(r.pesVersion, 9);
    EXPECT_FALSE(r.catalogueHoopId);
    // Unknown hoop and unknown last hoop: the last size for the last machine.
    last.isUserHoop = false;
    // Here 3000 exceeds both halves in either orientation, so the size is reported unturned as
    // 1200 by 800 with the fit flag cleared. The machine comes from the last hoop, not from the
    // argument.
    r = DeterminePesHoopForChangeHoop(Design(3000, 3000), true, "Nothing", "babylockEllisimo", last);
    EXPECT_EQ(r.machineId, "brotherPR1000");
    EXPECT_TRUE(r.machineIsIndustrialNotHome);
    EXPECT_EQ(r.userHoopSize, (std::make_pair(1200, 800)));
    EXPECT_FALSE(r.designFits);
    // No hoop: the same, turned when only that fits; a user hoop is never turned.
    r = DeterminePesHoopForNoHoop(Design(300, 550), true, last);
    EXPECT_TRUE(r.hoopShownRotated);
    // The same design and size as the turned case above, but a size the user typed is kept as
    // given, so the design simply doesn't fit.
    r = DeterminePesHoopForUserHoop(Design(300, 550), true, 1200, 800, "brotherPRCase");
    EXPECT_FALSE(r.hoopShownRotated);
    EXPECT_FALSE(r.designFits);
    EXPECT_FALSE(r.machineIsIndustrialNotHome); // "Industrial" is not "industrial"
    EXPECT_FALSE(MachineIsIndustrialNotHome("janomeMC500"));
    EXPECT_TRUE(MachineIsIndustrialNotHome("brotherPR1000"));
}

TEST_F(HoopLogic, JefFitTestsFollowTheReferencesOrientation)
{
    Hoops::HoopRef ref;
    // The halves are 900 and 650, so the natural test accepts a half extent of 900 and rejects
    // 901.
    ref.width = 1800;
    ref.height = 1300;
    ref.orientation = Hoops::HoopOrientation::Natural;
    EXPECT_TRUE(EmbroideryFitsInNatural(Design(900, 650), ref));
    EXPECT_FALSE(EmbroideryFitsInNatural(Design(901, 650), ref));
    EXPECT_FALSE(EmbroideryFitsInRotated(Design(900, 650), ref));
    EXPECT_TRUE(EmbroideryFitsInRotated(Design(650, 900), ref));
    // The two tests trade places: the natural test now measures 1300 by 1800 and the rotated one
    // 1800 by 1300. A caller must therefore know the reference's orientation before reading the
    // result as an absolute direction.
    ref.orientation = Hoops::HoopOrientation::Rotated; // measured exchanged by the natural test
    EXPECT_TRUE(EmbroideryFitsInNatural(Design(650, 900), ref));
    EXPECT_TRUE(EmbroideryFitsInRotated(Design(900, 650), ref));
}

TEST_F(HoopLogic, JefOrientationDecisions)
{
    using O = EJanomeHoopOrientation;
    struct Case {
        const char* name;
        JefHoopInformation in;
        RectI design;
        bool inputNatural;
        JefHoopInformation out;
    };
    // Input flags are often set to the opposite of the expected ones, so a value merely copied
    // through would fail. When the design fits neither way, the orientation and the last flag stay
    // as passed in. A hoop that is unknown or has no version switches the first flag to automatic
    // and leaves the other fields as they were.
    const Case cases[] = {
        {"automatic untouched", {true, "Janome_SQ14", "janomeMC500", O::Rotated, false, true}, Design(9000, 9000), true,
         {true, "Janome_SQ14", "janomeMC500", O::Rotated, false, true}},
        {"fits natural (1800.9 x 1300.2 truncated)", {false, "Janome_RE20", "janomeMC500", O::Rotated, false, true},
         Design(900, 650), true, {false, "Janome_RE20", "janomeMC500", O::Natural, true, false}},
        {"one beyond: only turned", {false, "Janome_RE20", "janomeMC500", O::Natural, false, false}, Design(650, 900),
         true, {false, "Janome_RE20", "janomeMC500", O::Rotated, true, false}},
        {"fits neither way", {false, "Janome_RE20", "janomeMC500", O::Rotated, true, true}, Design(2000, 2000), true,
         {false, "Janome_RE20", "janomeMC500", O::Rotated, false, true}},
        {"giga hoop turns the design", {false, "Janome_Giga_Hoop_220", "janomeMC15000", O::Rotated, true, false},
         Design(10, 10), false, {false, "Janome_Giga_Hoop_220", "janomeMC15000", O::Natural, false, true}},
        {"daltro hoop without version", {false, "Daltro_NoVersion", "daltroS10", O::Natural, true, false}, Design(10, 10),
         true, {true, "Daltro_NoVersion", "daltroS10", O::Natural, true, false}},
        {"unknown hoop", {false, "Nothing", "janomeMC500", O::Natural, false, false}, Design(10, 10), true,
         {true, "Nothing", "janomeMC500", O::Natural, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetermineJefHoopOrientation(c.in, c.design, c.inputNatural), c.out);
    }
}

TEST_F(HoopLogic, JefStartsWithTheDialogsHoopOrTheLastValues)
{
    using O = EJanomeHoopOrientation;
    // Natural here against the Rotated passed in below lets the result show whether the dialog's
    // values or the last ones were used. The fifth value is true here but false in the accepted
    // rows, so it is not carried over either.
    const JefHoopInformation last(false, "Janome_SQ14", "janomeMC500", O::Natural, true, false);
    struct Case {
        const char* name;
        std::optional<std::string> hoop, machine;
        JefHoopInformation out;
    };
    // The hoop decides first: a machine that doesn't list it is exchanged for the first one that
    // does. A missing hoop, a missing machine or a hoop that can't be written returns the last
    // values whole, not a mixture of both.
    const Case cases[] = {
        {"matching machine", "Janome_RE20", "janomeMC15000", {false, "Janome_RE20", "janomeMC15000", O::Rotated, false, false}},
        {"no matching machine: the first lister", "Janome_RE20", "brotherPR1000",
         {false, "Janome_RE20", "janomeMC500", O::Rotated, false, false}},
        {"uncoded hoop", "Janome_Uncoded", "janomeMC500", last},
        {"daltro hoop without version", "Daltro_NoVersion", "daltroS10", last},
        {"no machine", "Janome_RE20", std::nullopt, last},
        {"no hoop", std::nullopt, "janomeMC500", last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetermineJefHoopAtStartup(c.hoop, c.machine, O::Rotated, last), c.out);
    }
}

} // namespace
