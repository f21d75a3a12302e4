/*
 * Checks the two converters to the older data forms: threads to fixed-size ColourData records, and
 * sub-designs to the flat stitch list of CSimpleDesign. Both forms hold less than the current
 * types, so the tests fix what is rounded, cut, replaced or dropped as well as what survives.
 * Special needles have no field of their own and travel as agreed maker texts, which reading
 * recognises again. Stops and trims take the position of the stitch before them, and the two
 * design texts are joined into one notes string.
 */
#include "Qh4/Emb/ColourDataConversion.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/LegacyDesignConversion.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointI;

namespace {
// Maker, code and name come first because the tests vary them; colour and material stay the same,
// with weight 40 unless given.
CEmbThread Thread(const std::string& maker, const std::string& code, const std::string& name, uint8_t weight = 40)
{
    return MakeEmbThread(10, 20, 30, weight, MaterialType::Silk, maker, code, name);
}

// The array length is taken from the argument and limits the search, so a field filled to its last
// byte without a terminator is not read past its end.
template <size_t N>
std::string Field(const char (&f)[N])
{
    return std::string(f, strnlen(f, N));
}
} // namespace

TEST(ColourDataConversion, WeightsMapToTheTableAndBack)
{
    struct Case {
        int weight, index, back;
    };
    // A weight is stored as the index of the first table entry that is not smaller: 45 lies
    // between 40 and 50 and becomes 6, which reads back as 50, and 13 becomes 1, read as 18. Above
    // the table the last entry is used, so 100 returns as 80.
    const Case cases[] = {{40, 5, 40}, {45, 6, 50}, {100, 8, 80}, {0, 0, 12}, {12, 0, 12}, {13, 1, 18}, {60, 7, 60}};
    for (const auto& c : cases) {
        const ColourData r = ConvertEmbThreadToColourData(Thread("M", "1", "n", uint8_t(c.weight)));
        EXPECT_EQ(r.weightIndex, uint32_t(c.index)) << c.weight;
        EXPECT_EQ(ConvertColourDataToEmbThread(r).threadWeight, c.back) << c.weight;
    }
    // Index 9 lies past the last table entry, 8, and reads as weight 40 instead of going outside
    // the table. Material 11 becomes Rayon.
    ColourData odd;
    odd.weightIndex = 9;
    odd.materialType = 11;
    const CEmbThread t = ConvertColourDataToEmbThread(odd);
    EXPECT_EQ(t.threadWeight, 40);
    EXPECT_EQ(t.materialType, MaterialType::Rayon);
}

TEST(ColourDataConversion, TextsAreWindows1252CutToTheirFields)
{
    // The snowman has no Windows-1252 code and becomes a question mark, which stays after reading
    // back. The accented letter shrinks from two bytes to one and is restored. Of the 35 letters
    // 29 fit, leaving byte 29 for the terminator.
    CEmbThread t = Thread("Maker \xE2\x98\x83", "C\xC3\xA8", std::string(35, 'n'));
    const ColourData r = ConvertEmbThreadToColourData(t);
    EXPECT_EQ(Field(r.name), std::string(29, 'n'));
    EXPECT_EQ(Field(r.code), "C\xE8");
    EXPECT_EQ(Field(r.manufacturer), "Maker ?");
    EXPECT_EQ(r.name[29], 0);
    const CEmbThread back = ConvertColourDataToEmbThread(r);
    EXPECT_EQ(back.serialNumber, "C\xC3\xA8");
    EXPECT_EQ(back.manufacturerName, "Maker ?");
    EXPECT_EQ(back.materialType, MaterialType::Silk);

    ColourData unterminated; // texts filling their whole field are read to their limit
    // Overwrites the terminators too, so only the field limit can end the reading: 39 characters
    // for the maker and 13 for the code.
    std::memset(unterminated.manufacturer, 'm', sizeof unterminated.manufacturer);
    std::memset(unterminated.code, 'c', sizeof unterminated.code);
    const CEmbThread u = ConvertColourDataToEmbThread(unterminated);
    EXPECT_EQ(u.manufacturerName, std::string(39, 'm'));
    EXPECT_EQ(u.serialNumber, std::string(13, 'c'));
}

