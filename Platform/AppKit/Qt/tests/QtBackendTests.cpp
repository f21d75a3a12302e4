// The desktop backend under Qt's offscreen platform: the demonstration window's grab
// against its headless picture, clicks and keys through the surface, the loop, menus,
// modal sessions, dialogs, scales and key tables.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/RulerView.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/Qt/KeyTable.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Qt/QtBackend.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/OpenGL/tests/GLTestSupport.h"
#include "Platform/AppKit/tests/TableTestSupport.h"
#include "Platform/AppKit/UIDemo/CubeWindow.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/UIDemo/DemoWindow.h"
#include "Platform/AppKit/UIDemo/ToolWindow.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <QAccessible>
#include <QPointer>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorPlatform::AppKit::QtBackend;

namespace {

// Drives the desktop backend's widgets with Qt input and checks how the model answers, and
// compares what the surfaces show with the headless backend's pixels. A picture test draws its
// scene in a headless harness first, copies the pixels out and lets the harness go before Start
// opens the offscreen session, because both work on the one shared application. Calls that block
// in a modal loop are deferred, and timers set beforehand act on the dialog or menu once it is up.
// Input may reach the model later than the call that sends it, so results are awaited. Some tests
// start the demonstration program as a child process instead.
constexpr double kWait = 30; // seconds: a session-bus round trip under ThreadSanitizer beside a full build takes more than 10

// Opens nothing by itself: the session stays null until Start or OpenDemo runs, so a test can use
// a headless harness first. Until and Surface need the session.
class QtBackendTest : public ::testing::Test {
protected:
    ~QtBackendTest() override
    {
        // The demonstration goes while its backend still exists, then the main loop's timers, then
        // the session; the shared application is reset last so the next test finds a fresh one.
        demo.reset();
        Foundation::RunLoop::Main().InvalidateAllTimers();
        session.reset();
        Application::ResetForTesting();
    }
    void Start()
    {
        // A headless run earlier in the same test may have left state in the shared application,
        // so it is cleared before the backend attaches.
        Application::ResetForTesting();
        session = std::make_unique<OffscreenSession>();
    }
    // The demonstration window shown and painted.
    void OpenDemo()
    {
        Start();
        // The menu is set before the window is shown, so the window's desktop counterpart already
        // has a menu bar when MenuBarIsValidatedOnOpeningAndChoicesRunInTheModel looks for it.
        Application::Shared()->SetMainMenu(Demo::MakeDemoMenu());
        demo = Demo::MakeDemo();
        demo->ShowWindow();
        window = demo->GetWindow();
        ASSERT_TRUE(session->ProcessUntil([&] { return IsWindowExposed(*window); }, kWait));
    }
    WindowSurface* Surface(const Window& w) { return Session::Current()->Backend().SurfaceFor(w); }
    template <class T> std::shared_ptr<T> Get(const std::string& id)
    {
        // The result is null both for an unknown identifier and for a view of another type;
        // callers use the pointer directly, so the identifier has to match the demonstration
        // window's.
        return std::dynamic_pointer_cast<T>(window->ContentView()->ViewWithIdentifier(id));
    }
    // The centre of a view as a point of its window's surface.
    QPoint Centre(const std::shared_ptr<View>& v)
    {
        // Bounds are in the view's own coordinates and may not start at zero when the view is
        // scrolled, hence the origin in the sum. The null target converts to window coordinates,
        // which ToWidget turns into the surface's.
        const Rect b = v->Bounds();
        return Surface(*window)->ToWidget(v->ConvertPointToView({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, nullptr));
    }
    bool Until(const std::function<bool()>& done) { return session->ProcessUntil(done, kWait); }

    std::unique_ptr<OffscreenSession> session;
    std::shared_ptr<Demo::DemoController> demo;
    std::shared_ptr<Window> window;
};

std::vector<uint32_t> HeadlessPicture(double scale, int32_t& width, int32_t& height)
{
    // The harness lives only inside this function. The pixels are returned as a copy, so nothing
    // refers to it once the desktop session starts.
    Headless::Harness::Options o;
    o.backingScale = scale;
    Headless::Harness harness(o);
    Application::Shared()->SetMainMenu(Demo::MakeDemoMenu());
    auto demo = Demo::MakeDemo();
    demo->ShowWindow();
    harness.RunUntilIdle();
    auto w = demo->GetWindow();
    // Draws once more after the loop is idle, so the backing store holds the settled window. Sizes
    // are in pixels: at scale 1 the 640 by 480 window gives 640 by 480.
    w->Display();
    width = w->BackingWidth();
    height = w->BackingHeight();
    return w->BackingStore();
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string. The wait for the defaults file in the
    // session bus test relies on that while the file does not exist yet.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TempFolder()
{
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string. An
    // empty result means that no folder was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "qor-qt-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// Pixels of the surface's grab that differ from a headless picture; all of them when the
// sizes differ.
std::size_t DifferingFromGrab(QWidget& surface, const std::vector<uint32_t>& expected, int32_t w, int32_t h)
{
    // Converted to 32-bit premultiplied ARGB, so that a pixel is one word and can be compared
    // directly with a word of the model's backing store.
    const QImage grab = surface.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The result is at least 1 here, so an empty expected picture still counts as different when
    // the sizes disagree.
    if (grab.width() != w || grab.height() != h)
        return std::max<std::size_t>(expected.size(), 1);
    std::size_t differing = 0;
    for (int y = 0; y < h; ++y) {
        // The image's rows are fetched one at a time because QImage decides their stride, while
        // the expected picture is packed: x = 3, y = 2 at width 640 is element 2 * 640 + 3 = 1283.
        const auto* row = reinterpret_cast<const uint32_t*>(grab.constScanLine(y));
        for (int x = 0; x < w; ++x)
            differing += row[x] != expected[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    }
    return differing;
}

} // namespace

TEST_F(QtBackendTest, GrabEqualsTheHeadlessPicturePixelForPixel)
{
    int32_t w = 0, h = 0;
    // Has to come before OpenDemo, which resets the shared application and puts the desktop
    // session in the harness's place.
    const std::vector<uint32_t> expected = HeadlessPicture(1, w, h);
    OpenDemo();
    EXPECT_EQ(DifferingFromGrab(*Surface(*window), expected, w, h), 0u);
    // Model coordinates stay in points: the surface is the window's size.
    EXPECT_EQ(Surface(*window)->size(), QSize(640, 480));
}

// Drawing code that draws into the thread's current context finds the view's under Qt too.
TEST_F(QtBackendTest, TheDrawingContextIsCurrentInsideDrawRect)
{
    struct CurrentProbe : View {
        using View::View;
        void DrawRect(const Rect&, Graphics::GraphicsContext& ctx) override
        {
            ++draws;
            // The flag stays set once any draw has seen its own context. Addresses are compared,
            // so an equal but different context would not do.
            sawOwnContext = sawOwnContext || Graphics::GraphicsContext::CurrentContext().get() == &ctx;
        }
        int draws = 0;
        bool sawOwnContext = false;
    };
    OpenDemo();
    auto probe = std::make_shared<CurrentProbe>(Foundation::MakeRect(5, 5, 40, 40));
    window->ContentView()->AddSubview(probe);
    window->Display();
    EXPECT_TRUE(Until([&] { return probe->draws > 0; }));
    EXPECT_TRUE(probe->sawOwnContext);
    // Outside drawing nothing may stay current, or later code would draw into a context whose
    // window is finished.
    EXPECT_EQ(Graphics::GraphicsContext::CurrentContext(), nullptr);
}

// The OpenGL view's frames reach the desktop through the same backing store.
TEST_F(QtBackendTest, CubeGrabEqualsItsHeadlessPicturePixelForPixel)
{
    if (QorTest::GLSkipped())
        GTEST_SKIP() << "QOR_NO_GL is set";
    // Called before either backend draws, so both pictures come from the same kind of renderer and
    // can match to the pixel.
    QorTest::UseSoftwareGL();
    std::vector<uint32_t> expected;
    int32_t w = 0, h = 0;
    {
        Headless::Harness harness;
        auto cube = Demo::MakeCube();
        cube->ShowWindow();
        harness.RunUntilIdle();
        auto win = cube->GetWindow();
        win->Display();
        // An OpenGL failure would leave a picture without the cube, so the view's own error is
        // checked before the pixels are kept.
        ASSERT_TRUE(cube->cube->LastError().empty()) << cube->cube->LastError();
        w = win->BackingWidth();
        h = win->BackingHeight();
        expected = win->BackingStore();
        win->Close();
    }
    Start();
    auto cube = Demo::MakeCube();
    cube->ShowWindow();
    auto win = cube->GetWindow();
    ASSERT_TRUE(session->ProcessUntil([&] { return IsWindowExposed(*win); }, kWait));
    // A window can be exposed before the OpenGL view has delivered anything; at least one frame
    // must have been shown for the comparison to mean something.
    ASSERT_GT(cube->cube->FramesShown(), 0u);
    EXPECT_EQ(DifferingFromGrab(*Surface(*win), expected, w, h), 0u);
    win->Close();
}

// The table of threads with a row's tool tip showing: the window and the tip each equal
// their headless pictures.
TEST_F(QtBackendTest, TableWithItsToolTipEqualsTheHeadlessPicturesPixelForPixel)
{
    struct Picture {
        std::vector<uint32_t> pixels;
        int32_t width = 0, height = 0;
    };
    // Draws first and then copies the pixels, so the result stays valid after the window and its
    // harness are gone.
    const auto picture = [](Window& w) {
        w.Display();
        return Picture{w.BackingStore(), w.BackingWidth(), w.BackingHeight()};
    };
    Picture window, tip;
    {
        Headless::Harness harness;
        QorTest::ThreadTableScene scene;
        // Resting on row 1 and moving the harness's clock on by one second brings up the tip
        // without a real wait.
        harness.MoveMouseTo(scene.table, scene.RowPoint(1));
        harness.Advance(1.0);
        ASSERT_EQ(VisibleToolTip(), "Thread Amber 1137");
        window = picture(*scene.window);
        tip = picture(*ToolTipWindow());
        // The tip's window belongs to the headless run, so it is hidden before the harness ends
        // and the desktop session starts.
        HideToolTip();
    }
    Start();
    QorTest::ThreadTableScene scene;
    ASSERT_TRUE(Until([&] { return IsWindowExposed(*scene.window); }));
    auto* surface = Surface(*scene.window);
    // The same point of the same row as in the headless run, converted from the table to the
    // window and then to the surface. Here the tip comes up in real time, so its window is
    // awaited.
    QTest::mouseMove(surface, surface->ToWidget(scene.table->ConvertPointToView(scene.RowPoint(1), nullptr)));
    ASSERT_TRUE(Until([&] { return ToolTipWindow() && IsWindowExposed(*ToolTipWindow()); }));
    EXPECT_EQ(VisibleToolTip(), "Thread Amber 1137");
    EXPECT_EQ(DifferingFromGrab(*surface, window.pixels, window.width, window.height), 0u);
    EXPECT_EQ(DifferingFromGrab(*Surface(*ToolTipWindow()), tip.pixels, tip.width, tip.height), 0u);
    // The tip never took the focus from the table's window.
    EXPECT_TRUE(scene.window->IsKeyWindow());
    HideToolTip();
    scene.window->Close();
}

TEST_F(QtBackendTest, ClicksToggleTheCheckBoxAndTypedTextCommitsThroughTheFormatter)
{
    OpenDemo();
    auto* surface = Surface(*window);
    // The first click turns the field off and the second turns it on again, which the typing below
    // needs. Waiting in between keeps the two toggles apart.
    QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(Get<View>("editable")));
    EXPECT_TRUE(Until([&] { return !demo->model->FieldEnabled(); }));
    QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(Get<View>("editable")));
    EXPECT_TRUE(Until([&] { return demo->model->FieldEnabled(); }));

    QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(Get<View>("length")));
    // Selects the present text, so that what is typed replaces it instead of being added to it.
    QTest::keyClick(surface, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(surface, "12.5");
    QTest::keyClick(surface, Qt::Key_Return);
    EXPECT_TRUE(Until([&] { return demo->model->Length() == 12.5; }));

    // A refusal keeps the value and raises the formatter's message as a sheet.
    QTest::keyClick(surface, Qt::Key_A, Qt::ControlModifier);
    // The value is far beyond the largest double, about 1.8e308, so the formatter has to refuse
    // it. Tab ends the editing and triggers the check.
    QTest::keyClicks(surface, "1e999");
    QTest::keyClick(surface, Qt::Key_Tab);
    ASSERT_TRUE(Until([&] { return window->AttachedSheet() != nullptr; }));
    EXPECT_EQ(demo->model->Length(), 12.5);
    auto sheet = window->AttachedSheet();
    EXPECT_TRUE(Until([&] { return IsWindowExposed(*sheet); }));
    // A window-modal dialog hanging from the top centre of its parent.
    EXPECT_EQ(Surface(*sheet)->window()->windowModality(), Qt::WindowModal);
    // MaxY is the top edge because the model's y axis points up. Equal tops and equal horizontal
    // centres mean that the sheet hangs from the middle of the window's upper edge.
    EXPECT_EQ(sheet->Frame().MaxY(), window->Frame().MaxY());
    EXPECT_EQ(sheet->Frame().origin.x + sheet->Frame().size.width / 2, window->Frame().origin.x + window->Frame().size.width / 2);
    QTest::keyClick(Surface(*sheet), Qt::Key_Return);
    EXPECT_TRUE(Until([&] { return !window->AttachedSheet(); }));
}

TEST_F(QtBackendTest, ModelTimerAndDispatchJobRunUnderTheApplication)
{
    Start();
    int fired = 0;
    // The timer stops itself at the third firing. Otherwise the count could pass 3 between two
    // checks and the wait below would never see its condition.
    auto timer = Foundation::Timer::Scheduled(0.01, true, [&](Foundation::Timer& t) {
        if (++fired == 3)
            t.Invalidate();
    });
    // Written on a worker thread and therefore atomic. The other flag is set by a job on the main
    // thread, where the wait also reads it, and can be a plain bool.
    std::atomic<bool> worked{false};
    bool back = false;
    Foundation::DispatchAsyncGlobal([&] {
        worked = true;
        Foundation::DispatchAsyncMain([&] { back = true; });
    });
    EXPECT_TRUE(Until([&] { return fired == 3 && back; }));
    EXPECT_TRUE(worked);
}

TEST_F(QtBackendTest, MenuBarIsValidatedOnOpeningAndChoicesRunInTheModel)
{
    OpenDemo();
    auto* bar = Surface(*window)->window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* view = nullptr;
    QMenu* edit = nullptr;
    // The menus are found by title in the bar; a missing one leaves its pointer null and stops the
    // test at the assertion below.
    for (QAction* a : bar->actions()) {
        if (a->text() == "View")
            view = a->menu();
        if (a->text() == "Edit")
            edit = a->menu();
    }
    ASSERT_TRUE(view && edit);
    // Matches the beginning of the text only, since a title is followed by a tab and its key, and
    // the undo item adds the name of the change: "Undo" finds "Undo Length\tCtrl+Z".
    auto action = [](QMenu* m, const QString& start) -> QAction* {
        for (QAction* a : m->actions())
            if (a->text().startsWith(start))
                return a;
        return nullptr;
    };
    // The signal that Qt sends on opening a menu; the model validates its items in answer to it.
    // The zoom is still 1, so there is nothing to reset.
    emit view->aboutToShow();
    ASSERT_NE(action(view, "Reset Zoom"), nullptr);
    EXPECT_FALSE(action(view, "Reset Zoom")->isEnabled());
    EXPECT_EQ(action(view, "Reset Zoom")->text(), "Reset Zoom\tCtrl+0");
    // Shown, never registered: the model keeps its key equivalents.
    EXPECT_TRUE(action(view, "Reset Zoom")->shortcut().isEmpty());
    demo->canvas->SetZoom(2);
    // The item's state dates from the last opening. After the zoom changes the signal has to come
    // again before the item is enabled.
    emit view->aboutToShow();
    ASSERT_TRUE(action(view, "Reset Zoom")->isEnabled());
    action(view, "Reset Zoom")->trigger();
    EXPECT_TRUE(Until([&] { return demo->canvas->Zoom() == 1; }));

    // The length goes from 25 to 40, which gives the undo item something to name. Nothing has been
    // undone yet, so Redo stays disabled.
    demo->model->SetLength(40);
    emit edit->aboutToShow();
    ASSERT_NE(action(edit, "Undo"), nullptr);
    EXPECT_EQ(action(edit, "Undo")->text(), "Undo Length\tCtrl+Z");
    EXPECT_EQ(action(edit, "Redo")->text(), "Redo\tCtrl+Shift+Z");
    EXPECT_FALSE(action(edit, "Redo")->isEnabled());
    // Ctrl+Z reaches the model's key equivalent once.
    QTest::keyClick(Surface(*window), Qt::Key_Z, Qt::ControlModifier);
    // A single undo brings 40 back to 25. Had the menu item registered the shortcut too, Qt could
    // have taken the key before the model.
    EXPECT_TRUE(Until([&] { return demo->model->Length() == 25; }));
}

TEST_F(QtBackendTest, DuringAModalSessionOnlyTheModalWindowTakesInput)
{
    OpenDemo();
    auto panel = Make<Panel>(Foundation::MakeRect(300, 300, 200, 100), kTitledWindowMask);
    auto ok = std::make_shared<Button>(Foundation::MakeRect(100, 20, 80, 28));
    ok->SetTitle("OK");
    panel->ContentView()->AddSubview(ok);
    struct Stopper : Object {
        QOR_OBJECT(Stopper, Object)
    public:
        static void Describe(ClassBuilder<Stopper>& c)
        {
            // The code 7 has no meaning beyond being recognisable: RunModalForWindow must return
            // exactly this number.
            c.Action("stop:", [](Stopper&, const std::shared_ptr<Object>&) { Application::Shared()->StopModalWithCode(7); });
        }
    };
    auto stopper = Make<Stopper>();
    ok->SetTarget(stopper);
    ok->SetAction(Sel("stop:"));

    long code = 0;
    bool ran = false;
    // The count belongs to the backend and may already be above zero, so only its growth is
    // checked at the end.
    const std::size_t beeps = Session::Current()->Backend().BeepCount();
    // Qt input arrives inside the model's modal loop; the test acts from timers.
    QTimer::singleShot(100, [&] {
        // Both acts aim at the window behind the panel: a click on its check box and a request to
        // close it. Neither may have an effect while the panel is modal.
        QTest::mouseClick(Surface(*window), Qt::LeftButton, {}, Centre(Get<View>("editable")));
        Surface(*window)->window()->close();
    });
    // Comes well after the blocked input at 100 ms, so that input is tried while the session still
    // runs; this click then ends it.
    QTimer::singleShot(400, [&] {
        const Rect b = ok->Bounds();
        QTest::mouseClick(Surface(*panel), Qt::LeftButton, {},
                          Surface(*panel)->ToWidget(ok->ConvertPointToView({b.size.width / 2, b.size.height / 2}, nullptr)));
    });
    // The call blocks until the panel is stopped, so it is deferred into the loop that Until runs.
    // The locals captured by reference live on because the test waits for the flag.
    Session::Defer([&] {
        code = Application::Shared()->RunModalForWindow(panel);
        ran = true;
    });
    ASSERT_TRUE(Until([&] { return ran; }));
    EXPECT_EQ(code, 7);
    // The box is still checked and the window still open, so the click and the close request were
    // both refused; the beeps show that the refusal was signalled.
    EXPECT_TRUE(demo->model->FieldEnabled());
    EXPECT_TRUE(window->IsVisible());
    EXPECT_GT(Session::Current()->Backend().BeepCount(), beeps);
}

TEST_F(QtBackendTest, TrackingLoopsTakeTheirEventsFromTheDesktopInsideANestedLoop)
{
    OpenDemo();
    auto* surface = Surface(*window);
    const QPoint at = Centre(Get<View>("scroll"));
    QTimer::singleShot(100, [&] {
        surface->window()->close(); // refused while tracking
        QTest::mouseMove(surface, at + QPoint(5, 0));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at + QPoint(10, 0));
    });
    std::optional<Event> up;
    bool done = false;
    Session::Defer([&] {
        // Asks only for a mouse-up in the event tracking mode and takes it off the queue. The move
        // that the timer sends first does not match the mask, and the deadline ends the call if no
        // release comes.
        up = Application::Shared()->NextEvent(EventMask(EventType::LeftMouseUp), Foundation::Clock::Current().Now() + kWait,
                                               Foundation::RunLoopMode::EventTracking, true);
        done = true;
    });
    ASSERT_TRUE(Until([&] { return done; }));
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->type, EventType::LeftMouseUp);
    // The release was sent 10 points to the right of the centre, so the event must carry that
    // place and not the one of the earlier move.
    EXPECT_EQ(up->locationInWindow.x, surface->ToModel(QPointF(at + QPoint(10, 0))).x);
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(QtBackendTest, PopUpMenusRunAtTheControlAndSendTheChoice)
{
    OpenDemo();
    // Set before the click, because the menu runs its own loop and the choice has to be made from
    // inside it.
    QTimer::singleShot(150, [] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* a : popup->actions())
                if (a->text() == "in") {
                    // Making the item active and pressing Return takes the keyboard's way through
                    // the menu, so no item position is needed.
                    popup->setActiveAction(a);
                    QTest::keyClick(popup, Qt::Key_Return);
                }
    });
    QTest::mouseClick(Surface(*window), Qt::LeftButton, {}, Centre(Get<View>("unit")));
    // The length starts at 25 mm, and 25 / 25.4 is 0.984, shown as 0.98 inches. The field changes
    // only if the choice reached the model.
    EXPECT_TRUE(Until([&] { return Get<TextField>("length")->DisplayedText() == "0.98"; }));
}

