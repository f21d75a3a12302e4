/*
 * Checks how embroidery sub-designs are joined, first pairwise with MergeDesign, then over lists
 * with MergeMultipleDesigns. Small helpers build the inputs: Design lays out named colour blocks
 * on a line and Beads makes a bead record that can be recognised by its x. The tests then follow
 * what survives a merge: blocks and their order, texts, the recreation record, type and hoop side.
 * For whole-design comparisons, SameDrawing and Dump reduce two designs to fields that can be
 * compared. The last test also watches the stitch buffer's address to see how often repeated
 * merging moves it.
 */
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::StitchAlgorithms;
using namespace QorSoftware::Qh4::RecreationParams;
using CommonTypes::PointI;

namespace {
// The name fills both of the last two arguments; the tests read it back as nickName to tell which
// block came from which input.
CEmbThread Thread(const char* name) { return MakeEmbThread(1, 2, 3, 40, MaterialType::Rayon, "M", name, name); }

// One block per name, each with `stitches` plain stitches starting at x0.
std::shared_ptr<CEmbSubDesign> Design(std::vector<const char*> blocks, int x0 = 0, int stitches = 2)
{
    auto d = std::make_shared<CEmbSubDesign>();
    int x = x0;
    for (const char* b : blocks) {
        // The colour change sits at the current x and the first plain stitch one further on, so
        // Design({"b", "c"}, 100) gives a change at 100, stitches at 101 and 102, a change at 102,
        // then stitches at 103 and 104. A block therefore counts as 1 + stitches entries in
        // GetStitchCount.
        d->AddColourStitch(Thread(b), PointI{x, 0});
        for (int i = 0; i < stitches; ++i)
            d->AddStitch(CEmbStitch(PointI{++x, 0}, EmbStitchType::Stitch, true, true));
    }
    return d;
}

std::shared_ptr<CEmbBeadParam> Beads(float x)
{
    auto r = std::make_shared<CEmbBeadParam>();
    BeadsElement e;
    // The x value works as a label: after a merge it shows which record an element came from and
    // in which order the elements were joined.
    e.PtIndividual = {x, 0};
    r->elements = {e};
    return r;
}

std::string Text(const IEmbSubDesign& d)
{
    return d.GetDesignText(EmbTextType::Notes, optional<std::wstring>(std::wstring(1, wchar_t(0x2028))));
}
} // namespace

TEST(MergeDesign, AppendsBlocksAndDropsEmptyTrailingBlocks)
{
    auto target = Design({"a"});
    target->AddColourStitch(Thread("empty1"), PointI{9, 9});
    target->AddColourStitch(Thread("empty2"), PointI{9, 9});
    auto source = Design({"b", "c"}, 100);
    MergeDesign(*target, *source, false);
    ASSERT_EQ(target->GetColourCount(), 3u);
    // Index 1 would still be "empty1" if the bare colour changes at the target's end had stayed.
    EXPECT_EQ(target->GetColour(1).nickName, "b");
    // Colour changes count as stitches: block "a" has 1 + 2 = 3, and the two source blocks have 3
    // each, giving 9.
    EXPECT_EQ(target->GetStitchCount(), 3u + 6u);
    // Two colour changes in a row would mean that a block without stitches is still in the list.
    for (size_t i = 1; i < target->stitches.size(); ++i)
        EXPECT_FALSE(target->stitches[i].stitchType == EmbStitchType::ColourChange &&
                     target->stitches[i - 1].stitchType == EmbStitchType::ColourChange);
}

TEST(MergeDesign, EmptyTargetBecomesACopyOfTheSource)
{
    CEmbSubDesign target;
    target.AddColourStitch(Thread("only"), PointI{0, 0}); // all colour changes: removed
    auto source = Design({"b"});
    source->SetDesignText(EmbTextType::Notes, std::string("S"));
    source->SetRecreationParams(Beads(5));
    source->SetHoopSide(EmbHoopSide::Second);
    MergeDesign(target, *source, false);
    EXPECT_EQ(target.GetStitchCount(), source->GetStitchCount());
    EXPECT_EQ(target.GetColourCount(), 1u);
    EXPECT_EQ(Text(target), "S");
    // This compares pointers, so the target must refer to the very same record object, not to an
    // equal copy of it.
    EXPECT_EQ(target.GetRecreationParams(), source->GetRecreationParams());
    // No SetType call is made in this test; the Beads type follows from the bead record set on the
    // source.
    EXPECT_EQ(target.GetType(), EmbSubDesignType::Beads);
    EXPECT_EQ(target.GetHoopSide(), EmbHoopSide::Second);
}

