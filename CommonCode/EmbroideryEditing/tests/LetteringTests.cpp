/*
 * Exercises the lettering element from its initial values to generated stitches. SetUUID finds an
 * item and its file path, setters or SetLetterProperties change the parameters, and MakeStitches
 * opens the font and puts a new source design in place. The tests compare designs by pointer to
 * see whether one was replaced or shared, and by value to see whether its content changed. They
 * also cover what survives a failed search or generation, and what clones share with the element
 * they came from.
 */
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "Platform/Foundation/Log.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using LetterLib::EnvelopeValue;
using LetteringFonts::LetteringFolder;

namespace {

// Most tests use this kind because it needs no further settings; its tracker is an
// LLRotateTracker, which the rotation test relies on.
constexpr EnvelopeValue kHorizontal{0, false, 0};

// The stitches as (x, y, type) triples and the colour codes, for comparing generations.
struct Stitches {
    std::vector<std::tuple<int32_t, int32_t, int>> stitches;
    std::vector<std::string> colours;
    friend bool operator==(const Stitches&, const Stitches&) = default;
};

// Copies the values out, so a snapshot stays as it was even if the design is later changed or
// replaced. Order counts, as the vectors compare element by element.
Stitches Of(const Qh4::IEmbSubDesign& d)
{
    Stitches s;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i) {
        const Qh4::CEmbStitch st = d.GetStitchAt(i);
        s.stitches.emplace_back(st.pt.x, st.pt.y, int(st.stitchType));
    }
    for (std::size_t i = 0; i < d.GetColourCount(); ++i)
        s.colours.push_back(d.GetColour(i).serialNumber);
    return s;
}

class Lettering : public LetteringFolder {
protected:
    // A font lettering of the text in the test font with a horizontal envelope.
    std::unique_ptr<CLettering> Make(const std::wstring& text, EnvelopeValue envelope = kHorizontal)
    {
        auto l = CLettering::CreateElement();
        // This finds the font's path but does not open the file; the font pointer stays null until
        // something such as MakeStitches needs the glyphs.
        EXPECT_TRUE(l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering));
        l->SetLetterEnvelope(envelope);
        l->SetLetters(text);
        return l;
    }
};

} // namespace

TEST(LetteringElement, StartsFromItsInitialValues)
{
    const auto l = CLettering::CreateElement();
    const LetterLib::LetterParameters& p = l->GetLetterParameters();
    EXPECT_EQ(p.connection, 0);
    EXPECT_EQ(p.letterGap, 10);
    EXPECT_EQ(p.shapeKind, LetterLib::kShapeStraightLine);
    EXPECT_EQ(p.letterSize, 25);
    EXPECT_EQ(p.letterHeight, 1.0);
    EXPECT_EQ(p.letterWidth, 1.0);
    EXPECT_EQ(p.lineSpacing, 1.0);
    EXPECT_EQ(p.refChar, 'A');
    EXPECT_EQ(p.alignment, LetterLib::kAlignCentre);
    EXPECT_FALSE(p.tracker);
    EXPECT_FALSE(p.font);
    EXPECT_EQ(l->GetLetterEnvelope(), (EnvelopeValue{22, true, 0}));
    EXPECT_EQ(l->GetTrackerKind(), 0);
    EXPECT_TRUE(l->IsRefitTracker());
    EXPECT_EQ(l->GetStitchCount(), 0u);
    // The reference character already starts at 'A', yet the design number is 0 until SetRefChar
    // picks one.
    EXPECT_EQ(l->GetDesignNumber(), 0);
    EXPECT_FALSE(l->GetColorSort());
    EXPECT_NE(l->UniqueID(), CLettering::CreateElement()->UniqueID());

    // These defaults are not the element's own: letterSize is 0 here, while a new element has 25
    // and reports it as 250. Fill the struct with GetLetterProperties before changing single
    // fields and handing it back.
    const LetteringProperties defaults;
    EXPECT_EQ(defaults.envelope, (EnvelopeValue{22, true, 0}));
    EXPECT_EQ(defaults.letterSize, 0);
    EXPECT_FALSE(defaults.hasStepSetting);
    ASSERT_TRUE(defaults.stitchProperties);
    EXPECT_TRUE(defaults.stitchProperties->empty());
}