TEST_F(QtBackendTest, ContextMenusWithSubmenusAnswerTheChosenItem)
{
    Start();
    struct Counter : Object {
        QOR_OBJECT(Counter, Object)
    public:
        static void Describe(ClassBuilder<Counter>& c)
        {
            // Counting the calls shows that the choice is sent once; the wait below asks for
            // exactly 1.
            c.Action("satin:", [](Counter& k, const std::shared_ptr<Object>&) { ++k.satins; });
        }
        int satins = 0;
    };
    auto counter = Make<Counter>();
    auto menu = Make<Menu>("Context");
    auto sub = Make<Menu>("Stitch");
    auto satin = sub->AddItem("Satin", Sel("satin:"));
    satin->SetTarget(counter);
    auto rep = Graphics::BitmapImageRep::Create(8, 8, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    ASSERT_NE(rep, nullptr);
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{8, 8});
    image->AddRepresentation(rep);
    satin->SetImage(image);
    // The item carries an empty selector because its only task is to open the submenu.
    auto stitch = Make<MenuItem>("Stitch", Selector{});
    stitch->SetSubmenu(sub);
    menu->AddItem(stitch);
    auto w = Make<Window>(Foundation::MakeRect(100, 100, 200, 150), kTitledWindowMask);
    auto area = std::make_shared<View>(Foundation::MakeRect(0, 0, 200, 150));
    area->SetMenu(menu);
    w->ContentView()->AddSubview(area);
    w->MakeKeyAndOrderFront();
    ASSERT_TRUE(Until([&] { return IsWindowExposed(*w); }));
    bool icon = false;
    // Works on whichever popup is active at the time, so the same helper serves the menu and then
    // its submenu. Without a matching popup or title it does nothing, and the wait at the end
    // fails.
    auto pick = [&](const QString& title, Qt::Key key) {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* a : popup->actions())
                if (a->text() == title) {
                    // Each pick overwrites the flag, so after both it describes "Satin", the item
                    // that was given an image.
                    icon = !a->icon().isNull();
                    popup->setActiveAction(a);
                    QTest::keyClick(popup, key);
                }
    };
    // The Right key opens the submenu at 150 ms. The second timer leaves it time to become the
    // active popup before "Satin" is chosen in it.
    QTimer::singleShot(150, [&] { pick("Stitch", Qt::Key_Right); });
    QTimer::singleShot(300, [&] { pick("Satin", Qt::Key_Return); });
    QTest::mouseClick(Surface(*w), Qt::RightButton, {}, QPoint(100, 75));
    EXPECT_TRUE(Until([&] { return counter->satins == 1; }));
    EXPECT_TRUE(icon); // item images become icons
}