TEST(MergeDesign, TextsAreJoinedByLineBreaks)
{
    struct Case {
        const char* target;
        const char* source;
        const char* expected;
    };
    // The expected strings are split after \xA8 because B is a hexadecimal digit and would
    // otherwise be read as part of the escape. In the last row both rules show: the break inside
    // the target comes back as U+2028, while the one added between the two texts is a plain \n.
    const Case cases[] = {
        {"A", "B", "A\nB"},
        {"A\n", "B", "A\xE2\x80\xA8" "B"}, // fetched with U+2028 for its line break, nothing added
        {"", "B", "B"},
        {"A\r\nB", "C", "A\xE2\x80\xA8" "B\nC"},
    };
    for (const auto& c : cases) {
        CEmbSubDesign target, source;
        target.SetDesignText(EmbTextType::Notes, std::string(c.target));
        target.SetDesignText(EmbTextType::Settings, std::string("keep"));
        source.SetDesignText(EmbTextType::Notes, std::string(c.source));
        MergeDesign(target, source, true);
        // Reads the stored text directly instead of through GetDesignText, so the exact line break
        // characters are compared and not a converted form.
        EXPECT_EQ(target.texts[EmbTextType::Notes], c.expected) << c.target;
        EXPECT_EQ(target.texts[EmbTextType::Settings], "keep");
    }
}

TEST(MergeDesign, RecordsOfOneKindMergeOthersAreDropped)
{
    auto target = Design({"a"});
    auto targetBeads = Beads(1);
    target->SetRecreationParams(targetBeads);
    auto source = Design({"b"});
    auto sourceBeads = Beads(2);
    source->SetRecreationParams(sourceBeads);
    MergeDesign(*target, *source, false);
    const auto merged = std::dynamic_pointer_cast<const CEmbBeadParam>(target->GetRecreationParams());
    ASSERT_TRUE(merged);
    // The target's element comes first and the source's second, which is why index 1 must carry x
    // = 2.
    ASSERT_EQ(merged->elements.size(), 2u);
    EXPECT_EQ(merged->elements[1].PtIndividual.x, 2);
    // Both inputs must keep their single element: records are held by shared pointers, so
    // appending in place would also change them for other holders.
    EXPECT_EQ(targetBeads->elements.size(), 1u);
    EXPECT_EQ(sourceBeads->elements.size(), 1u);

    auto lettering = Design({"a"});
    lettering->SetRecreationParams(std::make_shared<CEmbLetteringParam>());
    // The source has stitches but no record, so the lettering record no longer describes the whole
    // result and has to go.
    MergeDesign(*lettering, *Design({"b"}), false);
    EXPECT_FALSE(lettering->GetRecreationParams());

    // A source without stitches changes only texts and mergeable records.
    auto kept = Design({"a"});
    kept->SetRecreationParams(std::make_shared<CEmbLetteringParam>());
    MergeDesign(*kept, CEmbSubDesign{}, true);
    EXPECT_TRUE(kept->GetRecreationParams());
    EXPECT_EQ(kept->GetStitchCount(), 3u);
}

