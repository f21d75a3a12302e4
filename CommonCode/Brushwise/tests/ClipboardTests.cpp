/*
 * Tests copying, cutting, deleting, duplicating and pasting a drawing's selection against a
 * clipboard that is a pair of replaceable functions, one to read and one to write. Those functions
 * are shared by the whole process, so a test puts its own in place and the earlier ones back.
 * Drawings are built from short tree strings, the operation runs on the document's selection, and
 * the resulting tree is dumped to a string and compared. A dry run is expected to give its answer
 * without touching the clipboard or the tree.
 */
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Application/Clipboard.h"
#include "Brushwise/Application/Document.h"
#include "Brushwise/Application/PasteFromRoot.h"
#include "Fundamentals/ArchiverStream.h"
#include "RecordingTools.h"
#include "SelectionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using namespace QorSoftware::Brushwise::TestSupport;
using CommonTypes::PointF;
using Maths::CMatrix3x3;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts an in-memory clipboard in place for one test and the previous functions back after.
class InMemoryClipboard {
public:
    InMemoryClipboard() : m_read(GetClipboardReadFunction()), m_write(GetClipboardWriteFunction())
    {
        // Both lambdas hold this, so the object must stay where it was built for as long as they
        // are installed. Reading hands out a copy, so a paste does not use up the contents.
        SetClipboardReadFunction([this]() { return held; });
        SetClipboardWriteFunction([this](const Bytes& bytes) {
            held = bytes;
            ++writes;
            return true;
        });
    }
    ~InMemoryClipboard()
    {
        SetClipboardReadFunction(m_read);
        SetClipboardWriteFunction(m_write);
    }

    // Without a value there is nothing on the clipboard, which is a different case from holding a
    // block of zero bytes.
    optional<Bytes> held;
    int writes = 0;

private:
    ClipboardReadFunction m_read;
    ClipboardWriteFunction m_write;
};

// Makes clipboard contents without going through Copy. The source gets a plain pointer to the
// root, so the tree must live until the save is done. A false result from the save means that it
// worked.
Bytes ClipboardBwdBytes(const char* tree, CommonTypes::SizeI size = {1000, 1000})
{
    std::unique_ptr<CRoot> root = BuildTree(tree);
    SavePFFFSource source;
    source.documentSize = size;
    source.root = root.get();
    Archivers::MemoryStreamRW out;
    EXPECT_FALSE(SavePFFFV1(out, source));
    return out.Bytes();
}

// In these dumps c is a path and G a group, the number is the node's place in pre-order below the
// root, * marks a selected node, and the name stands between bars. Nth takes the same numbers: in
// { G1 { c2 c3 } c4* c5 }, Nth(4) is the selected node.
std::string ClipboardDumpWithNames(IDocument& document)
{
    return DumpStructure(*document.RootNode().GetAsNode(), true, true);
}

std::set<UUID> ClipboardIdsIn(CNode& top)
{
    std::set<UUID> ids;
    for (CNode& n : NodeRange(top))
        ids.insert(n.GetObjectID());
    return ids;
}

// A vector and not a set, so that comparing two results checks the order of the nodes as well as
// their ids.
std::vector<UUID> ClipboardIdsBelowRoot(CNode& root)
{
    std::vector<UUID> ids;
    for (CNode& n : NodeRange(root))
        if (&n != &root)
            ids.push_back(n.GetObjectID());
    return ids;
}

// Maps one fixed local point to the page, so that nodes under different parents can be compared by
// where they lie.
PointF ClipboardPageOf(const CNode& n)
{
    return n.GetCTM().Transform({3, 4});
}

} // namespace