TEST(LetteringElement, ReferenceCharacterPicksADesignNumber)
{
    // For n of 0 or more the character is 'A' + n and the number n + 1, so 10 gives 'K' and 11. A
    // negative n also leaves 'A', and the design number 0 is what tells it from n = 0.
    const struct {
        int n;
        int refChar;
        int designNumber;
    } cases[] = {{-1, 'A', 0}, {-100, 'A', 0}, {0, 'A', 1}, {10, 'K', 11}};
    for (const auto& c : cases) {
        auto l = CLettering::CreateElement();
        l->SetRefChar(c.n);
        EXPECT_EQ(l->GetLetterParameters().refChar, c.refChar) << c.n;
        EXPECT_EQ(l->GetDesignNumber(), c.designNumber) << c.n;
    }
}

TEST(LetteringElement, ColourOverridesAndColourSort)
{
    auto l = CLettering::CreateElement();
    const Qh4::CEmbThread red = LetteringFonts::Thread("red");
    l->SetColour(7, red);
    EXPECT_EQ(l->GetColour(7).serialNumber, "red"); // beyond the colour count, still kept
    // Colour sort was off already, so this keeps the override; turning it on below drops all of
    // them.
    l->SetColorSort(false);
    EXPECT_EQ(l->ColourOverrides().size(), 1u);
    l->SetColorSort(true);
    EXPECT_TRUE(l->ColourOverrides().empty());
    EXPECT_TRUE(l->GetColorSort());
}

