// The desktop's clipboard and drag and drop under Qt's offscreen platform: model copies
// in QClipboard with lazy data, another program's QMimeData pasted into the model, file
// drops on a surface, and a model drag as a QDrag.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Qt/QtBackend.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorPlatform::AppKit::QtBackend;
using Foundation::MakeRect;

namespace {

// Moves data between the model's pasteboards and drags and Qt's clipboard, mime data and drag
// events, and checks what arrives on the other side. The fixture resets the application, starts an
// offscreen session and opens one window; the small owner, target and source types then play the
// model's part in a transfer. Drops are sent to the window's surface as hand-built Qt events,
// while a model drag is read back from the backend's record of its last desktop drag. Waits run
// the event loop for at most kWait seconds, and the last test uses two real processes on one X
// server.
constexpr double kWait = 10;
constexpr const char kRowsType[] = "com.skeinhub.test.rows";

// Counts how often its bytes are asked for, so a test can tell promised data from data already
// written.
class Owner : public Foundation::Object, public PasteboardOwner {
    QOR_OBJECT(Owner, Foundation::Object)
public:
    void ProvideDataForType(Pasteboard& p, const std::string& type) override
    {
        ++asked;
        p.SetData(bytes, type);
    }
    int asked = 0;
    std::vector<uint8_t> bytes;
};

class FileTarget : public View, public DraggingDestination {
    QOR_OBJECT(FileTarget, View)
public:
    using View::View;
    unsigned DraggingEntered(DraggingInfo&) override { return kDragOperationCopy; }
    bool PerformDragOperation(DraggingInfo& info) override
    {
        // The paths arrive as a property list holding an array. Without one nothing is collected,
        // and the drop still counts as performed.
        const auto paths = info.DraggingPasteboard()->PropertyListForType(kFilenamesPboardType);
        if (paths && paths->Array())
            for (const auto& p : *paths->Array())
                files.push_back(p.AsString());
        return true;
    }
    std::vector<std::string> files;
};

class RowSource : public View, public DraggingSource {
    QOR_OBJECT(RowSource, View)
public:
    using View::View;
    void MouseDragged(const Event& e) override
    {
        // A held button keeps sending drag events; once a session runs they must not begin a
        // second one.
        if (DraggingSession::Current())
            return;
        auto item = Foundation::Make<PasteboardItem>();
        item->SetData(*Foundation::KeyedArchiver::ArchivedData(Foundation::Value(Foundation::Make<Foundation::IndexSet>(Foundation::IndexSet{3, 4}))), kRowsType);
        auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{16, 16});
        image->AddRepresentation(Graphics::BitmapImageRep::Create(16, 16, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0));
        // A null view means window coordinates. The 16 by 16 image starts 8 left of and 8 below
        // the pointer, which centres it there and gives the hot spot (8, 8) that the drag test
        // expects.
        const Point local = ConvertPointFromView(e.locationInWindow, nullptr);
        DraggingSession::Begin({{item, MakeRect(local.x - 8, local.y - 8, 16, 16), image}}, e,
                               std::static_pointer_cast<View>(shared_from_this()), nullptr);
    }
    unsigned SourceOperationMaskForDraggingContext(DraggingSession&, DraggingContext) override { return kDragOperationMove; }
    void DraggingSessionEndedAt(DraggingSession&, Point, unsigned operation) override { ended.push_back(operation); }
    std::vector<unsigned> ended;
};

class DesktopTransferTest : public ::testing::Test {
protected:
    DesktopTransferTest()
    {
        // The shared application is cleared before the session is made, and the window comes last
        // because its surface belongs to the session's backend.
        Application::ResetForTesting();
        session = std::make_unique<OffscreenSession>();
        window = Foundation::Make<Window>(MakeRect(100, 100, 300, 200));
        window->MakeKeyAndOrderFront();
        EXPECT_TRUE(Until([&] { return IsWindowExposed(*window); }));
    }
    ~DesktopTransferTest() override
    {
        // A test that failed halfway can leave a drag running; it ends before its window is
        // closed. The session goes only after the window.
        if (auto s = DraggingSession::Current())
            s->Cancel();
        window->Close();
        window.reset();
        Foundation::RunLoop::Main().InvalidateAllTimers();
        session.reset();
        Application::ResetForTesting();
    }
    bool Until(const std::function<bool()>& done) { return session->ProcessUntil(done, kWait); }
    WindowSurface* Surface() { return Session::Current()->Backend().SurfaceFor(*window); }
    QPoint Centre(const std::shared_ptr<View>& v)
    {
        // For a 100 by 100 view at (20, 20) the centre is (50, 50) in the view and (70, 70) in the
        // content view; ToWidget then gives the surface's own point.
        const Rect b = v->Bounds();
        return Surface()->ToWidget(v->ConvertPointToView({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, nullptr));
    }

    std::unique_ptr<OffscreenSession> session;
    std::shared_ptr<Window> window;
};

} // namespace