TEST(Clipboard, CopyPutsTheSelectionOrTheWholeDrawingOnTheClipboard)
{
    struct Case {
        const char* what;
        const char* tree;
        bool copied;
        const char* pasted; // the second document's tree after pasting, names shown
    };
    // In the first case nothing is selected, so both top-level nodes are copied. More than one
    // node arrives wrapped in a new group: c|A| and G|G| become c2 and G3 inside G1|Pasted|. A
    // single node gets no such wrapper.
    const std::vector<Case> cases = {
        {"nothing selected: the whole drawing", "{ c|A| G|G| { c|B| c|C| } }", true,
         "{ G1*|Pasted| { c2*|A| G3*|G| { c4*|B| c5*|C| } } }"},
        // The BWD bytes carry no empty group, so the one path is left to paste as itself.
        {"only empty groups selected: the whole drawing", "{ G*|E| { } c|A| }", true, "{ c1*|A| }"},
        {"one node pastes as itself", "{ c|A| G|G| { c*|B| c|C| } }", true, "{ c1*|B| }"},
        {"several paste as one group", "{ c*|A| G|G| { c*|B| c|C| } }", true,
         "{ G1*|Pasted| { c2*|A| c3*|B| } }"},
        {"no path anywhere", "{ G|E| { } }", false, "{ }"},
    };
    for (const Case& c : cases) {
        InMemoryClipboard clip;
        DocumentOverTree from(c.tree);
        const std::string before = from.Dump();
        EXPECT_EQ(from.Selection().Copy(EDryRun::Yes), c.copied) << c.what;
        EXPECT_EQ(clip.writes, 0) << c.what;
        EXPECT_EQ(from.Selection().Copy(EDryRun::No), c.copied) << c.what;
        EXPECT_EQ(clip.writes, c.copied ? 1 : 0) << c.what;
        EXPECT_EQ(from.Dump(), before) << c.what;
        EXPECT_FALSE(from.document->UndoRedo().CanUndo()) << c.what;

        DocumentOverTree to("{ }");
        EXPECT_EQ(to.Selection().Paste(EDryRun::No, nullptr), c.copied) << c.what;
        EXPECT_EQ(ClipboardDumpWithNames(*to.document), c.pasted) << c.what;
    }
}

TEST(Clipboard, PastedContentLiesOverItsPlaceAndDuplicatesAreOffset)
{
    InMemoryClipboard clip;
    DocumentOverTree from("{ G { c c*(0,0 10,0) } c }");
    from.Nth(1).SetTransform(CMatrix3x3::MakeScale(2, 3, 5, 5));
    from.Nth(3).SetTransform(CMatrix3x3::Translation(7, 8));
    // Taken while the node sits in the scaled group. The pasted copy has no such parent, so its
    // own transform has to make up for the group's scale.
    const PointF original = ClipboardPageOf(from.Nth(3));
    ASSERT_TRUE(from.Selection().Copy(EDryRun::No));

    // Pasted into a document whose selected content sits in a transformed group.
    DocumentOverTree to("{ c }");
    ASSERT_TRUE(to.Selection().Paste(EDryRun::No, nullptr));
    EXPECT_EQ(to.Dump(), "{ c1 c2* }");
    EXPECT_FLOAT_EQ(ClipboardPageOf(to.Nth(2)).x, original.x);
    EXPECT_FLOAT_EQ(ClipboardPageOf(to.Nth(2)).y, original.y);

    // A duplicate lies +50, +50 from the node it duplicates, wherever that sits.
    ASSERT_TRUE(from.Selection().Duplicate(EDryRun::Yes, nullptr));
    ASSERT_TRUE(from.Selection().Duplicate(EDryRun::No, nullptr));
    // The duplicate goes in front of the whole group, as a child of the root, and takes the
    // selection from the original. The offset is measured on the page: under the group's scale of
    // 2 and 3 a local shift of 50 would show as 100 and 150.
    EXPECT_EQ(from.Dump(), "{ G1 { c2 c3 } c4* c5 }");
    EXPECT_FLOAT_EQ(ClipboardPageOf(from.Nth(4)).x, original.x + 50);
    EXPECT_FLOAT_EQ(ClipboardPageOf(from.Nth(4)).y, original.y + 50);
    EXPECT_EQ(clip.writes, 1); // the clipboard is not touched
    EXPECT_EQ(from.document->UndoRedo().CanUndo(), optional<std::string>("undo.duplicate"));

    DocumentOverTree two("{ c*(0,0 1,1) c*(5,5 6,6) }");
    ASSERT_TRUE(two.Selection().Duplicate(EDryRun::No, nullptr));
    EXPECT_EQ(ClipboardDumpWithNames(*two.document), "{ c1|Path| c2|Path| G3*|Pasted| { c4*|Path| c5*|Path| } }");
    EXPECT_FLOAT_EQ(ClipboardPageOf(two.Nth(4)).x, ClipboardPageOf(two.Nth(1)).x + 50);

    // Unlike Copy, Duplicate does not fall back on the whole drawing when nothing is selected.
    DocumentOverTree none("{ c c }");
    EXPECT_FALSE(none.Selection().Duplicate(EDryRun::Yes, nullptr));
    EXPECT_FALSE(none.Selection().Duplicate(EDryRun::No, nullptr));
}