TEST(LetteringElement, PropertiesReportRotationAndScaleRounded)
{
    // Degrees are rounded and then brought into 0 to 359: 359.6 rounds to 360 and is reported as
    // 0, and -90 becomes 270. Halves go up, as 90.5 to 91 shows.
    const struct {
        double degrees;
        int rotation;
    } rotations[] = {{0, 0}, {30, 30}, {359.6, 0}, {358.5, 359}, {-90, 270}, {90.4, 90}, {90.5, 91}};
    for (const auto& c : rotations) {
        auto l = CLettering::CreateElement();
        l->SetLetterEnvelope(kHorizontal);
        // The envelope must be set first, since it decides the tracker's type; casting a reference
        // to the wrong type throws std::bad_cast.
        dynamic_cast<LetterLib::LLRotateTracker&>(*l->GetTracker()).SetRotation(c.degrees);
        LetteringProperties p;
        l->GetLetterProperties(p);
        EXPECT_EQ(p.rotation, c.rotation) << c.degrees;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Percentages are rounded with halves away from zero: 1.155 gives 115.5 and reports 116, and
    // -0.505 gives -50.5 and reports -51. NaN becomes 0, and 1e12 would be 1e14 percent, so it is
    // held at INT32_MAX.
    const struct {
        double factor;
        int percent;
    } scales[] = {{1.0, 100}, {1.155, 116}, {1.154, 115}, {0.005, 1}, {0, 0}, {-0.505, -51}, {nan, 0}, {1e12, INT32_MAX}};
    for (const auto& c : scales) {
        auto l = CLettering::CreateElement();
        l->SetLetterWidth(c.factor);
        l->SetLetterHeight(c.factor);
        l->SetLetterSize(31);
        l->SetLineSpacing(2.25);
        LetteringProperties p;
        l->GetLetterProperties(p);
        EXPECT_EQ(p.width, c.percent) << c.factor;
        EXPECT_EQ(p.height, c.percent) << c.factor;
        // Properties carry the letter size in tenths of the element's unit, so 31 is reported as
        // 310.
        EXPECT_EQ(p.letterSize, 310);
        EXPECT_EQ(p.lineSpacing, 2.25f);
        EXPECT_FALSE(p.hasStepSetting);
    }
}

TEST(LetteringElement, WavyLineEnvelopeReportsItsSteps)
{
    auto l = CLettering::CreateElement();
    l->SetLetterEnvelope({20, false, 0});
    l->SetStepTracker(true);
    LetteringProperties p;
    l->GetLetterProperties(p);
    EXPECT_TRUE(p.hasStepSetting);
    EXPECT_TRUE(p.stepped);
    l->SetLetterEnvelope(kHorizontal);
    l->SetStepTracker(true); // no wavy line: nothing
    // A fresh struct keeps the flag set in p from hiding a missing one here.
    LetteringProperties q;
    l->GetLetterProperties(q);
    EXPECT_FALSE(q.hasStepSetting);
}

TEST_F(Lettering, SetPropertiesTrimsTextAndConvertsUnits)
{
    auto l = Make(L"x");
    LetteringProperties p;
    // Reading the current values first means the fields not set below, such as the envelope and
    // font UUID, go back unchanged.
    l->GetLetterProperties(p);
    p.letters = L"  Abc \t";
    // 255 tenths are 25.5, and the whole-number letter size keeps 25. The percentages below turn
    // into factors, 150 into 1.5 and 80 into 0.8.
    p.letterSize = 255;
    p.height = 150;
    p.width = 80;
    p.lineSpacing = 1.5f;
    p.letterGap = 4;
    p.alignment = 2;
    p.connection = 1;
    p.reverseLetters = true;
    p.rotation = 30;
    l->SetLetterProperties(p);
    const LetterLib::LetterParameters& lp = l->GetLetterParameters();
    EXPECT_EQ(lp.letters, L"Abc");
    EXPECT_EQ(lp.letterSize, 25);
    EXPECT_EQ(lp.letterHeight, 1.5);
    EXPECT_EQ(lp.letterWidth, 0.8);
    EXPECT_EQ(lp.lineSpacing, 1.5);
    EXPECT_EQ(lp.letterGap, 4);
    EXPECT_EQ(lp.alignment, LetterLib::kAlignRight);
    EXPECT_EQ(lp.connection, 1);
    EXPECT_TRUE(lp.reverse);
    LetteringProperties back;
    l->GetLetterProperties(back);
    EXPECT_EQ(back.rotation, 30);
    EXPECT_GT(l->GetStitchCount(), 0u); // regenerated
    // SetLetterProperties generates the stitches itself, and a finished generation clears the
    // refit flag that a new element starts with.
    EXPECT_FALSE(l->IsRefitTracker());
}

TEST_F(Lettering, SetPropertiesAppliesOnlyANewEnvelopeKind)
{
    // SetLetterEnvelope takes the block style as given, while SetLetterProperties compares kinds
    // alone. A change from style 4 to 7 within kind 22 is therefore ignored, and coming back from
    // kind 2 gives style 0 with the flag true, whatever the properties held.
    auto l = Make(L"Abc", {22, true, 4});
    LetteringProperties p;
    l->GetLetterProperties(p);
    p.envelope.blockStyle = 7; // the same kind: not applied
    l->SetLetterProperties(p);
    EXPECT_EQ(l->GetLetterEnvelope(), (EnvelopeValue{22, true, 4}));
    p.envelope = {2, false, 0};
    l->SetLetterProperties(p);
    EXPECT_EQ(l->GetLetterEnvelope(), (EnvelopeValue{2, false, 0}));
    p.envelope = {22, false, 9}; // kind 22 always becomes the plain block
    l->SetLetterProperties(p);
    EXPECT_EQ(l->GetLetterEnvelope(), (EnvelopeValue{22, true, 0}));
}

TEST_F(Lettering, FontIsFoundByResourceUUID)
{
    auto l = CLettering::CreateElement();
    EXPECT_TRUE(l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering));
    EXPECT_EQ(l->GetFontFilePath(), m_fontPath.wstring());
    EXPECT_EQ(l->GetResourceUUID(), Utf8ToUtf16(LetteringFonts::kFontUUID));
    EXPECT_FALSE(l->GetColorSort());
    // An unknown UUID, or the font's UUID searched as a frame, keeps the font.
    EXPECT_FALSE(l->SetUUID(L"99999999-0000-0000-0000-000000000000", CLettering::FontLettering));
    EXPECT_FALSE(l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::Frame));
    // Type value 9 is refused as well, and the checks after it show that three failed searches in
    // a row left both the path and the UUID alone.
    EXPECT_FALSE(l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::shapeTypeContained(9)));
    EXPECT_EQ(l->GetFontFilePath(), m_fontPath.wstring());
    EXPECT_EQ(l->GetResourceUUID(), Utf8ToUtf16(LetteringFonts::kFontUUID));

    WriteItem("Frames", "frame", "F1", "Oval", "file");
    EXPECT_TRUE(l->SetUUID(L"F1", CLettering::Frame));
    // Finding a frame turns colour sort on, whereas the font search above left it off.
    EXPECT_TRUE(l->GetColorSort());
    EXPECT_EQ(l->GetShapeType(), CLettering::Frame);
    // A frame item without its file key has no path.
    WriteItem("Flourishes", "flourish", "L1", "Swirl", "other");
    EXPECT_FALSE(l->SetUUID(L"L1", CLettering::Flourish));
    EXPECT_EQ(l->GetResourceUUID(), L"F1");
}