TEST(ColourDataConversion, VariegatedThreadsKeepTenColours)
{
    CEmbThread t = Thread("M", "1", "n");
    // The record stores blending as a plain flag, so the value 3 is written as 1.
    t.blend = 3;
    t.colours.clear();
    // Entry i has colour i and length i + 100, so a shifted or mixed-up entry would show. The last
    // two of the twelve colours do not fit and are dropped.
    for (uint32_t i = 0; i < 12; ++i)
        t.colours.push_back({i, i + 100});
    const ColourData r = ConvertEmbThreadToColourData(t);
    EXPECT_EQ(r.colourCount, 10u);
    EXPECT_EQ(r.colours[9], 9u);
    EXPECT_EQ(r.lengths[9], 109u);
    EXPECT_EQ(r.blended, 1);
    const CEmbThread back = ConvertColourDataToEmbThread(r);
    ASSERT_EQ(back.colours.size(), 10u);
    EXPECT_EQ(back.colours[3].length, 103u);

    ColourData oversized = r; // a count past the arrays reads no further than ten
    oversized.colourCount = 0xFFFFFFFF;
    EXPECT_EQ(ConvertColourDataToEmbThread(oversized).colours.size(), 10u);
}

TEST(ColourDataConversion, FeltingNeedleTravelsInTheMakerText)
{
    CEmbThread t = Thread("Other", "1", "n");
    // A felting needle replaces the colour list: one entry is written with the needle's colour,
    // while its length, 3, still comes from the thread's first colour. The maker "Other" is
    // overwritten and cannot be recovered.
    t.colours = {{0xA, 3}, {0xB, 5}};
    auto felt = std::make_shared<CE_FeltingNeedle>();
    felt->colour = 0x123456;
    t.colourEffect = felt;
    const ColourData r = ConvertEmbThreadToColourData(t);
    EXPECT_EQ(Field(r.manufacturer), "Quendra Felting Needle");
    EXPECT_EQ(r.colourCount, 1u);
    EXPECT_EQ(r.colours[0], 0x123456u);
    EXPECT_EQ(r.lengths[0], 3u);
    const CEmbThread back = ConvertColourDataToEmbThread(r);
    ASSERT_EQ(back.colours.size(), 1u);
    auto effect = dynamic_cast<const CE_FeltingNeedle*>(back.colourEffect.get());
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->colour, 0x123456u);
    EXPECT_EQ(back.manufacturerName, "Quendra Felting Needle");

    ColourData noColours = r; // no entries: the record's first colour word is the needle's
    noColours.colourCount = 0;
    const CEmbThread empty = ConvertColourDataToEmbThread(noColours);
    EXPECT_TRUE(empty.colours.empty());
    EXPECT_EQ(dynamic_cast<const CE_FeltingNeedle&>(*empty.colourEffect).colour, 0x123456u);

    ColourData otherCase = r;
    // The maker text is compared with upper and lower case distinguished, so this record is an
    // ordinary thread without effect. The new text has the same length as the old one and fits the
    // field.
    std::strcpy(otherCase.manufacturer, "quendra felting needle");
    EXPECT_FALSE(ConvertColourDataToEmbThread(otherCase).colourEffect);
}

TEST(ColourDataConversion, CutworkNeedleTravelsInMakerAndCode)
{
    // Maker, code and name are all replaced here: "77" gives way to the needle type 2 written as
    // digits. Changing these texts would break the recognition of records already written.
    CEmbThread t = Thread("Other", "77", "n");
    auto cut = std::make_shared<CE_CutworkNeedle>();
    cut->needleType = 2;
    t.colourEffect = cut;
    const ColourData r = ConvertEmbThreadToColourData(t);
    EXPECT_EQ(Field(r.manufacturer), "Quendra Cutwork Needle");
    EXPECT_EQ(Field(r.code), "2");
    EXPECT_EQ(Field(r.name), "Cutwork Needle");
    EXPECT_EQ(r.colours[0], 0x0000FFFFu);
    const CEmbThread back = ConvertColourDataToEmbThread(r);
    EXPECT_EQ(dynamic_cast<const CE_CutworkNeedle&>(*back.colourEffect).needleType, 2);

    ColourData bad = r; // a code that is no number: the thread comes in without effect
    std::strcpy(bad.code, "x2");
    const CEmbThread noEffect = ConvertColourDataToEmbThread(bad);
    EXPECT_FALSE(noEffect.colourEffect);
    EXPECT_EQ(noEffect.manufacturerName, "Quendra Cutwork Needle");
}