TEST_F(QtBackendTest, FileDialogAnswersKeepNamesThatAreNotUtf8)
{
    OpenDemo();
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    // The bytes 0xFF and 0xFE cannot occur in UTF-8, so this name has no exact form as text,
    // though the file system accepts it.
    const std::string name = folder + "/rose-\xff\xfe.qh4";
    std::ofstream(name) << "x";
    auto panel = Make<SavePanel>();
    QTimer::singleShot(200, [&] {
        if (QFileDialog* d = Session::Current()->Backend().FileDialog()) {
            // The toolkit holds names as text: the name shows with replacement characters.
            d->setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
            // The name is entered as a user would see it, already decoded by Qt. The panel has to
            // find the original bytes again from that.
            if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(QFile::decodeName("rose-\xff\xfe.qh4"));
            // done is protected in QFileDialog but public in QDialog, so the call goes through the
            // base class; it is virtual and still runs the dialog's own version.
            static_cast<QDialog*>(d)->done(QDialog::Accepted);
        }
    });
    // -1 marks a panel that is still running; the wait ends as soon as RunModal has returned some
    // other code.
    long code = -1;
    Session::Defer([&] { code = panel->RunModal(); });
    EXPECT_TRUE(Until([&] { return code != -1; }));
    EXPECT_EQ(code, kModalResponseOK);
    // The path is compared byte by byte with the file's real name, so a replacement character in
    // it would fail.
    EXPECT_EQ(panel->URL(), name);

    // The demonstration's open panel opens the file by its bytes.
    QTimer::singleShot(200, [&] {
        if (QFileDialog* d = Session::Current()->Backend().FileDialog()) {
            d->setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
            if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(QFile::decodeName("rose-\xff\xfe.qh4"));
            // accept is protected in QFileDialog, so it is called by name through the meta object.
            // This takes the dialog's normal way out, with its checks of the chosen file.
            QMetaObject::invokeMethod(d, "accept");
        }
    });
    // The button opens its panel from the click; the timer above is already waiting to answer it.
    QTest::mouseClick(Surface(*window), Qt::LeftButton, {}, Centre(Get<View>("open")));
    EXPECT_TRUE(Until([&] { return !demo->lastOpened.empty(); }));
    EXPECT_EQ(demo->lastOpened, name);
    std::filesystem::remove_all(folder);
}

TEST_F(QtBackendTest, TheFolderPanelsPromptAndNoNewFolderReachTheToolkitsDialog)
{
    Start();
    auto panel = Make<OpenPanel>();
    panel->SetCanChooseFiles(false);
    panel->SetCanChooseDirectories(true);
    panel->SetCanCreateDirectories(false);
    panel->SetPrompt("Choose folder");
    QString accept;
    bool directories = false, readOnly = false;
    QTimer::singleShot(200, [&] {
        if (QFileDialog* d = Session::Current()->Backend().FileDialog()) {
            // The dialog exists only while the panel runs, so its settings are copied to locals
            // here and checked after RunModal returns.
            accept = d->labelText(QFileDialog::Accept);
            directories = d->fileMode() == QFileDialog::Directory;
            readOnly = d->testOption(QFileDialog::ReadOnly);
            // The dialog is rejected whatever was found, since the deferred RunModal would
            // otherwise not return.
            static_cast<QDialog*>(d)->done(QDialog::Rejected);
        }
    });
    long code = -1;
    Session::Defer([&] { code = panel->RunModal(); });
    EXPECT_TRUE(Until([&] { return code != -1; }));
    EXPECT_EQ(code, kModalResponseCancel);
    EXPECT_EQ(accept, "Choose folder");
    EXPECT_TRUE(directories);
    EXPECT_TRUE(readOnly);
}

TEST_F(QtBackendTest, AccessoryViewsShowAsACanvasInTheToolkitsDialog)
{
    Start();
    auto panel = Make<SavePanel>();
    auto keep = std::make_shared<Button>(Foundation::MakeRect(0, 0, 160, 24), ButtonType::Switch);
    keep->SetTitle("Keep stitches");
    auto accessory = std::make_shared<View>(Foundation::MakeRect(0, 0, 200, 40));
    accessory->AddSubview(keep);
    panel->SetAccessoryView(accessory);
    std::size_t canvases = 0, topLevelCanvases = 0;
    QTimer::singleShot(200, [&] {
        if (QFileDialog* d = Session::Current()->Backend().FileDialog()) {
            // Adds 1 for each child that is a surface. The accessory must account for exactly one,
            // placed inside the toolkit's dialog.
            for (QWidget* w : d->findChildren<QWidget*>())
                canvases += dynamic_cast<WindowSurface*>(w) != nullptr;
            // Looks through the other visible top-level windows as well: an accessory shown in a
            // desktop window of its own would turn up here.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != d && top->isVisible())
                    for (QWidget* w : top->findChildren<QWidget*>())
                        topLevelCanvases += dynamic_cast<WindowSurface*>(w) != nullptr;
            static_cast<QDialog*>(d)->done(QDialog::Rejected);
        }
    });
    long code = -1;
    Session::Defer([&] { code = panel->RunModal(); });
    EXPECT_TRUE(Until([&] { return code != -1; }));
    EXPECT_EQ(code, kModalResponseCancel);
    EXPECT_EQ(canvases, 1u);
    EXPECT_EQ(topLevelCanvases, 0u); // no window of its own
    // The model window that carried the accessory must leave the application's list once the panel
    // has closed.
    EXPECT_TRUE(Until([&] { return Application::Shared()->Windows().empty(); }));
}