TEST(QtDropActions, OperationsAndActionsBothWays)
{
    const struct {
        unsigned mask, actions;
    } cases[] = {
        {kDragOperationNone, 0},
        {kDragOperationCopy, Qt::CopyAction},
        {kDragOperationGeneric, Qt::CopyAction},
        {kDragOperationMove, Qt::MoveAction},
        {kDragOperationPrivate, Qt::MoveAction},
        {kDragOperationDelete, Qt::MoveAction},
        {kDragOperationLink, Qt::LinkAction},
        {kDragOperationEvery, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DropActionsForOperations(c.mask), c.actions) << c.mask;
        // The round trip compares actions, not masks, because several operations share an action:
        // generic becomes CopyAction, and the way back cannot tell it from copy.
        EXPECT_EQ(DropActionsForOperations(OperationsForDropActions(c.actions)), c.actions) << c.mask;
    }
    EXPECT_EQ(DropActionForOperation(kDragOperationNone), unsigned(Qt::IgnoreAction));
    EXPECT_EQ(DropActionForOperation(kDragOperationGeneric), unsigned(Qt::CopyAction));
    // A drop reports a single action, so with both bits set move wins over copy.
    EXPECT_EQ(DropActionForOperation(kDragOperationMove | kDragOperationCopy), unsigned(Qt::MoveAction));
}

TEST_F(DesktopTransferTest, AModelCopyAppearsInTheClipboardWithLazyData)
{
    auto owner = Foundation::Make<Owner>();
    owner->bytes = {'a', 'r', 'c'};
    Pasteboard& general = Pasteboard::General();
    // Only the types are declared here; the owner stands behind them and supplies bytes when a
    // reader asks.
    general.DeclareTypes({kEmbroideryClipboardType, kPasteboardTypeString}, owner);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    const QStringList formats = data->formats();
    EXPECT_TRUE(formats.contains("application/x-skeinhub-embroidery-clipboard")) << formats.join(",").toStdString();
    EXPECT_TRUE(formats.contains("text/plain;charset=utf-8"));
    EXPECT_TRUE(formats.contains("text/plain"));
    EXPECT_EQ(owner->asked, 0);
    // This first read reaches ProvideDataForType, so the count goes from 0 to 1. Listing the
    // formats above must leave it at 0.
    EXPECT_EQ(data->data("application/x-skeinhub-embroidery-clipboard"), QByteArray("arc"));
    EXPECT_EQ(owner->asked, 1);
    EXPECT_FALSE(general.HoldsForeignContents()); // our own write is not another program's

    general.ClearContents();
    general.SetString("plain words");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "plain words");
}

