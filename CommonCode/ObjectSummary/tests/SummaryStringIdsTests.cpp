// The summary identifiers, their English catalogue and the two text sources.
#include "ObjectSummary/SummaryStringIds.h"
#include "ObjectSummary/SummaryTextOSX.h"
#include "ObjectSummary/tests/SummaryTestSupport.h"
#include "Localization/ILocalization.h"
#include "MotifManager/tests/MotifDatabaseFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

using namespace QorSoftware::CanFileManager::SummaryText;

// Callers may keep a reference or compare addresses, since repeated calls return the same object.
// An accessor's fallback is its own key, so an identifier missing from the catalogue would show
// its name as text.
TEST(SummaryStringIds, EachAccessorGivesOneObjectNamedAfterItsIdentifier)
{
    const StringId& a = sid_IDS_SUMMARY_FILL_TITLE();
    EXPECT_EQ(&a, &sid_IDS_SUMMARY_FILL_TITLE());
    EXPECT_EQ(a.key, "IDS_SUMMARY_FILL_TITLE");
    EXPECT_EQ(a.fallback, "IDS_SUMMARY_FILL_TITLE");
    const StringId empty;
    EXPECT_TRUE(empty.key.empty() && empty.fallback.empty());
    // The fallback takes no part in the comparison, while the case of the key does.
    EXPECT_EQ(StringId("IDS_X", "one"), StringId("IDS_X", "other")); // the key alone decides
    EXPECT_FALSE(StringId("IDS_X", "a") == StringId("ids_x", "a"));
}

// The identifier used here must not have been asked for earlier in the process, or the threads
// would find the object already built and the race on the first call would not be tested.
TEST(SummaryStringIds, ConcurrentFirstCallsBuildOneObject)
{
    std::atomic<bool> go{false};
    // The vector has its full size before the threads start, so each thread writes its own element
    // and nothing is reallocated under them.
    std::vector<const StringId*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            // Threads that start early wait here, so the first calls fall close together rather
            // than one after another as the threads are created.
            while (!go)
                std::this_thread::yield();
            seen[i] = &sid_IDS_SUMMARY_GENERIC_SATINRING_TITLE();
        });
    go = true;
    // Joining comes before reading: it makes the pointers written by the threads visible here.
    for (auto& t : threads)
        t.join();
    for (const StringId* s : seen)
        EXPECT_EQ(s, seen[0]);
}

// Adding an identifier means changing the catalogue, the constant and the number here together.
TEST(SummaryStringIds, CatalogueHasDistinctKeysEachWithItsName)
{
    std::set<std::string> keys;
    for (const CatalogueEntry& e : SummaryStringCatalogue()) {
        const StringId& id = e.accessor();
        EXPECT_EQ(id.key, id.fallback);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix; a key without it gives npos.
        EXPECT_EQ(id.key.rfind("IDS_SUMMARY_", 0), 0u) << id.key;
        EXPECT_NE(std::string(e.english), "") << id.key;
        // A repeated key collapses in the set: 151 entries with one key used twice would leave
        // 150.
        keys.insert(id.key);
    }
    EXPECT_EQ(keys.size(), size_t(kSummaryStringIdCount));
    EXPECT_EQ(kSummaryStringIdCount, 151);
}

