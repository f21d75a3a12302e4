/*
 * Checks the settings of a monogram as plain data: the defaults, setters that tell whether they
 * changed something, and queries on the layout bits. It also follows the border settings on their
 * way into a line object and back, where m_type decides which kind of line is made and accepted.
 * The last test covers what a font copy takes along and what it leaves behind.
 */
#include "Monogramming/MonogramData.h"

#include "CanFileManager/DesignObjectsSatinType.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Lettering::Monogramming;
namespace Monogramming = QorSoftware::Lettering::Monogramming;
using namespace ShapeListObjects;

TEST(MonogramData, DefaultsAreThoseOfANewMonogram)
{
    const Data d;
    EXPECT_EQ(d.m_lettering.m_letters, L"ABC");
    // 84 is 4 + 16 + 64: three letters, of which the first and the third are small.
    EXPECT_EQ(d.m_lettering.m_layout, 84u);
    EXPECT_TRUE(d.m_monogram.m_separateSmallFont);
    EXPECT_EQ(d.m_monogram.m_spacing1, 20);
    EXPECT_EQ(d.m_monogram.m_largeFont.m_size, 500);
    EXPECT_EQ(d.m_monogram.m_largeFont.m_widthPercent, 500);
    EXPECT_EQ(d.m_monogram.m_useBorder, 1u);
    const Border& b = d.m_monogram.m_border;
    EXPECT_EQ(b.m_margin, 60);
    EXPECT_TRUE(b.m_rounded);
    EXPECT_EQ(b.m_satin.m_width, 30);
    EXPECT_EQ(b.m_running.m_stitchLength, 15);
    EXPECT_EQ(b.m_motif.motifId, 575u);
    EXPECT_EQ(b.m_motif.motifWidth, 80u);
    EXPECT_EQ(b.m_motif.stitchLength, 60u);
    EXPECT_EQ(b.m_thread.serialNumber, "2527");
    EXPECT_EQ(b.m_appliqueSelection.quickTexture, 7);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(b.m_appliqueSelection.quickColour, (Qh4::AppliqueData::RGB{250, 250, 240}));
    EXPECT_EQ(b.m_appliqueSelection.factors[0], 1.0f);
    EXPECT_EQ(b.m_appliqueOptions, AppliqueOptions{});
    EXPECT_EQ(b.m_appliqueOptions.m_pieceMargin, 10);
}

TEST(MonogramData, SettersReportWhetherTheValueChanged)
{
    Data d;
    // 60 is the default margin, so setting it again changes nothing and gives false.
    EXPECT_FALSE(d.SetBorderMargin(60));
    EXPECT_TRUE(d.SetBorderMargin(61));
    EXPECT_EQ(d.m_monogram.m_border.m_margin, 61);
    EXPECT_FALSE(d.SetMonogramString(L"ABC"));
    EXPECT_TRUE(d.SetMonogramString(L"AB"));
    EXPECT_TRUE(d.SetMonogramSpacing2(-5));
    EXPECT_EQ(d.m_monogram.m_spacing2, -5);
    EXPECT_TRUE(d.SetSmallLetterSize(250));
    EXPECT_EQ(d.m_monogram.m_smallFont.m_size, 250);
    // Both sizes start out apart from each other: setting the small one must not touch the large
    // one.
    EXPECT_EQ(d.m_monogram.m_largeFont.m_size, 500);
    EXPECT_TRUE(d.SetLargeLetterWidth(90));
    EXPECT_FALSE(d.SetBorderRounded(true));
    EXPECT_TRUE(d.SetBorderForIndividual(true));
    EXPECT_TRUE(d.IsBorderForIndividual());
}

TEST(MonogramData, LayoutQueriesFollowTheLetterBits)
{
    struct Case {
        uint32_t layout;
        unsigned full;
        bool noSmall, second, third, small;
    };
    // The full letters are those not marked small: 36 is 4 + 32, three letters less one, so 2.
    // Layout 17 is the exception: its one letter is marked small but still counts as full, and
    // HasNoSmallLetters and HasSmallLetters are both true for it.
    const Case cases[] = {
        {1, 1, true, false, false, false},  {17, 1, true, false, false, true}, {2, 2, true, true, false, false},
        {4, 3, true, true, true, false},    {36, 2, false, true, true, true},  {84, 1, false, true, true, true},
        {34, 1, false, true, false, true},  {100, 1, false, true, true, true},
    };
    for (const Case& c : cases) {
        // The name needs its namespace, since a plain Lettering could also mean
        // QorSoftware::Lettering.
        Monogramming::Lettering l;
        l.m_layout = c.layout;
        EXPECT_EQ(l.CountOfFullLetters(), c.full) << c.layout;
        EXPECT_EQ(l.HasNoSmallLetters(), c.noSmall) << c.layout;
        EXPECT_EQ(l.HasSecondLetter(), c.second) << c.layout;
        EXPECT_EQ(l.HasThirdLetter(), c.third) << c.layout;
        EXPECT_EQ(l.HasSmallLetters(), c.small) << c.layout;
    }
}