TEST_F(QtBackendTest, ColourWellOrdersTheDesktopColourDialog)
{
    OpenDemo();
    QTest::mouseClick(Surface(*window), Qt::LeftButton, {}, Centre(Get<View>("thread")));
    // The dialog is created on demand, so the pointer is tested before its visibility.
    EXPECT_TRUE(Until([&] { return Session::Current()->Backend().ColorDialog() && Session::Current()->Backend().ColorDialog()->isVisible(); }));
    Session::Current()->Backend().ColorDialog()->setCurrentColor(QColor::fromRgbF(0, 0.5f, 1, 1));
    auto well = Get<ColorWell>("thread");
    // Green has the wider tolerance because 0.5 has no exact value in eight bits: 128 / 255 is
    // about 0.502, which is within 0.01 but not within 0.001. Blue at 1 is exact.
    EXPECT_TRUE(Until([&] { return std::abs(well->Color().blue - 1) < 1e-3 && std::abs(well->Color().green - 0.5) < 1e-2; }));
}

TEST_F(QtBackendTest, WheelGesturesCursorsAndInputMethodsReachTheModel)
{
    OpenDemo();
    auto* surface = Surface(*window);
    // The canvas's superview is the clip view; scrolling moves the origin of its bounds, so that
    // is what the wheel must change.
    auto clip = std::dynamic_pointer_cast<View>(demo->canvas->Superview());
    ASSERT_NE(clip, nullptr);
    const double before = clip->Bounds().origin.y;
    const QPointF at = Centre(Get<View>("scroll"));
    // Qt counts 120 units for one notch of a common wheel, so 240 is two notches. The pixel
    // distance is left empty, as it is for wheels that report only angles.
    QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &wheel);
    EXPECT_TRUE(Until([&] { return clip->Bounds().origin.y != before; }));

    // The gesture's value is a relative change: from zoom 1, a value of 0.5 gives 1 * (1 + 0.5) =
    // 1.5.
    QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 0, at, at, surface->mapToGlobal(at), 0.5,
                             QPointF());
    QApplication::sendEvent(surface, &zoom);
    EXPECT_TRUE(Until([&] { return demo->canvas->Zoom() == 1.5; }));

    // The canvas asks for a cross cursor, and the move over it has to set that on the surface.
    QTest::mouseMove(surface, at.toPoint());
    EXPECT_TRUE(Until([&] { return surface->cursor().shape() == Qt::CrossCursor; }));
    // Image cursors keep their hot spot.
    auto rep = Graphics::BitmapImageRep::Create(16, 16, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    ASSERT_NE(rep, nullptr);
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{16, 16});
    image->AddRepresentation(rep);
    auto pin = std::make_shared<Cursor>("Pin", image, Foundation::Point{3, 4});
    pin->Set();
    EXPECT_EQ(surface->cursor().hotSpot(), QPoint(3, 4));
    EXPECT_EQ(surface->cursor().pixmap().size(), QSize(16, 16));
    // Set before hiding, so that Unhide has a known cursor to go back to.
    Cursor::Crosshair()->Set();
    Cursor::Hide();
    EXPECT_EQ(surface->cursor().shape(), Qt::BlankCursor);
    Cursor::Unhide();
    EXPECT_EQ(surface->cursor().shape(), Qt::CrossCursor);

    // Input methods: marked text, then the committed text, with the caret answered.
    QTest::mouseClick(surface, Qt::LeftButton, {}, Centre(Get<View>("length")));
    QTest::keyClick(surface, Qt::Key_A, Qt::ControlModifier);
    // Preedit text is provisional; the field's editor has to show it as marked text. The field's
    // contents were selected just before, so it replaces them.
    QInputMethodEvent preedit("3", {});
    QApplication::sendEvent(surface, &preedit);
    auto field = Get<TextField>("length");
    EXPECT_TRUE(Until([&] { return field->CurrentEditor() && field->CurrentEditor()->HasMarkedText(); }));
    QInputMethodEvent commit;
    // The committed text takes the place of the marked "3". If the mark were kept as ordinary
    // text, the field would read "337".
    commit.setCommitString("37");
    QApplication::sendEvent(surface, &commit);
    EXPECT_TRUE(Until([&] { return field->CurrentEditor() && field->CurrentEditor()->Text() == "37"; }));
    // Called through QWidget, where the function is public. The answer is in the surface's
    // coordinates, where an input method places its window.
    const QRect caret = static_cast<QWidget*>(surface)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(surface->rect().contains(caret.center()));
    // The rectangle is 100 by 24 around the field's centre, so the caret has to be in the field
    // itself and not merely somewhere on the surface.
    EXPECT_TRUE(QRect(Centre(Get<View>("length")) - QPoint(50, 12), QSize(100, 24)).contains(caret.center()));

    const auto screens = Application::Shared()->Screens();
    ASSERT_FALSE(screens.empty());
    EXPECT_GT(screens.front().frame.size.width, 0);
}

// A window of a radio matrix, a scrolled document under rulers and a text view with
// a selection, the same on either backend.
std::shared_ptr<Window> MatrixRulersAndTextWindow()
{
    auto w = Make<Window>(Foundation::MakeRect(100, 100, 420, 260));
    auto matrix = Make<Matrix>(Foundation::MakeRect(10, 170, 100, 60), MatrixMode::Radio);
    // Prototype and cell size are in place before RenewRows makes the three cells, which then only
    // need their titles.
    matrix->SetPrototype(Make<ButtonCell>("", ButtonType::Radio));
    matrix->SetCellSize({90, 20});
    matrix->RenewRows(3, 1);
    for (std::size_t i = 0; i < 3; ++i)
        matrix->Cells()[i]->SetTitle(std::vector<std::string>{"Satin", "Fill", "Running"}[i]);
    matrix->SelectCellAtRowColumn(1, 0);
    auto document = Make<ScrollView>(Foundation::MakeRect(10, 10, 200, 150));
    document->SetHasVerticalScroller(true);
    // The document is far larger than its 200 by 150 scroll view, so the rulers and the scroller
    // have something to measure.
    document->SetDocumentView(Make<View>(Foundation::MakeRect(0, 0, 1920, 1000)));
    document->SetHasHorizontalRuler(true);
    document->SetHasVerticalRuler(true);
    document->SetRulersVisible(true);
    document->HorizontalRulerView()->SetMeasurementUnits(kRulerUnitMillimetres);
    document->HorizontalRulerView()->AddMarker(Make<RulerMarker>(40.0));
    std::shared_ptr<TextView> text;
    // Returns the scroll view, which goes into the window, and hands out the text view inside it
    // through the pointer.
    auto scroll = MakeScrollableTextView(Foundation::MakeRect(220, 10, 190, 240), &text);
    text->SetString("Thread colours for the hoop, wrapped at the width of the view.\nSecond line");
    // The first seven characters are "Thread ", so the selection begins at "colours" and runs for
    // 30 characters, to the space after "wrapped".
    text->SetSelectedRange({7, 30});
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{matrix, document, scroll})
        w->ContentView()->AddSubview(v);
    return w;
}

TEST_F(QtBackendTest, MatrixRulersAndTextGrabEqualsTheHeadlessPicture)
{
    // Declared outside the block so that the pixels survive it. The harness and its window end
    // with the block, before Start resets the application.
    std::vector<uint32_t> expected;
    int32_t w = 0, h = 0;
    {
        Headless::Harness harness;
        auto window = MatrixRulersAndTextWindow();
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        window->Display();
        expected = window->BackingStore();
        w = window->BackingWidth();
        h = window->BackingHeight();
    }
    Start();
    auto window = MatrixRulersAndTextWindow();
    window->MakeKeyAndOrderFront();
    ASSERT_TRUE(session->ProcessUntil([&] { return IsWindowExposed(*window); }, kWait));
    EXPECT_EQ(DifferingFromGrab(*Surface(*window), expected, w, h), 0u);
}

