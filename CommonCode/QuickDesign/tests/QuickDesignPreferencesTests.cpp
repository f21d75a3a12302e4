/*
 * Checks how stitch preferences become conversion parameters and readable texts. Each
 * SetupParameters call writes into a CITCParameters that the caller holds, overwriting some fields
 * and leaving others, so the tests first set telltale values and then look at what was replaced
 * and what survived. Lengths are kept in tenths of a millimetre, which the debug texts print with
 * one decimal. The default thread colours are compared with the shared lookup.
 */
#include "QuickDesign/ImageToStitches/QuickDesignPreferences.h"

#include "CanFileManager/ThreadColourLookup.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <tuple>

using namespace StitchParameters;
using QorSoftware::CITCParameters;

TEST(FabricStitchOptions, FabricRowsSetTheFillAndSatinSettings)
{
    struct Row {
        int fabric;
        bool underlay;
        int fillComp;
        uint32_t fillUnderlay;
        int satinComp;
        bool zigZag, edgeWalk;
        int mode, density;
    };
    // Fabrics 0, 3 and 5 appear only with the underlay on. With it on, fabrics 1 to 4 get mode 2
    // and densities from 15 to 40, while 0 and 5 stay at mode 0 and density 5.
    const Row rows[] = {
        {0, true, 5, 1, 12, true, false, 0, 5},    {1, false, 5, 2, 12, false, true, 0, 5},
        {1, true, 5, 1, 12, false, true, 2, 40},   {2, false, 8, 3, 18, true, true, 0, 5},
        {2, true, 8, 1, 18, false, true, 2, 40},   {3, true, 8, 1, 24, false, true, 2, 25},
        {4, false, 6, 3, 14, true, true, 0, 5},    {4, true, 6, 1, 14, false, true, 2, 15},
        {5, true, 0, 0, 0, false, false, 0, 5},
    };
    for (const Row& r : rows) {
        CFabricStitchOptions o;
        o.fabricType = r.fabric;
        o.designUnderlay = r.underlay;
        o.preferredStitchType = 4;
        CITCParameters p;
        // A telltale value that has to be overwritten: stitch type 4 gives a bias of 80 in each
        // row, whatever the fabric.
        p.satinFillBias = 1;
        o.SetupParameters(p);
        EXPECT_EQ(std::make_tuple(p.fillCompensation, p.fillUnderlay, p.satinCompensation, p.zigZagUnderlay,
                                  p.edgeWalkUnderlay, p.underlayMode, p.underlayDensity),
                  std::make_tuple(r.fillComp, r.fillUnderlay, r.satinComp, r.zigZag, r.edgeWalk, r.mode, r.density))
            << r.fabric << " " << r.underlay;
        EXPECT_EQ(p.satinFillBias, 80);
    }
}

TEST(FabricStitchOptions, OutOfRangeValuesChangeNothing)
{
    CFabricStitchOptions o;
    // Both values are one past the end: the fabrics tested above stop at 5, and nine bias values
    // leave types 0 to 8.
    o.fabricType = 6;
    o.preferredStitchType = 9;
    CITCParameters p;
    p.fillCompensation = 99;
    p.satinFillBias = 1;
    o.SetupParameters(p);
    EXPECT_EQ(p.fillCompensation, 99);
    EXPECT_EQ(p.satinFillBias, 1);
    EXPECT_EQ(o.GetMaxSatinWidth(), 0);
    EXPECT_EQ(CFabricStitchOptions::GetFabricTypeName(5), "");
    EXPECT_EQ(CFabricStitchOptions::GetFabricTypeName(-1), "");
    EXPECT_EQ(CFabricStitchOptions::GetFabricTypeName(4), "Terrycloth");
    const int32_t* biases = nullptr;
    uint32_t count = 0;
    // Both results come back through the arguments, as a read-only table and its length.
    CFabricStitchOptions::GetBiasValues(biases, count);
    ASSERT_EQ(count, 9u);
    EXPECT_EQ(biases[0], 30);
    EXPECT_EQ(biases[8], 120);
    o.preferredStitchType = 8;
    EXPECT_EQ(o.GetMaxSatinWidth(), 120);
}

