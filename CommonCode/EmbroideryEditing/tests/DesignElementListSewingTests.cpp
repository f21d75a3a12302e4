// Preparing the design list for sewing and export: collection, the early returns, the
// export processing and what it does to the settings, decorations and alignment
// colours; the bead and knockdown collections.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchFormatsExport/ExportProcessing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Qh4::EmbSubDesignType;

namespace {

using E = PrepareDesignsError;

static_assert(!std::is_copy_constructible_v<PrepareDesignsResult>, "a result is moved, never copied");
// Several tests below assign a second preparation to the same variable, which uses this move.
static_assert(std::is_nothrow_move_assignable_v<PrepareDesignsResult>);

// A processing that records what it was given and passes the designs through, hands
// out a fixed list, or fails.
struct FakeProcessing {
    // Makes each call fail, whatever failOnCall says.
    bool fail = false;
    // With failOnCall, only that call (counted from 1) fails.
    int failOnCall = 0;
    // Handed out by the first call only. A second call, such as the one for beads in a two-part
    // hoop, passes its input through again.
    optional<SubDesigns> output;
    int calls = 0;
    // One entry per call, a failing call included, as both records are written before the failure
    // is decided.
    std::vector<size_t> inputSizes;
    std::vector<Export::Settings> seen;

    // The returned function captures this, so the fake has to outlive it and stay at the same
    // address. Its counters are not reset between preparations: a fake used twice adds up the
    // calls of both.
    SewingProcessing Make(StitchFormats::BeadMarkerMaker markers = {})
    {
        SewingProcessing p;
        p.process = [this](const SubDesigns& in, SubDesigns& out, const Export::Settings& s) {
            // Counted before the comparison, so the first call is 1 and the default failOnCall of
            // 0 matches none.
            ++calls;
            inputSizes.push_back(in.size());
            seen.push_back(s);
            if (fail || calls == failOnCall)
                return false;
            out = output && calls == 1 ? *output : in;
            return true;
        };
        // Left empty unless a test passes a maker, which is the case of a program without bead
        // markers.
        p.beadMarkers = std::move(markers);
        return p;
    }
};

// The stitches start 100 left of x: At(500) gives a LeftOf of 400. Tests use this to tell designs
// apart after cloning, when pointers no longer match.
std::shared_ptr<CEmbroidery> At(int x, std::vector<size_t> blocks = {0})
{
    return QorTest::TestEmbroidery({float(x), 0}, std::move(blocks));
}

std::shared_ptr<CRibbonElement> Ribbon(int x = 0)
{
    std::shared_ptr<CRibbonElement> e = CRibbonElement::CreateElement();
    e->AddRibbonLine(200, 100, 50, 30, {{x, 0}, {x + 100, 0}}, {1, 1});
    return e;
}

// Yarn and pearl elements take lines through the same call, so one helper makes either kind. The
// kind has to be named by the caller, as it cannot be deduced from the two points.
template <class Kind>
std::shared_ptr<Kind> Line(PointI from, PointI to)
{
    auto e = std::make_shared<Kind>();
    e->AddLine(CYarnPearlProperties{200, 40, 10, 20}, {from, to}, {1, 1});
    return e;
}

std::shared_ptr<CBeads> Beads(int x = 0)
{
    std::shared_ptr<CBeads> e = CBeads::CreateElement();
    e->AddBeadsLine(QorTest::TestBeadSettings(), {{x, 0}, {x + 100, 0}}, {1, 1});
    return e;
}

// Every leaf in the hoop, as SetInHoop would leave a list that fits.
void AllIn(CDesignElementList& list)
{
    // Writes the state straight into the leaves without measuring anything, so no hoop size is
    // needed. It reaches just the leaves present now; a test that adds an element later calls it
    // again, and one that wants an element outside sets that state afterwards.
    list.EnumerateLeafNodes([](std::shared_ptr<IBaseElement> e) {
        e->SetInHoop(IBaseElement::InHoop);
        return true;
    });
}

int LeftOf(const std::shared_ptr<Qh4::IEmbSubDesign>& d)
{
    // Measured on the stitches themselves, not on an element's display rectangle, because the
    // prepared designs are no longer elements.
    return Qh4::GetBounds(*d, Qh4::EGetBounds::Stitches).left;
}

// Covers the five design lists and the colour counts, so a failed preparation cannot leave a part
// behind that a caller might send. Error and warning are left to the caller.
bool AllListsEmpty(const PrepareDesignsResult& r)
{
    return r.designs.empty() && r.decorations.empty() && r.ribbons.empty() && r.yarns.empty() && r.pearls.empty() &&
           r.alignmentColourCounts.empty();
}

// Takes the settings by value, so what the preparation writes into them is lost on return. Tests
// that look at the settings afterwards call PrepareDesignsForSewing directly.
PrepareDesignsResult Prepare(const CDesignElementList& list, PrepareDesignsForSewingParams params,
                             FakeProcessing& fake, Export::Settings settings = {},
                             std::function<void(Export::Settings&)> fill = [](Export::Settings&) {})
{
    return list.PrepareDesignsForSewing(params, settings, fill, fake.Make());
}

// The hoop is used unless ignoreHoop is given; the first two flags say which kinds go into lists
// of their own.
PrepareDesignsForSewingParams Separating(bool decorations, bool embellishments, bool ignoreHoop = false)
{
    PrepareDesignsForSewingParams p;
    p.separateDecorations = decorations;
    p.separateRibbonsYarnsPearls = embellishments;
    p.hoopHandling = ignoreHoop ? HoopHandling::IgnoreHoop : HoopHandling::UseHoop;
    return p;
}

} // namespace