TEST(Clipboard, PasteGoesInFrontOfTheSelectionWithNewIdsAndOneStep)
{
    InMemoryClipboard clip;
    clip.held = ClipboardBwdBytes("{ c|P| }");
    struct Case {
        const char* what;
        const char* tree;
        const char* after;
    };
    // Later in the list means further in front. In the last case the selected node sits inside G,
    // yet the paste lands after G as a child of the root: G1 and c2 keep their places, P becomes 3
    // and B moves from 3 to 4.
    const std::vector<Case> cases = {
        {"between A and G", "{ c*|A| G|G| { c|x| } c|B| }", "{ c1|A| c2*|P| G3|G| { c4|x| } c5|B| }"},
        {"front-most with nothing selected", "{ c|A| G|G| { c|x| } c|B| }", "{ c1|A| G2|G| { c3|x| } c4|B| c5*|P| }"},
        {"front-most after the last selected", "{ c|A| c*|B| }", "{ c1|A| c2|B| c3*|P| }"},
        {"in front of a group selected inside", "{ G|G| { c*|x| } c|B| }", "{ G1|G| { c2|x| } c3*|P| c4|B| }"},
    };
    for (const Case& c : cases) {
        DocumentOverTree doc(c.tree);
        const std::string before = doc.Dump();
        const std::vector<UUID> idsBefore = ClipboardIdsBelowRoot(doc.Root());
        const std::set<UUID> existing = ClipboardIdsIn(doc.Root());
        ChangeLog log(*doc.document);
        RecordingTools tools({"drawPen"}, std::string("selectDefault"));
        EXPECT_TRUE(doc.Selection().Paste(EDryRun::Yes, &tools)) << c.what;
        EXPECT_TRUE(tools.calls.empty()) << c.what;
        EXPECT_TRUE(doc.Selection().Paste(EDryRun::No, &tools)) << c.what;
        EXPECT_EQ(ClipboardDumpWithNames(*doc.document), c.after) << c.what;
        EXPECT_EQ(log.Joined(), "{01}") << c.what;
        EXPECT_EQ(tools.Count("select:selectDefault"), 1u) << c.what;
        for (CNode& n : NodeRange(doc.Root())) {
            if (n.GetName() == L"P") {
                EXPECT_EQ(existing.count(n.GetObjectID()), 0u) << c.what;
            }
        }
        EXPECT_EQ(doc.document->UndoRedo().CanUndo(), optional<std::string>("undo.paste")) << c.what;
        // One undo must take back the whole paste, selection included, and the nodes that were
        // there before must still have their old ids.
        doc.document->UndoRedo().ApplyUndo();
        EXPECT_EQ(doc.Dump(), before) << c.what;
        EXPECT_EQ(ClipboardIdsBelowRoot(doc.Root()), idsBefore) << c.what;
    }

    // Two pastes of the same bytes never share an id.
    DocumentOverTree doc("{ }");
    // Both pastes read the same held bytes. The second lands in front of the first, which is
    // selected by then, so the copies are nodes 1 and 2.
    ASSERT_TRUE(doc.Selection().Paste(EDryRun::No, nullptr));
    ASSERT_TRUE(doc.Selection().Paste(EDryRun::No, nullptr));
    EXPECT_NE(doc.Nth(1).GetObjectID(), doc.Nth(2).GetObjectID());
}