TEST_F(QtBackendTest, InputMethodsReachAMultiLineTextView)
{
    Start();
    auto w = Make<Window>(Foundation::MakeRect(100, 100, 300, 200));
    std::shared_ptr<TextView> text;
    w->ContentView()->AddSubview(MakeScrollableTextView(Foundation::MakeRect(10, 10, 280, 180), &text));
    w->MakeKeyAndOrderFront();
    ASSERT_TRUE(session->ProcessUntil([&] { return IsWindowExposed(*w); }, kWait));
    // Input method events go to the first responder, so the text view has to hold that place
    // before any are sent.
    ASSERT_TRUE(w->MakeFirstResponder(text));
    text->SetString("line\n");
    auto* surface = Surface(*w);
    // Qt asks this to decide whether an input method may be used. It has to be true while an
    // editable text is the first responder and, at the end of the test, false for a read-only one.
    EXPECT_TRUE(static_cast<QWidget*>(surface)->inputMethodQuery(Qt::ImEnabled).toBool());
    QInputMethodEvent preedit("ka", {});
    QApplication::sendEvent(surface, &preedit);
    // Both letters of the provisional text are marked, after the line that was already there.
    EXPECT_TRUE(Until([&] { return text->MarkedRange().length == 2; }));
    QInputMethodEvent commit;
    commit.setCommitString("\xE3\x81\x8B");
    QApplication::sendEvent(surface, &commit);
    // The committed character replaces the two marked letters and leaves the earlier line alone.
    // An empty marked range shows that the composition is over.
    EXPECT_TRUE(Until([&] { return text->String() == "line\n\xE3\x81\x8B" && text->MarkedRange().length == 0; }));
    const QRect caret = static_cast<QWidget*>(surface)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(surface->rect().contains(caret.center()));
    text->SetEditable(false);
    EXPECT_FALSE(static_cast<QWidget*>(surface)->inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(QtBackendTest, FramesTitlesLevelsAndActivationFollowTheModel)
{
    Start();
    // The screen's height turns the model's upward y into the desktop's downward one. A frame at y
    // = 50 that is 200 tall has its top 250 above the bottom, so its desktop y is the height minus
    // 250.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto doc = Make<Window>(Foundation::MakeRect(100, 50, 300, 200), kTitledWindowMask | kResizableWindowMask);
    doc->SetTitle("Rose");
    doc->MakeKeyAndOrderFront();
    auto* surface = Surface(*doc);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(Until([&] { return IsWindowExposed(*doc); }));
    // Bottom-left model coordinates against the desktop's top-left ones.
    EXPECT_EQ(QRect(surface->mapToGlobal(QPoint(0, 0)), surface->size()), QRect(100, screen.height() - 250, 300, 200));
    // "[*]" places the desktop's edited mark.
    EXPECT_EQ(surface->window()->windowTitle(), "Rose[*]");
    // Later changes of title, edited mark and frame are checked without a wait: the backend has to
    // pass them on within the call.
    doc->SetTitle("Tulip");
    EXPECT_EQ(surface->window()->windowTitle(), "Tulip[*]");
    EXPECT_FALSE(surface->window()->isWindowModified());
    doc->SetDocumentEdited(true);
    EXPECT_TRUE(surface->window()->isWindowModified());
    doc->SetDocumentEdited(false);
    EXPECT_FALSE(surface->window()->isWindowModified());
    doc->SetFrame(Foundation::MakeRect(120, 60, 320, 220));
    EXPECT_EQ(surface->size(), QSize(320, 220));
    // The desktop resizing the window changes the model frame.
    surface->window()->resize(360, 240);
    // In this direction the change comes from the desktop as an event, so the model's frame is
    // awaited.
    EXPECT_TRUE(Until([&] { return doc->Frame().size == (Size{360, 240}); }));

    auto palette = Make<Panel>(Foundation::MakeRect(500, 300, 120, 80), kTitledWindowMask | kUtilityWindowMask);
    // A level above the normal one becomes the hint to stay on top; the document window at the
    // normal level must not have it.
    palette->SetLevel(3);
    palette->OrderFront();
    ASSERT_NE(Surface(*palette), nullptr);
    EXPECT_TRUE(Surface(*palette)->window()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(surface->window()->windowFlags() & Qt::WindowStaysOnTopHint);

    // The model's key window is the desktop's active one, and the other way round.
    auto other = Make<Window>(Foundation::MakeRect(600, 50, 200, 100), kTitledWindowMask);
    // Shown without being made key, so the steps below decide which of the two windows is key.
    other->OrderFront();
    ASSERT_TRUE(Until([&] { return IsWindowExposed(*other); }));
    // The offscreen platform activates what it shows; let that settle first.
    Until([&] { return QApplication::activeWindow() == Surface(*other)->window() && other->IsKeyWindow(); });
    // From the model to the desktop first. The model's own state may change at once, while the
    // desktop's active window follows through the event loop.
    doc->MakeKeyWindow();
    EXPECT_TRUE(Until([&] { return QApplication::activeWindow() == surface->window(); }));
    EXPECT_TRUE(doc->IsKeyWindow());
    QApplication::setActiveWindow(Surface(*other)->window());
    EXPECT_TRUE(Until([&] { return other->IsKeyWindow() && other->IsMainWindow(); }));
    // Then it settles: stale activations never chase each other between windows.
    int changes = 0;
    auto token = Foundation::NotificationCenter::Default().AddObserver(kWindowDidBecomeKeyNotification, nullptr,
                                                                       [&](const Foundation::Notification&) { ++changes; });
    // The condition is never true, so this runs the loop for 0.3 seconds. Each window that becomes
    // key in that time is counted, and two windows answering each other's activation would show
    // up.
    session->ProcessUntil([] { return false; }, 0.3);
    EXPECT_EQ(changes, 0);
}

TEST_F(QtBackendTest, ClickCountsFollowTheModelsIntervalAndGoneWindowsAreNotTouched)
{
    Start();
    struct Pad : View {
        QOR_OBJECT(Pad, View)
    public:
        using View::View;
        void MouseDown(const Event& e) override
        {
            counts.push_back(e.clickCount);
            // Closing from inside the handler makes the window go away while its own press is
            // still being handled.
            if (closeOnClick)
                if (auto w = GetWindow())
                    w->Close();
        }
        std::vector<int64_t> counts;
        bool closeOnClick = false;
    };
    auto w = Make<Window>(Foundation::MakeRect(100, 100, 200, 150), kTitledWindowMask);
    auto pad = std::make_shared<Pad>(Foundation::MakeRect(0, 0, 200, 150));
    w->ContentView()->AddSubview(pad);
    w->MakeKeyAndOrderFront();
    ASSERT_TRUE(Until([&] { return IsWindowExposed(*w); }));
    // The pointer becomes null when Qt deletes the surface, so the test can ask later whether it
    // still exists.
    QPointer<WindowSurface> surface = Surface(*w);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(51, 50));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(150, 50)); // too far for a double click
    EXPECT_TRUE(Until([&] { return pad->counts.size() == 3; }));
    // The second click is one point from the first and counts as 2. The third is 99 points further
    // on and starts again at 1, although it follows just as quickly.
    EXPECT_EQ(pad->counts, (std::vector<int64_t>{1, 2, 1}));

    // The press closes the window and the last reference goes; the release that Qt
    // still delivers to the surface finds no window and is dropped.
    pad->closeOnClick = true;
    // Tells whether the window is really gone once the test drops its own references.
    std::weak_ptr<Window> weak = w;
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(Until([&] { return !w->IsVisible(); }));
    w.reset();
    pad.reset();
    // Expired here means that neither the surface nor an event kept the window alive after it was
    // closed.
    EXPECT_TRUE(weak.expired());
    if (surface)
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(50, 50));
    session->ProcessUntil([] { return false; }, 0.1);
    // The late release must be dropped, not left in the queue for a window that no longer exists.
    EXPECT_EQ(Application::Shared()->QueuedEventCount(), 0u);
}

TEST_F(QtBackendTest, CloseRequestsAskTheModel)
{
    OpenDemo();
    // The close request goes to the desktop window; the model decides, and here it agrees and
    // hides its own window.
    Surface(*window)->window()->close();
    EXPECT_TRUE(Until([&] { return !window->IsVisible(); }));
    // The backend may delete the surface or only hide it, so either result passes.
    EXPECT_TRUE(Surface(*window) == nullptr || !Surface(*window)->isVisible());
}

TEST_F(QtBackendTest, UnusableWindowSizesAndScalesAreClamped)
{
    // Comparisons with NaN are false, so it slips through a plain range check and needs a case of
    // its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sizes without a usable value become 1, huge ones stop at the largest side of a backing
    // store, and ordinary ones such as 300 pass unchanged.
    for (const auto& [in, out] : std::vector<std::pair<double, double>>{
             {0, 1}, {-5, 1}, {nan, 1}, {1e9, kMaxBackingStoreSide}, {300, 300}})
        EXPECT_EQ(SaneWindowSide(in), out) << in;
    for (const auto& [in, out] : std::vector<std::pair<double, double>>{
             {0, 1}, {nan, 1}, {-2, 1}, {8, kMaxBackingScaleFactor}, {1.25, 1.25}, {1.5, 1.5}, {2, 2}})
        EXPECT_EQ(BackingScaleForRatio(in), out) << in;
    Start();
    // An empty width and a negative height both end as 1 on the surface, since a widget needs a
    // size that can be painted.
    auto w = Make<Window>(Foundation::MakeRect(10, 10, 0, -4), kTitledWindowMask);
    w->MakeKeyAndOrderFront();
    ASSERT_NE(Surface(*w), nullptr);
    EXPECT_EQ(Surface(*w)->size(), QSize(1, 1));
    // The window's setter applies the same limits as the function above: 8 is cut to the maximum,
    // while 0 and NaN fall back to 1.
    for (const auto& [in, out] : std::vector<std::pair<double, double>>{{8, kMaxBackingScaleFactor}, {0, 1}, {nan, 1}}) {
        w->SetBackingScaleFactor(in);
        EXPECT_EQ(w->BackingScaleFactor(), out) << in;
    }
    for (double scale : {1.25, 1.5, 2.0}) {
        w->SetFrame(Foundation::MakeRect(10, 10, 301, 201));
        w->SetBackingScaleFactor(scale);
        w->DisplayIfNeeded();
        // Partial pixels round up so that the edge is covered: 301 * 1.25 is 376.25 and needs 377,
        // and 201 * 1.25 is 251.25 and needs 252. The frame stays in points.
        EXPECT_EQ(w->BackingWidth(), int32_t(std::ceil(301 * scale)));
        EXPECT_EQ(w->BackingHeight(), int32_t(std::ceil(201 * scale)));
        EXPECT_EQ(w->Frame().size, (Size{301, 201}));
    }
}