// Both ways of preparing report an empty list as an error, and the one for sewing does so before
// the processing is called.
TEST(PrepareDesigns, AnEmptyListHasNoDesigns)
{
    CDesignElementList list;
    FakeProcessing fake;
    auto r = Prepare(list, {}, fake);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error, E::NoDesigns);
    EXPECT_FALSE(r.warning);
    EXPECT_EQ(fake.calls, 0);
    const auto e = list.PrepareDesignsForExport();
    ASSERT_TRUE(e.error);
    EXPECT_EQ(*e.error, E::NoDesigns);
}

// Where the two descriptions of the result differ, this one holds: elements left out for
// their position are a warning beside a successful result, never an error with filled
// lists; the error appears only when nothing else remains, and then every list is empty.
TEST(PrepareDesigns, LeftOutDesignsAreAWarningUnlessNothingRemains)
{
    // States are given in list order, because the table also checks that the order does not
    // matter: a design outside the hoop outranks one outside the attachment area whether it comes
    // first or last. The value 7 stands for none of the two named ways of handling and has to act
    // like IgnoreHoop.
    struct Case {
        std::string what;
        std::vector<IBaseElement::EInHoop> states;
        HoopHandling handling;
        optional<E> error;
        optional<E> warning;
        size_t designs;
    } cases[] = {
        {"only one, outside the hoop", {IBaseElement::OutsideHoop}, HoopHandling::UseHoop, E::DesignOutsideHoop, {}, 0},
        {"the same, hoop ignored", {IBaseElement::OutsideHoop}, HoopHandling::IgnoreHoop, {}, {}, 1},
        {"any other handling value ignores too", {IBaseElement::OutsideHoop}, HoopHandling(7), {}, {}, 1},
        {"outside the area, then outside the hoop",
         {IBaseElement::OutsideAttachmentArea, IBaseElement::OutsideHoop}, HoopHandling::UseHoop,
         E::DesignOutsideHoop, {}, 0},
        {"outside the hoop, then outside the area",
         {IBaseElement::OutsideHoop, IBaseElement::OutsideAttachmentArea}, HoopHandling::UseHoop,
         E::DesignOutsideHoop, {}, 0},
        {"outside the area only", {IBaseElement::OutsideAttachmentArea}, HoopHandling::UseHoop,
         E::EmbellishmentOutsideAttachmentArea, {}, 0},
        {"one in, one outside the hoop", {IBaseElement::InHoop, IBaseElement::OutsideHoop}, HoopHandling::UseHoop, {},
         E::DesignOutsideHoop, 1},
        {"area then hoop, one in", {IBaseElement::OutsideAttachmentArea, IBaseElement::InHoop, IBaseElement::OutsideHoop},
         HoopHandling::UseHoop, {}, E::DesignOutsideHoop, 1},
        {"hoop then area, one in", {IBaseElement::OutsideHoop, IBaseElement::InHoop, IBaseElement::OutsideAttachmentArea},
         HoopHandling::UseHoop, {}, E::DesignOutsideHoop, 1},
    };
    for (const auto& c : cases) {
        CDesignElementList list;
        int x = 0;
        for (auto state : c.states) {
            // Places the elements at 300, 600, 900, so they lie apart and the state is the only
            // reason to leave one out.
            auto e = At(x += 300);
            e->SetInHoop(state);
            list.Add(e);
        }
        PrepareDesignsForSewingParams params;
        params.hoopHandling = c.handling;
        FakeProcessing fake;
        auto r = Prepare(list, params, fake);
        // Presence is compared first and the values only if both are there, since reading an empty
        // optional is undefined.
        EXPECT_EQ(bool(r.error), bool(c.error)) << c.what;
        if (r.error && c.error) {
            EXPECT_EQ(*r.error, *c.error) << c.what;
        }
        EXPECT_EQ(bool(r.warning), bool(c.warning)) << c.what;
        if (r.warning && c.warning) {
            EXPECT_EQ(*r.warning, *c.warning) << c.what;
        }
        EXPECT_EQ(r.designs.size(), c.designs) << c.what;
        // An error comes with empty lists and an untouched processing; a warning comes with the
        // designs that remain. In the case of area, in, hoop that is one design and
        // DesignOutsideHoop as the warning.
        if (r.error) {
            EXPECT_TRUE(AllListsEmpty(r)) << c.what;
            EXPECT_EQ(fake.calls, 0) << c.what << ": a failed collection processes nothing";
        }
    }
}