TEST_F(Lettering, SuperDesignStyleNamesInNumberOrder)
{
    struct Case {
        const char* what;
        std::string extra;
        bool found;
        std::vector<std::wstring> names;
    };
    // Style numbers must lie from 1 to styleCount, or SetUUID fails. The names come from the
    // styles listed, not from the count, so a count of 2000000000 with one style gives one name. A
    // style number that large is refused even though the count allows it.
    const std::vector<Case> cases = {
        {"three styles listed out of order",
         ",\"styleCount\":\"3\",\"styleNames\":{\"en\":{\"3\":\"Bold\",\"1\":\"Classic\",\"2\":\"Light\"}}\n", true,
         {L"Classic", L"Light", L"Bold"}},
        {"no style list", ",\"styleCount\":\"2\"\n", true, {}},
        {"a style numbered 0", ",\"styleCount\":\"2\",\"styleNames\":{\"en\":{\"0\":\"Zero\"}}\n", false, {}},
        {"a style above the count", ",\"styleCount\":\"1\",\"styleNames\":{\"en\":{\"2\":\"Two\"}}\n", false, {}},
        {"a huge count with one style",
         ",\"styleCount\":\"2000000000\",\"styleNames\":{\"en\":{\"1\":\"One\"}}\n", true, {L"One"}},
        {"a huge style number",
         ",\"styleCount\":\"2000000000\",\"styleNames\":{\"en\":{\"2000000000\":\"Far\"}}\n", false, {}},
        {"a style named twice", ",\"styleCount\":\"1\",\"styleNames\":{\"en\":{\"1\":\"A\",\"1\":\"B\"}}\n", true, {}},
        {"a count that is no number", ",\"styleCount\":\"many\",\"styleNames\":{\"en\":{\"1\":\"A\"}}\n", true, {}},
    };
    int n = 0;
    std::vector<std::string> logged;
    // The sink captures a local vector by reference, so it has to be reset before this test
    // returns, or later messages would write to a dead object.
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& m) { logged.push_back(m); });
    for (const Case& c : cases) {
        const std::string uuid = "S" + std::to_string(++n);
        WriteItem("SuperDesigns", "superDesign", uuid, "Set" + std::to_string(n), "superDesignFile", c.extra);
        auto l = CLettering::CreateElement();
        EXPECT_EQ(l->SetUUID(Utf8ToUtf16(uuid), CLettering::SuperDesign), c.found) << c.what;
        // For a number listed twice the test leaves open which name is kept and asks for one
        // entry.
        if (std::string(c.what) != "a style named twice") {
            EXPECT_EQ(l->GetStyleNames(), c.names) << c.what;
        } else {
            EXPECT_EQ(l->GetStyleNames().size(), 1u) << c.what;
        }
        // Colour sort is on even after a refused style list, while the UUID stays empty because
        // nothing was found before on this new element.
        EXPECT_TRUE(l->GetColorSort()) << c.what;
        if (!c.found) {
            EXPECT_TRUE(l->GetResourceUUID().empty()) << c.what;
        }
    }
    QorPlatform::Foundation::SetLogSinkForTesting({});
    // One message for each of the three rows that expect SetUUID to fail.
    EXPECT_EQ(logged.size(), 3u);
}

