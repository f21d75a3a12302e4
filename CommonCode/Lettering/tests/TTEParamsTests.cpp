/*
 * Checks the parameter object that carries a lettering request: font, thread, densities,
 * underlays, appliqué and outline settings. One test reads a default-built object field by field,
 * so a changed default shows up here first. The others fill objects through the long constructor,
 * SetCommonSettings and SetOutlineSettings, and check both the fields that must change and those
 * that must stay. The last test covers copying, assignment and self-assignment, with font names
 * from empty up to 300 characters. Each test builds its own objects, so they can run in any order.
 */
#include "Lettering/GlyphonCreation/TTEParams.h"

#include <gtest/gtest.h>

namespace QorSoftware {
namespace {

TEST(TTEParams, DefaultSetHoldsEveryDefault)
{
    const CTTEParams p;
    EXPECT_EQ(p.m_Size, 20);
    EXPECT_EQ(p.m_SizeRangeMin, 80);
    EXPECT_EQ(p.m_SizeRangeMax, 120);
    EXPECT_EQ(p.m_SatinCompensation, 0);
    EXPECT_EQ(p.m_SatinDensity.baseDensity, 5);
    EXPECT_EQ(p.m_SatinDensity.mode, ShapeListObjects::Properties::FillDensityData2::SingleDensity);
    EXPECT_EQ(p.m_SatinPatternNumber, 0);
    EXPECT_EQ(p.m_SatinLineDensity, 5);
    EXPECT_EQ(p.m_FillAngle, 10);
    EXPECT_EQ(p.m_FillCompensation, 0);
    EXPECT_EQ(p.m_FillDensity.baseDensity, 2);
    EXPECT_EQ(p.m_FillPattern, 3);
    EXPECT_EQ(p.m_SatinLineWidth, 20);
    EXPECT_TRUE(p.m_SatinLineUnderlay);
    EXPECT_EQ(p.m_AppliqueSelection.kindIndex, 0);
    EXPECT_EQ(p.m_AppliqueSelection.quickColour.red, 250);
    EXPECT_EQ(p.m_AppliqueSelection.quickColour.green, 250);
    EXPECT_EQ(p.m_AppliqueSelection.quickColour.blue, 240);
    EXPECT_EQ(p.m_AppliqueSelection.quickTexture, 7);
    EXPECT_EQ(p.m_AppliqueSelection.rotation, 0);
    EXPECT_TRUE(p.m_AppliqueSelection.fabricId.empty());
    EXPECT_EQ(p.m_AppliqueSelection.factors[0], 1.0f);
    EXPECT_EQ(p.m_AppliqueSelection.factors[1], 1.0f);
    // The picture is held by shared pointer, so false here means that no picture is attached, not
    // that one is empty.
    EXPECT_FALSE(p.m_AppliqueSelection.picture);
    EXPECT_EQ(p.m_AppliqueMethod, 0);
    EXPECT_EQ(p.m_AppliquePieceMargin, 10);
    EXPECT_EQ(p.m_AppliqueRunningStitchLength, 20);
    EXPECT_EQ(p.m_AppliqueDoubleStitchLength, 20);
    EXPECT_FALSE(p.m_AppliqueMatchPlacementLine);
    // This has to stop the test on failure, because the next line indexes element 0 and an empty
    // vector has none.
    ASSERT_EQ(p.m_Thread.colours.size(), 1u);
    EXPECT_EQ(p.m_Thread.colours[0].rgb, 0u);
    EXPECT_EQ(p.m_Thread.threadWeight, 40);
    EXPECT_EQ(p.m_Thread.materialType, Qh4::MaterialType::Rayon);
    EXPECT_TRUE(p.m_Thread.manufacturerName.empty() && p.m_Thread.serialNumber.empty() &&
                p.m_Thread.nickName.empty());
    EXPECT_EQ(p.m_OutlineRunType, CTTEParams::OutlineRunning);
    EXPECT_EQ(p.m_OutlineStitchLength, 15);
    EXPECT_EQ(p.m_FontName, L"Arial");
    EXPECT_EQ(p.m_SatinUnderlayFlags, 0u);
    EXPECT_EQ(p.m_FillUnderlay, 0);
    EXPECT_EQ(p.m_StitchType, CTTEParams::StitchTypeSatin);
    EXPECT_EQ(p.m_JoinType, CTTEParams::JoinBaseline);
    EXPECT_EQ(p.m_FontStyle, CTTEParams::FontStyleRegular);
    EXPECT_TRUE(p.m_ForFontDatabase);
    EXPECT_EQ(p.m_JoinTypePosition, 0);
    // Exact comparison of a double works here because 2.0, like the 1.25 used in the copy test,
    // has an exact binary form.
    EXPECT_EQ(p.m_Rescale, 2.0);
}

TEST(TTEParams, FullConstructorStoresItsArguments)
{
    const Qh4::CEmbThread red = Qh4::MakeEmbThread(200, 10, 20, 30, Qh4::MaterialType::Silk, "M", "C", "N");
    // Each argument differs from the default of its field (33 against 20, false against true, 3
    // against 0), so an argument that was dropped or stored in the wrong place makes a check fail.
    const CTTEParams p(L"Serif", CTTEParams::FontStyleBold, CTTEParams::JoinNearestPoint, 3,
                       CTTEParams::FillUnderlayType(5), red, 33, false, CTTEParams::JoinPosition2);
    EXPECT_EQ(p.m_FontName, L"Serif");
    EXPECT_EQ(p.m_FontStyle, CTTEParams::FontStyleBold);
    EXPECT_EQ(p.m_JoinType, CTTEParams::JoinNearestPoint);
    EXPECT_EQ(p.m_SatinUnderlayFlags, 3u);
    EXPECT_EQ(p.m_FillUnderlay, 5);
    EXPECT_EQ(p.m_Thread.nickName, "N");
    EXPECT_EQ(p.m_Thread.materialType, Qh4::MaterialType::Silk);
    EXPECT_EQ(p.m_Size, 33);
    EXPECT_FALSE(p.m_ForFontDatabase);
    EXPECT_EQ(p.m_JoinTypePosition, CTTEParams::JoinPosition2);
    // These last three values were not passed in, so the constructor must still give such fields
    // the same defaults as the default-built object.
    EXPECT_EQ(p.m_SatinDensity.baseDensity, 5);
    EXPECT_EQ(p.m_Rescale, 2.0);
    EXPECT_EQ(p.m_SizeRangeMin, 80);
}

TEST(TTEParams, StyleGivesWeightAndItalic)
{
    // The weight follows bit 0 of the style and the slant follows bit 1. Style 3 has both bits and
    // gives 700 and italic. Style 9 is binary 1001, so it is bold but upright, which shows that a
    // higher bit does not disturb either answer.
    const struct {
        int style;
        int weight;
        bool italic;
    } cases[] = {{0, 400, false}, {1, 700, false}, {2, 400, true}, {3, 700, true}, {9, 700, false}};
    for (const auto& c : cases) {
        CTTEParams p;
        p.m_FontStyle = CTTEParams::FontStyles(c.style);
        EXPECT_EQ(p.GetFontWeight(), c.weight) << c.style;
        EXPECT_EQ(p.IsItalic(), c.italic) << c.style;
    }
}

TEST(TTEParams, CommonSettingsKeepTheStitchTypeAndResetTheOutlineLength)
{
    CTTEParams p;
    p.SetOutlineSettings(CTTEParams::OutlineTriple, 42);
    EXPECT_EQ(p.m_StitchType, CTTEParams::StitchTypeOutline);
    EXPECT_EQ(p.m_OutlineRunType, CTTEParams::OutlineTriple);
    EXPECT_EQ(p.m_OutlineStitchLength, 42);
    p.m_FontName = L"Other";
    p.m_Size = 99;
    // Called without arguments, this puts font name, size and outline stitch length back to Arial,
    // 20 and 15, but leaves the stitch type and the outline run type as SetOutlineSettings left
    // them. Code that needs its own stitch length has to set it after this call.
    p.SetCommonSettings();
    EXPECT_EQ(p.m_StitchType, CTTEParams::StitchTypeOutline);
    EXPECT_EQ(p.m_OutlineRunType, CTTEParams::OutlineTriple);
    EXPECT_EQ(p.m_OutlineStitchLength, 15);
    EXPECT_EQ(p.m_FontName, L"Arial");
    EXPECT_EQ(p.m_Size, 20);
}

TEST(TTEParams, CopiesKeepEveryFieldAndNamesOfAnyLength)
{
    CTTEParams p;
    // The length of 300 catches a name cut to a fixed buffer, and the non-ASCII character catches
    // a trip through narrow text.
    const std::wstring longName(300, L'\x00E9');
    p.SetCommonSettings(longName.c_str(), CTTEParams::FontStyleItalic, CTTEParams::JoinContinuous, 2,
                        CTTEParams::FillUnderlayNone,
                        Qh4::MakeEmbThread(1, 2, 3, 60, Qh4::MaterialType::Poly, "a", "b", "c"), 44);
    p.m_BorderThread = Qh4::MakeEmbThread(9, 8, 7, 30, Qh4::MaterialType::Wool, "x", "y", "z");
    p.m_FillDensity.SetSingleDensity(7);
    p.m_Rescale = 1.25;
    p.m_AppliqueMatchPlacementLine = true;
    p.m_AppliqueSelection.fabricId = "linen";
    p.m_AppliqueSelection.picture = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    const CTTEParams copy(p);
    CTTEParams assigned;
    assigned = p;
    // The cast gives both pointers the same const type; without it the braced list has no single
    // element type and the loop does not compile.
    for (const CTTEParams* q : {&copy, static_cast<const CTTEParams*>(&assigned)}) {
        EXPECT_EQ(q->m_FontName, longName);
        EXPECT_EQ(q->m_FontStyle, CTTEParams::FontStyleItalic);
        EXPECT_EQ(q->m_JoinType, CTTEParams::JoinContinuous);
        EXPECT_EQ(q->m_Thread.nickName, "c");
        EXPECT_EQ(q->m_BorderThread.nickName, "z");
        EXPECT_EQ(q->m_BorderThread.materialType, Qh4::MaterialType::Wool);
        EXPECT_EQ(q->m_FillDensity.baseDensity, 7);
        EXPECT_EQ(q->m_Rescale, 1.25);
        EXPECT_TRUE(q->m_AppliqueMatchPlacementLine);
        EXPECT_EQ(q->m_Size, 44);
        EXPECT_EQ(q->m_AppliqueSelection.fabricId, "linen");
        EXPECT_EQ(q->m_AppliqueSelection.picture, p.m_AppliqueSelection.picture); // the same bytes
    }
    // Self-assignment goes through a reference and must leave the long name whole; an assignment
    // that freed its own text before reading it would lose the name here.
    CTTEParams& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.m_FontName, longName);
    // An empty name must replace the long one rather than fall back to the default font. The
    // thread passed in is the object's own field, so the call also has to cope with a source that
    // is its own target.
    p.SetCommonSettings(L"", CTTEParams::FontStyleRegular, CTTEParams::JoinBaseline, 0,
                        CTTEParams::FillUnderlayNone, p.m_Thread, 20);
    EXPECT_TRUE(p.m_FontName.empty());
}

} // namespace
} // namespace QorSoftware