TEST(PrepareDesigns, PearlLinesOfTwoElementsThatCrossAfterPlacementRefuseTheProject)
{
    // Apart as drawn; the second element moved onto the first makes them cross.
    auto first = Line<CPearlElement>({0, 0}, {300, 0});
    // Parallel to the y axis at x = 1000, far from the first line, which ends at x = 300. The
    // shift by -850 further down brings it to x = 150, where the two cross at (150, 0).
    auto second = Line<CPearlElement>({1000, -150}, {1000, 150});
    // Crosses the first pearl line at (150, 0) from the start, so the first preparation shows that
    // a crossing with yarn is accepted.
    auto yarn = Line<CYarnElement>({150, -150}, {150, 150});
    CDesignElementList list;
    list.Add(first);
    list.Add(second);
    list.Add(yarn);
    AllIn(list);
    FakeProcessing fake;
    EXPECT_FALSE(Prepare(list, {}, fake).error) << "yarn may cross pearls, and the pearls lie apart";
    second->Offset(-850, 0, true);
    // Once for sewing and once for export: both have to see the crossing at the moved position and
    // return nothing.
    for (int call = 0; call < 2; ++call) {
        auto r = call == 0 ? Prepare(list, {}, fake) : list.PrepareDesignsForExport();
        ASSERT_TRUE(r.error);
        EXPECT_EQ(*r.error, E::CrossingPearlLines);
        EXPECT_TRUE(AllListsEmpty(r));
    }
    // One element whose own lines cross reports it through its finishing.
    auto own = Line<CPearlElement>({0, 0}, {300, 0});
    // The same cross at (150, 0), this time inside one element, so there is no second pearl
    // element to compare it with.
    own->AddLine(CYarnPearlProperties{1, 2, 3, 20}, {{150, -150}, {150, 150}}, {1, 1});
    CDesignElementList single;
    single.Add(own);
    AllIn(single);
    auto r = Prepare(single, {}, fake);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error, E::CrossingPearlLines);
}

// A design with no stitches and a leaf that is no design at all are passed over silently. If
// nothing else is there the outcome is the same as for an empty list, and no warning is given, as
// neither was left out for its position.
TEST(PrepareDesigns, DesignsWithoutStitchesContributeNothing)
{
    auto empty = std::make_shared<CEmbroidery>();
    empty->SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
    CDesignElementList list;
    list.Add(empty);
    list.Add(std::make_shared<QorTest::CTestLeaf>("not a design"));
    AllIn(list);
    FakeProcessing fake;
    auto r = Prepare(list, {}, fake);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error, E::NoDesigns);
    EXPECT_FALSE(r.warning);
    list.Add(At(500));
    // Needed a second time because the new leaf has not been given its state yet.
    AllIn(list);
    r = Prepare(list, {}, fake);
    EXPECT_FALSE(r.error);
    ASSERT_EQ(r.designs.size(), 1u);
    // 500 - 100 = 400, so the one design returned is the embroidery just added and not one of the
    // two that contribute nothing.
    EXPECT_EQ(LeftOf(r.designs[0]), 400);
}

// With embellishments set apart, ribbons are a complete result by themselves: no error although
// designs is empty, and no call of the processing, which has nothing to work on.
TEST(PrepareDesigns, RibbonsAloneAreListedWithoutProcessing)
{
    CDesignElementList list;
    list.Add(Ribbon(0));
    list.Add(Ribbon(500));
    AllIn(list);
    FakeProcessing fake;
    auto r = Prepare(list, Separating(false, true), fake);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.designs.empty());
    EXPECT_EQ(r.ribbons.size(), 2u);
    EXPECT_EQ(fake.calls, 0);
    EXPECT_TRUE(r.alignmentColourCounts.empty());
    for (const auto& d : r.ribbons)
        EXPECT_EQ(d->GetType(), EmbSubDesignType::Ribbon);
    // Without separation they are ordinary designs and are processed.
    r = Prepare(list, {}, fake);
    // The same fake is used again, so its count goes from 0 to 1: both ribbons go through in a
    // single call.
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.designs.size(), 2u);
    EXPECT_EQ(fake.calls, 1);
}