TEST(MergeMultipleDesigns, FoldsByKindOrIntoOne)
{
    EXPECT_TRUE(MergeMultipleDesigns({}, false, true, AlignmentBehaviour::KeepAlignment).empty());
    auto a = Design({"A"}), c = Design({"C"}, 50);
    auto b = Design({"B"}, 10), d = Design({"D"}, 60);
    b->SetRecreationParams(Beads(1));
    d->SetRecreationParams(Beads(2));
    // The null entry is skipped. The plain designs a and c fold into the first result and the bead
    // designs b and d into the second, although the kinds alternate in the list.
    const auto grouped = MergeMultipleDesigns({a, b, nullptr, c, d}, false, true, AlignmentBehaviour::KeepAlignment);
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0]->GetColourCount(), 2u);
    EXPECT_EQ(grouped[0]->GetColour(1).nickName, "C");
    const auto beads = std::dynamic_pointer_cast<const CEmbBeadParam>(grouped[1]->GetRecreationParams());
    ASSERT_TRUE(beads);
    ASSERT_EQ(beads->elements.size(), 2u);
    EXPECT_EQ(beads->elements[0].PtIndividual.x, 1);

    auto ribbon = Design({"R"}, 80);
    ribbon->SetRecreationParams(std::make_shared<CEmbRibbonParam>());
    auto align = Design({"L"}, 90);
    align->SetType(EmbSubDesignType::AlignmentFirst);
    // With the fourth argument's neighbour, the third, set to false, all kinds end up in one
    // design. The bead design is first in the list but its block comes out last, and the alignment
    // block "L" does not appear at all.
    const auto one = MergeMultipleDesigns({b, a, ribbon, align}, false, false, AlignmentBehaviour::DropAlignment);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->GetType(), EmbSubDesignType::Embroidery);
    // Beads, ribbon and plain embroidery share this result, so no single record could describe it.
    EXPECT_FALSE(one[0]->GetRecreationParams());
    ASSERT_EQ(one[0]->GetColourCount(), 3u);
    EXPECT_EQ(one[0]->GetColour(0).nickName, "A");
    EXPECT_EQ(one[0]->GetColour(1).nickName, "R");
    EXPECT_EQ(one[0]->GetColour(2).nickName, "B"); // beads after the embroidery
}

TEST(MergeMultipleDesigns, MergeAlignmentDropsAOneStitchAlignment)
{
    CEmbSubDesign tiny;
    // A lone colour change is the whole alignment design, so even under MergeAlignment it has no
    // block to contribute.
    tiny.AddColourStitch(Thread("L"), PointI{0, 0});
    tiny.SetType(EmbSubDesignType::AlignmentFirst);
    auto align = std::make_shared<CEmbSubDesign>(tiny);
    const auto out = MergeMultipleDesigns({align, Design({"A"})}, false, true, AlignmentBehaviour::MergeAlignment);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->GetColourCount(), 1u);
    EXPECT_EQ(out[0]->GetColour(0).nickName, "A");
}

namespace {

bool SameDrawing(const IEmbSubDesign& a, const IEmbSubDesign& b)
{
    // The counts are compared first, so the loops below can index both designs by the counts of a.
    // Recreation records are compared by pointer: the same object is required.
    if (a.GetStitchCount() != b.GetStitchCount() || a.GetColourCount() != b.GetColourCount() ||
        a.GetType() != b.GetType() || a.GetHoopSide() != b.GetHoopSide() ||
        a.GetRecreationParams() != b.GetRecreationParams())
        return false;
    for (unsigned i = 0; i < a.GetStitchCount(); ++i) {
        const CEmbStitch s = a.GetStitchAt(i), t = b.GetStitchAt(i);
        if (s.pt != t.pt || s.stitchType != t.stitchType || s.selected != t.selected || s.visible != t.visible)
            return false;
    }
    for (size_t i = 0; i < a.GetColourCount(); ++i)
        if (!Equal_Simple(a.GetColour(i), b.GetColour(i), true) || a.GetColour(i).nickName != b.GetColour(i).nickName)
            return false;
    return true;
}

} // namespace

