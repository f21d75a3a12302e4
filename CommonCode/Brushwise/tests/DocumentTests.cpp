/*
 * Checks the document as a whole: its defaults, the facets for root, bitmap, multiply mode and
 * undo, and the notifications they send. A state is stored before a change, or captured early by a
 * recorder that adds the step once it is called, and undo and redo swap whole states. Trees are
 * compared through their written bytes, because an undo may put other node objects in place. The
 * final scenario takes a drawing through saving, loading, three changes, undo, redo and saving
 * again.
 */
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Application/Document.h"
#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/Multiply.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Graphics/OSX/ImageIO.h"
#include "DrawTreeBuilder.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Two trees count as equal when they are written to the same bytes, so a difference the chunk
// format does not store goes unnoticed.
std::vector<std::uint8_t> TreeBytesOf(const CRoot& root)
{
    Archivers::MemoryStreamRW out;
    Chunks::WriteRootChunkV0(root, out);
    return out.Bytes();
}

// The document must have a root, since the pointer is used unchecked; after Set with an empty
// pointer there is none.
std::vector<std::uint8_t> TreeBytesOf(const IDocument& document) { return TreeBytesOf(*document.RootNode().Get()); }

std::unique_ptr<CRoot> TreeOf(const char* text) { return TestSupport::DrawTreeParser(text).Root(); }

// A group holding one path, followed by a second path that is selected. The tests rely on this
// order when they remove child 0 or child 1, and on there being a single selected path.
constexpr const char* kTwoPaths = "{ G { B(0,0 0,0 5,5 9,9 10,10 10,10) } B*(1,1 1,1 2,2 3,3 4,4 4,4) }";

// The pixels do not matter, because the tests tell pictures apart by their pointer.
std::shared_ptr<const Graphics::CColourMap32bit> APicture(std::uint32_t w, std::uint32_t h)
{
    return std::make_shared<const Graphics::CColourMap32bit>(w, h);
}

// Records the notifications of the two centres as text, in the order they came.
class NotificationLog {
public:
    // The observers hold this and sit in global centres, so the log must stay at its address, and
    // it records notifications of whatever document sends them while it lives.
    NotificationLog()
    {
        m_changed = g_ntfyDocumentDidChange.AddObserver([this](IDocument*, const DocumentChangeFlags& flags, void*) {
            std::string text = "changed{";
            for (EDocumentChangeFlag f : flags.Values())
                text += std::to_string(static_cast<int>(f));
            entries.push_back(text + "}");
        });
        m_undo = g_ntfyApplyUndoRedo.AddObserver([this](IDocument*, ENtfyUndoRedoState state) {
            entries.push_back("undo-state" + std::to_string(static_cast<int>(state)));
        });
    }
    // Without the removal the global centres would go on calling into a destroyed log in later
    // tests.
    ~NotificationLog()
    {
        g_ntfyDocumentDidChange.RemoveObserver(m_changed);
        g_ntfyApplyUndoRedo.RemoveObserver(m_undo);
    }
    std::vector<std::string> entries;

private:
    int m_changed = 0;
    int m_undo = 0;
};

} // namespace

TEST(Document, ANewDocumentHasTheDefaults)
{
    const std::unique_ptr<IDocument> document = MakeDocument();
    ASSERT_NE(document->RootNode().Get(), nullptr);
    EXPECT_EQ(document->RootNode().Get()->ChildCount(), 0u);
    // An empty answer means there is no step; otherwise the answer is the name of the step.
    EXPECT_FALSE(document->UndoRedo().CanUndo());
    EXPECT_FALSE(document->UndoRedo().CanRedo());
    EXPECT_TRUE(document->UndoRedo().GetBackgroundIsStoredInUndoState());
    EXPECT_FALSE(document->Bitmap().GetBitmap().image);
    const Maths::CMatrix3x3 t = document->Bitmap().GetBitmapTransform();
    EXPECT_EQ(std::memcmp(t.m, Maths::CMatrix3x3::Identity().m, sizeof t.m), 0);
    EXPECT_FALSE(document->Multiply().GetMultiplyMode());
    const IProperties& p = document->Properties();
    EXPECT_EQ(p.GetDocumentSize(), (CommonTypes::SizeI{1000, 1000}));
    EXPECT_TRUE(p.GetGridIsVisible());
    EXPECT_EQ(p.GetGridSize(), 100.0f);
    EXPECT_EQ(p.GetGridDivisions(), 3u);
    EXPECT_EQ(p.GetGridOrigin(), IProperties::GridOrigin::TopLeft);
    EXPECT_EQ(p.GetGridColor(), (IProperties::RGB{64, 64, 120}));
    EXPECT_TRUE(p.GetRulerIsVisible());
    EXPECT_FALSE(p.GetSnapToGrid());
    EXPECT_FALSE(p.GetSnapToLine());
    EXPECT_EQ(p.GetTraceTolerance(), 10);
}