// A failed processing is a failed preparation, whatever else was collected: a machine
// file without the embroidery must not be reported as sent.
TEST(PrepareDesigns, AFailedProcessingFailsTheWholePreparation)
{
    // The flags say which extra kinds are in the list and whether they are set apart. The
    // embroidery is there in each case and is what the processing fails on.
    struct Case {
        std::string what;
        bool beads, ribbon, separate;
    } cases[] = {
        {"nothing separated", false, false, false},
        {"beads separated", true, false, true},
        {"ribbons separated", false, true, true},
        {"beads and ribbons separated", true, true, true},
    };
    for (const auto& c : cases) {
        CDesignElementList list;
        list.Add(At(0));
        if (c.beads)
            list.Add(Beads(300));
        if (c.ribbon)
            list.Add(Ribbon(600));
        AllIn(list);
        FakeProcessing fake;
        fake.fail = true;
        auto r = Prepare(list, Separating(c.separate, c.separate), fake);
        ASSERT_TRUE(r.error) << c.what;
        EXPECT_EQ(*r.error, E::NothingToSew) << c.what;
        EXPECT_FALSE(r.warning) << c.what;
        // Beads and ribbons that were already collected in their own lists have to be emptied as
        // well. Returned beside the error, they could be taken for a job that is merely smaller.
        EXPECT_TRUE(AllListsEmpty(r)) << c.what;
        EXPECT_EQ(fake.calls, 1) << c.what;
    }
}

TEST(PrepareDesigns, BeadsOfATwoPartHoopAreProcessedTooAndTheirFailureFailsAll)
{
    CDesignElementList list;
    list.Add(At(0));
    list.Add(Beads(300));
    AllIn(list);
    // The second area makes the difference for beads: they may have to be divided between two
    // positions, so they go through the processing like the embroidery, in a call of their own.
    const auto twoParts = [](Export::Settings& s) {
        s.hoop.multipart = true;
        s.hoop.hoopAreas = {{-1000, -500, 100, 500}, {-100, -500, 1000, 500}};
    };
    FakeProcessing fine;
    auto r = Prepare(list, Separating(true, false), fine, {}, twoParts);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(fine.calls, 2);
    // One design in each call: the embroidery in the first, the beads in the second. Together in
    // one call they would give a single entry of 2.
    EXPECT_EQ(fine.inputSizes, (std::vector<size_t>{1, 1}));
    EXPECT_EQ(r.decorations.size(), 1u);

    FakeProcessing failing;
    // The embroidery passes and the beads fail. The designs that were already processed must not
    // be returned either.
    failing.failOnCall = 2;
    r = Prepare(list, Separating(true, false), failing, {}, twoParts);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(*r.error, E::NothingToSew);
    EXPECT_TRUE(AllListsEmpty(r));

    // Beads alone in a one-part hoop are not processed.
    CDesignElementList beadsOnly;
    // Without the two-part callback the collected beads are returned as they are, and there is no
    // embroidery that would need a call.
    beadsOnly.Add(Beads(0));
    AllIn(beadsOnly);
    FakeProcessing none;
    r = Prepare(beadsOnly, Separating(true, false), none);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(none.calls, 0);
    EXPECT_EQ(r.decorations.size(), 1u);
}