TEST(Clipboard, DeleteAndCutRemoveTheTopMostSelectedNodes)
{
    struct Case {
        const char* what;
        const char* tree;
        bool changed;
        const char* after;
    };
    // A deletion does not leave a group with fewer than two children: if one is left, it moves up
    // into the group's place, and if none is left, the group goes too. In the first case G { c* c
    // } c therefore ends as two plain paths.
    const std::vector<Case> cases = {
        {"one of two children dissolves the group", "{ G { c* c } c }", true, "{ c1 c2 }"},
        {"every child removes the group", "{ G { c* c* } c }", true, "{ c1 }"},
        {"a selected group goes whole", "{ G* { c* c* } c }", true, "{ c1 }"},
        {"nothing selected", "{ G { c c } }", false, "{ G1 { c2 c3 } }"},
    };
    for (bool cut : {false, true}) {
        for (const Case& c : cases) {
            InMemoryClipboard clip;
            DocumentOverTree doc(c.tree);
            const std::string before = doc.Dump();
            ChangeLog log(*doc.document);
            ISelection& s = doc.Selection();
            // The dry run reports whether the tree would change, not whether something would be
            // written: with nothing selected, Cut returns false although the real call writes the
            // whole drawing.
            EXPECT_EQ(cut ? s.Cut(EDryRun::Yes) : s.Delete(EDryRun::Yes), c.changed) << c.what;
            EXPECT_EQ(doc.Dump(), before) << c.what;
            EXPECT_EQ(clip.writes, 0) << c.what;
            EXPECT_EQ(cut ? s.Cut(EDryRun::No) : s.Delete(EDryRun::No), c.changed) << c.what;
            EXPECT_EQ(doc.Dump(), c.after) << c.what;
            EXPECT_EQ(log.Joined(), c.changed ? "{01}" : "") << c.what;
            // Cut with nothing selected still wrote the whole drawing.
            EXPECT_EQ(clip.writes, cut ? 1 : 0) << c.what;
            const char* name = cut ? "undo.cut" : "undo.delete";
            EXPECT_EQ(doc.document->UndoRedo().CanUndo(),
                      c.changed ? optional<std::string>(name) : optional<std::string>()) << c.what;
            if (c.changed) {
                doc.document->UndoRedo().ApplyUndo();
                EXPECT_EQ(doc.Dump(), before) << c.what;
            }
        }
    }
}

TEST(Clipboard, DeletingAChildRenewsTheGroupsCacheKey)
{
    // Three children, so that two remain after the deletion and the group is not dissolved.
    DocumentOverTree doc("{ G { c c* c } c }");
    CNode& group = doc.Nth(1);
    // The key joins type name, id and change id, so a new change id is enough to make it differ.
    const auto key = [](const CNode& n) {
        return std::string(n.GetTypeName()) + UuidAsHexString2(n.GetObjectID()) + std::to_string(n.GetChangeID());
    };
    const std::string before = key(group);
    const std::uint32_t rootBefore = doc.Root().GetChangeID();
    ASSERT_TRUE(doc.Selection().Delete(EDryRun::No));
    EXPECT_EQ(doc.Dump(), "{ G1 { c2 c3 } c4 }");
    EXPECT_NE(key(doc.Nth(1)), before);
    // The change must reach the ancestor too, and the root's number has to rise, not merely
    // differ.
    EXPECT_GT(doc.Root().GetChangeID(), rootBefore);
}

TEST(Clipboard, PasteRefusesBadBytesAndLeavesEverythingAsItWas)
{
    const Bytes good = ClipboardBwdBytes("{ c(0,0 10,10) }");
    Bytes truncated(good.begin(), good.begin() + good.size() / 2);
    Bytes pastEnd = good;
    // Every 32-bit count after the magic and version read as huge.
    for (std::size_t i = 11; i + 4 <= pastEnd.size(); i += 13)
        pastEnd[i] = pastEnd[i + 1] = pastEnd[i + 2] = 0xFF;
    // This is 100 * 2^20 = 104,857,600 bytes. The fixed seed gives the same bytes on each run, so
    // a failure can be repeated.
    Bytes random(100u << 20);
    std::mt19937 gen(268);
    for (auto& b : random)
        b = static_cast<std::uint8_t>(gen());
    struct Case {
        const char* what;
        optional<Bytes> bytes;
        // The expected dry-run answer. It is true as soon as the read gives a block, even an empty
        // one; whether the bytes hold a usable drawing shows in the real paste.
        bool dryRun;
    };
    const std::vector<Case> cases = {
        {"no bytes", optional<Bytes>(), false},
        {"an empty vector", Bytes{}, true},
        {"8 bytes", Bytes{1, 2, 3, 4, 5, 6, 7, 8}, true},
        {"the magic alone", Bytes(kPFFFMagic, kPFFFMagic + kPFFFMagicSize), true},
        {"a truncated drawing", truncated, true},
        {"counts past the end", pastEnd, true},
        {"a drawing without a path", ClipboardBwdBytes("{ G { } }"), true},
        {"100 MB of random bytes", random, true},
    };
    for (const Case& c : cases) {
        InMemoryClipboard clip;
        clip.held = c.bytes;
        DocumentOverTree doc("{ c* G { c } }");
        const std::string before = doc.Dump();
        ChangeLog log(*doc.document);
        EXPECT_EQ(doc.Selection().Paste(EDryRun::Yes, nullptr), c.dryRun) << c.what;
        EXPECT_FALSE(doc.Selection().Paste(EDryRun::No, nullptr)) << c.what;
        EXPECT_EQ(doc.Dump(), before) << c.what;
        EXPECT_FALSE(doc.document->UndoRedo().CanUndo()) << c.what;
        EXPECT_TRUE(log.entries.empty()) << c.what;
    }

    // A drawing of another size pastes: only its tree is used.
    InMemoryClipboard clip;
    clip.held = ClipboardBwdBytes("{ c }", {20, 30000});
    DocumentOverTree doc("{ }");
    EXPECT_TRUE(doc.Selection().Paste(EDryRun::No, nullptr));
    EXPECT_EQ(doc.document->Properties().GetDocumentSize().width, 1000);
}