TEST(Document, TheRootFacetClonesReplacesAndRefusesNonRoots)
{
    const std::unique_ptr<IDocument> document = MakeDocument();
    IRootNode& root = document->RootNode();
    root.Set(TreeOf(kTwoPaths));
    const CRoot* installed = root.Get();

    const std::unique_ptr<CRoot> copy = root.CloneAndFinalise();
    ASSERT_TRUE(copy);
    EXPECT_EQ(TreeBytesOf(*copy), TreeBytesOf(*document));
    // Compares each node of the copy with each node of the original by address, since a node
    // shared between the trees would let a change in one show up in the other.
    for (CNode& mine : NodeRange(*copy))
        for (CNode& theirs : NodeRange(*root.Get()))
            EXPECT_NE(&mine, &theirs);

    // A group is no root: the document keeps the one it has.
    root.Set(std::unique_ptr<CNode>(std::make_unique<CGroup>()));
    EXPECT_EQ(root.Get(), installed);
    EXPECT_EQ(&static_cast<CRoot&>(root), installed);

    // Unlike the group, an empty root pointer is accepted. It leaves the document without a tree,
    // and cloning then gives an empty pointer.
    root.Set(std::unique_ptr<CRoot>());
    EXPECT_EQ(root.Get(), nullptr);
    EXPECT_FALSE(root.CloneAndFinalise());
}

TEST(DocumentNotifications, TheFunctionsForwardTheirFlagAndFlagsAreASet)
{
    // Selection is given twice and counted once, so the size is 2.
    const DocumentChangeFlags flags{EDocumentChangeFlag::Selection, EDocumentChangeFlag::ObjectsAppearance,
                                    EDocumentChangeFlag::Selection};
    EXPECT_EQ(flags.Size(), 2u);
    EXPECT_TRUE(flags.Contains(EDocumentChangeFlag::ObjectsAppearance));
    EXPECT_TRUE(flags.Contains(EDocumentChangeFlag::Selection));

    NotificationLog log;
    g_ntfySelectionDidChange(nullptr, nullptr);
    g_ntfyObjectAppearanceDidChange(nullptr, nullptr);
    // The numbers are the flags' enum values: Selection is 1 and ObjectsAppearance is 0.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"changed{1}", "changed{0}"}));
}

TEST(DocumentUndo, StoreChangeUndoRedoUnderOneNameInTheNotifiedOrder)
{
    const std::unique_ptr<IDocument> document = MakeDocument();
    document->RootNode().Set(TreeOf(kTwoPaths));
    const auto stored = TreeBytesOf(*document);
    // The state has to be stored before the change, because undo goes back to exactly what was
    // captured here.
    document->UndoRedo().StorePreUndoState("undo.delete");
    document->RootNode().Get()->ChildRemove(0u);
    const auto changed = TreeBytesOf(*document);
    ASSERT_NE(stored, changed);

    NotificationLog log;
    EXPECT_EQ(document->UndoRedo().ApplyUndo(), optional<std::string>("undo.delete"));
    EXPECT_EQ(TreeBytesOf(*document), stored);
    // The two undo states enclose the swap of the tree. The change notifications come after the
    // second one, so their observers already see the restored document.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"undo-state0", "undo-state1", "changed{1}", "changed{0}"}));
    EXPECT_EQ(document->UndoRedo().CanRedo(), optional<std::string>("undo.delete"));
    EXPECT_FALSE(document->UndoRedo().CanUndo());

    EXPECT_EQ(document->UndoRedo().ApplyRedo(), optional<std::string>("undo.delete"));
    EXPECT_EQ(TreeBytesOf(*document), changed);
    EXPECT_EQ(document->UndoRedo().CanUndo(), optional<std::string>("undo.delete"));

    // The redo above added its own notifications, and the next check needs an empty log.
    log.entries.clear();
    // With nothing left to redo the call returns no name and notifies nobody.
    EXPECT_FALSE(document->UndoRedo().ApplyRedo());
    EXPECT_TRUE(log.entries.empty());

    // A new step empties the redo list.
    document->UndoRedo().ApplyUndo();
    // The undo just before left "undo.delete" ready for redo. Storing a new step starts another
    // branch, to which that redo no longer belongs.
    document->UndoRedo().StorePreUndoState("undo.other");
    EXPECT_FALSE(document->UndoRedo().CanRedo());
}