TEST(PrepareDesigns, BeadDesignsAreHiddenOrReplacedByMarkersAndNoMarkersMeansNoEntry)
{
    // The processing hands back an ordinary design, a real bead design with its record
    // and a bead design without one.
    CDesignElementList list;
    list.Add(At(0));
    list.Add(Beads(300));
    AllIn(list);
    // Takes a bead design with its record from a real bead element, prepared alone so that it
    // arrives in decorations without processing. The lambda returns a copy of the shared pointer,
    // which keeps the design alive after the temporary result is gone.
    const auto beadsWithRecord = [&] {
        CDesignElementList only;
        only.Add(Beads(300));
        AllIn(only);
        FakeProcessing f;
        return Prepare(only, Separating(true, false), f).decorations.at(0);
    };
    // Typed as beads but without the record that a marker is made from.
    auto bare = QorTest::TestDesign({{0, 0}, {10, 0}});
    bare->SetType(EmbSubDesignType::Beads);
    // The marker tells in its colour which kind was asked for, 1 for line markers and 2 for centre
    // markers, and its stitch at (7, 7) tells it from the designs it could be confused with.
    const auto marker = [](const Qh4::RecreationParams::CEmbBeadParam&, bool lineMarkers) {
        auto d = std::make_unique<Qh4::CEmbSubDesign>();
        d->AddColourStitch(QorTest::TestThread(lineMarkers ? 1 : 2, 0, 0), PointI{7, 7});
        return std::unique_ptr<Qh4::IEmbSubDesign>(std::move(d));
    };
    // Three designs come back from the processing. With a maker, the beads with a record become a
    // marker and those without one are dropped: 2. Without a maker both bead designs are dropped:
    // 1. Removing or hiding adds and drops no entry here: 3. The last row would give 1 by its
    // mode, but hideParam overrules the mode and gives 3.
    struct Case {
        Export::ProcessingSettings::Decoration mode;
        bool hideParam;
        bool withMaker;
        size_t expected;
    } cases[] = {
        {Export::ProcessingSettings::createAsCenterMarkers, false, true, 2},
        {Export::ProcessingSettings::createAsLineMarkers, false, true, 2},
        {Export::ProcessingSettings::createAsCenterMarkers, false, false, 1},
        {Export::ProcessingSettings::removeAllDecorations, false, true, 3},
        {Export::ProcessingSettings::hideDecorations, false, true, 3},
        {Export::ProcessingSettings::createAsCenterMarkers, true, false, 3},
    };
    for (const auto& c : cases) {
        FakeProcessing fake;
        auto ordinary = QorTest::TestDesign({{0, 0}, {20, 0}});
        // Fresh clones for each case, so stitches hidden in one case cannot show up in the next.
        auto beads = std::shared_ptr<Qh4::IEmbSubDesign>(beadsWithRecord()->Clone());
        auto noRecord = std::shared_ptr<Qh4::IEmbSubDesign>(bare->Clone());
        fake.output = SubDesigns{ordinary, beads, noRecord};
        Export::Settings settings;
        settings.processing.decoration = c.mode;
        PrepareDesignsForSewingParams params;
        params.hideDecorationStitches = c.hideParam;
        auto r = list.PrepareDesignsForSewing(params, settings, [](Export::Settings&) {},
                                              fake.Make(c.withMaker ? StitchFormats::BeadMarkerMaker(marker)
                                                                    : StitchFormats::BeadMarkerMaker{}));
        ASSERT_FALSE(r.error) << c.mode;
        // ASSERT, because the checks below index the designs up to the expected number.
        ASSERT_EQ(r.designs.size(), c.expected) << c.mode;
        EXPECT_EQ(r.alignmentColourCounts.size(), c.expected) << c.mode;
        for (const auto& d : r.designs)
            EXPECT_NE(d, nullptr);
        // The same pointer, not an equal design: what is not a bead design is handed on without a
        // copy.
        EXPECT_EQ(r.designs[0], ordinary);
        // The parameter is written into the caller's settings, where it replaces the mode chosen
        // there. This is visible here because settings is passed by reference.
        const auto mode = c.hideParam ? Export::ProcessingSettings::hideDecorations : c.mode;
        EXPECT_EQ(settings.processing.decoration, mode);
        if (mode == Export::ProcessingSettings::hideDecorations) {
            // Entries 1 and 2 are the two bead designs. Hiding needs no record, so the one without
            // it is hidden as well; the stitches stay in the design and only lose their visible
            // flag.
            for (size_t i = 1; i < 3; ++i) {
                const auto& d = r.designs[i];
                for (size_t s = 0; s < d->GetStitchCount(); ++s)
                    EXPECT_FALSE(d->GetStitchAt(unsigned(s)).visible) << "stitch " << s;
            }
        } else if (c.expected == 2) {
            EXPECT_EQ(r.designs[1]->GetStitchAt(0).pt, (PointI{7, 7})) << "the marker design";
            EXPECT_EQ(r.designs[1]->GetColour(0).serialNumber,
                      mode == Export::ProcessingSettings::createAsLineMarkers ? "1" : "2");
        }
    }
}

// The processing may leave null entries in its output. They have to be dropped both in a mode that
// replaces beads and in one that does not, since callers dereference the designs without asking.
TEST(PrepareDesigns, NothingFromTheProcessingIsStoredAsADesign)
{
    CDesignElementList list;
    list.Add(At(0));
    AllIn(list);
    for (const auto mode : {Export::ProcessingSettings::createAsCenterMarkers,
                            Export::ProcessingSettings::removeAllDecorations}) {
        FakeProcessing fake;
        auto ordinary = QorTest::TestDesign({{0, 0}, {20, 0}});
        fake.output = SubDesigns{nullptr, ordinary, nullptr};
        Export::Settings settings;
        settings.processing.decoration = mode;
        auto r = list.PrepareDesignsForSewing({}, settings, [](Export::Settings&) {}, fake.Make());
        ASSERT_FALSE(r.error) << mode;
        // Compares pointers: the one real design is left, moved up from index 1 to 0, and the
        // colour counts have one entry to match it.
        EXPECT_EQ(r.designs, SubDesigns{ordinary}) << mode;
        EXPECT_EQ(r.alignmentColourCounts.size(), 1u) << mode;
    }
}