TEST_F(Lettering, MakesStitchesThroughTheEngine)
{
    auto l = Make(L"Abc");
    EXPECT_TRUE(l->MakeStitches());
    EXPECT_GT(l->GetStitchCount(), 10u);
    EXPECT_EQ(l->GetColourCount(), 3u); // one colour change per letter
    EXPECT_TRUE(l->GetLetterParameters().font);
    EXPECT_FALSE(l->IsRefitTracker());
    // With position 0, rfind can match at the very start and nowhere else, so this is a
    // starts-with test that leaves the rest of the summary open.
    EXPECT_EQ(l->GetDesignSettings().rfind(L"Lettering: \r\nLetters: Abc\r\n", 0), 0u);
    // Letter size 25 mm of a font 100 units tall: the text stands about 250 units high.
    const CommonTypes::RectI b = l->GetDisplayStitchesRectangle();
    EXPECT_NEAR(b.bottom - b.top, 250, 30);

    // The same state generated again gives the same stitches.
    const Stitches first = Of(*l->GetSourceDesign());
    EXPECT_TRUE(l->MakeStitches());
    EXPECT_EQ(Of(*l->GetSourceDesign()), first);
}

TEST_F(Lettering, FailuresLeaveTheStitchesAsTheyWere)
{
    auto l = Make(L"Abc");
    ASSERT_TRUE(l->MakeStitches());
    // Holding the pointer keeps the old design alive, so an equal pointer later proves that the
    // design was not replaced.
    const auto before = l->GetSourceDesign();
    const std::wstring settings = l->GetDesignSettings();

    // A font file that cannot be opened.
    l->SetFont(L"/nonexistent/font.efnt");
    EXPECT_FALSE(l->MakeStitches());
    EXPECT_EQ(l->GetSourceDesign(), before);
    // The font opened earlier is let go once the path changes and the new file fails, although its
    // stitches and settings text remain.
    EXPECT_FALSE(l->GetLetterParameters().font);
    // Unlike the path above, this file exists but holds three bytes, so the failure comes from
    // reading it and not from finding it.
    FontFixtures::WriteFile(m_root / "broken.efnt", {1, 2, 3});
    l->SetFont((m_root / "broken.efnt").wstring());
    EXPECT_FALSE(l->MakeStitches());
    EXPECT_EQ(l->GetSourceDesign(), before);
    EXPECT_EQ(l->GetDesignSettings(), settings);

    // Texts the font cannot build.
    l->SetFont(m_fontPath.wstring());
    // The texts are an empty one, letters the font lacks, and half of a surrogate pair. Whatever
    // MakeStitches returns, the source design must not be null.
    for (const std::wstring& text : {std::wstring(), std::wstring(L"zzz"), std::wstring(1, wchar_t(0xD800))}) {
        l->SetLetters(text);
        l->MakeStitches(); // success or failure, never a crash
        EXPECT_TRUE(l->GetSourceDesign());
    }
}

TEST_F(Lettering, AFontThatIsNotFoundIsReported)
{
    auto fresh = CLettering::CreateElement();
    fresh->SetLetterEnvelope(kHorizontal);
    fresh->SetLetters(L"Abc");
    EXPECT_FALSE(fresh->SetUUID(L"missing", CLettering::FontLettering));
    EXPECT_FALSE(fresh->MakeStitches());
    EXPECT_EQ(fresh->GetStitchCount(), 0u);

    auto l = Make(L"Abc");
    LetteringProperties p;
    l->GetLetterProperties(p);
    // Unchanged properties succeed first, so the false result below comes from the missing font
    // UUID.
    EXPECT_TRUE(l->SetLetterProperties(p));
    p.fontUUID = L"missing";
    p.letters = L"cc";
    EXPECT_FALSE(l->SetLetterProperties(p));
    EXPECT_EQ(l->GetResourceUUID(), Utf8ToUtf16(LetteringFonts::kFontUUID));
    // A false result does not mean that nothing changed: the new letters are stored although the
    // font stays the old one.
    EXPECT_EQ(l->GetLetterParameters().letters, L"cc");
}

TEST_F(Lettering, BadLetterParametersDoNotCrash)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {0.0, -1.0, nan}) {
        for (uint32_t kind : {0u, 2u, 5u, 17u, 20u, 22u}) {
            // The block flag is set for kind 22 alone, to match the form that kind has elsewhere.
            auto l = Make(L"Abc", {kind, kind == 22, 0});
            l->SetLetterWidth(v);
            l->SetLetterHeight(v);
            l->SetLineSpacing(v);
            l->MakeStitches();
            LetteringProperties p;
            l->GetLetterProperties(p);
            // NaN compares unequal to -1.0, so both NaN and 0 expect 0 percent, and -1 expects
            // -100.
            EXPECT_EQ(p.width, v == -1.0 ? -100 : 0);
        }
    }
}

