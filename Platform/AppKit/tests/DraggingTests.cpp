// Drag and drop inside the model: destination calls in order for each operation, the
// source told once, destinations that go, sequences a desktop may garble, scrolling
// near an edge and the drag image window.
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;

namespace {

// Runs drags between two views in separate windows and checks what each side hears. RowSource
// turns a mouse drag into a DraggingSession carrying an archived IndexSet; DropTarget answers from
// settable fields and logs each destination call as a word. A test sets the answers, moves the
// drag through the harness or by calling the session itself, then compares the logged words with
// the operations the source was given at the end. Only one session started by a source can be
// current, so tests that begin one by hand finish it with a drop or a cancel.
constexpr const char kRowsType[] = "com.skeinhub.test.rows";

// A destination whose answers are plain fields, so one class covers acceptance, refusal and
// failure at each stage. The fields can be changed between drags, and the log must be cleared by
// the test that reuses the view.
class DropTarget : public View, public DraggingDestination {
    QOR_OBJECT(DropTarget, View)
public:
    using View::View;
    unsigned DraggingEntered(DraggingInfo& info) override
    {
        Note("entered", info);
        return answer;
    }
    unsigned DraggingUpdated(DraggingInfo& info) override
    {
        Note("updated", info);
        return updateAnswer;
    }
    void DraggingExited(DraggingInfo& info) override { Note("exited", info); }
    bool PrepareForDragOperation(DraggingInfo& info) override
    {
        Note("prepare", info);
        return prepare;
    }
    bool PerformDragOperation(DraggingInfo& info) override
    {
        Note("perform", info);
        // Each type is read only if the pasteboard has it. A drop of rows replaces rows, while a
        // drop of files appends to files, so files adds up over several drops.
        if (const auto data = info.DraggingPasteboard()->DataForType(kRowsType))
            rows = Foundation::UnarchivedObjectOfClass<Foundation::IndexSet>(*data);
        if (auto paths = info.DraggingPasteboard()->PropertyListForType(kFilenamesPboardType); paths && paths->Array())
            for (const auto& p : *paths->Array())
                files.push_back(p.AsString());
        // Leaving the view tree in the middle of the call makes the session find its destination
        // gone when this returns. The fixture still holds a shared_ptr to the view, so reading
        // perform afterwards is valid.
        if (removeSelf)
            RemoveFromSuperview();
        return perform;
    }
    void ConcludeDragOperation(DraggingInfo& info) override { Note("conclude", info); }

    // The list of calls grows, but the other fields are overwritten, so after a drag they describe
    // the last call received.
    void Note(const char* what, DraggingInfo& info)
    {
        calls.push_back(what);
        location = info.DraggingLocation();
        mask = info.DraggingSourceOperationMask();
        sequence = info.DraggingSequenceNumber();
        fromThisProcess = info.DraggingSource() != nullptr;
    }
    // Gives one string to compare, in call order with single spaces: an entry and an exit read
    // "entered exited", and no calls give an empty string.
    std::string Calls() const
    {
        std::string out;
        for (const auto& c : calls)
            out += (out.empty() ? "" : " ") + c;
        return out;
    }

    // With kKeepOperation as the update answer, the operation returned on entry stays in force as
    // the pointer moves, so a test need only set answer.
    unsigned answer = kDragOperationCopy, updateAnswer = DraggingDestination::kKeepOperation;
    bool prepare = true, perform = true, removeSelf = false;
    std::vector<std::string> calls, files;
    Point location;
    unsigned mask = 0;
    int64_t sequence = 0;
    bool fromThisProcess = false;
    std::shared_ptr<Foundation::IndexSet> rows;
};

// The size matches the 16 by 16 dragging frames used with it. The pixels are never drawn on, since
// the tests look at the window that carries the image and not at its contents.
std::shared_ptr<Graphics::Image> Square()
{
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{16, 16});
    image->AddRepresentation(Graphics::BitmapImageRep::Create(16, 16, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0));
    return image;
}

