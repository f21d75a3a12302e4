/*
 * Drives PrepareDesignsForSewing through its injected steps (collecting designs, adjusting the
 * hoop, processing) with fakes that record how they were called. Each test builds small
 * sub-designs, hands them over through Collecting and checks the result together with the Settings
 * object, which the call changes in place. The order of the steps is part of what is checked: a
 * collecting failure leaves the settings alone, while an empty collection is reported only after
 * they were adjusted. Bead designs, alignment colours and designs set apart from the main list
 * each have their own test.
 */
#include "StEdCommon/Application/PrepareDesignsForSewing.h"

#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

namespace QorSoftware::StEdTests {
namespace {

using namespace EmbroideryEditing;
using StitchEditing::PrepareDesignsForSewing;
using Decoration = Export::ProcessingSettings::Decoration;

// Each thread gets one colour change and a run of three stitches, 100 units after the previous
// one, so {1, 2} starts its colours at x 0 and x 100. A design with one thread therefore has 4
// stitches, a count the bead test relies on.
std::shared_ptr<Qh4::IEmbSubDesign> PrepDesign(std::initializer_list<int> threads,
                                               Qh4::EmbSubDesignType type = Qh4::EmbSubDesignType::Embroidery)
{
    DesignBuilder b;
    int x = 0;
    for (int t : threads)
        b.Colour(t, {x, 0}).Run(3, x, 0), x += 100;
    auto d = b.Take();
    d->SetType(type);
    return std::shared_ptr<Qh4::IEmbSubDesign>(std::move(d));
}

// Only the attached CEmbBeadParam makes this a bead design; its stitches are the same as those of
// a plain design with one thread.
std::shared_ptr<Qh4::IEmbSubDesign> PrepBeads()
{
    auto d = PrepDesign({9});
    d->SetRecreationParams(std::make_shared<Qh4::RecreationParams::CEmbBeadParam>());
    return d;
}

// A processing that passes the designs through (or fails), and markers that say which kind was asked.
struct PrepFakes {
    // When set, process returns false and leaves its output alone, but the call is still counted.
    bool fail = false;
    int processCalls = 0;
    // One entry for each marker asked for, in order: true for a line marker, false for a centre
    // marker. It stays empty when the maker was not called.
    std::vector<bool> markerKinds;
    // The lambdas hold this object's address and write their records back through it, so the fakes
    // must outlive the returned processing and stay where they are.
    SewingProcessing Make()
    {
        SewingProcessing p;
        p.process = [this](const SubDesigns& in, SubDesigns& out, const Export::Settings&) {
            ++processCalls;
            if (fail)
                return false;
            // The designs go through as they are, so a test can tell by comparing pointers whether
            // a design was replaced before it got here.
            out = in;
            return true;
        };
        p.beadMarkers = [this](const Qh4::RecreationParams::CEmbBeadParam&, bool line) {
            markerKinds.push_back(line);
            return std::unique_ptr<Qh4::IEmbSubDesign>(DesignBuilder().Colour(line ? 7 : 8).Run(2, 0, 0).Take());
        };
        return p;
    }
};

// The lists are captured by value, so the callback can outlive the arguments and gives the same
// designs at each call. It ignores its parameters and reports no error.
StitchEditing::PrepareCollect Collecting(std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs,
                                         SubDesigns decorations = {}, SubDesigns ribbons = {})
{
    return [=](const PrepareDesignsForSewingParams&) {
        PrepareDesignsResult r;
        r.designs = designs;
        r.decorations = decorations;
        r.ribbons = ribbons;
        return r;
    };
}

// Multipart is on and one area is present, so a test can tell whether the hoop was kept, cleared
// or filled anew.
Export::Settings MultipartSettings()
{
    Export::Settings s;
    s.hoop.multipart = true;
    s.hoop.hoopAreas = {{0, 0, 10, 10}};
    return s;
}

TEST(PrepareDesignsForSewing, NothingCollectedFailsAfterTheSettingsAreAdjusted)
{
    PrepFakes fakes;
    PrepareDesignsForSewingParams params;
    params.hideDecorationStitches = true;
    Export::Settings settings = MultipartSettings();
    int hoopCalls = 0;
    const auto r = PrepareDesignsForSewing(params, settings, Collecting({}),
                                           [&](Export::Settings& s) { ++hoopCalls, s.hoop.hoopAreas.push_back({}); },
                                           fakes.Make());
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error, PrepareDesignsError::NothingToSew);
    EXPECT_EQ(hoopCalls, 1);
    EXPECT_EQ(settings.processing.decoration, Export::ProcessingSettings::hideDecorations);
    EXPECT_FALSE(settings.hoop.multipart);
    // The area present at the start is dropped before the hoop function adds its own; without that
    // the count would be 2. Multipart ends up off for the same reason, as the function doesn't set
    // it.
    EXPECT_EQ(settings.hoop.hoopAreas.size(), 1u);
    EXPECT_EQ(fakes.processCalls, 0);
}

TEST(PrepareDesignsForSewing, ACollectingFailurePassesOnWithTheSettingsUntouched)
{
    PrepFakes fakes;
    Export::Settings settings = MultipartSettings();
    // The default parameters use the hoop, and the hoop function is empty, so reaching it would
    // throw. A normal return shows that collecting comes first and that its error ends the call.
    const auto r = PrepareDesignsForSewing(
        {}, settings,
        [](const PrepareDesignsForSewingParams&) { return PrepareDesignsResult::Failed(PrepareDesignsError::CrossingPearlLines); },
        {}, fakes.Make());
    EXPECT_EQ(*r.error, PrepareDesignsError::CrossingPearlLines);
    EXPECT_TRUE(settings.hoop.multipart);
    EXPECT_EQ(fakes.processCalls, 0);
}

TEST(PrepareDesignsForSewing, IgnoringTheHoopClearsItWithoutAskingTheDocument)
{
    PrepFakes fakes;
    PrepareDesignsForSewingParams params;
    params.hoopHandling = HoopHandling(7);
    Export::Settings settings = MultipartSettings();
    // The empty hoop function would throw if it were called, so returning without an exception
    // shows that the hoop was cleared without it.
    const auto r = PrepareDesignsForSewing(params, settings, Collecting({PrepDesign({1})}), {}, fakes.Make());
    EXPECT_FALSE(r.error);
    EXPECT_FALSE(settings.hoop.multipart);
    EXPECT_TRUE(settings.hoop.hoopAreas.empty());
    // UseHoop without a hoop function is a programming error.
    EXPECT_THROW(PrepareDesignsForSewing({}, settings, Collecting({PrepDesign({1})}), {}, fakes.Make()),
                 std::bad_function_call);
}

TEST(PrepareDesignsForSewing, BeadDesignsBecomeMarkersOrHiddenByTheDecorationHandling)
{
    struct Case {
        bool hide;
        Decoration handling;
        std::vector<bool> markerKinds; // as asked of the maker
        bool replaced;
    };
    // Hiding wins over the handling: the first row asks for centre markers, yet no marker is made
    // and the bead design stays, with its stitches made invisible. In the last row no marker is
    // made either, and the pointer is unchanged.
    const Case cases[] = {
        {true, Decoration::createAsCenterMarkers, {}, false},
        {false, Decoration::createAsLineMarkers, {true}, true},
        {false, Decoration::createAsCenterMarkers, {false}, true},
        {false, Decoration::removeAllDecorations, {}, false},
    };
    for (const auto& c : cases) {
        PrepFakes fakes;
        PrepareDesignsForSewingParams params;
        params.hideDecorationStitches = c.hide;
        params.hoopHandling = HoopHandling::IgnoreHoop;
        Export::Settings settings;
        settings.processing.decoration = c.handling;
        const auto beads = PrepBeads();
        // The beads stand between two plain designs, so looking at index 1 also checks that a
        // marker takes the place of the design it replaces.
        const auto r = PrepareDesignsForSewing(params, settings, Collecting({PrepDesign({1}), beads, PrepDesign({2})}),
                                               {}, fakes.Make());
        ASSERT_FALSE(r.error);
        ASSERT_EQ(r.designs.size(), 3u);
        EXPECT_EQ(fakes.markerKinds, c.markerKinds);
        EXPECT_EQ(r.designs[1] != beads, c.replaced);
        if (c.hide) {
            ASSERT_EQ(r.designs[1]->GetStitchCount(), 4u);
            for (unsigned i = 0; i < 4; ++i)
                EXPECT_FALSE(r.designs[1]->GetStitchAt(i).visible);
        }
        EXPECT_EQ(r.alignmentColourCounts.size(), 3u);
    }
}

TEST(PrepareDesignsForSewing, AlignmentColoursAreCountedForACombinedDesign)
{
    struct Case {
        bool combine;
        std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> processed;
        std::pair<uint16_t, uint16_t> counts;
    };
    const auto lead = PrepDesign({1, 2}, Qh4::EmbSubDesignType::AlignmentFirst);
    const auto trail = PrepDesign({5}, Qh4::EmbSubDesignType::AlignmentLast);
    // The lead has threads 1 and 2 and the trail has 5, so 1 2 3 5 counts 2 in front and 1 at the
    // end. With 4 2 3 6 both ends differ and nothing counts, although the second thread matches.
    // Without combining the counts stay 0 even for matching threads.
    const Case cases[] = {
        {true, {PrepDesign({1, 2, 3, 5})}, {2, 1}},
        {true, {PrepDesign({4, 2, 3, 6})}, {0, 0}},
        {false, {PrepDesign({1, 2, 3, 5})}, {0, 0}},
    };
    for (const auto& c : cases) {
        PrepFakes fakes;
        auto processing = fakes.Make();
        const auto processed = c.processed;
        // Replaces the pass-through, so that the case decides which threads the processed design
        // has, whatever was collected.
        processing.process = [processed](const SubDesigns&, SubDesigns& out, const Export::Settings&) {
            out = processed;
            return true;
        };
        Export::Settings settings;
        settings.processing.combine = c.combine;
        PrepareDesignsForSewingParams params;
        params.hoopHandling = HoopHandling::IgnoreHoop;
        const auto r =
            PrepareDesignsForSewing(params, settings, Collecting({lead, PrepDesign({3}), trail}), {}, processing);
        ASSERT_FALSE(r.error);
        ASSERT_EQ(r.alignmentColourCounts.size(), 1u);
        EXPECT_EQ(r.alignmentColourCounts[0], c.counts);
    }
}

TEST(PrepareDesignsForSewing, SetApartDesignsAloneAndFailedProcessing)
{
    PrepareDesignsForSewingParams params;
    params.hoopHandling = HoopHandling::IgnoreHoop;
    Export::Settings settings;
    PrepFakes fakes;
    const auto ribbon = PrepDesign({3});
    // Ribbons alone are enough for success, although the main list is empty.
    const auto onlyRibbons = PrepareDesignsForSewing(params, settings, Collecting({}, {}, {ribbon}), {}, fakes.Make());
    EXPECT_FALSE(onlyRibbons.error);
    EXPECT_EQ(onlyRibbons.ribbons.size(), 1u);

    // A failed processing is a failure even with a bead design set apart.
    PrepFakes failing;
    failing.fail = true;
    const auto failed =
        PrepareDesignsForSewing(params, settings, Collecting({PrepDesign({1})}, {PrepBeads()}), {}, failing.Make());
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(*failed.error, PrepareDesignsError::NothingToSew);
    EXPECT_TRUE(failed.decorations.empty());

    // Set-apart beads are processed again for a multipart hoop only.
    PrepFakes again;
    // Default parameters let the hoop function run and switch multipart on. Two process calls
    // follow: one for the main designs and one for the beads set apart.
    const auto multipart = PrepareDesignsForSewing(
        {}, settings, Collecting({PrepDesign({1})}, {PrepBeads()}),
        [](Export::Settings& s) { s.hoop.multipart = true; }, again.Make());
    EXPECT_FALSE(multipart.error);
    EXPECT_EQ(again.processCalls, 2);
    EXPECT_EQ(multipart.decorations.size(), 1u);
}

} // namespace
} // namespace QorSoftware::StEdTests