TEST_F(Lettering, LongTextsOfLettersTheFontLacks)
{
    // 0xDC00 is the second half of a surrogate pair standing alone, repeated here so that no
    // character in the text has a valid partner.
    for (const wchar_t c : {L'z', wchar_t(0xDC00)}) {
        auto l = Make(std::wstring(100000, c));
        l->MakeStitches();
        EXPECT_TRUE(l->GetSourceDesign());
    }
}

TEST_F(Lettering, ColourOverridesGoWhenAGenerationChangesTheColourCount)
{
    // Overrides belong to colour positions, so they go when the count changes from one generated
    // text to another. From 0 to 1 there was no earlier generation and the override stays, from 1
    // to 1 it stays, and from 1 to 2 it is dropped and colour 0 shows the thread of the generated
    // design.
    auto l = Make(L"b");
    l->SetColour(0, LetteringFonts::Thread("mine"));
    ASSERT_TRUE(l->MakeStitches()); // 0 colours before: the override stays
    EXPECT_EQ(l->GetColourCount(), 1u);
    EXPECT_EQ(l->GetColour(0).serialNumber, "mine");
    l->SetLetters(L"c");
    ASSERT_TRUE(l->MakeStitches()); // still one colour
    EXPECT_EQ(l->GetColour(0).serialNumber, "mine");
    l->SetLetters(L"Ab");
    ASSERT_TRUE(l->MakeStitches()); // one colour to two
    EXPECT_TRUE(l->ColourOverrides().empty());
    EXPECT_EQ(l->GetColour(0).serialNumber, "1");
}

TEST_F(Lettering, InvalidatedFontIsReopenedByEveryLetteringThatShares)
{
    auto a = Make(L"Abc");
    auto b = Make(L"cbA");
    ASSERT_TRUE(a->MakeStitches());
    ASSERT_TRUE(b->MakeStitches());
    // This pointer also keeps the old database alive, so a newly opened one cannot get the same
    // address and make the comparison below misleading.
    const std::shared_ptr<CFontDatabase> shared = b->GetLetterParameters().font;
    // Both opened the file for themselves; make them share, as copies do.
    auto c = b->Clone(false);
    auto* copy = dynamic_cast<CLettering*>(c.get());
    ASSERT_EQ(copy->GetLetterParameters().font, shared);
    b->InvalidateFontDatabase();
    EXPECT_FALSE(b->GetLetterParameters().font);
    // The invalidation was called on b alone, yet the copy opens a new database too: the mark is
    // on the shared database and not just on b's pointer.
    ASSERT_TRUE(copy->MakeStitches());
    EXPECT_TRUE(copy->GetLetterParameters().font);
    EXPECT_NE(copy->GetLetterParameters().font, shared);
    ASSERT_TRUE(a->MakeStitches());
    EXPECT_NE(a->GetLetterParameters().font, nullptr);
}

TEST_F(Lettering, CloneSharesOrCopiesStitchesAndOwnsItsTracker)
{
    auto l = Make(L"Abc");
    l->SetGroupID("g");
    l->SetColour(1, LetteringFonts::Thread("x"));
    ASSERT_TRUE(l->MakeStitches());
    // Clone(false) shares the source design and Clone(true) copies it. Either way the clone has
    // its own tracker and ID, while group ID and colour overrides come along.
    auto shallow = l->Clone(false);
    auto deep = l->Clone(true);
    auto& s = dynamic_cast<CLettering&>(*shallow);
    auto& d = dynamic_cast<CLettering&>(*deep);
    EXPECT_EQ(s.GetSourceDesign(), l->GetSourceDesign());
    EXPECT_NE(d.GetSourceDesign(), l->GetSourceDesign());
    EXPECT_EQ(Of(*d.GetSourceDesign()), Of(*l->GetSourceDesign()));
    EXPECT_NE(s.UniqueID(), l->UniqueID());
    EXPECT_EQ(s.GroupID(), "g");
    EXPECT_EQ(s.GetColour(1).serialNumber, "x");
    EXPECT_FALSE(s.IsRefitTracker());
    EXPECT_NE(s.GetTracker(), l->GetTracker());
    EXPECT_EQ(s.GetPosition(), l->GetPosition());

    const auto before = l->GetSourceDesign();
    const Stitches stitches = Of(*before);
    const PointF position = l->GetPosition();
    // Moving the clone must not move the original, which would happen if they shared a tracker.
    s.Offset(100, 50, false);
    EXPECT_EQ(l->GetPosition(), position);
    EXPECT_EQ(s.GetPosition(), (PointF{position.x + 100, position.y + 50}));
    // Generating replaces the clone's design pointer and does not write into the shared design, so
    // the original keeps both its pointer and its stitches. Changing a design in place would alter
    // every clone that shares it.
    ASSERT_TRUE(s.MakeStitches());
    EXPECT_NE(s.GetSourceDesign(), before);
    EXPECT_EQ(l->GetSourceDesign(), before);
    EXPECT_EQ(Of(*before), stitches);
}