class RowSource : public View, public DraggingSource {
    QOR_OBJECT(RowSource, View)
public:
    using View::View;
    void MouseDragged(const Event& e) override
    {
        // Further drag events may come while the button is down. Beginning again would return null
        // and overwrite the session kept here.
        if (DraggingSession::Current())
            return;
        auto item = Foundation::Make<PasteboardItem>();
        // The index set travels as a keyed archive, which is the form DropTarget unarchives when
        // it performs the drop.
        item->SetData(*Foundation::KeyedArchiver::ArchivedData(Foundation::Value(Foundation::Make<Foundation::IndexSet>(rows))), kRowsType);
        session = DraggingSession::Begin({{item, MakeRect(0, 0, 16, 16), Square()}}, e,
                                         std::static_pointer_cast<View>(shared_from_this()), nullptr);
    }
    unsigned SourceOperationMaskForDraggingContext(DraggingSession&, DraggingContext context) override
    {
        // The session asks for the mask by context, so a test can allow different operations
        // inside the application and outside it.
        return context == DraggingContext::WithinApplication ? inside : outside;
    }
    void DraggingSessionEndedAt(DraggingSession&, Point, unsigned operation) override { ended.push_back(operation); }

    Foundation::IndexSet rows{1, 2};
    unsigned inside = kDragOperationEvery, outside = kDragOperationCopy;
    // A list and not a single value, so that a second notice for the same drag shows up as an
    // extra element.
    std::vector<unsigned> ended;
    std::shared_ptr<DraggingSession> session;
};

class DraggingTest : public Headless::HeadlessTest {
protected:
    // The windows lie side by side without overlap, at x 0 to 300 and 400 to 700, so a screen
    // point picks out one of them. The centre of the source is (50, 50) in the left window; the
    // centre of the target is (150, 100) in the right one, or (550, 100) on screen.
    DraggingTest()
    {
        left = Foundation::Make<Window>(MakeRect(0, 0, 300, 200));
        right = Foundation::Make<Window>(MakeRect(400, 0, 300, 200));
        source = Foundation::Make<RowSource>(MakeRect(10, 10, 80, 80));
        target = Foundation::Make<DropTarget>(MakeRect(100, 50, 100, 100));
        left->ContentView()->AddSubview(source);
        right->ContentView()->AddSubview(target);
        // Registration is what makes the view a candidate for a drag; being a DraggingDestination
        // is not enough, as the last part of the files test shows.
        RegisterForDraggedTypes(*target, {kRowsType, kFilenamesPboardType});
        left->MakeKeyAndOrderFront();
        right->OrderFront();
    }
    std::shared_ptr<Window> left, right;
    std::shared_ptr<RowSource> source;
    std::shared_ptr<DropTarget> target;
};

} // namespace

TEST_F(DraggingTest, EachOperationReachesTheDestinationAndTheSourceOnce)
{
    // A drop goes through only if the answer lies within the mask of the source. With link and
    // copy allowed, answering link ends in link; with only move allowed, answering copy ends in
    // none, and the target hears an exit instead of prepare. Once prepare has been called, a false
    // from it or from perform stops the sequence there, with neither an exit nor a conclusion.
    const struct {
        const char* what;
        unsigned inside, answer;
        bool prepare, perform;
        unsigned ended;
        const char* calls;
    } cases[] = {
        {"copy", kDragOperationEvery, kDragOperationCopy, true, true, kDragOperationCopy, "entered updated prepare perform conclude"},
        {"move", kDragOperationMove, kDragOperationMove, true, true, kDragOperationMove, "entered updated prepare perform conclude"},
        {"link", kDragOperationLink | kDragOperationCopy, kDragOperationLink, true, true, kDragOperationLink, "entered updated prepare perform conclude"},
        {"generic", kDragOperationEvery, kDragOperationGeneric, true, true, kDragOperationGeneric, "entered updated prepare perform conclude"},
        {"private", kDragOperationPrivate, kDragOperationPrivate, true, true, kDragOperationPrivate, "entered updated prepare perform conclude"},
        {"delete", kDragOperationDelete, kDragOperationDelete, true, true, kDragOperationDelete, "entered updated prepare perform conclude"},
        {"an answer outside the mask", kDragOperationMove, kDragOperationCopy, true, true, kDragOperationNone, "entered updated exited"},
        {"refused", kDragOperationEvery, kDragOperationNone, true, true, kDragOperationNone, "entered updated exited"},
        {"not prepared", kDragOperationEvery, kDragOperationCopy, false, true, kDragOperationNone, "entered updated prepare"},
        {"not performed", kDragOperationEvery, kDragOperationCopy, true, false, kDragOperationNone, "entered updated prepare perform"},
    };
    for (const auto& c : cases) {
        source->inside = c.inside;
        source->ended.clear();
        target->calls.clear();
        target->answer = c.answer;
        target->prepare = c.prepare;
        target->perform = c.perform;
        // Cleared so that rows left by an earlier case cannot satisfy the check below.
        target->rows.reset();
        harness.Drag(source, target, 6);
        EXPECT_EQ(target->Calls(), c.calls) << c.what;
        // Compared as a whole list: a missing notice and a repeated one both fail.
        EXPECT_EQ(source->ended, std::vector<unsigned>{c.ended}) << c.what;
        EXPECT_EQ(target->mask, c.inside) << c.what;
        EXPECT_TRUE(target->fromThisProcess) << c.what;
        // The centre of the target in its own window's coordinates, 100 + 50 and 50 + 50, not the
        // screen point (550, 100).
        EXPECT_EQ(target->location, (Point{150, 100})) << c.what;
        if (c.ended != kDragOperationNone) {
            // An assertion and not an expectation, because the next line dereferences the pointer.
            ASSERT_TRUE(target->rows) << c.what;
            EXPECT_EQ(*target->rows, (Foundation::IndexSet{1, 2})) << c.what;
        }
        // A session left current would make RowSource ignore the drag of the next case.
        EXPECT_FALSE(DraggingSession::Current()) << c.what;
    }
}