TEST(DocumentUndo, TheBackgroundFollowsTheFlagAsItWasAtCapture)
{
    struct Case {
        bool storedInUndo;
        // True means the picture loaded after the capture is still there once the undo is done.
        bool pictureBackAfterUndo;
    };
    // When the background is not stored, undo leaves the new picture and mode 7 alone. When it is
    // stored, undo returns to the captured state, which has no picture and mode 0.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.storedInUndo);
        const std::unique_ptr<IDocument> document = MakeDocument();
        // Set before the state is stored, because the capture is what takes the background in or
        // leaves it out.
        document->UndoRedo().SetBackgroundIsStoredInUndoState(c.storedInUndo);
        document->UndoRedo().StorePreUndoState("undo.load");
        const auto picture = APicture(4, 3);
        document->Bitmap().SetBitmap(picture, nullptr, {4, 3});
        // SetMode returns a recorder that is dropped uncalled here, so it adds no step and the
        // undo below goes back to "undo.load".
        document->Bitmap().SetMode(7);
        document->UndoRedo().ApplyUndo();
        EXPECT_EQ(document->Bitmap().GetBitmap().image == picture, c.pictureBackAfterUndo);
        EXPECT_EQ(document->Bitmap().GetBitmap().mode, c.pictureBackAfterUndo ? 7 : 0);
    }
}

TEST(DocumentUndo, ABackdatedRecorderActsOnItsFirstCallOnly)
{
    const std::unique_ptr<IDocument> document = MakeDocument();
    IUndoRedo& undo = document->UndoRedo();
    std::vector<std::string> told;
    undo.SetNtfyDidStoreUndoStateFunction(
        [&](IDocument* d, const Localization::LocalizableString& name) {
            EXPECT_EQ(d, document.get());
            told.push_back(name.english);
        });
    {
        // Never called: no step.
        UndoRecorder unused = undo.MakeBackdatedStorePreUndoFn({"undo.never", "Never"}, true);
    }
    EXPECT_FALSE(undo.CanUndo());

    // The state is captured here, before the group is added, although the step enters the list
    // later when record is called.
    UndoRecorder record = undo.MakeBackdatedStorePreUndoFn({"undo.move", "Move"}, true);
    document->RootNode().Get()->ChildAdd(std::make_shared<CGroup>());
    record();
    // The second call does nothing: the name is told once, and a single undo empties the list.
    record();
    EXPECT_EQ(told, std::vector<std::string>{"Move"});
    EXPECT_EQ(undo.ApplyUndo(), optional<std::string>("undo.move"));
    EXPECT_EQ(document->RootNode().Get()->ChildCount(), 0u);
    EXPECT_FALSE(undo.CanUndo());

    // The false keeps the storing quiet: the step exists, but the observer's list stays at one
    // entry.
    UndoRecorder quiet = undo.MakeBackdatedStorePreUndoFn({"undo.quiet", "Quiet"}, false);
    quiet();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(undo.CanUndo());
    undo.Clear();
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
}

TEST(DocumentUndo, RestoredMultiplyNodesTakeTheCurrentMode)
{
    const std::unique_ptr<IDocument> document = MakeDocument();
    document->RootNode().Set(TreeOf(kTwoPaths));
    auto first = std::make_shared<Multiply>();
    // Each mode gets its own counter value, and the nodes are matched to a mode by pointer below.
    first->counter = Multiply::NextMultiplyCounter();
    document->Multiply().SetMultiplyMode(first);
    document->UndoRedo().StorePreUndoState("undo.step");

    auto second = std::make_shared<Multiply>();
    second->counter = Multiply::NextMultiplyCounter();
    document->Multiply().SetMultiplyMode(second);
    // The stored tree was captured while the first mode was set. Restoring it as it was would
    // bring that outdated mode back, so the nodes have to be given the second one.
    document->UndoRedo().ApplyUndo();

    int carrying = 0;
    for (CNode& node : NodeRange(*document->RootNode().Get()))
        if (node.GetMultiply()) {
            ++carrying;
            EXPECT_EQ(node.GetMultiply(), second);
        }
    // Makes sure the loop above compared something; without a carrying node it would pass with no
    // check made.
    EXPECT_EQ(carrying, 1);

    document->Multiply().CancelMultiplyMode();
    for (CNode& node : NodeRange(*document->RootNode().Get()))
        EXPECT_FALSE(node.GetMultiply());
}