TEST(ColourDataConversion, OtherEffectsAreLost)
{
    // Effects other than the two needles have no agreed maker text, so the thread's own maker is
    // kept and the effect disappears.
    CEmbThread t = Thread("Own Maker", "1", "n");
    t.colourEffect = std::make_shared<CE_PuffyFoam>();
    const ColourData r = ConvertEmbThreadToColourData(t);
    EXPECT_EQ(Field(r.manufacturer), "Own Maker");
    EXPECT_FALSE(ConvertColourDataToEmbThread(r).colourEffect);
}

TEST(LegacyDesignConversion, LegacyListBecomesSubDesignWithStopsAndTrimsAtLastPosition)
{
    CSimpleDesign legacy;
    ColourData c1, c2;
    std::strcpy(c1.code, "1");
    std::strcpy(c2.code, "2");
    // The positions given to stops and trims below are deliberately far from the neighbouring
    // stitches, so that taking them over by mistake would be noticed.
    auto add = [&](int x, int y, EAbsStitchCommand command) {
        CAbsStitch s;
        s.position = PointI{x, y};
        s.command = uint8_t(command);
        s.markFlag = 1;
        legacy.AddStitch(s);
    };
    add(5, 5, EAbsStitchCommand::Stop); // before any stitch: lands at (0, 0)
    legacy.AddColourStitch(c1, PointI{0, 0}, true);
    add(10, 0, EAbsStitchCommand::Stitch);
    // Arrives at (10, 0), where the last stitch was, and not at (99, 99); in the same way the trim
    // moves to (20, 0).
    add(99, 99, EAbsStitchCommand::Stop);
    add(20, 0, EAbsStitchCommand::Stitch);
    add(77, 77, EAbsStitchCommand::Trim);
    add(50, 50, EAbsStitchCommand::Jump); // not converted
    legacy.AddColourStitch(c2, PointI{30, 0}, false);
    add(40, 0, EAbsStitchCommand::Stitch);

    CEmbSubDesign sub;
    sub.AddStitch(CEmbStitch(PointI{1, 1}, EmbStitchType::Stitch, true, true)); // replaced
    Convert_IDesignToEmbSubDesign(legacy, sub);
    const std::vector<std::pair<EmbStitchType, PointI>> expected = {
        {EmbStitchType::Stop, {0, 0}},           {EmbStitchType::ColourChange, {0, 0}},
        {EmbStitchType::Stitch, {10, 0}},        {EmbStitchType::Stop, {10, 0}},
        {EmbStitchType::Stitch, {20, 0}},        {EmbStitchType::Trim, {20, 0}},
        {EmbStitchType::ColourChange, {30, 0}}, {EmbStitchType::Stitch, {40, 0}},
    };
    // Nine entries go in and eight come out, the jump being the missing one. The fatal check keeps
    // the loop from asking for stitches that do not exist.
    ASSERT_EQ(sub.GetStitchCount(), expected.size());
    for (unsigned i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sub.GetStitchAt(i).stitchType, expected[i].first) << i;
        EXPECT_EQ(sub.GetStitchAt(i).pt, expected[i].second) << i;
    }
    // Entry 6 is the second colour change, added with its mark off, so the mark must arrive as not
    // selected.
    EXPECT_FALSE(sub.GetStitchAt(6).selected);
    ASSERT_EQ(sub.GetColourCount(), 2u);
    EXPECT_EQ(sub.GetColour(1).serialNumber, "2");
    // No notes: both texts present and empty.
    EXPECT_EQ(sub.GetDesignText(EmbTextType::Notes, {}), "");
    // Reading a text that is absent throws, so these two lines prove presence as well as
    // emptiness.
    EXPECT_EQ(sub.GetDesignText(EmbTextType::Settings, {}), "");
}