TEST_F(DraggingTest, TheImageIsAWindowAboveTheOthersThatFollowsThePointer)
{
    auto item = Foundation::Make<PasteboardItem>();
    // Plain text under the rows type is enough here, because the drag is cancelled and nothing
    // tries to unarchive it.
    item->SetString("x", kRowsType);
    Event down;
    down.type = EventType::LeftMouseDragged;
    down.locationInWindow = {50, 50};
    down.window = left;
    auto session = DraggingSession::Begin({{item, MakeRect(0, 0, 16, 16), Square()}}, down, source, nullptr);
    ASSERT_TRUE(session);
    EXPECT_FALSE(DraggingSession::Begin({{Foundation::Make<PasteboardItem>(), {}, nullptr}}, down, source, nullptr)); // one at a time
    auto image = session->ImageWindow();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->IsVisible());
    EXPECT_EQ(image->Level(), kDraggingImageWindowLevel);
    // The item's frame is in the coordinates of the source view. That view sits at (10, 10) in a
    // window at the screen origin, so (0, 0) becomes (10, 10).
    EXPECT_EQ(image->Frame(), MakeRect(10, 10, 16, 16));
    session->MovedToScreenPoint({550, 100});
    // The image keeps its distance from the pointer. The drag began at (50, 50) with the image at
    // (10, 10), 40 away on both axes, so a pointer at (550, 100) puts it at (510, 60).
    EXPECT_EQ(image->Frame().origin, (Point{510, 60}));
    EXPECT_EQ(target->Calls(), "entered");
    session->Cancel();
    // Cancelling over a destination tells it the drag has left, and the source still gets its one
    // ending, with no operation.
    EXPECT_EQ(target->Calls(), "entered exited");
    EXPECT_FALSE(image->IsVisible());
    EXPECT_EQ(source->ended, std::vector<unsigned>{kDragOperationNone});
}

TEST_F(DraggingTest, ADestinationThatGoesHearsNothingMore)
{
    target->removeSelf = true;
    harness.Drag(source, target, 3);
    // It went while performing: no conclusion, and the drop did nothing.
    EXPECT_EQ(target->Calls(), "entered updated prepare perform");
    // PerformDragOperation returned true, yet the source hears none, because the destination was
    // no longer there afterwards.
    EXPECT_EQ(source->ended, std::vector<unsigned>{kDragOperationNone});

    // Gone before the drop.
    auto second = Foundation::Make<DropTarget>(MakeRect(100, 50, 100, 100));
    // This view takes the place the first target left, so the same screen point now reaches it.
    RegisterForDraggedTypes(*second, {kRowsType});
    right->ContentView()->AddSubview(second);
    auto item = Foundation::Make<PasteboardItem>();
    item->SetString("x", kRowsType);
    Event e;
    e.locationInWindow = {50, 50};
    auto session = DraggingSession::Begin({{item, {}, nullptr}}, e, source, nullptr);
    session->MovedToScreenPoint({550, 100});
    // The session is over this view when it goes. Neither the next move nor the drop may call it,
    // not even with an exit, so its log stays at "entered".
    second->RemoveFromSuperview();
    session->MovedToScreenPoint({551, 100});
    EXPECT_EQ(session->Drop(), kDragOperationNone);
    EXPECT_EQ(second->Calls(), "entered");
    // One element for each of the two drags, the harness one and this one.
    EXPECT_EQ(source->ended, (std::vector<unsigned>{kDragOperationNone, kDragOperationNone}));
}