TEST(QuickDesignPreferences, SetupsWriteTheirFields)
{
    CITCParameters p;
    Trace t;
    t.runLength = 35;
    t.SetupParameters(p);
    EXPECT_EQ(std::make_pair(p.runLength, p.borderRunLength), std::make_pair(35, 35));
    t.type = Trace::ConstantWidthSatin;
    p.satinCompensation = 9;
    t.SetupParameters(p);
    // The trace's own defaults 20, 4 and 1 are written, and the compensation of 9 is replaced by
    // 0.
    EXPECT_EQ(std::make_tuple(p.satinWidth, p.satinDensity, p.satinUnderlay, p.satinCompensation),
              std::make_tuple(20, 4, 1, 0));

    Border b;
    b.type = 1;
    b.applique.enabled = false;
    CITCParameters q;
    q.runLength = 3;
    // The address is noted before the call and later just compared, never followed, as the old
    // record may be gone by then.
    const auto* before = &q.applique.prototype();
    b.SetupParameters(q);
    EXPECT_FALSE(q.applique.enabled());
    EXPECT_NE(&q.applique.prototype(), before); // a new record
    // Type 1 leaves the run length alone, although the applique part was written.
    EXPECT_EQ(q.runLength, 3);
    // The same b and q are used on: Triple puts tripleLength into the run length, and Motif passes
    // its number to motifLine.
    b.type = Border::Triple;
    b.tripleLength = 44;
    b.SetupParameters(q);
    EXPECT_EQ(q.runLength, 44);
    b.type = Border::Motif;
    b.motif.motifId = 17;
    b.SetupParameters(q);
    EXPECT_EQ(q.motifLine.motifId, 17u);
}

TEST(QuickDesignPreferences, DebugTextsInTheCLocale)
{
    // A locale with a decimal comma must not change the texts.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The returned string belongs to the C library and may be overwritten by the next setlocale
    // call, so it is copied before the switch.
    const std::string saved = old ? old : "C";
    // If this locale is not installed, the call changes nothing and the texts must match all the
    // same.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    Trace t;
    t.runLength = 25;
    EXPECT_EQ(t.GetDebugString(), "Trace Type=Light\nRun Length=2.5 mm\n");
    t.type = Trace::ConstantWidthSatin;
    EXPECT_EQ(t.GetDebugString(), "Trace Type=Constant Width Satin\nSatin Width=2.0 mm; Density=4\n");
    t.type = 3;
    EXPECT_EQ(t.GetDebugString(), "");

    Border b;
    EXPECT_EQ(b.GetDebugString(), "BorderType='Satin'\nSatin Border - Density=4 Width=2.0 mm Underlay=1\n");
    b.type = Border::Double;
    b.doubleLength = 15;
    EXPECT_EQ(b.GetDebugString(), "BorderType='Double'\nStitch Length=1.5 mm\n");
    b.type = Border::Motif;
    b.motif.fitToLine = true;
    b.motif.minimumGap = 5;
    b.motif.motifStitchType = 1;
    // The exact text counts, with FitToLine, Motif Reverse and Kern on one line and no line break
    // at the end. The gap of 5 prints as 0.5 mm, and 575 is the default number, since no motifId
    // was set.
    EXPECT_EQ(b.GetDebugString(), "BorderType='Motif'\nMotif #=575\nMin Gap=0.5 mm\nFitToLine=yesMotif Reverse=noKern=no\n"
                                  "Motif (x,y)=(0.5,8.0)\nMotif Stitch - Type=Triple, Length=6.0 mm");
    b.type = 1;
    EXPECT_EQ(b.GetDebugString(), "");

    Applique a;
    EXPECT_EQ(a.GetDebugString(), "Standard Applique\n");
    a.prototype.SetAppliqueMethod(4);
    EXPECT_EQ(a.GetDebugString(), "Cut-out\n");
    a.prototype.SetAppliqueMethod(9);
    EXPECT_EQ(a.GetDebugString(), "");
    // Switching the applique off outranks its method, which is still 9 here.
    a.enabled = false;
    EXPECT_EQ(a.GetDebugString(), "No applique\n");

    // Reached even after a mismatch, because the checks above are EXPECT and not ASSERT. Leaving
    // early would keep the comma locale for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(QuickDesignPreferences, ColoursStartAsTheDefaultObjectThread)
{
    const QorSoftware::ColourData expected =
        QorSoftware::LookupThreadZorv(QorSoftware::ELookupThread::DefaultObject);
    CQuickDesignPreferences prefs;
    for (const auto* c : {&prefs.trace.colour, &prefs.border.colour}) {
        EXPECT_EQ(c->colours[0], expected.colours[0]);
        // These are C strings, so their text has to be compared; EXPECT_EQ would compare
        // addresses.
        EXPECT_STREQ(c->code, expected.code);
        EXPECT_STREQ(c->manufacturer, expected.manufacturer);
    }
    EXPECT_EQ(prefs.border.motif.motifWidth, 5u);
}