// Scaled desktops in child processes: the grab is sharp at the ratio and equals the
// headless picture at the same backing scale.
TEST(QtDesktopScales, GrabAtEachRatioEqualsTheHeadlessPicture)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    for (const char* scale : {"1.25", "1.5", "2"}) {
        const std::string qt = folder + "/qt.png", headless = folder + "/headless.png";
        const std::string demo = QOR_UI_DEMO_PROGRAM;
        // The scale factor and platform are set for the child only. The light look is requested so
        // that the desktop's own palette cannot change the colours.
        ASSERT_EQ(std::system(("env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=" + std::string(scale) + " '" + demo +
                               "' --look light --screenshot '" + qt + "' 2>/dev/null")
                                  .c_str()),
                  0)
            << scale;
        ASSERT_EQ(std::system(("'" + demo + "' --headless --scale " + scale + " --screenshot '" + headless + "'").c_str()), 0);
        const QImage image(QString::fromStdString(qt));
        // For 1.25 the 640 by 480 window gives 800 by 600 pixels, so the picture is drawn at the
        // ratio and not enlarged afterwards.
        EXPECT_EQ(image.width(), int(std::ceil(640 * std::stod(scale)))) << scale;
        EXPECT_EQ(image.height(), int(std::ceil(480 * std::stod(scale)))) << scale;
        // The PNG files are compared byte for byte. Wrapping the comparison in EXPECT_TRUE keeps a
        // failure from printing both files.
        EXPECT_TRUE(ReadFile(qt) == ReadFile(headless)) << scale;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(QtBackendTest, WindowsFollowTheDesktopsPaletteAndItsSchemeChanges)
{
    OpenDemo();
    // The palette belongs to the whole QApplication, so it is kept here and put back at the end of
    // the test.
    const QPalette original = QApplication::palette();
    FollowDesktopLook(true);
    // A dark desktop: the window redraws in its colours, the accent follows.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 42, 46));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(28, 28, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 62, 66));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(200, 80, 30));
    dark.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
    QApplication::setPalette(dark);
    // The window colour as one opaque word: 40, 42 and 46 are 0x28, 0x2A and 0x2E.
    const uint32_t darkWindow = 0xFF282A2Eu;
    // The store may still be empty before a redraw, so that is tested first. The corner pixel
    // shows plain window background and changes only when the window has redrawn.
    EXPECT_TRUE(session->ProcessUntil([&] { return !window->BackingStore().empty() && window->BackingStore()[0] == darkWindow; }, kWait));
    EXPECT_EQ(Theme::CurrentPalette().scheme, Theme::Scheme::Dark);
    // The accent comes from the palette's Highlight, whose red is 200 of 255, about 0.784.
    EXPECT_NEAR(Theme::Accent().red, 200 / 255.0, 1e-6);
    // What the desktop shows is what the model drew.
    const QImage grab = Surface(*window)->grab().toImage();
    EXPECT_EQ(grab.pixel(0, 0), darkWindow);

    // A broken palette: text the colour of the window, a transparent base. Never invisible.
    QPalette broken = dark;
    // Text and window now have the same colour, a contrast ratio of 1. The look must move the text
    // until it reaches 4.5, and must make the base opaque.
    broken.setColor(QPalette::WindowText, dark.color(QPalette::Window));
    broken.setColor(QPalette::Base, QColor(0, 0, 0, 0));
    QApplication::setPalette(broken);
    // Nothing definite can be awaited here, so the loop simply runs for 0.2 seconds to let the
    // palette change arrive.
    session->ProcessUntil([] { return false; }, 0.2);
    const Theme::Palette& p = Theme::CurrentPalette();
    EXPECT_GE(Theme::ContrastRatio(p.text, p.window), 4.5);
    EXPECT_EQ(p.base.alpha, 1);

    // Following ends before the old palette returns, so that change no longer drives the look and
    // the fixed light scheme is what remains.
    FollowDesktopLook(false);
    QApplication::setPalette(original);
    EXPECT_EQ(Theme::CurrentPalette().scheme, Theme::Scheme::Light);
}

TEST_F(QtBackendTest, WithALightQtPaletteThePortalsDarkSchemeDecidesAndItsChangesFollow)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    OpenDemo();
    const QPalette original = QApplication::palette();
    QPalette light = original;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::Highlight, QColor(61, 174, 233)); // a sky blue white text fails on
    light.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    QApplication::setPalette(light);
    // The portal is serving before the look is followed, because the dark scheme is expected
    // directly after that call. In the portal's setting 1 prefers dark and 2 prefers light.
    Foundation::FakeSettingsPortal portal(1);
    ASSERT_TRUE(portal.IsServing());
    FollowDesktopLook(true);
    EXPECT_EQ(Theme::CurrentPalette().scheme, Theme::Scheme::Dark);
    // The desktop's accent stays, as dark as white text on it needs.
    const Theme::Palette& p = Theme::CurrentPalette();
    EXPECT_GE(Theme::ContrastRatio(p.accentText, p.accent), 4.5);
    // The palette's highlight is 61, 174, 233. Darkening it for white text must keep that order of
    // red, green and blue, so it is still recognisably the same blue.
    EXPECT_LT(p.accent.red, p.accent.green);
    EXPECT_LT(p.accent.green, p.accent.blue);
    // Differs from the fixed dark palette's accent, which shows that the desktop's colour was
    // adapted and not replaced.
    EXPECT_NE(p.accent.blue, Theme::FixedPalette(Theme::Scheme::Dark).accent.blue);
    portal.SetColorScheme(2);
    // The change arrives as a signal over the bus, so it needs the loop to run. The redraw follows
    // separately and is awaited next: 239 is 0xEF in each channel.
    EXPECT_TRUE(session->ProcessUntil([] { return Theme::CurrentPalette().scheme == Theme::Scheme::Light; }, kWait));
    EXPECT_TRUE(session->ProcessUntil([&] { return !window->BackingStore().empty() && window->BackingStore()[0] == 0xFFEFEFEFu; }, kWait));
    portal.SetColorScheme(1);
    EXPECT_TRUE(session->ProcessUntil([] { return Theme::CurrentPalette().scheme == Theme::Scheme::Dark; }, kWait));
    FollowDesktopLook(false);
    QApplication::setPalette(original);
    EXPECT_EQ(Theme::CurrentPalette().scheme, Theme::Scheme::Light);
}

TEST_F(QtBackendTest, TheAccessibilityBridgeNamesEveryControlOfTheDemo)
{
    OpenDemo();
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(Surface(*window));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->text(QAccessible::Name), "Qor UI Demo");
    // What an assistive program is told about one control; the entries below stand in the order of
    // the canvas's children.
    struct Want {
        QAccessible::Role role;
        QString name, value;
    };
    const std::vector<Want> wants = {
        {QAccessible::StaticText, "Length:", "Length:"},   {QAccessible::EditableText, "Length", "25"},
        {QAccessible::ComboBox, "Unit", "mm"},             {QAccessible::CheckBox, "Editable", "1"},
        {QAccessible::Slider, "Length", "25"},             {QAccessible::SpinBox, "Length step", "25"},
        {QAccessible::PageTabList, "Stitch type", "Satin"}, {QAccessible::ColorChooser, "Thread colour", "#D93340"},
        {QAccessible::PushButton, "Alert...", ""},         {QAccessible::PushButton, "Open...", ""},
        {QAccessible::StaticText, "Ready", "Ready"},
    };
    // Stops the test when the counts differ, so the loop can index both lists by the same number.
    ASSERT_EQ(canvas->childCount(), int(wants.size()));
    for (int i = 0; i < canvas->childCount(); ++i) {
        QAccessibleInterface* c = canvas->child(i);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isValid());
        EXPECT_EQ(c->role(), wants[size_t(i)].role) << i;
        EXPECT_EQ(c->text(QAccessible::Name), wants[size_t(i)].name) << i;
        EXPECT_EQ(c->text(QAccessible::Value), wants[size_t(i)].value) << i;
        EXPECT_EQ(c->parent(), canvas);
        EXPECT_EQ(canvas->indexOfChild(c), i);
        // Asking twice must give the same object, or a client's reference and the canvas's own
        // would drift apart.
        EXPECT_EQ(canvas->child(i), c) << "one interface per control";
        EXPECT_FALSE(c->rect().isEmpty());
        // Both rect and childAt use screen coordinates, so the centre of a control must lead back
        // to that same control.
        EXPECT_EQ(canvas->childAt(c->rect().center().x(), c->rect().center().y()), c) << i;
    }
    // Child 3 is the "Editable" check box of the list above; its state has to agree with its value
    // "1".
    EXPECT_TRUE(canvas->child(3)->state().checked);
    // The focus follows Tab through the model.
    ASSERT_NE(canvas->focusChild(), nullptr);
    EXPECT_EQ(canvas->focusChild()->text(QAccessible::Name), "Length");
    QTest::keyClick(Surface(*window), Qt::Key_Tab);
    EXPECT_TRUE(session->ProcessUntil([&] { return canvas->focusChild() && canvas->focusChild()->text(QAccessible::Name) == "Unit"; }, kWait));
    // Qt reports Shift with Tab as the key Backtab, so this is the way back to the length field.
    QTest::keyClick(Surface(*window), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(session->ProcessUntil([&] { return canvas->focusChild() && canvas->focusChild()->text(QAccessible::Name) == "Length"; }, kWait));
    EXPECT_TRUE(canvas->focusChild()->state().focused);
}