TEST(PrepareDesigns, SettingsGetTheirHoopFromTheCallbackOnlyWhenTheHoopCounts)
{
    CDesignElementList list;
    list.Add(At(0));
    AllIn(list);
    for (const bool useHoop : {true, false}) {
        Export::Settings settings;
        // Left-over values, as in settings used for an earlier hoop. They have to be gone
        // afterwards in both rounds, also when the hoop is ignored and no callback replaces them.
        settings.hoop.multipart = true;
        settings.hoop.hoopAreas = {{1, 2, 3, 4}};
        int filled = 0;
        PrepareDesignsForSewingParams params;
        params.hoopHandling = useHoop ? HoopHandling::UseHoop : HoopHandling::IgnoreHoop;
        FakeProcessing fake;
        // The checks inside run at the moment of the call, which is the one place where the order
        // of clearing and filling can be seen.
        auto r = list.PrepareDesignsForSewing(params, settings, [&](Export::Settings& s) {
            ++filled;
            EXPECT_FALSE(s.hoop.multipart) << "cleared before the callback";
            EXPECT_TRUE(s.hoop.hoopAreas.empty());
            s.hoop.width = 1300;
        }, fake.Make());
        EXPECT_FALSE(r.error);
        EXPECT_EQ(filled, useHoop ? 1 : 0);
        EXPECT_FALSE(settings.hoop.multipart);
        EXPECT_TRUE(settings.hoop.hoopAreas.empty());
        ASSERT_EQ(fake.seen.size(), 1u);
        // The processing sees the width from the callback, or the 0 the settings started with when
        // the hoop is ignored and the callback does not run.
        EXPECT_EQ(fake.seen[0].hoop.width, useHoop ? 1300 : 0);
    }
    // A caller that leaves the callback empty gets no crash.
    Export::Settings settings;
    FakeProcessing fake;
    // Calling an empty std::function throws, so the preparation has to test it before the call.
    // The default parameters use the hoop, so this is the path on which it would be called.
    EXPECT_FALSE(list.PrepareDesignsForSewing({}, settings, {}, fake.Make()).error);
}

TEST(PrepareDesigns, HoopsOfAnyNumberOfAreasArePreparedAndTwoGiveTheirCommonRectangle)
{
    // Two designs, one on each side of x = 0, through the export's own processing.
    CDesignElementList list;
    // The stitches start at -500 and 300, so each design has a side of its own.
    list.Add(At(-400));
    list.Add(At(400));
    AllIn(list);
    // No area, one, the usual two, and many. Only exactly two areas have a common rectangle to
    // report.
    for (const size_t areas : {0u, 1u, 2u, 20u}) {
        // Alternates between the left and the right area, so 20 areas are ten copies of each and
        // overlap heavily, yet no rectangle is expected for them.
        std::vector<RectI> rects;
        for (size_t i = 0; i < areas; ++i)
            rects.push_back(i % 2 == 0 ? RectI{-1000, -600, 100, 600} : RectI{-100, -600, 1000, 600});
        const auto fill = [&](Export::Settings& s) {
            s.hoop.multipart = areas > 1;
            s.hoop.hoopAreas = rects;
        };
        std::vector<std::vector<RectI>> overlaps;
        SewingProcessing recording = SewingProcessing::Default();
        // Copied before the member is replaced, so that the wrapper calls the default processing
        // and not itself.
        const auto real = recording.process;
        recording.process = [&](const SubDesigns& in, SubDesigns& out, const Export::Settings& s) {
            overlaps.push_back(StitchFormats::OverlapRectangles(s));
            return real(in, out, s);
        };
        Export::Settings settings;
        settings.processing.combine = false;
        auto r = list.PrepareDesignsForSewing({}, settings, fill, recording);
        ASSERT_FALSE(r.error) << areas << " areas";
        // A lower bound, as the processing is free to cut a design into more than one; with
        // combining off there cannot be fewer than the two put in.
        EXPECT_GE(r.designs.size(), 2u) << areas;
        // One call even with several areas, since no beads are set apart that would need a second
        // one.
        ASSERT_EQ(overlaps.size(), 1u);
        if (areas == 2)
            EXPECT_EQ(overlaps[0], (std::vector<RectI>{{-100, -600, 100, 600}}));
        else
            EXPECT_TRUE(overlaps[0].empty()) << areas;
    }
    // Areas that do not meet, or that are inverted, have no common rectangle.
    Export::Settings apart;
    // The first area ends at x = -500 and the second starts at 500, so the larger left lies right
    // of the smaller right. Either an empty list or a rectangle of zeros is accepted as the
    // answer.
    apart.hoop.multipart = true;
    apart.hoop.hoopAreas = {{-1000, -600, -500, 600}, {500, -600, 1000, 600}};
    EXPECT_TRUE(StitchFormats::OverlapRectangles(apart).empty() ||
                StitchFormats::OverlapRectangles(apart)[0] == (RectI{0, 0, 0, 0}));
    apart.hoop.hoopAreas = {{100, 600, -1000, -600}, {1000, 600, -100, -600}};
    FakeProcessing fake;
    auto r = list.PrepareDesignsForSewing({}, apart, [&](Export::Settings& s) { s.hoop = apart.hoop; },
                                          SewingProcessing::Default());
    EXPECT_FALSE(r.error) << "inverted areas are no crash";
}

