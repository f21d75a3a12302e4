// Contexts, the view's framebuffer and its read-back into the window, off-screen frames
// and shaders, on Mesa's software rasteriser.
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/OpenGL/Framebuffer.h"
#include "Platform/AppKit/OpenGL/GLError.h"
#include "Platform/AppKit/OpenGL/OpenGLView.h"
#include "Platform/AppKit/OpenGL/tests/GLTestSupport.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;

namespace {

// Window tests put a view that clears to known colours into a headless window, run the harness
// until idle so the frame is drawn and read back, then compare single backing-store pixels and the
// view's callback counts. Reshape and redraw are told apart by those counts, so a test must know
// how many frames it has caused. Off-screen and framebuffer tests skip the window and look at
// returned words or reasons. The colours below are ARGB words as the backing store holds them;
// off-screen frames use RGBA byte order instead, so the same number means another colour there.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// Clears to a colour; with a split, the right half gets a second colour.
class ClearView : public OpenGLView {
    QOR_OBJECT(ClearView, OpenGLView)
public:
    using OpenGLView::OpenGLView;
    // Counts contexts rather than frames: it stays at 1 when the view leaves its window and
    // returns, and goes to 2 when a new pixel format replaces the context.
    void PrepareOpenGL() override { ++prepared; }
    void Reshape() override
    {
        ++reshapes;
        // The size is asked of the GL, not of the view, so the tests see the viewport really set
        // before Reshape. The query fills x, y, width and height, hence elements 2 and 3.
        GLint vp[4] = {};
        glGetIntegerv(GL_VIEWPORT, vp);
        viewport = {vp[2], vp[3]};
    }
    // Overrides the one-argument form, which runs with the framebuffer bound; the two-argument
    // form is final in the base class and does the read-back. The dirty rectangle is ignored, so
    // the whole framebuffer is repainted in every frame.
    void DrawRect(const Rect&) override
    {
        ++draws;
        Clear(colour);
        if (split) {
            GLint vp[4] = {};
            glGetIntegerv(GL_VIEWPORT, vp);
            // glClear ignores the viewport but obeys the scissor box, so a half can only be
            // cleared this way. The width is the remainder, which covers odd sizes: 101 pixels
            // give a box from 50 that is 51 wide.
            glEnable(GL_SCISSOR_TEST);
            glScissor(vp[2] / 2, 0, vp[2] - vp[2] / 2, vp[3]);
            Clear(second);
            // The scissor test is context state and outlives the frame; left on, the first clear
            // of the next frame would reach only the right half.
            glDisable(GL_SCISSOR_TEST);
        }
    }
    static void Clear(uint32_t argb)
    {
        // Shifts bind tighter than &, so each term is one byte of the ARGB word scaled to 0..1.
        // The colour is not multiplied by alpha, which makes no difference for the opaque colours
        // used here.
        glClearColor(float(argb >> 16 & 0xFF) / 255, float(argb >> 8 & 0xFF) / 255, float(argb & 0xFF) / 255, float(argb >> 24) / 255);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    uint32_t colour = kRed, second = kBlue;
    bool split = false;
    int prepared = 0, reshapes = 0, draws = 0;
    std::pair<int, int> viewport{0, 0};
};

class GLViewTest : public Headless::HeadlessTest {
protected:
    // The macro leaves no context current, which the tests rely on at their start. A skip or a
    // fatal failure in SetUp keeps the test body from running.
    void SetUp() override { QOR_REQUIRE_GL(); }
    // The log sink is global to the process, so it is removed even after tests that never set one.
    void TearDown() override { Foundation::SetLogSinkForTesting(nullptr); }
    // A window of 200 x 150 points with the view at (20, 30), 100 x 60.
    std::shared_ptr<ClearView> ShowView(Rect frame = MakeRect(20, 30, 100, 60))
    {
        window = Make<Window>(MakeRect(100, 100, 200, 150), kTitledWindowMask);
        auto view = std::make_shared<ClearView>(frame);
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
        // The first frame is drawn in this run, so on return the counters normally stand at one
        // and the pixels can be read.
        harness.RunUntilIdle();
        return view;
    }
    // The backing store's pixel at a point of the window (y up).
    uint32_t Pixel(double x, double y)
    {
        const double s = window->BackingScaleFactor();
        // The store's rows start at the top, so y is flipped after scaling and truncation. At
        // scale 1 with 150 rows, y 89.5 becomes 89 and then row 60. The point must lie inside the
        // window, as the index is not checked.
        const auto px = int32_t(x * s), row = window->BackingHeight() - 1 - int32_t(y * s);
        return window->BackingStore()[std::size_t(row) * std::size_t(window->BackingWidth()) + std::size_t(px)];
    }
    std::vector<std::string> CaptureLog()
    {
        // The sink holds its own share of the vector, so a line logged late still has somewhere to
        // go. Tests read the lines through Logged, and a second call starts an empty list.
        auto lines = std::make_shared<std::vector<std::string>>();
        logged = lines;
        Foundation::SetLogSinkForTesting([lines](const std::string& s) { lines->push_back(s); });
        return {};
    }
    bool Logged(const std::string& part) const
    {
        for (const auto& l : *logged)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<std::vector<std::string>> logged = std::make_shared<std::vector<std::string>>();
};

std::shared_ptr<OpenGLPixelFormat> Format(std::vector<uint32_t> attributes)
{
    // EXPECT is used because ASSERT needs a function returning void; after a failure the null
    // format is passed on to the caller.
    std::string reason;
    auto f = OpenGLPixelFormat::Create(attributes, &reason);
    EXPECT_NE(f, nullptr) << reason;
    return f;
}

} // namespace

TEST_F(GLViewTest, ContextsAreCurrentWhenMadeSoAndShareTheirObjects)
{
    auto format = OpenGLView::DefaultPixelFormat();
    ASSERT_NE(format, nullptr);
    auto a = OpenGLContext::Create(format);
    // Major times ten plus minor gives 32 for version 3.2, so a driver may give a newer version
    // and still pass.
    EXPECT_GE(a->MajorVersion() * 10 + a->MinorVersion(), 32);
    EXPECT_FALSE(a->Renderer().empty());
    // The version and renderer are known by now, yet creation has left no context current; that
    // takes an explicit call.
    EXPECT_EQ(OpenGLContext::CurrentContext(), nullptr);
    ASSERT_TRUE(a->MakeCurrentContext());
    EXPECT_EQ(OpenGLContext::CurrentContext(), a);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // glGenBuffers only reserves a name. The buffer object exists from its first bind, and without
    // this glIsBuffer would be false in the sharing context too.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    a->FlushBuffer();
    auto shared = OpenGLContext::Create(format, a);
    auto alone = OpenGLContext::Create(format);
    EXPECT_EQ(shared->ShareContext(), a);
    ASSERT_TRUE(shared->MakeCurrentContext());
    // Buffer names belong to the share group: the context made with `a` sees the object, while the
    // one made alone has a name space of its own.
    EXPECT_TRUE(glIsBuffer(buffer));
    ASSERT_TRUE(alone->MakeCurrentContext());
    EXPECT_FALSE(glIsBuffer(buffer));
    OpenGLContext::ClearCurrentContext();
    EXPECT_EQ(OpenGLContext::CurrentContext(), nullptr);
    // A current context that goes leaves none current.
    alone->MakeCurrentContext();
    // This drops the last reference the test holds, so being current must not keep a context
    // alive.
    alone.reset();
    EXPECT_EQ(OpenGLContext::CurrentContext(), nullptr);
}

TEST_F(GLViewTest, CallsFromAnotherThreadAreRefusedWithALogLine)
{
    CaptureLog();
    auto context = OpenGLContext::Create(OpenGLView::DefaultPixelFormat());
    // Starts as true so that only a real refusal can turn it false. Joining at once makes the
    // results safe to read on the main thread.
    bool made = true;
    std::shared_ptr<OpenGLContext> current;
    std::thread([&] {
        made = context->MakeCurrentContext();
        current = OpenGLContext::CurrentContext();
    }).join();
    EXPECT_FALSE(made);
    EXPECT_EQ(current, nullptr);
    EXPECT_TRUE(Logged("MakeCurrentContext refused off the main thread"));
    std::optional<std::vector<uint32_t>> frame;
    std::string reason;
    auto view = std::make_shared<ClearView>(MakeRect(0, 0, 4, 4));
    // Off-screen drawing reports the wrong thread through the reason and an empty result, not by
    // an exception, which would end the process if it escaped the thread.
    std::thread([&] { frame = view->RenderOffscreenWords({4, 4}, [] {}, &reason); }).join();
    EXPECT_FALSE(frame.has_value());
    EXPECT_EQ(reason, "off the main thread");
}

TEST_F(GLViewTest, ViewFrameLandsInsideItsRectangleOfTheBackingStore)
{
    auto view = ShowView();
    EXPECT_EQ(view->prepared, 1);
    EXPECT_EQ(view->reshapes, 1);
    EXPECT_EQ(view->draws, 1);
    EXPECT_EQ(view->viewport, (std::pair{100, 60}));
    EXPECT_TRUE(view->LastError().empty()) << view->LastError();
    EXPECT_EQ(Pixel(20, 30), kRed);
    // The view covers columns 20 to 119 and rows 30 to 89, so this is its last pixel at the far
    // corner. The background samples below are the nearest pixels outside: column 19, column 120
    // and row 90.
    EXPECT_EQ(Pixel(119.5, 89.5), kRed);
    const uint32_t background = Pixel(5, 5);
    EXPECT_NE(background, kRed);
    EXPECT_EQ(Pixel(19.5, 50), background);
    EXPECT_EQ(Pixel(120.5, 50), background);
    EXPECT_EQ(Pixel(50, 90.5), background);
    // Rows keep their place: the right half in the second colour, the top row too.
    view->split = true;
    view->SetNeedsDisplay();
    harness.RunUntilIdle();
    // The halves meet at x 20 + 50 = 70. Sampling near the top edge also catches a frame that
    // lands at the wrong height.
    EXPECT_EQ(Pixel(30, 88), kRed);
    EXPECT_EQ(Pixel(110, 88), kBlue);
    // A redisplay with the same geometry draws again without a reshape.
    EXPECT_EQ(view->reshapes, 1);
    EXPECT_EQ(view->draws, 2);
    EXPECT_EQ(view->FramesShown(), 2u);
    // Leaving the window lets the framebuffer go; back in it, the view draws again.
    view->RemoveFromSuperview();
    window->ContentView()->AddSubview(view);
    view->colour = kGreen;
    view->split = false;
    harness.RunUntilIdle();
    EXPECT_EQ(Pixel(110, 88), kGreen);
    // Only the framebuffer went with the window; the context was kept, so nothing had to be
    // prepared again.
    EXPECT_EQ(view->prepared, 1);
}

TEST_F(GLViewTest, ReshapeFollowsFrameBoundsAndBackingScale)
{
    struct Step {
        const char* name;
        std::function<void(ClearView&, Window&)> change;
        int reshapes;
        std::pair<int, int> viewport;
    };
    // The steps build on each other, so their order matters and the reshape numbers are running
    // totals. A change of bounds or scale counts even when the pixel size stays at 80 x 40. With
    // best resolution the size follows the frame: 80 x 40 points at scale 1.5 give 120 x 60,
    // although the bounds are 160 x 80.
    const std::vector<Step> steps = {
        {"redisplay", [](ClearView& v, Window&) { v.SetNeedsDisplay(); }, 1, {100, 60}},
        {"frame", [](ClearView& v, Window&) { v.SetFrameSize({80, 40}); }, 2, {80, 40}},
        {"bounds", [](ClearView& v, Window&) { v.SetBoundsSize({160, 80}); }, 3, {80, 40}},
        {"scale without best resolution", [](ClearView&, Window& w) { w.SetBackingScaleFactor(2); }, 4, {80, 40}},
        {"best resolution", [](ClearView& v, Window&) { v.SetWantsBestResolutionOpenGLSurface(true); }, 5, {160, 80}},
        {"scale", [](ClearView&, Window& w) { w.SetBackingScaleFactor(1.5); }, 6, {120, 60}},
        {"unchanged", [](ClearView& v, Window&) { v.SetNeedsDisplay(); }, 6, {120, 60}},
    };
    auto view = ShowView();
    for (const auto& s : steps) {
        s.change(*view, *window);
        // Reshape waits for the next frame, so each step asks for one whether or not its change
        // does.
        view->SetNeedsDisplay();
        harness.RunUntilIdle();
        EXPECT_EQ(view->reshapes, s.reshapes) << s.name;
        EXPECT_EQ(view->viewport, s.viewport) << s.name;
        int32_t w = 0, h = 0;
        // This size is worked out from the geometry, while the recorded viewport came from the GL
        // at the last reshape; the two must agree.
        view->SurfacePixelSize(w, h);
        EXPECT_EQ((std::pair<int, int>{w, h}), s.viewport) << s.name;
    }
    // The view's corner at the window's backing scale, and back.
    const Rect backing = view->ConvertRectToBacking(view->Bounds());
    // The frame's origin (20, 30) times 1.5 gives (30, 45). The bounds of 160 x 80 fill a frame of
    // 80 x 40, so each view unit is 0.75 pixel and the size is 120 x 60.
    EXPECT_EQ(backing, MakeRect(30, 45, 120, 60));
    EXPECT_EQ(view->ConvertRectFromBacking(backing), view->Bounds());
    EXPECT_EQ(view->prepared, 1);
}

TEST_F(GLViewTest, UnusableGeometryMakesNoGLCall)
{
    // NaN makes every ordered comparison false, so a bare check for sizes of zero or less would
    // let it through; infinity passes such a check as well.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char*, std::function<void(ClearView&)>>> cases = {
        {"zero width", [](ClearView& v) { v.SetFrameSize({0, 60}); }},
        {"zero height", [](ClearView& v) { v.SetFrameSize({100, 0}); }},
        {"negative", [](ClearView& v) { v.SetFrameSize({-10, 60}); }},
        {"not a number", [nan](ClearView& v) { v.SetBounds(MakeRect(0, 0, nan, 60)); }},
        {"infinite", [inf](ClearView& v) { v.SetBounds(MakeRect(inf, 0, 100, 60)); }},
        {"hidden", [](ClearView& v) { v.SetHidden(true); }},
    };
    for (const auto& [name, spoil] : cases) {
        window = Make<Window>(MakeRect(100, 100, 200, 150), kTitledWindowMask);
        auto view = std::make_shared<ClearView>(MakeRect(20, 30, 100, 60));
        // The geometry is spoiled before the view joins the window, so no good frame can come
        // first and raise the counters.
        spoil(*view);
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        window->Display();
        // The counters only grow from zero, so a zero sum means that none of the three callbacks
        // ran.
        EXPECT_EQ(view->prepared + view->reshapes + view->draws, 0) << name;
        EXPECT_EQ(view->FramesShown(), 0u) << name;
        // Starting from -1 shows that the outputs are written: left alone, their product would be
        // 1, not 0.
        int32_t w = -1, h = -1;
        view->SurfacePixelSize(w, h);
        EXPECT_EQ(w * h, 0) << name;
        window->Close();
    }
}

TEST_F(GLViewTest, PartialRedrawsUnderASheetWriteOnlyTheDirtyRectangle)
{
    auto view = ShowView();
    auto sheet = Make<Window>(MakeRect(0, 0, 120, 40), kTitledWindowMask);
    window->BeginSheet(sheet, [](long) {});
    harness.RunUntilIdle();
    // The sheet's veil darkens every colour below it by the same share.
    const auto dimmedRed = Pixel(51, 45);
    EXPECT_NE(dimmedRed, kRed);
    // Red's dimmed channel is moved into green's place to predict green under the veil: 0xFFB20000
    // would give 0xFF00B200. This avoids fixing the veil's strength in the test.
    const auto dimmedGreen = (dimmedRed & 0xFF000000u) | (((dimmedRed >> 16) & 0xFFu) << 8);
    const int drawsBefore = view->draws;
    // The view turns its whole framebuffer green, so any red that remains shows that the copy into
    // the window was limited to the dirty rectangle.
    view->colour = kGreen;
    view->SetNeedsDisplayInRect(MakeRect(10, 10, 20, 20)); // window (30..50, 40..60)
    harness.RunUntilIdle();
    EXPECT_EQ(view->draws, drawsBefore + 1);
    EXPECT_EQ(Pixel(35, 45), dimmedGreen);
    // The last pixel inside the rectangle, column 49 and row 59. The three samples after it lie to
    // the right, above, and to the lower left, and must keep the old frame.
    EXPECT_EQ(Pixel(49.5, 59.5), dimmedGreen);
    EXPECT_EQ(Pixel(51, 45), dimmedRed);
    EXPECT_EQ(Pixel(35, 61), dimmedRed);
    EXPECT_EQ(Pixel(25, 35), dimmedRed);
    window->EndSheet(sheet, 0);
}

TEST_F(GLViewTest, InsideAScrollViewOnlyTheVisiblePartOfTheFrameIsShown)
{
    window = Make<Window>(MakeRect(100, 100, 300, 200), kTitledWindowMask);
    auto scroll = std::make_shared<ScrollView>(MakeRect(0, 0, 300, 200));
    window->ContentView()->AddSubview(scroll);
    auto view = std::make_shared<ClearView>(MakeRect(0, 0, 800, 200));
    view->split = true; // red to x 400, blue beyond
    scroll->SetDocumentView(view);
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    EXPECT_EQ(Pixel(10, 100), kRed);
    // Scrolled so that the halves meet at x 100 of the window.
    auto clip = view->Superview();
    // Document x 300 now sits at the clip's left edge, so the split at 400 falls 100 points
    // further in.
    clip->SetBoundsOrigin({300, 0});
    view->SetNeedsDisplay();
    harness.RunUntilIdle();
    const Rect visible = view->VisibleRect();
    ASSERT_GT(visible.size.width, 0);
    // A null view means window coordinates. Converting the split, rather than assuming x 100,
    // allows for any offset of the clip inside the scroll view, and sampling two points to each
    // side keeps clear of the edge.
    const Point boundary = view->ConvertPointToView({400, 100}, nullptr);
    EXPECT_EQ(Pixel(boundary.x - 2, 100), kRed);
    EXPECT_EQ(Pixel(boundary.x + 2, 100), kBlue);
    // The framebuffer has the size of the whole document view, not of the visible part.
    EXPECT_EQ(view->viewport, (std::pair{800, 200}));
}

TEST_F(GLViewTest, OffscreenFramesOfOddSizesAreEncodedAndFlipped)
{
    struct Case {
        Size size;
        int32_t width, height;
    };
    // The fractional sizes pin the rounding: 0.5 gives 1 and 2.5 gives 3, where rounding halves to
    // even would give 0 and 2.
    const std::vector<Case> cases = {{{1, 1}, 1, 1},   {{3, 5}, 3, 5},   {{17, 9}, 17, 9},
                                     {{0.5, 2.5}, 1, 3}, {{2.4, 2.6}, 2, 3}, {{641, 1}, 641, 1}};
    auto view = std::make_shared<ClearView>(MakeRect(0, 0, 10, 10)); // no window
    for (const auto& c : cases) {
        std::string reason;
        const auto words = view->RenderOffscreenWords(c.size, [] {
            // Linear half grey, the bottom row in opaque linear red.
            glClearColor(0.5f, 0.5f, 0.5f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glEnable(GL_SCISSOR_TEST);
            // The box is wider than any case, and row 0 is the bottom one in GL. After the flip it
            // must be the last row of the words.
            glScissor(0, 0, 1 << 20, 1);
            glClearColor(1, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }, &reason);
        ASSERT_TRUE(words.has_value()) << reason;
        ASSERT_EQ(words->size(), std::size_t(c.width) * std::size_t(c.height));
        // 0.5 is stored as 128 and the table turns that into 188. Red is the lowest byte here, so
        // opaque red is 0xFF0000FF, the number that means blue in the backing store.
        const uint32_t grey = 0xFF000000u | 188u << 16 | 188u << 8 | 188u; // RGBA bytes, table[128]
        const uint32_t red = 0xFF0000FFu;
        for (int32_t y = 0; y < c.height; ++y)
            EXPECT_EQ((*words)[std::size_t(y) * std::size_t(c.width)], y == c.height - 1 ? red : grey) << c.width << "x" << c.height << " row " << y;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.4 rounds to 0, 16385 is one past the side limit, and 1e30 does not fit an int32_t, so the
    // range has to be checked before the conversion.
    for (const Size bad : {Size{0, 10}, Size{10, 0.4}, Size{-3, 3}, Size{nan, 4}, Size{16385, 1}, Size{1, 1e30}}) {
        std::string reason;
        EXPECT_FALSE(view->RenderOffscreenWords(bad, [] {}, &reason).has_value()) << bad.width << "x" << bad.height;
        EXPECT_NE(reason.find("unusable frame size"), std::string::npos) << reason;
    }
    // The bitmap form: sRGB, premultiplied, rows from the top.
    auto rep = view->RenderOffscreen({7, 3}, [] {
        glClearColor(1, 0, 0, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->PixelsWide(), 7);
    EXPECT_EQ(rep->PixelsHigh(), 3);
    uint8_t s[4];
    // Column 6 and row 2 are the last of the 7 x 3 bitmap, so a wrong row stride would show here.
    rep->GetSamples8(6, 2, s);
    EXPECT_EQ(s[0], 128); // 255 x 128 / 255
    EXPECT_EQ(s[3], 128);
    // The counter is for frames read back into a window; off-screen ones leave it alone.
    EXPECT_EQ(view->FramesShown(), 0u);
}

TEST_F(GLViewTest, MultisampledAndSRGBFramebuffersResolveAndEncode)
{
    auto view = ShowView();
    // glReadPixels cannot read a multisampled framebuffer, so the samples must first be resolved
    // into a plain one; exact green in the window shows that this happened.
    view->SetPixelFormat(Format({kOpenGLPFADoubleBuffer, kOpenGLPFAColorSize, 32, kOpenGLPFADepthSize, 32, kOpenGLPFASampleBuffers, 1,
                                 kOpenGLPFASamples, 4, kOpenGLPFAOpenGLProfile, kOpenGLProfileVersion3_2Core}));
    view->colour = kGreen;
    view->SetNeedsDisplay();
    harness.RunUntilIdle();
    EXPECT_TRUE(view->LastError().empty()) << view->LastError();
    EXPECT_EQ(Pixel(50, 50), kGreen);
    EXPECT_EQ(view->prepared, 2); // a new context for the new format
    GLint samples = 0;
    // The limit can only be queried with a context current, and the view need not have left its
    // own so after drawing.
    view->GetOpenGLContext()->MakeCurrentContext();
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    EXPECT_GE(samples, 4);

    // An sRGB colour buffer encodes the linear clear colour when the GL is asked to.
    struct SRGBView : ClearView {
        using ClearView::ClearView;
        void DrawRect(const Rect&) override
        {
            // The switch acts only on an sRGB colour buffer, so the same drawing gives 0x80 in the
            // RGBA8 buffer and 0xBC, or 188, in the sRGB one. It is turned off again because it is
            // context state.
            glEnable(GL_FRAMEBUFFER_SRGB);
            glClearColor(0.5f, 0.5f, 0.5f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_FRAMEBUFFER_SRGB);
        }
    };
    auto srgb = std::make_shared<SRGBView>(MakeRect(130, 30, 40, 40));
    window->ContentView()->AddSubview(srgb);
    harness.RunUntilIdle();
    EXPECT_EQ(Pixel(150, 50), 0xFF808080u);
    srgb->SetUsesSRGBColorBuffer(true);
    // Nothing here marks the view for display, so the new colour depends on the setter asking for
    // a frame itself.
    harness.RunUntilIdle();
    EXPECT_EQ(Pixel(150, 50), 0xFFBCBCBCu);
}

TEST_F(GLViewTest, SurfacesBeyondTheRenderbufferLimitAreClampedWithALogLine)
{
    // The sink must be in place before the window is shown, since the clamp is logged while the
    // frame is prepared. The expected numbers hold for a driver whose renderbuffer limit is 16384.
    CaptureLog();
    window = Make<Window>(MakeRect(0, 0, 20000, 8), kTitledWindowMask);
    auto view = std::make_shared<ClearView>(MakeRect(0, 0, 20000, 8));
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    EXPECT_EQ(view->viewport, (std::pair{16384, 8}));
    EXPECT_TRUE(Logged("framebuffer of 20000 x 8 clamped to 16384 x 8 pixels")) << (logged->empty() ? "" : logged->front());
    EXPECT_EQ(view->FramesShown(), 1u);
}

TEST_F(GLViewTest, IncompleteFramebuffersAndLimitsAreReportedNotShown)
{
    // Framebuffer::Make issues GL calls, so this context has to stay current until the checks are
    // done.
    auto context = QorTest::MakeTestContext();
    ASSERT_NE(context, nullptr);
    std::string reason;
    EXPECT_EQ(Framebuffer::Make(0, 0, {}, reason), nullptr);
    EXPECT_NE(reason.find("incomplete framebuffer of 0 x 0"), std::string::npos) << reason;
    EXPECT_EQ(Framebuffer::Make(64, 64, {false, 24, 8, 4096}, reason), nullptr);
    EXPECT_FALSE(reason.empty());
    // Afterwards the default framebuffer is bound and no error is left behind.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    // GL keeps an error flag until it is read, so one left by a failed Make would be blamed on a
    // later, unrelated call.
    EXPECT_EQ(TakeGLError(), "");
    OpenGLContext::ClearCurrentContext();
}

TEST_F(GLViewTest, AVersionTheDriverLacksFailsWithBothVersionsNamed)
{
    // Mesa reads its version limit when EGL starts: the check runs in a child process.
    if (!std::getenv("MESA_GL_VERSION_OVERRIDE")) {
        // The program runs itself again with the variable set, and the child then takes the path
        // below. The path uses this process's number because /proc/self would name the shell
        // running the command. The filter repeats the test's name and must change with it.
        const auto result = QorTest::RunCommand("MESA_GL_VERSION_OVERRIDE=3.3 /proc/" + std::to_string(::getpid()) +
                                                "/exe --gtest_filter=GLViewTest.AVersionTheDriverLacksFailsWithBothVersionsNamed 2>&1");
        EXPECT_TRUE(result.ok()) << result.output;
        // A filter that matches nothing also exits with success, so the output must say that one
        // test passed.
        EXPECT_NE(result.output.find("[  PASSED  ] 1 test"), std::string::npos) << result.output;
        return;
    }
    try {
        // The pixel format itself is accepted; the version is compared when the context is made,
        // and that is where GLError comes from.
        auto context = OpenGLContext::Create(Format({kOpenGLPFAOpenGLProfile, kOpenGLProfileVersion4_1Core}));
        ADD_FAILURE() << "made OpenGL " << context->MajorVersion() << "." << context->MinorVersion();
    } catch (const GLError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("OpenGL 4.1 core asked, the driver gives 3.3"), std::string::npos) << what;
        EXPECT_NE(what.find("vendor \"Mesa"), std::string::npos) << what;
    }
    // A view whose context cannot be made shows neither black nor its last frame.
    auto view = ShowView();
    ASSERT_EQ(Pixel(50, 50), kRed);
    const uint32_t background = Pixel(5, 5);
    view->SetPixelFormat(Format({kOpenGLPFAOpenGLProfile, kOpenGLProfileVersion4_1Core}));
    view->SetNeedsDisplay();
    harness.RunUntilIdle();
    EXPECT_EQ(Pixel(50, 50), background);
    EXPECT_NE(view->LastError().find("OpenGL 4.1 core asked"), std::string::npos) << view->LastError();
    EXPECT_EQ(view->FramesShown(), 1u);
    // The view turns the error into LastError; it does not escape from drawing into the harness.
    EXPECT_TRUE(harness.Failures().empty());
}

TEST_F(GLViewTest, AShaderCompiledHerePassesGlslangValidator)
{
    static const char* const kVertex = "#version 330\n"
                                       "layout(location = 0) in vec4 glVertex;\n"
                                       "layout(location = 8) in vec2 glMultiTexCoord0;\n"
                                       "uniform mat4 g_matWVP;\n"
                                       "out vec2 g_tc0;\n"
                                       "void main() { gl_Position = g_matWVP * glVertex; g_tc0 = glMultiTexCoord0; }\n";
    static const char* const kFragment = "#version 330\n"
                                         "uniform sampler2D g_sampler0;\n"
                                         "in vec2 g_tc0;\n"
                                         "out vec4 glFragColor;\n"
                                         "void main() { glFragColor = texture(g_sampler0, g_tc0); }\n";
    auto context = QorTest::MakeTestContext();
    ASSERT_NE(context, nullptr);
    GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair{GLenum(GL_VERTEX_SHADER), kVertex}, std::pair{GLenum(GL_FRAGMENT_SHADER), kFragment}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        EXPECT_EQ(ok, GL_TRUE);
        glAttachShader(program, shader);
        // An attached shader is only marked for deletion and goes when the program is deleted, so
        // nothing has to be kept for clean-up.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    glDeleteProgram(program);
    OpenGLContext::ClearCurrentContext();
    // The skip comes after the driver's own compile and link, so those checks run even where the
    // tool is absent.
    if (!QorTest::HaveTool("glslangValidator"))
        GTEST_SKIP() << "glslangValidator is not installed";
    // The process number keeps test programs running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("qor-glsl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The validator takes the shader stage from the file extension, so .vert and .frag must stay.
    for (auto [name, source] : {std::pair{"cube.vert", kVertex}, std::pair{"cube.frag", kFragment}}) {
        const auto path = folder / name;
        // The stream is a temporary that closes at the end of the statement, so the source is
        // fully written before the validator opens it.
        std::ofstream(path) << source;
        const auto result = QorTest::RunCommand("glslangValidator '" + path.string() + "' 2>&1");
        EXPECT_TRUE(result.ok()) << result.output;
    }
    std::filesystem::remove_all(folder);
}