// The key alone selects the English text, so the fallback "whatever" is ignored for a known key.
// An unknown key, including one that differs only in case, gives its fallback decoded from UTF-8.
// The literal for "Größe" is split before the e because the escape \x9F would otherwise take the e
// as a further hex digit.
TEST(SummaryTextBase, KnowsTheEnglishTextsByKeyAndFallsBackOtherwise)
{
    SummaryTest::FakeText text;
    struct Case {
        StringId id;
        std::wstring out;
    } cases[] = {
        {StringId("IDS_SUMMARY_GENERIC_YN_YES", "whatever"), L"yes"},
        {sid_IDS_SUMMARY_ECHOFILL_STYLE_SQUARE(), L"2"},
        {sid_IDS_SUMMARY_ECHOFILL_STYLE_DIAMOND(), L"3"},
        {sid_IDS_SUMMARY_AREA_APPLIQUE(), L"Appliqu\u00e9"},
        {sid_IDS_SUMMARY_GENERIC_MOTIFFILL_GAP_VERTICAL(), L"Gap Vertical %"},
        {sid_IDS_SUMMARY_GENERIC_MOTIFFILL_OFFSET_HORIZONTAL(), L"Offset Horizontal %"},
        {sid_IDS_SUMMARY_STIPPLEFILL_TITLE(), L"VudidUzovuzi Fill"},
        {sid_IDS_SUMMARY_GENERIC_SIDE(), L"Side"}, // catalogued though no summary writes it
        {StringId("ids_summary_generic_yn_yes", "fall back"), L"fall back"}, // case matters
        {StringId("IDS_UNKNOWN", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"), L"Gr\u00f6\u00dfe \u20ac"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text.GetString(c.id), c.out) << c.id.key;
    // Copying the UTF-8 bytes one by one into wide characters would give 9 here, as é takes two
    // bytes.
    EXPECT_EQ(text.GetString(sid_IDS_SUMMARY_AREA_APPLIQUE()).size(), 8u); // "é" is one character
}

// The keys are written out as strings instead of taken from the accessors, so a renamed key fails
// here as well as a changed text.
TEST(SummaryTextBase, NamedEnglishTexts)
{
    SummaryTest::FakeText text;
    const std::pair<const char*, const wchar_t*> rows[] = {
        {"IDS_SUMMARY_ALIGNSTCH_TITLE", L"Alignment Stitch"},
        {"IDS_SUMMARY_AREA_APPLIQUE_0", L"None"},
        {"IDS_SUMMARY_AREA_APPLIQUE_1", L"Standard Appliqu\u00e9"},
        {"IDS_SUMMARY_AREA_APPLIQUE_2", L"Pre-cut Piece"},
        {"IDS_SUMMARY_AREA_APPLIQUE_3", L"Pre-placed Piece"},
        {"IDS_SUMMARY_AREA_APPLIQUE_4", L"Cut-out"},
        {"IDS_SUMMARY_AREA_CONTSATIN_TITLE", L"Satin Column"},
        {"IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE_0", L"Both Sides"},
        {"IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE_1", L"Side 1"},
        {"IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE_2", L"Side 2"},
        {"IDS_SUMMARY_AREA_LINE_EQUALS", L"Line="},
        {"IDS_SUMMARY_AREA_RICHELIEU_CENTER_ZIGZAG", L"Center link with zigzag return"},
        {"IDS_SUMMARY_AREA_RICHELIEU_INC_ADD_FIRST_LAST", L"Include Additional First and Last Bar"},
        {"IDS_SUMMARY_AREA_RICHELIEU_TITLE", L"Richelieu Bars"},
        {"IDS_SUMMARY_AREA_RICHELIEU_WEB_DOUBLE_ZIGZAG", L"Web double with zigzag return"},
        {"IDS_SUMMARY_CIRCLESTITCH_TITLE", L"Running Ring"},
        {"IDS_SUMMARY_COLUMNSTITCH_TITLE", L"Straight Satin"},
        {"IDS_SUMMARY_CURVEDCOLUMN_TITLE", L"Curved Satin"},
        {"IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_DOUBLE_ZZR", L"Double Zigzag"},
        {"IDS_SUMMARY_DOUBLEZZR_TITLE", L"Double Stitch with Zig-zag Return"},
        {"IDS_SUMMARY_FDD_COUNT_MULTI_DENSITIES", L"Multicolor Gradient: Density Markers"},
        {"IDS_SUMMARY_FDD_DENSITY_SINGLE", L"Standard Density"},
        {"IDS_SUMMARY_FDD_SINGLE_DENSITY_VALUES", L"Single Color Gradient:"},
        {"IDS_SUMMARY_FILL_TITLE", L"Pattern Fill"},
        {"IDS_SUMMARY_GENERIC_MOTIFFILL_CENTER_MOT12", L"Center Motifs 1 and 2"},
        {"IDS_SUMMARY_GENERIC_MOTIFFILL_GAP_HORIZONTAL", L"Gap Horizontal %"},
        {"IDS_SUMMARY_GENERIC_MOTIFFILL_GAP_VERTICAL", L"Gap Vertical %"},
        {"IDS_SUMMARY_GENERIC_MOTIFFILL_OFFSET_HORIZONTAL", L"Offset Horizontal %"},
        {"IDS_SUMMARY_GENERIC_MOTIFFILL_OFFSET_VERTICAL", L"Offset Vertical %"},
        {"IDS_SUMMARY_GENERIC_NORMAL_TITLE", L"Stitch"},
        {"IDS_SUMMARY_GENERIC_SPACING_GAP", L"Gap"},
        {"IDS_SUMMARY_GENERIC_YN_NO", L"no"},
        {"IDS_SUMMARY_GENERIC_YN_YES", L"yes"},
        {"IDS_SUMMARY_RUN_CUTWORK_LEAVE_TABS", L"Leave Tabs Attached"},
        {"IDS_SUMMARY_RUN_CUTWORK_TYPE_0", L"Cross-Cutting Using 2 Needles"},
        {"IDS_SUMMARY_RUN_CUTWORK_TYPE_1", L"Precise Cutting Using 4 Needles"},
        {"IDS_SUMMARY_STIPPLEFILL_TITLE", L"VudidUzovuzi Fill"},
        {"IDS_SUMMARY_TIESTITCH_TYPE_FIGFOUR", L"Figure Four"},
        {"IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_DL", L"Straight Down Left"},
        {"IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_DOWN", L"Straight Down"},
        {"IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_UR", L"Straight Upper Right"},
        {"IDS_SUMMARY_ECHOFILL_COUNT", L"Echo Lines"},
        {"IDS_SUMMARY_ECHOFILL_DIRECTION", L"Echo Area"},
        {"IDS_SUMMARY_ECHOFILL_INTERNAL_UNLIMITED", L"Internal Fill"},
        {"IDS_SUMMARY_ECHOFILL_STYLE_CIRCLE", L"1"},
        {"IDS_SUMMARY_ECHOFILL_STYLE_SQUARE", L"2"},
        {"IDS_SUMMARY_ECHOFILL_STYLE_DIAMOND", L"3"},
        {"IDS_SUMMARY_GENERIC_VADADADERFILL_TITLE", L"VadadAder Fill"},
        {"IDS_SUMMARY_GENERIC_WIDTH", L"Width"},
        {"IDS_SUMMARY_CROSSHATCHFILL_TITLE", L"Crosshatch Fill"},
        {"IDS_SUMMARY_RUN_TITLE", L"Running Stitch"},
        {"IDS_SUMMARY_CURVED_CROSSHATCHFILL_L1_CURVEIN", L"Line1 Curve In"},
    };
    // The fallback differs from every text in the table, so a key missing from the catalogue shows
    // up as a mismatch.
    for (const auto& [key, english] : rows)
        EXPECT_EQ(text.GetString(StringId(key, "not catalogued")), english) << key;
}

class PlatformText : public ::testing::Test {
protected:
    // The hook is shared by the whole process, and the one set below refers to a local vector of
    // its test. Clearing it here, which also happens after a failed check, keeps later tests from
    // calling into a vector that is gone.
    void TearDown() override { QorSoftware::Localization::SetEnglishTextHook({}); }
};

// The path is from identifier to English text, from there to the hook, and back to wide
// characters. The hook gets and returns UTF-8, and an empty optional leaves the English text in
// place.
TEST_F(PlatformText, TranslatesLabelsByTheirEnglishTextAndKeepsTheUnitChoice)
{
    SummaryTextOSX metric(true), imperial(false);
    EXPECT_TRUE(metric.IsMetric());
    EXPECT_FALSE(imperial.IsMetric());
    EXPECT_EQ(metric.GetString(sid_IDS_SUMMARY_FILL_ANGLE()), L"Angle"); // no translation: the English text
    std::vector<std::string> asked;
    QorSoftware::Localization::SetEnglishTextHook(
        [&](const std::string& english) -> QorSoftware::optional<std::string> {
            // Recording each call lets the end of the test check which lookups reached the hook,
            // in which order and how often.
            asked.push_back(english);
            if (english == "Angle")
                return std::string("Winkel");
            if (english == "Appliqu\xC3\xA9")
                return std::string("Applikation \xF0\x9F\x98\x80");
            return QorSoftware::nullopt;
        });
    EXPECT_EQ(metric.GetString(sid_IDS_SUMMARY_FILL_ANGLE()), L"Winkel");
    // Two identifiers with the same English text share one translation, since the hook sees only
    // the text and not the key.
    EXPECT_EQ(metric.GetString(sid_IDS_SUMMARY_CROSSHATCHFILL_ANGLE()), L"Winkel"); // the same English text
    // The four UTF-8 bytes at the end of the translation decode to the single character U+1F600.
    EXPECT_EQ(metric.GetString(sid_IDS_SUMMARY_AREA_APPLIQUE()), std::wstring(L"Applikation ") + wchar_t(0x1F600));
    EXPECT_EQ(metric.GetString(sid_IDS_SUMMARY_FILL_TITLE()), L"Pattern Fill");
    EXPECT_EQ(metric.GetString(StringId("IDS_OTHER", "Other")), L"Other"); // not a summary identifier
    // Angle is listed twice because each lookup asks again and no answer is kept. The lookup
    // before the hook was set is absent, and so is "Other", whose key is not in the catalogue and
    // which therefore goes straight to its fallback.
    EXPECT_EQ(asked, (std::vector<std::string>{"Angle", "Angle", "Appliqu\xC3\xA9", "Pattern Fill"}));
}

namespace {

MotifTest::Row MotifRow(int id, int category, const char* name)
{
    // The remaining fields keep the defaults of Row, so the tests name only what the summary
    // depends on.
    MotifTest::Row r;
    r.id = id;
    r.category = category;
    r.categoryName = name;
    return r;
}

} // namespace

using MotifSummaryDatabases = MotifTest::MotifDatabases;

// The pattern number is the motif's position within its category, counted from 1, not its id:
// motif 6 follows 5 in category 600 and gives 2, while 7 is the first of category 1200 and gives
// 1.
TEST_F(MotifSummaryDatabases, BaseTextSourceGivesMotifGroupCategoryAndPosition)
{
    MotifTest::AddRows(systemPath(), "System",
                       {MotifRow(5, 600, "Leaves"), MotifRow(6, 600, "Leaves"), MotifRow(7, 1200, "Hearts")});
    UsePaths(true, false);
    SummaryTextOSX text(true);
    // These start values are ones no row would give, so an output written by the failing lookup
    // would be noticed.
    std::wstring group = L"kept", category = L"kept";
    unsigned pattern = 77;
    EXPECT_FALSE(text.GetMotifExtraInfo(9999, group, category, pattern)); // unknown: nothing told
    EXPECT_EQ(group, L"kept");
    EXPECT_EQ(pattern, 77u);
    // ASSERT ends the test on a failed lookup, as the checks after it would otherwise compare
    // values left from the step before.
    ASSERT_TRUE(text.GetMotifExtraInfo(6, group, category, pattern));
    EXPECT_EQ(group, L"Molne");
    EXPECT_EQ(category, L"Leaves");
    EXPECT_EQ(pattern, 2u); // the second of its category
    ASSERT_TRUE(text.GetMotifExtraInfo(7, group, category, pattern));
    EXPECT_EQ(group, L"Zovudezar");
    EXPECT_EQ(category, L"Hearts");
    EXPECT_EQ(pattern, 1u);
    // Codes 0 to 3 have names; 4 is the first one outside them and gives an empty text instead of
    // failing.
    const std::pair<unsigned, const wchar_t*> names[] = {
        {0, L"Brennmark Corvel"}, {1, L"Molne"}, {2, L"Zovudezar"}, {3, L"My Motifs"}, {4, L""}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(SummaryTextBase::StringFromMotifGroup(code), name) << code;
}