TEST(DocumentBackground, ClearAndSetModeDoNothingWhenNothingChanges)
{
    const std::unique_ptr<IDocument> document = MakeDocument();
    NotificationLog log;
    // There is no picture to clear and the mode is already 0, so both calls return no recorder and
    // send nothing.
    EXPECT_FALSE(document->Bitmap().ClearBitmap());
    EXPECT_FALSE(document->Bitmap().SetMode(0));
    EXPECT_TRUE(log.entries.empty());

    (*document->Bitmap().SetMode(2))();
    EXPECT_EQ(log.entries, std::vector<std::string>{"changed{2}"});
    // Calling the recorder returned by SetMode is what adds this step; the mode itself was already
    // changed.
    EXPECT_EQ(document->UndoRedo().CanUndo(), optional<std::string>("undo.background.change"));
}

TEST(DocumentUndo, TenThousandStepsAreKeptAndUndone)
{
    const std::unique_ptr<IDocument> document = MakeDocument();
    for (int i = 0; i < 10000; ++i) {
        // Each round stores the state and then adds the group or removes it, so neighbouring
        // states differ. The first stored state is the empty root, where the last undo has to
        // arrive.
        document->UndoRedo().StorePreUndoState("undo.toggle");
        CRoot& root = *document->RootNode().Get();
        if (root.ChildCount() == 0)
            root.ChildAdd(std::make_shared<CGroup>());
        else
            root.ChildRemove(0u);
    }
    int undone = 0;
    // ApplyUndo returns no name once the list is empty, which ends the loop.
    while (document->UndoRedo().ApplyUndo())
        ++undone;
    EXPECT_EQ(undone, 10000);
    EXPECT_EQ(document->RootNode().Get()->ChildCount(), 0u);
}