TEST_F(Lettering, EveryEnvelopeAndBackGivesTheFirstStitches)
{
    auto l = Make(L"Abc");
    LetteringProperties p;
    l->GetLetterProperties(p);
    // The reference stitches come from SetLetterProperties as well, so they are made the same way
    // as those compared with them in the loop.
    l->SetLetterProperties(p);
    const Stitches first = Of(*l->GetSourceDesign());
    ASSERT_FALSE(first.stitches.empty());
    // Kind 0 is the horizontal envelope itself, so the loop starts at 1. The trip back must leave
    // no trace of the kind in between, neither in the tracker nor in the letter parameters.
    // Inside, the kind alone is compared, as kind 22 would come back with its flag changed to
    // true.
    for (uint32_t kind = 1; kind < LetteringEnvelope::kEnvelopeKindCount; ++kind) {
        p.envelope = {kind, false, 0};
        l->SetLetterProperties(p);
        EXPECT_EQ(l->GetLetterEnvelope().kind, kind);
        EXPECT_GT(l->GetStitchCount(), 0u) << kind;
        p.envelope = kHorizontal;
        l->SetLetterProperties(p);
        EXPECT_EQ(Of(*l->GetSourceDesign()), first) << kind;
    }
}

TEST_F(Lettering, BaseLineAndMinimumLetterSize)
{
    auto l = Make(L"Abc");
    EXPECT_EQ(l->GetBaseLine(), 0); // no font opened yet
    ASSERT_TRUE(l->MakeStitches());
    const auto stitches = l->GetSourceDesign();
    const Stitches before = Of(*stitches);
    EXPECT_NE(l->GetBaseLine(), 0);
    // Asking for the base line may use the font but must neither replace the design nor change its
    // stitches.
    EXPECT_EQ(l->GetSourceDesign(), stitches);
    EXPECT_EQ(Of(*stitches), before);
    l->SetLetters(L"zz");
    EXPECT_EQ(l->GetBaseLine(), 0);
    ShapeListObjects::CShapeList properties;
    // There are three results: -1 for a file that cannot be opened, no value for the test font,
    // and the size from the font's header if it gives one, like the 12 in the next test.
    EXPECT_EQ(CLettering::GetMinLetterSize(L"/nonexistent.efnt", properties, 0), optional<int>(-1));
    EXPECT_FALSE(CLettering::GetMinLetterSize(m_fontPath.wstring(), properties, 0));
}