TEST(MonogramData, BorderPropertiesShowAndTakeBackTheLineSettings)
{
    Data d;
    Border& b = d.m_monogram.m_border;
    auto motif = d.GetBorderProperties();
    ASSERT_TRUE(dynamic_cast<SMotifLine*>(motif.get()));
    // Stitch type 1 shows as isSingleRun false, and setting isSingleRun to true brings it back to
    // 0.
    b.m_motif.motifStitchType = 1;
    b.m_motif.motifHeight = 120;
    motif = d.GetBorderProperties();
    auto* line = dynamic_cast<SMotifLine*>(motif.get());
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->IsDirty());
    EXPECT_FALSE(line->isSingleRun);
    EXPECT_EQ(line->motifHeight, 120u);
    line->isSingleRun = true;
    line->motifWidth = 99;
    // The move gives the object away, so line must not be used after this; the result is read from
    // the border's own fields.
    d.SetBorderProperties(std::move(motif));
    EXPECT_EQ(b.m_motif.motifStitchType, 0u);
    EXPECT_EQ(b.m_motif.motifWidth, 99u);

    b.m_type = 1;
    b.m_satin = {5, 44, false};
    auto satin = d.GetBorderProperties();
    auto* s = dynamic_cast<SSatinLine*>(satin.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, 44u);
    EXPECT_FALSE(s->underlay);
    s->density = 7;
    d.SetBorderProperties(std::move(satin));
    EXPECT_EQ(b.m_satin.m_density, 7);

    b.m_type = 2;
    b.m_running.m_stitchLength = 25;
    auto running = d.GetBorderProperties();
    ASSERT_TRUE(dynamic_cast<SRunningStitch*>(running.get()));
    EXPECT_TRUE(running->IsDirty());
    // An object of another kind than the type changes nothing.
    b.m_type = 3;
    // The border is now of the triple kind, so the running stitch with length 25 is ignored and
    // the triple length stays at 15.
    d.SetBorderProperties(std::move(running));
    EXPECT_EQ(b.m_triple.m_stitchLength, 15);
    auto triple = d.GetBorderProperties();
    ASSERT_TRUE(dynamic_cast<STripleStitch*>(triple.get()));
    EXPECT_EQ(dynamic_cast<STripleStitch*>(triple.get())->stitchLength, 15u);

    // Type 7 has no line object: reading gives null, and writing a satin line leaves the density
    // at the 7 set above.
    b.m_type = 7;
    EXPECT_EQ(d.GetBorderProperties(), nullptr);
    d.SetBorderProperties(std::make_unique<SSatinLine>());
    EXPECT_EQ(b.m_satin.m_density, 7);
}

TEST(MonogramData, CopyingAFontClonesItsListsAndLeavesTheDatabase)
{
    Font f;
    f.m_fontId = "id";
    f.m_shapeLists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::make_unique<SRunningStitch>()));
    f.m_shapeLists[3].push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::make_unique<SSatinLine>()));
    f.m_threads = {Qh4::MakeSoldierBlue()};
    f.m_colourIndex = {0, 0};
    f.m_database = std::shared_ptr<CFontDatabase>(reinterpret_cast<CFontDatabase*>(&f), [](CFontDatabase*) {});
    Font copy(f);
    EXPECT_EQ(copy.m_fontId, "id");
    EXPECT_EQ(copy.m_database, nullptr);
    ASSERT_EQ(copy.m_shapeLists[0].size(), 1u);
    EXPECT_EQ(copy.m_shapeLists[3].size(), 1u);
    // Different addresses show that the objects were cloned and are not shared by the two fonts.
    EXPECT_NE(copy.m_shapeLists[0].entries().front(), f.m_shapeLists[0].entries().front());
    EXPECT_EQ(copy.m_colourIndex, f.m_colourIndex);
    // Assignment is a separate path from the copy constructor and has to keep to the same rules.
    Font assigned;
    assigned = f;
    EXPECT_EQ(assigned.m_database, nullptr);
    EXPECT_EQ(assigned.m_shapeLists[3].size(), 1u);
}