TEST(PrepareDesigns, AlignmentColoursAtTheEndsAreCountedForACombinedDesign)
{
    // Alignment first (colours 10, 11), a design (10, 11, 12), alignment last (12).
    auto first = At(-400, {0, 2});
    // The types decide which designs the counts are about; the one between them is ordinary
    // embroidery.
    first->SetSpecialEmbroiderySubDesignType(EmbSubDesignType::AlignmentFirst);
    auto middle = At(0, {0, 1, 2});
    auto last = At(400, {0});
    last->SetSpecialEmbroiderySubDesignType(EmbSubDesignType::AlignmentLast);
    CDesignElementList list;
    list.Add(first);
    list.Add(middle);
    list.Add(last);
    AllIn(list);

    // The combined design repeats 10, 11 at the start and ends with 10.
    auto combined = QorTest::TestDesign({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {0, 1, 2, 3});
    // The colours of the combined design now run 10, 11, 12, 10. The first two match the two of
    // the opening alignment and the last one matches the single colour of the closing alignment,
    // hence the pair {2, 1}.
    combined->SetColour(3, QorTest::TestThread(10, 0, 0));
    // The counts are made for a combined design: with combining off they are 0, 0. Two outputs
    // give them only in a multipart hoop, where each output carries the same pair.
    struct Case {
        bool combine, multipart;
        size_t outputs;
        std::pair<uint16_t, uint16_t> expected;
    } cases[] = {
        {true, false, 1, {2, 1}},
        {false, false, 1, {0, 0}},
        {true, false, 2, {0, 0}},
        {true, true, 2, {2, 1}},
    };
    for (const auto& c : cases) {
        FakeProcessing fake;
        // Repeats the same pointer, so two outputs are one design listed twice.
        fake.output = SubDesigns(c.outputs, combined);
        Export::Settings settings;
        settings.processing.combine = c.combine;
        // Set in the callback, as the flag would be cleared if it were set in the settings
        // beforehand.
        auto r = list.PrepareDesignsForSewing({}, settings, [&](Export::Settings& s) { s.hoop.multipart = c.multipart; },
                                              fake.Make());
        ASSERT_FALSE(r.error);
        ASSERT_EQ(r.alignmentColourCounts.size(), c.outputs);
        for (const auto& pair : r.alignmentColourCounts)
            EXPECT_EQ(pair, c.expected) << c.combine << c.multipart << c.outputs;
        // The alignment designs go into the same single call as the embroidery.
        ASSERT_EQ(fake.inputSizes, std::vector<size_t>{3});
        EXPECT_EQ(fake.seen.size(), 1u);
    }
}

TEST(PrepareDesigns, ExportCollectsFinishedClonesAndLeavesTheListAlone)
{
    auto e = At(0);
    auto beads = Beads(300);
    CDesignElementList list;
    list.Add(e);
    list.Add(beads);
    list.Add(Line<CYarnElement>({0, 300}, {300, 300}));
    AllIn(list);
    // Pointer and stitch count are noted before the call, to show afterwards that finishing
    // neither replaced nor changed the element's source design.
    const auto before = e->GetSourceDesign();
    const size_t stitches = before->GetStitchCount();
    auto r = list.PrepareDesignsForExport();
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.designs.size(), 3u) << "nothing is separated for export";
    EXPECT_TRUE(r.alignmentColourCounts.empty());
    // Had the element's own design been returned, a caller changing the exported one would change
    // the project.
    EXPECT_NE(r.designs[0], before) << "a clone's design";
    EXPECT_EQ(r.designs[1]->GetType(), EmbSubDesignType::Beads);
    EXPECT_EQ(r.designs[2]->GetType(), EmbSubDesignType::Yarn);
    EXPECT_EQ(e->GetSourceDesign(), before);
    EXPECT_EQ(before->GetStitchCount(), stitches);
    EXPECT_EQ(list.DesignCount(), 3u);
}

TEST(PrepareDesigns, BeadCollectionKeepsFinishedBeadsInTheHoop)
{
    auto in = Beads(0);
    auto out = Beads(300);
    CDesignElementList list;
    list.Add(At(0));
    list.Add(in);
    list.Add(out);
    AllIn(list);
    // After AllIn, which would overwrite it. Only the beads at 300 are now outside.
    out->SetInHoop(IBaseElement::OutsideHoop);
    // Default parameters use the hoop and leave out the beads at 300; ignoring it brings them
    // back. The embroidery at 0 is in the hoop and still appears in neither count, as it is not
    // beads.
    EXPECT_EQ(list.CollectBeadDesigns({}).size(), 1u);
    EXPECT_EQ(list.CollectBeadDesigns(Separating(false, false, true)).size(), 2u);
    for (const auto& d : list.CollectBeadDesigns(Separating(false, false, true)))
        EXPECT_EQ(d->GetType(), EmbSubDesignType::Beads);
}

