/*
 * Checks the removal of colour blocks that have no stitches and the merging of neighbouring blocks
 * with the same thread. Design builds a sub-design from a short list of blocks,
 * DeleteUnusedColours changes it in place, and Names and Blocks turn the result into short strings
 * that a table of cases can state. The colour list and the colour change stitches have to stay in
 * step, which is why both strings are compared.
 */
#include "Qh4/Emb/DeleteUnusedColours.h"
#include "Qh4Values/EmbStitch.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointI;

namespace {

// The name fills both text fields, so two blocks given the same name have equal threads and Names
// can read the name back.
CEmbThread Thread(const char* name) { return MakeEmbThread(1, 2, 3, 40, MaterialType::Rayon, "M", name, name); }

// Each block is a thread name and its number of plain stitches; lead stitches come first.
CEmbSubDesign Design(const std::vector<std::pair<const char*, int>>& blocks, int lead = 0)
{
    // Lead stitches run left from x = -1 at y = 5, apart from the blocks, which start at x = 0 on
    // y = 0. A block with 0 stitches is a colour change alone, and the next one then falls on the
    // same point.
    CEmbSubDesign d;
    int x = 0;
    for (int i = 0; i < lead; ++i)
        d.AddStitch(CEmbStitch(PointI{--x, 5}, EmbStitchType::Stitch, true, true));
    x = 0;
    for (const auto& [name, stitches] : blocks) {
        d.AddColourStitch(Thread(name), PointI{x, 0}, false, true);
        for (int i = 0; i < stitches; ++i)
            d.AddStitch(CEmbStitch(PointI{++x, 0}, EmbStitchType::Stitch, true, true));
    }
    return d;
}

std::string Names(const IEmbSubDesign& d)
{
    std::string out;
    for (std::size_t i = 0; i < d.GetColourCount(); ++i)
        out += d.GetColour(i).nickName;
    return out;
}

// Anything other than a colour change prints as 's', so "CsCs" reads as two blocks of one stitch
// each.
std::string Blocks(const IEmbSubDesign& d)
{
    std::string out;
    for (std::size_t i = 0; i < d.GetStitchCount(); ++i)
        out += d.GetStitchAt(unsigned(i)).stitchType == EmbStitchType::ColourChange ? 'C' : 's';
    return out;
}

} // namespace

TEST(DeleteUnusedColours, EmptyBlocksGoAndNeighboursOfOneThreadMerge)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> blocks;
        int lead;
        std::string colours;
        std::string stitches;
        std::vector<unsigned> removed;
    };
    const std::vector<Case> cases = {
        {"A B A: only neighbours merge", {{"A", 1}, {"B", 1}, {"A", 1}}, 0, "ABA", "CsCsCs", {}},
        {"A A: the second joins the first", {{"A", 2}, {"A", 1}}, 0, "A", "Csss", {1}},
        {"empty first block", {{"A", 0}, {"B", 2}}, 0, "B", "Css", {0}},
        {"empty last block", {{"A", 1}, {"B", 0}}, 0, "A", "Cs", {1}},
        {"lead stitches stay in front", {{"A", 1}}, 2, "A", "ssCs", {}},
        // The block after an empty one is not compared with the block before that.
        {"empty block between equal threads", {{"A", 1}, {"B", 0}, {"A", 1}}, 0, "AA", "CsCs", {1}},
        {"no colour changes", {}, 3, "", "sss", {}},
    };
    for (const Case& c : cases) {
        CEmbSubDesign d = Design(c.blocks, c.lead);
        // The leftover 99 shows that the list is replaced, not added to, even when nothing is
        // removed. The indices in it count blocks as they were before the call.
        std::vector<unsigned> removed{99};
        EXPECT_EQ(StitchAlgorithms::DeleteUnusedColours(d, &removed), c.removed.size()) << c.what;
        EXPECT_EQ(removed, c.removed) << c.what;
        EXPECT_EQ(Names(d), c.colours) << c.what;
        EXPECT_EQ(Blocks(d), c.stitches) << c.what;
    }
}

TEST(DeleteUnusedColours, KeepsTextsPositionsAndStitchData)
{
    CEmbSubDesign d = Design({{"A", 0}, {"B", 1}});
    d.SetDesignText(EmbTextType::Settings, std::string("made here"));
    CEmbStitch stop(PointI{7, 8}, EmbStitchType::Stop, false, true);
    stop.stitchData = std::make_unique<StopData>("stop");
    d.AddStitch(stop);
    // The list of removed indices is optional; with a null pointer the count is still returned.
    EXPECT_EQ(StitchAlgorithms::DeleteUnusedColours(d, nullptr), 1u);
    EXPECT_EQ(d.GetDesignText(EmbTextType::Settings, nullopt), "made here");
    EXPECT_FALSE(d.HasTextType(EmbTextType::Notes));
    ASSERT_EQ(d.GetStitchCount(), 3u);
    EXPECT_EQ(d.GetStitchAt(0).pt, (PointI{0, 0}));
    const CEmbStitch last = d.GetStitchAt(2);
    ASSERT_NE(dynamic_cast<const StopData*>(last.GetEmbStitchData()), nullptr);
    EXPECT_EQ(dynamic_cast<const StopData*>(last.GetEmbStitchData())->text, "stop");
}