// Where the check answers true the merge's one result draws like the given sub-design;
// every other list is merged as before.
TEST(MergeMultipleDesigns, ALoneEmbroideryIsOnlyCopiedByTheMergeByKind)
{
    auto plain = Design({"A", "B"});
    auto flagged = Design({"A"}, 0, 5);
    // The two patterns give every combination of flags over the six entries: index 0 has both, 3
    // is only selected, 2 and 4 are only visible, 1 and 5 have neither. A copy that loses or swaps
    // a flag is noticed.
    flagged->MutateStitches([](CEmbStitch& s, unsigned index, unsigned) {
        s.visible = index % 2 == 0;
        s.selected = index % 3 == 0;
        return MutateDidChange::Changed;
    });
    flagged->SetHoopSide(EmbHoopSide::Second);
    // This empty block is added on purpose: MergeDesign drops such blocks at the end of its
    // target, but a lone design must be copied with it.
    flagged->AddColourStitch(Thread("trailing"), PointI{9, 9});
    auto lettering = Design({"A"});
    lettering->SetRecreationParams(std::make_shared<CEmbLetteringParam>());
    auto beads = Design({"A"});
    beads->SetRecreationParams(Beads(1));
    auto ribbon = Design({"A"});
    ribbon->SetRecreationParams(std::make_shared<CEmbRibbonParam>());
    auto align = Design({"A"});
    align->SetType(EmbSubDesignType::AlignmentFirst);
    // This one has a Ribbon type but no record, so it shows that the type alone is enough for the
    // check to answer false.
    auto other = Design({"A"});
    other->SetType(EmbSubDesignType::Ribbon);
    // A design made of nothing but one colour change also has to be refused.
    auto one = std::make_shared<CEmbSubDesign>();
    one->AddColourStitch(Thread("A"), PointI{0, 0});
    struct Case {
        std::vector<std::shared_ptr<IEmbSubDesign>> list;
        bool lone;
    };
    for (const Case& c : std::vector<Case>{{{plain}, true},
                                           {{nullptr, flagged, nullptr}, true},
                                           {{lettering}, true},
                                           {{beads}, false},
                                           {{ribbon}, false},
                                           {{align}, false},
                                           {{other}, false},
                                           {{one}, false},
                                           {{plain, lettering}, false},
                                           {{}, false}}) {
        ASSERT_EQ(MergeByKindCopiesLoneDesign(c.list), c.lone);
        if (!c.lone)
            continue;
        const auto merged = MergeMultipleDesigns(c.list, false, true, AlignmentBehaviour::MergeAlignment);
        ASSERT_EQ(merged.size(), 1u);
        // In the lists marked true the design is either first or behind one leading null; a new
        // case with more leading nulls would need a different lookup.
        const auto& given = c.list[0] ? c.list[0] : c.list[1];
        EXPECT_TRUE(SameDrawing(*merged[0], *given));
    }
}

namespace {

// Writes each stitch as type:x,y, then its flags, then its colour index, and adds the block names
// at the end. A string lets a failed comparison show where the two designs part.
std::string Dump(const IEmbSubDesign& d)
{
    std::string out;
    d.VisitStitches([&out](const CEmbStitch& s, unsigned, unsigned colour) {
        out += std::to_string(int(s.stitchType)) + ':' + std::to_string(s.pt.x) + ',' + std::to_string(s.pt.y) +
               (s.selected ? "s" : "") + (s.visible ? "v" : "") + '/' + std::to_string(colour) + ' ';
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    for (size_t b = 0; b < d.GetColourCount(); ++b)
        out += d.GetColour(b).nickName + ' ';
    return out;
}

} // namespace

// Many small merges into one target (a text's letters) give the same stitches as each
// merge made into a fresh copy of the target, and move the target's stitches only a few
// times.
TEST(MergeDesign, RepeatedMergesMatchMergesIntoFreshCopiesAndGrowGeometrically)
{
    // The five sources hold 4, 6, 0, 1 and 4 entries, so the cycle includes an empty design and
    // one with only a colour change, which later merges must handle at the target's end.
    const std::vector<std::shared_ptr<CEmbSubDesign>> sources{
        Design({"a"}, 0, 3), Design({"b", "c"}, 10), Design({}), Design({"c"}, 20, 0), Design({"a", "a"}, 30, 1)};
    CEmbSubDesign grown;
    std::unique_ptr<IEmbSubDesign> plain = grown.Clone();
    int moves = 0;
    const CEmbStitch* where = nullptr;
    for (int i = 0; i < 1000; ++i) {
        const CEmbSubDesign& source = *sources[size_t(i) % sources.size()];
        MergeDesign(grown, source, false);
        // Merging into a new clone each time gives the reference result, which cannot depend on
        // room left over from earlier merges.
        std::unique_ptr<IEmbSubDesign> next = plain->Clone();
        MergeDesign(*next, source, false);
        plain = std::move(next);
        // A changed buffer address means that the stitches were moved to a new allocation.
        if (grown.stitches.data() != where) {
            where = grown.stitches.data();
            ++moves;
        }
        // Dumping is linear in the design's size, so only some rounds are compared. As 97 is not a
        // multiple of 5, the checks land after different sources: rounds 0, 97, 194, 291 and 388
        // follow sources 0, 2, 4, 1 and 3.
        if (i % 97 == 0) {
            ASSERT_EQ(Dump(grown), Dump(*plain)) << "after merge " << i;
        }
    }
    EXPECT_EQ(Dump(grown), Dump(*plain));
    EXPECT_GT(grown.GetStitchCount(), 2000u);
    // Doubling reaches 3000 entries in about 12 moves, whereas growing to the exact size would
    // move the stitches in hundreds of the 1000 rounds.
    EXPECT_LE(moves, 20);
}