TEST(PrepareDesigns, KnockdownDesignsAreTheSelectionOrEverything)
{
    auto a = At(0);
    auto b = At(300);
    auto crossing = Line<CPearlElement>({0, 0}, {300, 0});
    // The two pearl lines cross at (150, 0), so this element cannot be finished and has no design
    // to offer.
    crossing->AddLine(CYarnPearlProperties{1, 2, 3, 20}, {{150, -150}, {150, 150}}, {1, 1});
    auto empty = std::make_shared<CEmbroidery>();
    empty->SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
    CDesignElementList list;
    list.Add(a);
    list.Add(b);
    list.Add(crossing);
    list.Add(empty);
    // Of four elements, a, b and the empty one remain. Unlike the preparation for sewing, a
    // crossing pearl line costs just its own element here and not the whole collection, and a
    // design without stitches is kept.
    EXPECT_EQ(list.CollectDesignsForCalculatingKnockdownShape(true).size(), 3u)
        << "nothing selected: all, the empty one included, the crossing pearls left out";
    b->SetSelected(true);
    const auto selected = list.CollectDesignsForCalculatingKnockdownShape(true);
    ASSERT_EQ(selected.size(), 1u);
    // 300 - 100 = 200, so the one collected is b.
    EXPECT_EQ(LeftOf(selected[0]), 200);
    // b is still selected, but with false the selection is ignored and the count is 3 again.
    EXPECT_EQ(list.CollectDesignsForCalculatingKnockdownShape(false).size(), 3u);
}

TEST(PrepareDesigns, KnockdownShapeGoesBeforeTheFirstSelectedOrTheFirstDesign)
{
    {
        CDesignElementList list;
        auto a = At(0);
        auto b = At(300);
        list.Add(a);
        list.Add(b);
        std::shared_ptr<IBaseElement> anchor;
        EXPECT_FALSE(list.HasSelectedElements());
        // InsertKnockdownShape finds the place and leaves making and adding the shape to this
        // function. The anchor is kept outside so it can be checked after the call.
        list.InsertKnockdownShape(false, [&](std::shared_ptr<IBaseElement> at) {
            anchor = at;
            EXPECT_EQ(list.DesignsSelected(), 0) << "nothing selected before the call";
            auto k = At(-300);
            // The new shape is selected by the callback itself, which is what HasSelectedElements
            // sees at the end.
            k->SetSelected(true);
            list.AddBefore(k, at);
        });
        EXPECT_EQ(anchor, a);
        EXPECT_EQ(list.DesignCount(), 3u);
        // The knockdown at index 0 pushed a to index 1; without grouping the elements stay single
        // and a is still the same object.
        EXPECT_EQ(list.GetDesignAtIndex(1), a);
        EXPECT_TRUE(list.HasSelectedElements());
    }
    {
        CDesignElementList list;
        auto a = At(0);
        auto b = At(300);
        auto c = At(600);
        list.Add(a);
        list.Add(b);
        list.Add(c);
        // a stays unselected in front of the others, so the anchor must be b, the first selected
        // element, and not the first of the list.
        b->SetSelected(true);
        c->SetSelected(true);
        std::shared_ptr<IBaseElement> anchor;
        // With true, the new shape and the elements that were selected before are put into one
        // group after the callback has added the shape.
        list.InsertKnockdownShape(true, [&](std::shared_ptr<IBaseElement> at) {
            anchor = at;
            auto k = At(-300);
            k->SetSelected(true);
            list.AddBefore(k, at);
        });
        EXPECT_EQ(anchor, b);
        ASSERT_EQ(list.DesignCount(), 2u) << "a, then one group of the knockdown, b and c";
        EXPECT_EQ(list.CShDesignAt(0), a);
        EXPECT_NE(AsContainer(list.CShDesignAt(1)), nullptr);
        // Grouping puts clones in the group: the leaves are told apart by position.
        const auto leftOf = [&](int index) {
            // GetDesignAtIndex counts leaves and goes into the group, while CShDesignAt counts
            // entries at the top level. Index 0 is a in both.
            return dynamic_cast<IDesignElement&>(*list.GetDesignAtIndex(index)).GetDisplayRectangle().left;
        };
        // Each left edge is x - 100: the knockdown at -300 gives -400, b at 300 gives 200 and c at
        // 600 gives 500. The shape therefore comes first in the group and is sewn below the other
        // two.
        EXPECT_EQ(leftOf(1), -400);
        EXPECT_EQ(leftOf(2), 200);
        EXPECT_EQ(leftOf(3), 500);
    }
}
