/*
 * Runs one long editing session on a document: open from bytes, click, group, move, copy to a
 * second document, duplicate, delete, ungroup, save, then undo it all. Along the way the tree is
 * dumped as one line of text, where a number is a node's place in the pre-order walk and * marks a
 * selected node. The steps build on each other, so a change to an early one shifts the
 * expectations of those after it. Undo names are gathered as the edits run and replayed backwards
 * at the end.
 */
#include "Brushwise/Application/Clipboard.h"
#include "Brushwise/Application/Document.h"
#include "BwdTestFiles.h"
#include "RecordingTools.h"
#include "SelectionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using namespace QorSoftware::Brushwise::TestSupport;
using CommonTypes::PointF;
using Maths::CMatrix3x3;

namespace {

std::vector<std::uint8_t> ScenarioSave(IDocument& document)
{
    return BwdBytesOf(document.RootNode().Get(), document.Properties().GetDocumentSize());
}

// A part missing from the read result leaves the new document's own root or size in place.
std::unique_ptr<IDocument> ScenarioOpen(const std::vector<std::uint8_t>& bytes)
{
    LoadPFFFResult read = ReadBwdBytes(bytes);
    auto document = MakeDocument();
    if (read.root)
        document->RootNode().Set(std::move(read.root));
    if (read.documentSize)
        document->Properties().SetDocumentSize(*read.documentSize);
    return document;
}

std::string ScenarioDump(IDocument& document)
{
    return DumpStructure(*document.RootNode().GetAsNode(), true, false);
}

} // namespace

TEST(SelectionScenario, ClickGroupMoveCopyPasteDuplicateDeleteUngroupAndUndoByName)
{
    // Registering swaps the clipboard functions for the whole process, so the current pair is kept
    // here and put back at the end.
    const ClipboardReadFunction oldRead = GetClipboardReadFunction();
    const ClipboardWriteFunction oldWrite = GetClipboardWriteFunction();
    RegisterClipboardFunctions(EClipboardTarget::GeneralPasteboard);

    // A file written from a built tree: a loose square, a group of two squares, a line.
    std::unique_ptr<CRoot> built = BuildTree("{ c(0,0 10,0 10,10 0,10 0,0) G { c(20,0 30,0 30,10 20,10 20,0) "
                                             "c(40,0 50,0 50,10 40,10 40,0) } c(0,40 100,40) }");
    auto fileDocument = MakeDocument();
    fileDocument->RootNode().Set(std::move(built));
    fileDocument->Properties().SetDocumentSize({2000, 1500});
    std::unique_ptr<IDocument> doc = ScenarioOpen(ScenarioSave(*fileDocument));
    ISelection& s = doc->Selection();
    std::vector<std::string> stepNames;
    // Hooked up after opening, so the list holds only names stored by the edits below.
    doc->UndoRedo().SetNtfyDidStoreUndoStateFunction(
        [&](IDocument*, const Localization::LocalizableString& name) { stepNames.push_back(name.key); });
    ChangeLog log(*doc);
    RecordingTools tools({"drawPen"}, std::string("selectDefault"));
    const std::string opened = ScenarioDump(*doc);
    EXPECT_EQ(opened, "{ c1 G2 { c3 c4 } c5 }");

    // A click in the group takes it; a toggle click adds the loose square.
    EXPECT_TRUE(s.SelectByPoint({45, 5}, ESelectMethodEx::Replace, 2, false));
    EXPECT_TRUE(s.SelectByPoint({5, 5}, ESelectMethodEx::Toggle, 2, false));
    EXPECT_EQ(ScenarioDump(*doc), "{ c1* G2* { c3* c4* } c5 }");
    // A selected group counts once and its squares not at all, so c1 and G2 give 2.
    EXPECT_EQ(s.HowManyTopMostSelected({}), 2u);

    ASSERT_TRUE(s.Group(EDryRun::Yes));
    ASSERT_TRUE(s.Group(EDryRun::No));
    // Numbers are places, not identities: wrapping turns the old c1 into c2 and the line from c5
    // into c6.
    EXPECT_EQ(ScenarioDump(*doc), "{ G1* { c2* G3* { c4* c5* } } c6 }");
    s.ApplyTransform(CMatrix3x3::Translation(100, 0), true, &s, {"undo.move", "Move"});
    const PointF moved = doc->RootNode().GetAsNode()->Children()[0]->Children()[0]->GetCTM().Transform({0, 0});
    EXPECT_FLOAT_EQ(moved.x, 100.0f);

    // Copied here, pasted in a second document through the general pasteboard.
    ASSERT_TRUE(s.Copy(EDryRun::No));
    auto other = MakeDocument();
    ASSERT_TRUE(other->Selection().Paste(EDryRun::No, nullptr));
    EXPECT_EQ(ScenarioDump(*other), "{ G1* { c2* G3* { c4* c5* } } }");
    const PointF pasted = other->RootNode().GetAsNode()->Children()[0]->Children()[0]->GetCTM().Transform({0, 0});
    EXPECT_FLOAT_EQ(pasted.x, moved.x);

    ASSERT_TRUE(s.Duplicate(EDryRun::No, &tools));
    // The originals lose their selection; the copy gains it and sits right after its source,
    // before the line. The Delete that follows therefore removes the copy alone.
    EXPECT_EQ(ScenarioDump(*doc), "{ G1 { c2 G3 { c4 c5 } } G6* { c7* G8* { c9* c10* } } c11 }");
    EXPECT_EQ(tools.Count("select:selectDefault"), 1u);
    ASSERT_TRUE(s.Delete(EDryRun::No));
    EXPECT_EQ(ScenarioDump(*doc), "{ G1 { c2 G3 { c4 c5 } } c6 }");
    EXPECT_TRUE(s.SelectAll(&tools, EDryRun::No));
    ASSERT_TRUE(s.UngroupAll(EDryRun::No));
    // Both nesting levels are dissolved in one call, which stores two undo.ungroup steps, one for
    // each group.
    EXPECT_EQ(ScenarioDump(*doc), "{ c1* c2* c3* c4* }");
    EXPECT_FALSE(s.Ungroup(EDryRun::Yes));

    // Dry runs, clicks, Copy and SelectAll leave no name here, and the Paste went to the other
    // document.
    EXPECT_EQ(stepNames, (std::vector<std::string>{"undo.group", "undo.move", "undo.duplicate", "undo.delete",
                                                   "undo.ungroup", "undo.ungroup"}));
    // Saved and read back as it stands (the file keeps no selection).
    s.SelectNone(nullptr, EDryRun::No);
    const std::string final = ScenarioDump(*doc);
    EXPECT_EQ(final, "{ c1 c2 c3 c4 }");
    EXPECT_EQ(ScenarioDump(*ScenarioOpen(ScenarioSave(*doc))), final);

    // Undone step by step, by name, back to the file as opened (flags aside).
    for (auto it = stepNames.rbegin(); it != stepNames.rend(); ++it)
        EXPECT_EQ(doc->UndoRedo().ApplyUndo(), optional<std::string>(*it));
    // Six undos for six names empty the stack, so opening the file had not stored a step of its
    // own.
    EXPECT_FALSE(doc->UndoRedo().CanUndo());
    s.SelectNone(nullptr, EDryRun::No);
    EXPECT_EQ(ScenarioDump(*doc), opened);
    EXPECT_FLOAT_EQ(doc->RootNode().GetAsNode()->Children()[0]->GetCTM().Transform({0, 0}).x, 0.0f);
    EXPECT_FALSE(log.entries.empty());

    SetClipboardReadFunction(oldRead);
    SetClipboardWriteFunction(oldWrite);
}