// The paint-and-draw program's road: open a file, make three named changes, undo and
// redo them, save, and read the saved file back.
TEST(DocumentScenario, OpenChangeUndoRedoAndSaveKeepsTreePictureAndSettings)
{
    // Six opaque pixels for a picture 3 wide and 2 high; the 12 passed below is the length of a
    // row, 3 pixels of 4 bytes.
    std::vector<std::uint32_t> argb(6, 0xFF336699u);
    const auto png = std::make_shared<const std::vector<std::uint8_t>>(Graphics::MakeImageIO()->EncodedPngBytesFromARGB(
        3, 2, reinterpret_cast<const std::uint8_t*>(argb.data()), 12, false, {}));
    const std::unique_ptr<CRoot> drawn = TreeOf(kTwoPaths);
    SavePFFFSource fixture;
    // The source holds a plain pointer, so drawn has to stay alive until the file is written.
    fixture.root = drawn.get();
    fixture.documentSize = CommonTypes::SizeI{640, 480};
    fixture.grid = GridSettings{true, IProperties::GridOrigin::Centre, 20.0f, IProperties::GridDivisions{5}};
    fixture.backgroundFileBytes = png;
    fixture.backgroundSize = {3, 2};
    Archivers::MemoryStreamRW file;
    // The call returns an error value, so false here means the file was written.
    ASSERT_FALSE(SavePFFFV1(file, fixture));

    Archivers::BufferStreamRO in(file.Bytes().data(), file.Bytes().size());
    LoadPFFFResult opened = LoadPFFF(in, LoadPFFFParams{});
    ASSERT_FALSE(opened.error);
    const std::unique_ptr<IDocument> document = MakeDocument();
    document->RootNode().Set(std::move(opened.root));
    // The optionals can be read directly because the fixture wrote a document size and a grid.
    document->Properties().SetDocumentSize(*opened.documentSize);
    document->Properties().SetGridIsVisible(*opened.showGrid);
    document->Properties().SetGridOrigin(*opened.gridStart);
    document->Properties().SetGridSize(*opened.gridSize);
    document->Properties().SetGridDivisions(*opened.gridDivisions);
    document->Bitmap().SetBitmap(opened.background, opened.backgroundFileBytes, opened.backgroundSize);
    // Starts the undo list at the opened file, so the three changes below are the only steps in
    // it.
    document->UndoRedo().Clear();
    const auto openedTree = TreeBytesOf(*document);

    IUndoRedo& undo = document->UndoRedo();
    // Made before the change and called after it, so the step holds the tree as it was with both
    // paths.
    UndoRecorder removing = undo.MakeBackdatedStorePreUndoFn({"undo.delete", "Delete"}, true);
    document->RootNode().Get()->ChildRemove(1u);
    removing();
    UndoRecorder moving = undo.MakeBackdatedStorePreUndoFn({"undo.move", "Move"}, true);
    ApplyMatrix(*document->RootNode().Get()->GetChild(0), Maths::CMatrix3x3::Translation(5, 7));
    moving();
    // Taken before the picture is cleared, which is a change outside the tree. This is therefore
    // also the tree expected after two redos.
    const auto changedTree = TreeBytesOf(*document);
    (*document->Bitmap().ClearBitmap())();
    EXPECT_FALSE(document->Bitmap().GetBitmap().image);

    NotificationLog log;
    // Undo runs from the newest step to the oldest, the reverse of the order in which the changes
    // were made.
    for (const char* name : {"undo.background.clear", "undo.move", "undo.delete"})
        EXPECT_EQ(undo.ApplyUndo(), optional<std::string>(name));
    EXPECT_EQ(TreeBytesOf(*document), openedTree);
    ASSERT_TRUE(document->Bitmap().GetBitmap().bytes);
    // The PNG file's own bytes come back, not a picture encoded anew.
    EXPECT_EQ(*document->Bitmap().GetBitmap().bytes, *png);
    // Each restore puts its picture back, which announces itself between the two states.
    ASSERT_EQ(log.entries.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(log.entries.begin(), log.entries.begin() + 5),
              (std::vector<std::string>{"undo-state0", "changed{2}", "undo-state1", "changed{1}", "changed{0}"}));
    EXPECT_EQ(log.entries.front(), "undo-state0");
    EXPECT_EQ(log.entries.back(), "changed{0}");

    // Two of the three steps are redone. Clearing the picture stays undone, so the saved file
    // holds the changed tree together with the picture.
    for (const char* name : {"undo.delete", "undo.move"})
        EXPECT_EQ(undo.ApplyRedo(), optional<std::string>(name));
    EXPECT_EQ(TreeBytesOf(*document), changedTree);
    EXPECT_EQ(undo.CanRedo(), optional<std::string>("undo.background.clear"));

    SavePFFFSource saving;
    // Borrowed from the document, which must keep this root until the save is done.
    saving.root = document->RootNode().Get();
    saving.documentSize = document->Properties().GetDocumentSize();
    const IProperties& p = document->Properties();
    saving.grid = GridSettings{p.GetGridIsVisible(), p.GetGridOrigin(), p.GetGridSize(), p.GetGridDivisions()};
    // The stored file bytes are passed on, which lets the reread picture be compared with the
    // first PNG byte for byte.
    saving.backgroundFileBytes = document->Bitmap().GetBitmap().bytes;
    saving.backgroundSize = document->Bitmap().GetBitmap().size;
    Archivers::MemoryStreamRW saved;
    ASSERT_FALSE(SavePFFFV1(saved, saving));
    Archivers::BufferStreamRO back(saved.Bytes().data(), saved.Bytes().size());
    const LoadPFFFResult reread = LoadPFFF(back, LoadPFFFParams{});
    ASSERT_FALSE(reread.error);
    // The reread tree has to match the changed one, so the removed path and the translation by (5,
    // 7) both survived the file.
    EXPECT_EQ(TreeBytesOf(*reread.root), changedTree);
    EXPECT_EQ(*reread.backgroundFileBytes, *png);
    EXPECT_EQ(reread.documentSize, (optional<CommonTypes::SizeI>(CommonTypes::SizeI{640, 480})));
    EXPECT_EQ(reread.gridStart, optional<IProperties::GridOrigin>(IProperties::GridOrigin::Centre));
    EXPECT_EQ(reread.gridDivisions, optional<IProperties::GridDivisions>(5));
}