TEST(QtDesktopScales, ScreenshotUnderFullLoadEqualsTheHeadlessPicture)
{
    // Every core kept busy: the desktop shows the window before the model has drawn it,
    // and the screenshot must wait for the settled window rather than take that first
    // picture.
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    // hardware_concurrency may return 0 when the number is unknown; at least one thread is started
    // then.
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        busy.emplace_back([&stop] {
            // The volatile counter keeps the compiler from removing the loop's work.
            volatile uint64_t n = 0;
            while (!stop.load(std::memory_order_relaxed))
                n = n + 1;
        });
    const std::string demo = QOR_UI_DEMO_PROGRAM, headless = folder + "/headless.png";
    ASSERT_EQ(std::system(("'" + demo + "' --headless --scale 2 --screenshot '" + headless + "'").c_str()), 0);
    // The outcome depends on timing, so one good run proves little; each run writes a file of its
    // own.
    for (int run = 0; run < 3; ++run) {
        const std::string qt = folder + "/qt" + std::to_string(run) + ".png";
        EXPECT_EQ(std::system(("env QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 '" + demo + "' --look light --screenshot '" + qt + "' 2>/dev/null").c_str()), 0);
        EXPECT_TRUE(ReadFile(qt) == ReadFile(headless)) << "run " << run;
    }
    // Relaxed order is enough for the flag because no other data is passed with it; the joins
    // below wait for the threads to finish.
    stop = true;
    for (auto& t : busy)
        t.join();
    std::filesystem::remove_all(folder);
}