TEST_F(Lettering, MinimumLetterSizeLoadsAppliquePiecesWithThePreferences)
{
    // A font whose A and property template are an appliqué drawing and a rectangle,
    // smallest size 12.
    CFontDatabase db;
    ASSERT_TRUE(db.CreateFontDatabase((m_root / "applique.efnt").wstring()));
    db.header.minLetterSize = 12;
    // Both the letter and the property template get the same two objects, an appliqué drawing and
    // a rectangle.
    for (const uint32_t code : {uint32_t('A'), kPropertyTemplateCode}) {
        FontFixtures::Quad q;
        q.lists[0].push_back(std::shared_ptr<ShapeListObjects::MyObject>(
            ShapeListObjects::Factory::FactorySingleton::instance().Create(
                uint32_t(ShapeListObjects::ObjectTypes::AppliqueDrawing))));
        q.lists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(LetteringFonts::Box(0, -100, 50, 0)));
        db.SaveGlyph(q.quad, code);
    }
    // The database is closed here because GetMinLetterSize below opens the file again by its path.
    db.CloseFontDatabase();
    const std::wstring path = (m_root / "applique.efnt").wstring();

    struct Case {
        bool overrideMargin, overrideMatch;
        optional<int> margin;
        bool match;
    };
    // The margin size is 25 in both rounds, but it may reach the drawing only when its override is
    // on. With the overrides off, the margin stays without a value and the match flag stays false.
    for (const Case& c : {Case{false, false, nullopt, false}, Case{true, true, 25, true}}) {
        auto settings = std::make_shared<ConfigureSettings>();
        settings->setAppliqueOverridePieceMargin(c.overrideMargin);
        settings->setAppliqueOverrideMatchPlacementLine(c.overrideMatch);
        settings->setAppliquePieceMarginSize(25);
        ConfigureSettings::set(settings);
        // GetMinLetterSize fills this list with the font's properties, so a new one in each round
        // keeps the drawing of the first round out of the second.
        ShapeListObjects::CShapeList properties;
        EXPECT_EQ(CLettering::GetMinLetterSize(path, properties, 0), optional<int>(12));
        const ShapeListObjects::SAppliqueDrawing* drawing = nullptr;
        for (const auto& e : properties.entries())
            if (auto* d = dynamic_cast<const ShapeListObjects::SAppliqueDrawing*>(e->object.get()))
                drawing = d;
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->pieceMargin, c.margin);
        EXPECT_EQ(drawing->matchPlacementLine, c.match);
    }
    // The settings are shared by the whole program, so they are taken out again before other tests
    // run.
    ConfigureSettings::set(nullptr);
}

TEST_F(Lettering, FrameIsCentredOnItsTrackerAndCircleTextTakesItsPoints)
{
    WriteItem("Frames", "frame", "FR", "Oval", "file");
    auto l = CLettering::CreateElement();
    ASSERT_TRUE(l->SetUUID(L"FR", CLettering::Frame));
    l->SetLetterEnvelope(kHorizontal);
    l->SetLetters(L"b");
    ASSERT_TRUE(l->MakeStitches());
    auto& tracker = dynamic_cast<LetterLib::LLBaseTracker&>(*l->GetTracker());
    const CommonTypes::RectF r = tracker.GetTrackerRect();
    // The tracker's middle is rounded to whole units like the stitches. Halving the integer bounds
    // can lose another half unit, hence the tolerance of 1.
    const PointI centre = LetterLib::RoundTrackerPoint(PointF{r.left + r.width * 0.5f, r.top + r.height * 0.5f});
    const CommonTypes::RectI b = Qh4::GetBounds(*l->GetSourceDesign(), Qh4::EGetBounds::Stitches);
    EXPECT_NEAR((b.left + b.right) / 2, centre.x, 1);
    EXPECT_NEAR((b.top + b.bottom) / 2, centre.y, 1);

    l->SetCircleTextAroundDesign({1, 2}, {3, 4}, {5, 6}); // no circle: nothing
    l->SetLetterEnvelope({4, false, 0});
    l->SetCircleTextAroundDesign({1, 2}, {3, 4}, {5, 6});
    // Kind 4 brings a CCircleTracker, which takes the first of the three points as its centre.
    auto& circle = dynamic_cast<CCircleTracker&>(*l->GetTracker());
    EXPECT_EQ(circle.GetCentrePoint(), (PointF{1, 2}));

    ShapeListObjects::CShapeList properties;
    properties.push_back(std::shared_ptr<ShapeListObjects::MyObject>(
        ShapeListObjects::Factory::FactorySingleton::instance().Create(
            uint32_t(ShapeListObjects::ObjectTypes::AppliqueDrawing))));
    properties.push_back(std::unique_ptr<ShapeListObjects::MyObject>(LetteringFonts::Box(0, 0, 5, 5)));
    l->SetShapeListProperties(&properties);
    // Both objects are kept, but the appliqué count takes in the drawing and not the rectangle.
    EXPECT_EQ(l->GetStitchProperties().size(), 2u);
    EXPECT_EQ(l->GetNbOfApplique(), 1u);
    // The element holds its own copies, so later changes to the caller's objects do not reach it.
    EXPECT_NE(l->GetStitchProperties().entries().front()->object, properties.entries().front()->object);
}