TEST(LegacyDesignConversion, MissingColourRecordsGetDefaults)
{
    CSimpleDesign legacy;
    CAbsStitch change;
    change.command = uint8_t(EAbsStitchCommand::ColourChange);
    legacy.AddStitch(change); // a colour change without a record
    CEmbSubDesign sub;
    Convert_IDesignToEmbSubDesign(legacy, sub);
    // A thread with default values is supplied, so the number of threads matches the number of
    // colour changes. The second half checks the same rule in the other direction.
    EXPECT_EQ(sub.GetColourCount(), 1u);

    CEmbSubDesign unbalanced;
    unbalanced.AddStitch(CEmbStitch(PointI{}, EmbStitchType::ColourChange, true, true));
    CSimpleDesign out;
    Convert_EmbSubDesignToIDesign(unbalanced, out);
    EXPECT_EQ(out.GetColourCount(), 1u);
}

TEST(LegacyDesignConversion, SubDesignBecomesLegacyListAndNotes)
{
    CEmbSubDesign sub;
    // The notes contain the very marker that separates the two texts. On writing, the colon of
    // that inner one becomes a semicolon, so the first "Settings:" in the joined string is the
    // real boundary. The line break becomes U+2028.
    sub.SetDesignText(EmbTextType::Notes, std::string("A\nSettings:x"));
    sub.SetDesignText(EmbTextType::Settings, std::string("B"));
    // Comes before the first colour change, so its colour index in the list is the largest 32-bit
    // value, meaning no colour yet.
    sub.AddStitch(CEmbStitch(PointI{1, 1}, EmbStitchType::Stitch, false, true));
    sub.AddColourStitch(Thread("M", "7", "n"), PointI{2, 2}, true, false);
    sub.AddStitch(CEmbStitch(PointI{3, 3}, EmbStitchType::Stitch, true, true));
    CEmbStitch stop(PointI{9, 9}, EmbStitchType::Stop, true, true);
    // The list has no room for a stop's text, so only the command survives.
    stop.stitchData = std::make_unique<StopData>("lost");
    sub.AddStitch(stop);
    sub.AddStitch(CEmbStitch(PointI{8, 8}, EmbStitchType::Applique, true, true));
    sub.AddStitch(CEmbStitch(PointI{7, 7}, EmbStitchType::Trim, true, false));

    CSimpleDesign legacy;
    Convert_EmbSubDesignToIDesign(sub, legacy);
    EXPECT_EQ(legacy.GetDesignNotes(), L"A\u2028Settings;xSettings:B");
    std::vector<CAbsStitch> got;
    // A fresh reader already stands on the first item, so no call to First is needed.
    for (auto r = legacy.GetStitchReader(); !r->IsDone(); r->Next())
        got.push_back(r->GetCurrentItem());
    // Six stitches go in and five come out, since the appliqué is not converted. In the checks
    // below command 2 is a colour change, 3 a stop and 4 a trim.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].colourIndex, 0xFFFFFFFFu);
    EXPECT_EQ(got[0].markFlag, 0);
    EXPECT_EQ(got[1].command, 2);
    EXPECT_EQ(got[1].markFlag, 1);
    EXPECT_EQ(got[1].visible, 1); // the list sets the second flag itself
    EXPECT_EQ(got[2].colourIndex, 0u);
    EXPECT_EQ(got[3].command, 3);
    // The stop was given at (9, 9) and the trim at (7, 7), but both land on the last real stitch,
    // (3, 3).
    EXPECT_EQ(got[3].position, (PointI{3, 3}));
    EXPECT_EQ(got[4].command, 4);
    EXPECT_EQ(got[4].position, (PointI{3, 3}));
    EXPECT_EQ(got[4].visible, 0);
    EXPECT_EQ(std::string(legacy.GetColour(0).code), "7");

    CEmbSubDesign noTexts;
    CSimpleDesign empty;
    Convert_EmbSubDesignToIDesign(noTexts, empty);
    // The marker is written even when neither text exists, so the notes are never an empty string
    // here.
    EXPECT_EQ(empty.GetDesignNotes(), L"Settings:");
}