TEST(QtDesktopScales, OpensOnTheX11PlatformWhereXvfbIsPresent)
{
    if (!QorTest::HaveTool("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::string folder = TempFolder();
    const std::string png = folder + "/x11.png";
    // libxkbcommon-x11 hands strndup a keymap name without a terminator, which the
    // sanitizer's strict string checks report; the rest of its options stay.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Appended after the caller's options, since the last setting of an option counts.
    const std::string options = std::string(asan ? asan : "") + ":strict_string_checks=0";
    // Only the exit status matters, so the output is discarded. xvfb-run picks a free display
    // number, which lets several runs share a machine.
    EXPECT_EQ(std::system(("xvfb-run -a env QT_QPA_PLATFORM=xcb ASAN_OPTIONS='" + options + "' '" + std::string(QOR_UI_DEMO_PROGRAM) +
                           "' --screenshot '" + png + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    // The check of the picture is an extra where the tool is installed; without it the exit status
    // alone decides.
    if (QorTest::HaveTool("pngcheck")) {
        EXPECT_EQ(std::system(("pngcheck -q '" + png + "' >/dev/null").c_str()), 0);
    }
    std::filesystem::remove_all(folder);
}

TEST(QtKeyTranslation, ScanCodesToolkitKeysAndModifiers)
{
    // One key press as the toolkit describes it, followed by what the model's event must contain.
    struct Case {
        ToolkitKey key;
        EventType type;
        uint16_t code;
        uint64_t flags;
        std::string characters, ignoring;
    };
    // The scan code decides where one is known, and the toolkit's key is the fallback. Ctrl
    // becomes the model's command key and Meta its control key; with Ctrl held the control
    // character "\x01" is turned back into "a", so key equivalents can match.
    const std::vector<Case> cases = {
        {{Qt::Key_A, 38, 0, "a"}, EventType::KeyDown, 0x00, 0, "a", "a"},            // evdev 30 + 8
        {{Qt::Key_A, 0, 0, "a"}, EventType::KeyDown, 0x00, 0, "a", "a"},             // no scan code
        {{Qt::Key_A, 0, Qt::ShiftModifier, "A"}, EventType::KeyDown, 0x00, kShiftKeyMask, "A", "A"},
        {{Qt::Key_A, 38, Qt::ControlModifier, "\x01"}, EventType::KeyDown, 0x00, kCommandKeyMask, "a", "a"},
        {{Qt::Key_C, 54, Qt::MetaModifier, "c"}, EventType::KeyDown, 0x08, kControlKeyMask, "c", "c"},
        {{Qt::Key_Q, 24, Qt::AltModifier, "q"}, EventType::KeyDown, 0x0C, kAlternateKeyMask, "q", "q"},
        {{Qt::Key_Return, 36, 0, "\r"}, EventType::KeyDown, KeyCode::kReturn, 0, "\r", "\r"},
        {{Qt::Key_Enter, 0, Qt::KeypadModifier, "\r"}, EventType::KeyDown, KeyCode::kKeypadEnter, kNumericPadKeyMask, "\r", "\r"},
        {{Qt::Key_5, 0, Qt::KeypadModifier, "5"}, EventType::KeyDown, 0x57, kNumericPadKeyMask, "5", "5"},
        {{Qt::Key_Backspace, 22, 0, "\b"}, EventType::KeyDown, KeyCode::kDelete, 0, "\x7f", "\x7f"},
        {{Qt::Key_Delete, 0, 0, "\x7f"}, EventType::KeyDown, KeyCode::kForwardDelete, 0, "", ""},
        {{Qt::Key_Escape, 9, 0, "\x1b"}, EventType::KeyDown, KeyCode::kEscape, 0, "\x1b", "\x1b"},
        {{Qt::Key_Left, 113, 0, ""}, EventType::KeyDown, KeyCode::kLeftArrow, 0, "", ""},
        {{Qt::Key_F12, 96, 0, ""}, EventType::KeyUp, 0x6F, 0, "", ""},
        {{Qt::Key_Shift, 50, Qt::ShiftModifier, ""}, EventType::FlagsChanged, 0x38, kShiftKeyMask, "", ""},
        {{Qt::Key_Control, 37, Qt::ControlModifier, ""}, EventType::FlagsChanged, 0x37, kCommandKeyMask, "", ""},
        // Unknown keys: 0xFFFF with their text; scan codes past the table fall back.
        {{0x01100000, 0, 0, "\xc3\xa9"}, EventType::KeyDown, kUnknownKeyCode, 0, "\xc3\xa9", "\xc3\xa9"},
        {{Qt::Key_Z, 0xFFFFFFFFu, 0, "z"}, EventType::KeyDown, 0x06, 0, "z", "z"},
        {{0x01100000, 7, 0, ""}, EventType::KeyDown, kUnknownKeyCode, 0, "", ""},
    };
    for (const auto& c : cases) {
        // The second argument says whether the key went down, and is true for the modifier rows as
        // well: they must become FlagsChanged because of the key itself.
        const Event e = TranslateKey(c.key, c.type != EventType::KeyUp);
        EXPECT_EQ(e.type, c.type) << c.key.key;
        EXPECT_EQ(e.keyCode, c.code) << c.key.key;
        EXPECT_EQ(e.modifierFlags, c.flags) << c.key.key;
        EXPECT_EQ(e.characters, c.characters) << c.key.key;
        EXPECT_EQ(e.charactersIgnoringModifiers, c.ignoring) << c.key.key;
    }
    // The last field marks a key repeated by being held down.
    ToolkitKey repeat{Qt::Key_B, 0, 0, "b", true};
    EXPECT_TRUE(TranslateKey(repeat, true).isARepeat);
    // Every scan code and key value lands in a table or on the unknown code.
    for (uint32_t scan = 0; scan < 100'000; scan += 7)
        (void)KeyCodeForScanCode(scan);
    // These values lie outside the tables, some directly beside the range where Qt's special keys
    // begin at 0x01000000; a lookup must answer with the unknown code instead of reading past an
    // end.
    for (int key : {-1, 0, 0x1F, 0x7F, 0xFF, 0x01000000 - 1, 0x01000100, std::numeric_limits<int>::max()})
        EXPECT_EQ(KeyCodeForToolkitKey(key, true), kUnknownKeyCode) << key;
}

TEST_F(QtBackendTest, ThePrintPanelIsTheToolkitsPrintDialogWithTheAccessoryTab)
{
    Start();
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string pdf = folder + "/sheet.pdf";
    auto panel = Make<PrintPanel>();
    auto accessory = Make<ViewController>();
    accessory->SetView(std::make_shared<View>(Foundation::MakeRect(0, 0, 240, 60)));
    accessory->SetTitle("Worksheet");
    panel->AddAccessoryController(accessory);
    auto info = Make<PrintInfo>();
    // Two copies, not the default, so the value found in the dialog's printer must have come from
    // this object.
    info->SetCopies(2);
    bool sawTab = false, sawCanvas = false;
    int copies = 0;
    QTimer::singleShot(200, [&] {
        if (auto* d = qobject_cast<QPrintDialog*>(Session::Current()->Backend().PrintDialog())) {
            // Everything is read while the dialog is up. The tab is recognised by the accessory's
            // title, and its contents by a surface among the dialog's children.
            copies = d->printer()->copyCount();
            for (QTabWidget* tabs : d->findChildren<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    sawTab = sawTab || tabs->tabText(i) == "Worksheet";
            for (QWidget* w : d->findChildren<QWidget*>())
                sawCanvas = sawCanvas || dynamic_cast<WindowSurface*>(w) != nullptr;
            // An output file turns the job into a saved PDF, which has to come back as the Save
            // disposition together with the path.
            d->printer()->setOutputFileName(QString::fromStdString(pdf));
            d->done(QDialog::Accepted);
        }
    });
    long code = -1;
    Session::Defer([&] { code = panel->RunModalWithPrintInfo(info); });
    EXPECT_TRUE(Until([&] { return code != -1; }));
    EXPECT_EQ(code, kModalResponseOK);
    EXPECT_EQ(copies, 2);
    EXPECT_TRUE(sawTab);
    EXPECT_TRUE(sawCanvas);
    EXPECT_EQ(info->Disposition(), JobDisposition::Save);
    EXPECT_EQ(info->SavePath(), pdf);
    // The paper comes back as it went in, not in whole points.
    EXPECT_NEAR(info->PaperSize().width, 595.2756, 1e-3);
    // A4 is 210 by 297 mm, and 297 / 25.4 * 72 is 841.8898 points. A height rounded to 842 on the
    // way through the printer would miss the tolerance.
    EXPECT_NEAR(info->PaperSize().height, 841.8898, 1e-3);
    std::filesystem::remove_all(folder);
}

// An accessory with a summary of its one choice.
class SummingAccessory : public ViewController, public PrintPanelAccessorizing {
public:
    // Each pair becomes one line of the form "Grid: On" in the tool tip of the accessory's
    // surface.
    std::vector<PrintSummaryItem> LocalizedSummaryItems() const override { return {{"Grid", "On"}, {"Scale", "100 %"}}; }
};

TEST_F(QtBackendTest, ThePrintPanelAsASheetIsTheDialogModalForTheWindowAndTheTabSumsUp)
{
    OpenDemo();
    auto panel = Make<PrintPanel>();
    auto accessory = Make<SummingAccessory>();
    accessory->SetView(std::make_shared<View>(Foundation::MakeRect(0, 0, 240, 60)));
    accessory->SetTitle("Worksheet");
    panel->AddAccessoryController(accessory);
    auto info = Make<PrintInfo>();
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    QString tip;
    // The dialog is inspected from a timer, as in the modal test, though here the call that opens
    // it returns at once.
    QTimer::singleShot(200, [&] {
        if (auto* d = qobject_cast<QPrintDialog*>(Session::Current()->Backend().PrintDialog())) {
            modality = d->windowModality();
            parent = d->parentWidget();
            for (QWidget* w : d->findChildren<QWidget*>())
                if (dynamic_cast<WindowSurface*>(w))
                    tip = w->toolTip();
            d->done(QDialog::Rejected);
        }
    });
    long code = -1;
    // Does not block: the answer comes through the callback, and the sheet is already attached
    // when the call returns.
    panel->BeginSheetWithPrintInfo(info, window, [&](long c) { code = c; });
    EXPECT_EQ(window->AttachedSheet() != nullptr, true);
    EXPECT_TRUE(Until([&] { return code != -1; }));
    EXPECT_EQ(code, kModalResponseCancel);
    EXPECT_EQ(modality, Qt::WindowModal);
    // As a window-modal dialog it must belong to the desktop window that holds the surface, not to
    // the surface itself.
    EXPECT_EQ(parent, Surface(*window)->window());
    EXPECT_EQ(tip, "Grid: On\nScale: 100 %");
    // Ending the dialog must also detach the sheet, or the window would go on refusing input.
    EXPECT_EQ(window->AttachedSheet(), nullptr);
}

// The environment of a child: this one's with these variables replaced.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& replaced)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Replaced variables are left out here and added below, so each occurs once. The name is
        // what stands before the first equals sign: "HOME=/x" gives "HOME".
        if (!replaced.count(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto& [name, value] : replaced)
        env.push_back(name + "=" + value);
    return env;
}

TEST(QtDesktopStarts, ASecondStartOfTheTextProgramHandsItsFileToTheFirstOverTheSessionBus)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string first = folder + "/first.txt", second = folder + "/second.txt";
    std::ofstream(first) << "first";
    std::ofstream(second) << "second";
    // The program's settings and state go below the temporary folder, so a run neither reads nor
    // changes the user's own.
    for (const char* sub : {"/config", "/state", "/data"})
        std::filesystem::create_directories(folder + sub);
    auto env = ChildEnvironment({{"QT_QPA_PLATFORM", "offscreen"},
                                 {"HOME", folder},
                                 {"XDG_CONFIG_HOME", folder + "/config"},
                                 {"XDG_STATE_HOME", folder + "/state"},
                                 {"XDG_DATA_HOME", folder + "/data"}});
    // Holds pointers into the strings of env, so env must stay unchanged until the process is
    // started. posix_spawn needs the closing null.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // Kept as named strings because the argument list wants writable characters that live until
    // the call.
    std::string demo = QOR_UI_DEMO_PROGRAM, text = "--text";
    std::vector<char*> argv = {demo.data(), text.data(), const_cast<char*>(first.c_str()), nullptr};
    pid_t running = -1;
    ASSERT_EQ(posix_spawn(&running, demo.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);

    // The first start answers once it runs (asked here without files).
    constexpr auto kStartWait = std::chrono::seconds(60);
    const auto until = std::chrono::steady_clock::now() + kStartWait;
    bool answered = false;
    // waitpid returns 0 while the child runs, so the loop also ends early if the program quits
    // before answering.
    while (!answered && std::chrono::steady_clock::now() < until && waitpid(running, nullptr, WNOHANG) == 0) {
        // An empty list only asks whether a running program answers under that name; nothing is
        // opened by it.
        answered = HandFilesToRunningStart("com.skeinhub.qor-ui-demo", {}) == HandOver::Handed;
        if (!answered) // not holding its name yet
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(answered);

    // The second start hands its file over and ends with 0, though the running one is
    // busy for two seconds first: the second waits for it as long as it holds its name.
    std::string command = "env";
    // The second start goes through a shell, so the replaced variables are written into its
    // command, each in quotes. The rest is inherited from this process.
    for (const char* name : {"QT_QPA_PLATFORM", "HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        for (const auto& e : env)
            if (e.rfind(std::string(name) + "=", 0) == 0)
                command += " '" + e + "'";
    // A stopped process keeps its bus connection and therefore its name, but cannot answer. That
    // is what a busy program looks like from outside.
    ASSERT_EQ(kill(running, SIGSTOP), 0);
    // RunCommand blocks until the second start has ended, so another thread has to let the first
    // one continue.
    std::thread busy([running] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        kill(running, SIGCONT);
    });
    // The time limit turns a second start that never ends into a non-zero status instead of a
    // hanging test.
    const auto handed = QorTest::RunCommand(command + " timeout 60 '" + demo + "' --text '" + second + "' 2>&1");
    busy.join();
    EXPECT_EQ(handed.status, 0) << handed.output;

    // The first one opened it: it joins that program's recent documents.
    const std::string defaults = folder + "/config/com.skeinhub.qor-ui-demo.defaults";
    bool opened = false;
    const auto openUntil = std::chrono::steady_clock::now() + kStartWait;
    while (!opened && std::chrono::steady_clock::now() < openUntil) {
        // Read again and again because the program writes the file some time after the handover;
        // until then it may be missing and read as empty.
        opened = ReadFile(defaults).find("second.txt") != std::string::npos;
        if (!opened)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(opened);
    // Opening the file handed over must not have ended the first program: 0 means that there is no
    // exit status to collect yet.
    EXPECT_EQ(waitpid(running, nullptr, WNOHANG), 0); // still running

    kill(running, SIGTERM);
    int status = 0;
    const auto endUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The program gets ten seconds to end after SIGTERM and is killed after that. Either way its
    // status is collected, so no finished child is left behind, and the folder is removed only
    // then.
    while (waitpid(running, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > endUntil) {
            kill(running, SIGKILL);
            waitpid(running, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::filesystem::remove_all(folder);
}

namespace {
// The tool window narrowed until two tools leave, and its overflow popover shown.
std::shared_ptr<Demo::ToolWindow> OpenNarrowToolWindow()
{
    // Both backends build the window through these same steps, so their pictures can be compared.
    auto t = Demo::MakeToolWindow();
    t->window->MakeKeyAndOrderFront();
    t->window->SetContentSize({480, 360});
    t->window->DisplayIfNeeded();
    t->ShowOverflow();
    return t;
}

struct Picture {
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
};

Picture PictureOf(Window& w)
{
    // Draws at once and returns copies, which is why the headless pictures can still be used after
    // their windows are gone.
    w.Display();
    return {w.BackingStore(), w.BackingWidth(), w.BackingHeight()};
}
} // namespace

TEST_F(QtBackendTest, ToolWindowAndItsPopoverGrabsEqualTheHeadlessPictures)
{
    Picture window, popover;
    {
        Headless::Harness harness;
        auto t = OpenNarrowToolWindow();
        harness.RunUntilIdle();
        // The popover's window is fetched below, so it has to be showing before its picture is
        // taken.
        ASSERT_TRUE(t->overflow->IsShown());
        window = PictureOf(*t->window);
        popover = PictureOf(*t->overflow->GetWindow());
    }
    Start();
    auto t = OpenNarrowToolWindow();
    auto popoverWindow = t->overflow->GetWindow();
    ASSERT_TRUE(popoverWindow);
    ASSERT_TRUE(Until([&] { return IsWindowExposed(*t->window) && IsWindowExposed(*popoverWindow); }));
    EXPECT_EQ(DifferingFromGrab(*Surface(*t->window), window.pixels, window.width, window.height), 0u);
    EXPECT_EQ(DifferingFromGrab(*Surface(*popoverWindow), popover.pixels, popover.width, popover.height), 0u);
    // A frameless tool window belonging to the tool window's desktop window.
    QPointer<QWidget> host = Surface(*popoverWindow)->window();
    // Belonging to the tool window keeps the popover above it on the desktop and ties it to that
    // window.
    EXPECT_EQ(host->parentWidget(), Surface(*t->window)->window());
    EXPECT_TRUE(host->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The type is a group of bits, not a single flag, so it is masked out and compared as a whole.
    EXPECT_EQ(host->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(host->windowModality(), Qt::NonModal);
    // A click on the tool window through the desktop closes the transient popover.
    const Rect b = t->split->Bounds();
    // Lies 20 points inside the split view's right edge at half its height, a place in the tool
    // window itself, so the click is one outside the popover.
    const QPoint inSplit = Surface(*t->window)->ToWidget(t->split->ConvertPointToView({b.size.width - 20, b.size.height / 2}, nullptr));
    QTest::mouseClick(Surface(*t->window), Qt::LeftButton, {}, inSplit);
    EXPECT_TRUE(Until([&] { return !t->overflow->IsShown(); }));
    // The desktop window may be deleted or only hidden; the QPointer is null in the first case and
    // is tested before use.
    EXPECT_TRUE(Until([&] { return !host || !host->isVisible(); }));
}