TEST_F(DraggingTest, GarbledDesktopSequencesArriveWellFormed)
{
    // Covers (50, 50) in the left window and takes only file names, so the foreign drag finds a
    // destination in both windows.
    auto other = Foundation::Make<DropTarget>(MakeRect(10, 10, 100, 100));
    RegisterForDraggedTypes(*other, {kFilenamesPboardType});
    left->ContentView()->AddSubview(other);
    // What another program would offer: a URI list with a CRLF line ending. The target must see it
    // as a plain path, without the scheme or the line ending.
    auto contents = std::make_shared<Headless::MimeData>(std::initializer_list<std::pair<std::string, std::string>>{
        {"text/uri-list", "file:///home/me/one.qh4\r\n"}});
    auto session = DraggingSession::BeginForeign(contents, kDragOperationCopy);
    // Two enters on one window, then another window without an exit from the first.
    session->MovedTo(left, {50, 50});
    session->MovedTo(left, {52, 50});
    // The session itself has to supply the missing exit to the first view before it enters the
    // second.
    session->MovedTo(right, {150, 100});
    // A drop arrives without its own enter: the move before it entered.
    EXPECT_EQ(session->Drop(), kDragOperationCopy);
    EXPECT_EQ(other->Calls(), "entered updated exited");
    EXPECT_EQ(target->Calls(), "entered prepare perform conclude");
    // A foreign session has no source object in this process, so DraggingSource gives null.
    EXPECT_FALSE(target->fromThisProcess);
    EXPECT_EQ(target->files, std::vector<std::string>{"/home/me/one.qh4"});
    // A drop on nothing after a leave does nothing.
    auto again = DraggingSession::BeginForeign(contents, kDragOperationCopy);
    again->MovedTo(right, {150, 100});
    again->ExitedWindow(*right);
    EXPECT_EQ(again->Drop(), kDragOperationNone);
    // Sequence numbers tell drags apart, even two with the same contents.
    EXPECT_NE(again->SequenceNumber(), session->SequenceNumber());
}

TEST_F(DraggingTest, FilesFromTheHarnessArriveAsPaths)
{
    // The space in the name checks that a path comes through the pasteboard unchanged.
    EXPECT_EQ(harness.DragFiles({"/tmp/Rose One.qh4"}, target), kDragOperationCopy);
    EXPECT_EQ(target->files, std::vector<std::string>{"/tmp/Rose One.qh4"});
    EXPECT_EQ(target->Calls(), "entered updated prepare perform conclude");
    // A view that takes other types is passed over.
    UnregisterDraggedTypes(*target);
    target->calls.clear();
    EXPECT_EQ(harness.DragFiles({"/tmp/a"}, target), kDragOperationNone);
    EXPECT_TRUE(target->calls.empty());
}

TEST_F(DraggingTest, ADragNearAScrollViewsEdgeScrollsItOnTheClock)
{
    // The clip shows 200 of the document's 1000 points of height, which leaves room for all the
    // scroll steps below.
    auto scroll = Foundation::Make<ScrollView>(MakeRect(0, 0, 200, 200));
    auto document = Foundation::Make<DropTarget>(MakeRect(0, 0, 200, 1000));
    RegisterForDraggedTypes(*document, {kRowsType});
    scroll->SetDocumentView(document);
    right->ContentView()->AddSubview(scroll);
    auto item = Foundation::Make<PasteboardItem>();
    item->SetString("x", kRowsType);
    Event e;
    e.locationInWindow = {50, 50};
    auto session = DraggingSession::Begin({{item, {}, nullptr}}, e, source, nullptr);
    const double before = scroll->ContentView()->Bounds().origin.y;
    // The pointer is 5 points below the top edge at y 200. It then stays still, so any scrolling
    // after this comes from the clock alone.
    session->MovedTo(right, {100, 195}); // near the top edge of an unflipped clip
    // Three and a half intervals hold exactly three ticks, and the spare half keeps the count
    // clear of rounding at a tick boundary.
    harness.Advance(kDragAutoscrollInterval * 3.5);
    const double after = scroll->ContentView()->Bounds().origin.y;
    EXPECT_DOUBLE_EQ(after - before, 3 * kDragAutoscrollStep);
    EXPECT_GE(document->calls.size(), 4u); // entered, then an update per tick
    // The middle of the clip is 100 points from the top and bottom edges, so scrolling must stop
    // although the drag goes on and the clock still runs.
    session->MovedTo(right, {100, 100});
    harness.Advance(kDragAutoscrollInterval * 3);
    EXPECT_DOUBLE_EQ(scroll->ContentView()->Bounds().origin.y, after);
    session->Cancel();
}