TEST(Clipboard, PasteFromRootInsertsReadyMadeTrees)
{
    DocumentOverTree doc("{ c* }");
    EXPECT_FALSE(PasteFromRoot(nullptr, nullptr, BuildTree("{ c }"), {"undo.x", "X"}));
    EXPECT_FALSE(PasteFromRoot(doc.document.get(), nullptr, nullptr, {"undo.x", "X"}));
    // A root without children becomes an empty group named "Pasted".
    EXPECT_TRUE(PasteFromRoot(doc.document.get(), nullptr, BuildTree("{ }"), {"undo.x", "X"}));
    EXPECT_EQ(ClipboardDumpWithNames(*doc.document), "{ c1|Path| G2*|Pasted| { } }");
    EXPECT_EQ(doc.document->UndoRedo().CanUndo(), optional<std::string>("undo.x"));

    // A new parent whose placement cannot be inverted: nothing is inserted.
    DocumentOverTree flat("{ c }");
    // A scale of 0 in x gives the matrix a determinant of 0. To keep a node's place on the page,
    // pasting has to undo the parent's transform, which is impossible here.
    flat.Root().SetTransform(CMatrix3x3::MakeScale(0, 1, 0, 0));
    EXPECT_FALSE(PasteFromRoot(flat.document.get(), nullptr, BuildTree("{ c }"), {"undo.x", "X"}));
    EXPECT_EQ(flat.Dump(), "{ c1 }");
    EXPECT_FALSE(flat.document->UndoRedo().CanUndo());
}

TEST(Clipboard, StandByFunctionsReadNothingAndFailToWrite)
{
    // In a fresh process, before anything is registered.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, and 0 needs every condition to hold. The dry-run
    // copy succeeds because it does not touch the clipboard, while the real one fails because the
    // write returns false.
    EXPECT_EXIT(
        {
            DocumentOverTree doc("{ c* }");
            const bool ok = doc.Selection().Copy(EDryRun::Yes) && !doc.Selection().Copy(EDryRun::No) &&
                            !doc.Selection().Paste(EDryRun::Yes, nullptr) &&
                            !doc.Selection().Paste(EDryRun::No, nullptr) && !GetClipboardReadFunction()() &&
                            !GetClipboardWriteFunction()(Bytes{1});
            // Registering afterwards replaces them.
            RegisterClipboardFunctions(static_cast<EClipboardTarget>(0));
            const bool stillStandBy = !GetClipboardWriteFunction()(Bytes{1});
            std::exit(ok && stillStandBy ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Clipboard, CopiesTravelThroughTheGeneralPasteboard)
{
    const ClipboardReadFunction oldRead = GetClipboardReadFunction();
    const ClipboardWriteFunction oldWrite = GetClipboardWriteFunction();
    RegisterClipboardFunctions(EClipboardTarget::GeneralPasteboard);
    DocumentOverTree from("{ c|A| c*|B| }");
    ASSERT_TRUE(from.Selection().Copy(EDryRun::No));
    DocumentOverTree to("{ c|C| }");
    ASSERT_TRUE(to.Selection().Paste(EDryRun::No, nullptr));
    EXPECT_EQ(ClipboardDumpWithNames(*to.document), "{ c1|C| c2*|B| }");
    // An empty block reads back as an empty block.
    EXPECT_TRUE(GetClipboardWriteFunction()(Bytes{}));
    const optional<Bytes> back = GetClipboardReadFunction()();
    // The block must be present and have length 0; an absent value would mean that there was
    // nothing to read.
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->empty());
    SetClipboardReadFunction(oldRead);
    SetClipboardWriteFunction(oldWrite);
}