TEST_F(DesktopTransferTest, AnotherProgramsCopyPastesIntoAFieldAndAPrivateReader)
{
    auto field = Foundation::Make<TextField>(MakeRect(20, 80, 200, 24));
    window->ContentView()->AddSubview(field);
    window->MakeFirstResponder(field);
    Pasteboard& general = Pasteboard::General();
    const int64_t before = general.ChangeCount();
    const auto archive = Foundation::KeyedArchiver::ArchivedData(
        Foundation::Value(Foundation::ValueDictionary{{"qh4", Foundation::Value(std::vector<uint8_t>{1, 2, 3})}, {"title", Foundation::Value("Rose")}}));
    ASSERT_TRUE(archive);
    // QClipboard takes ownership of the object in setMimeData, so it is allocated here and not
    // deleted by the test.
    auto* foreign = new QMimeData;
    foreign->setText("pasted");
    // The length is passed explicitly because an archive is binary and may contain zero bytes.
    foreign->setData("application/x-skeinhub-embroidery-clipboard", QByteArray(reinterpret_cast<const char*>(archive->data()), qsizetype(archive->size())));
    QGuiApplication::clipboard()->setMimeData(foreign);
    EXPECT_GT(general.ChangeCount(), before);
    ASSERT_TRUE(general.HoldsForeignContents());
    const auto data = general.DataForType(kEmbroideryClipboardType);
    ASSERT_TRUE(data);
    const auto root = Foundation::UnarchivedObjectOfClasses(Foundation::PropertyListClasses(), *data);
    ASSERT_TRUE(root && root->Dictionary());
    EXPECT_EQ(root->Dictionary()->at("title"), Foundation::Value("Rose"));

    // The field takes the text format of the same clipboard contents whose archive was read above,
    // so one copy serves both readers.
    QTest::keyClick(Surface(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Until([&] { return field->CurrentEditor() && field->CurrentEditor()->Text() == "pasted"; }));
}

TEST_F(DesktopTransferTest, AFileDroppedOnASurfaceReachesTheRegisteredViewAsOnePath)
{
    auto target = Foundation::Make<FileTarget>(MakeRect(50, 50, 100, 100));
    RegisterForDraggedTypes(*target, {kFilenamesPboardType});
    window->ContentView()->AddSubview(target);
    // The drop events keep only a pointer to this object, so it has to outlive all of them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/Rose One.qh4")});
    const QPointF at = Centre(target);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Surface(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Surface(), &move);
    EXPECT_TRUE(move.isAccepted());
    // The source offers copy and link; the target's answer in DraggingEntered settles on copy.
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Surface(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(target->files, std::vector<std::string>{"/tmp/Rose One.qh4"});
    EXPECT_FALSE(DraggingSession::Current());

    // Outside the view the drop is refused.
    QDragEnterEvent elsewhere(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The target begins 50 points in from the left, so x = 5 misses it.
    QCoreApplication::sendEvent(Surface(), &elsewhere);
    QDropEvent missed(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Surface(), &missed);
    EXPECT_FALSE(missed.isAccepted());
    EXPECT_EQ(target->files.size(), 1u);
}

TEST_F(DesktopTransferTest, AModelDragBecomesADesktopDragWithItsFormatsAndActions)
{
    auto source = Foundation::Make<RowSource>(MakeRect(20, 20, 100, 100));
    window->ContentView()->AddSubview(source);
    // The record outlives a single drag, so a new one is recognised by its run count rising above
    // this value.
    const int runs = LastDesktopDrag().runs;
    const QPoint from = Centre(source);
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, from);
    // A move event names no button of its own; the held left button in the second argument is what
    // makes it a drag.
    QMouseEvent moved(QEvent::MouseMove, QPointF(from + QPoint(10, 0)), QPointF(Surface()->mapToGlobal(from + QPoint(10, 0))),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Surface(), &moved);
    ASSERT_TRUE(Until([&] { return LastDesktopDrag().runs > runs; }));
    const DesktopDragRecord& drag = LastDesktopDrag();
    // A type without a desktop format of its own travels under a general prefix followed by the
    // type's name.
    EXPECT_EQ(drag.formats, std::vector<std::string>{"application/x-skeinhub-type.com.skeinhub.test.rows"});
    EXPECT_EQ(drag.supportedActions, unsigned(Qt::MoveAction));
    EXPECT_TRUE(drag.hasPixmap);
    EXPECT_EQ(drag.hotSpotX, 8);
    EXPECT_EQ(drag.hotSpotY, 8);
    // The offscreen desktop drops nowhere: the source hears that once.
    EXPECT_TRUE(Until([&] { return !source->ended.empty(); }));
    // Comparing the whole list also catches a second ending, which a check of the last value would
    // miss.
    EXPECT_EQ(source->ended, std::vector<unsigned>{kDragOperationNone});
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, from);
}

TEST(QtDesktopClipboard, AFormCopiedInOneProcessPastesInASecondThroughX11)
{
    if (!QorTest::HaveTool("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    // libxkbcommon-x11 hands strndup a keymap name without a terminator, which the
    // sanitizer's strict string checks report; the rest of its options stay.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The added option comes last, since the sanitizer lets a later setting override an earlier
    // one. With the variable unset the list simply starts with a colon.
    const std::string env = "env QT_QPA_PLATFORM=xcb ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                            ":strict_string_checks=0' '" + std::string(QOR_UI_DEMO_PROGRAM) + "'";
    // The copying program runs in the background and has its output discarded, so only the pasting
    // program's line is read. The final wait keeps the shell, and with it the X server, up until
    // the copier has ended.
    const auto result = QorTest::RunCommand("xvfb-run -a sh -c \"" + env + " --copy-form 42.5 >/dev/null 2>&1 & " + env +
                                            " --paste-form 2>/dev/null; wait\"");
    EXPECT_NE(result.output.find("length=42.5"), std::string::npos) << result.output;
}
