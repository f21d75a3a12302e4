// The digitizer driven as a user drives it: the sample opened from the command line and
// shown, saved elsewhere and read back through the engine, a corrupt file refused, a new
// design, autosave that leaves the user's file alone, revert, and quitting.
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/Signals.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/ShapeListIO.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "CanFileManager/ObjectViews.h"
#include "VodApp/Drawing/FlatStitchRaster.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <set>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;

namespace {

namespace fs = std::filesystem;

// What the tests compare of a VOD file. It holds plain copies, so it stays usable after the list
// and the bytes it was read from are gone.
struct VodContents {
    // Counts every entry of the list, the colour entries among them, so it can be compared
    // directly with the size of the document's items.
    std::size_t objects = 0;
    ShapeListObjects::HoopInfo hoop;
    ShapeListObjects::TextFieldMap texts;
};

// The file read back through the engine's container reader.
std::optional<VodContents> ReadVod(const std::string& path)
{
    const auto bytes = Services::Testing::ReadBytes(path);
    ShapeListObjects::CShapeList list;
    VodContents out;
    Archivers::BufferStreamRO stream(bytes.data(), bytes.size());
    // Texts and the hoop arrive through callbacks while the list fills. Each callback returns
    // Continue to let the reading go on, and the empty arguments are callbacks not needed here.
    const uint32_t status = ShapeListObjects::Load(
        list, stream, {},
        [&](uint32_t key, const std::string& text) {
            // Stored by key, so a key that came twice would keep its later text.
            out.texts[key] = text;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        [&](const ShapeListObjects::HoopInfo& h) {
            out.hoop = h;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        {}, {});
    // The callbacks may have filled part of the result before a failure, so any other status drops
    // all of it and the caller sees no value instead of half a file.
    if (status != ShapeListObjects::kVodLoaded)
        return std::nullopt;
    out.objects = list.entries().size();
    return out;
}

using CreateScenarioTest = Testing::CreateTest;

TEST_F(CreateScenarioTest, SampleOpensShowsSavesAsElsewhereAndReadsBack)
{
    const std::string flower = SampleFlowerCopy();
    // Read before the launch and past the document, so the expected counts and hoop do not come
    // from the code under test.
    const auto shipped = ReadVod(flower);
    ASSERT_TRUE(shipped);
    Launch({flower});

    ASSERT_EQ(Documents().size(), 1u);
    auto doc = Document();
    auto window = doc->WindowForSheet();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Title(), "Flower.vod");
    EXPECT_EQ(doc->getVodList().items.size(), shipped->objects);
    ASSERT_TRUE(doc->hoopId());
    EXPECT_EQ(doc->hoopId()->hoopId(), shipped->hoop.hoopId);

    // The canvas draws the cached thread picture and the objects' outlines.
    const std::string drawn = harness.RecordingText(*window);
    EXPECT_NE(drawn.find("image "), std::string::npos);
    // The recording has one line for each drawing command, so more than 20 line ends rule out a
    // nearly empty canvas.
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), '\n'), 20);
    EXPECT_NE(drawn.find("stroke-path "), std::string::npos);
    EXPECT_TRUE(StitchDisplayCache::instance().HasEntry(doc->getVodList().id));

    std::vector<std::string> allowed;
    const std::string copy = Temp("Copy.vod");
    // Queued before the menu item is chosen, so the save panel finds its answer. The allowed types
    // are copied out here because the panel is only at hand inside the handler.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
        allowed = r.panel->AllowedFileTypes();
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(copy).AbsoluteString()});
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save As…"));
    harness.RunUntilIdle();
    EXPECT_EQ(allowed, std::vector<std::string>{"vod"});
    const auto saved = ReadVod(copy);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->objects, shipped->objects);
    EXPECT_EQ(saved->hoop, shipped->hoop);
    EXPECT_EQ(saved->texts, shipped->texts);
    EXPECT_EQ(window->Title(), "Copy.vod");
    // Save As must leave the file it came from alone, so the opened copy still equals the shipped
    // sample byte for byte.
    EXPECT_EQ(Services::Testing::ReadBytes(flower), Services::Testing::ReadBytes(QOR_SAMPLE_VOD));
}

// The cached picture is kept in the drawing target's layout; the plain bridge's picture
// of the same pixels is its check: the same words, and the same canvas pixels drawn under
// a scale, an offset and part opacity. The flower in both hoop turns, and random words
// (colour above alpha among them) over a width whose rows are padded.
TEST_F(CreateScenarioTest, CachedPictureMatchesThePlainPictureWordForWord)
{
    namespace QG = QorPlatform::Graphics;
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    std::vector<StitchPicturePixels> cases;
    for (bool natural : {true, false}) {
        // The negative factor turns the vertical axis over while scaling: the design point (100,
        // 100) lands on (35, -35).
        auto rendered = RenderStitchPicture(doc->getVodList(), natural, QG::AffineMatrix{0.35, 0, 0, -0.35, 0, 0});
        ASSERT_TRUE(rendered);
        cases.push_back(std::move(*rendered));
    }
    StitchPicturePixels noise;
    // A row of 37 words takes 148 bytes, which is no multiple of 8 or 16. That is what brings row
    // padding into play.
    noise.width = 37, noise.height = 23;
    // A fixed seed gives the same words in each run, so a failure can be repeated. The unsigned
    // arithmetic below wraps by definition and does not overflow.
    uint32_t seed = 12345;
    for (int i = 0; i < noise.width * noise.height; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Each run of five words has one opaque, one fully transparent and three left as
        // generated. Over the 851 words that makes 171 opaque, 170 transparent and 510 with
        // whatever alpha came up.
        noise.abgr.push_back(i % 5 == 0 ? 0xFF000000u | seed : i % 5 == 1 ? 0u : seed);
    }
    cases.push_back(noise);
    bool sawPartAlpha = false;
    for (const auto& c : cases) {
        // The alpha is the top byte of a word: 0x80FFFFFF gives 128 and counts as partly
        // transparent. The flag is checked at the end, so the test cannot pass on opaque and empty
        // words alone.
        for (uint32_t w : c.abgr)
            sawPartAlpha |= (w >> 24) != 0 && (w >> 24) != 255;
        const auto fast = StitchPictureImage(c.abgr.data(), c.width, c.height);
        const auto plain = StitchPictureImagePlain(c.abgr, c.width, c.height);
        ASSERT_TRUE(fast && plain);
        const auto fastRep = std::dynamic_pointer_cast<QG::BitmapImageRep>(fast->Representations().front());
        const auto plainRep = std::dynamic_pointer_cast<QG::BitmapImageRep>(plain->Representations().front());
        ASSERT_TRUE(fastRep && plainRep);
        EXPECT_TRUE(fastRep->HasDrawingTargetLayout());
        EXPECT_EQ(fast->Size().width, plain->Size().width);
        EXPECT_EQ(fast->Size().height, plain->Size().height);
        // The two pictures may hold their pixels in different layouts, so both are converted to
        // one format before they are compared.
        EXPECT_TRUE(fastRep->ToPremultipliedARGB32() == plainRep->ToPremultipliedARGB32()) << c.width << " x " << c.height;
        auto drawn = [&](const QG::Image& image) {
            std::vector<uint32_t> canvas(size_t(320) * 240);
            auto context = QG::GraphicsContext::WithPixels(canvas.data(), 320, 240, 1);
            // An opaque background gives the picture something to blend with, so a wrong alpha
            // shows up as a wrong colour.
            context->FillRect({0, 0, 320, 240}, QG::Color{0.2, 0.5, 0.7, 1}, QG::CompositingOperation::Copy);
            // Uneven factors and broken offsets keep the picture off the pixel grid, so the
            // drawing has to resample. The 37 by 23 picture ends up about 30.9 by 21.4 pixels.
            context->ConcatTransform(QG::AffineMatrix{1.37, 0, 0, 1.21, 9.5, 4.25});
            context->DrawImage(image, {3, 2, float(c.width) * 0.61f, float(c.height) * 0.77f},
                               QG::CompositingOperation::SourceOver, 0.8);
            // The context draws into the vector's memory, so what is still pending has to be
            // written out before the vector is returned.
            context->Flush();
            return canvas;
        };
        EXPECT_TRUE(drawn(*fast) == drawn(*plain)) << c.width << " x " << c.height;
    }
    EXPECT_TRUE(sawPartAlpha);
}

TEST_F(CreateScenarioTest, HoopChangeViewModesUndoRedoSaveAndHelp)
{
    const std::string flower = OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    auto window = doc->WindowForSheet();
    const auto oldHoop = doc->hoopId();
    ASSERT_TRUE(oldHoop);
    auto view = doc->dezudizovView();
    // Taken before the change, as the undo further down has to bring back exactly this width.
    const auto oldCanvas = view->DocumentSize();

    // Design > Hoop…: a larger user-sized hoop.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Hoop…"));
    harness.RunUntilIdle();
    auto picker = doc->hoopPicker();
    ASSERT_TRUE(picker);
    picker->setEnterSize(true);
    picker->setHoopWidth(300);
    picker->setHoopHeight(280);
    // Sends the picker the action by name, with an empty value as its sender, after the three
    // settings it is to read.
    picker->Perform(Foundation::Sel("clickOK:"), Foundation::Value());
    harness.RunUntilIdle();
    ASSERT_FALSE(doc->hoopPicker());
    const auto newHoop = doc->hoopId();
    // Compared by content with isEqual, since two hoop objects of the same size would still differ
    // as pointers.
    ASSERT_FALSE(newHoop->isEqual(oldHoop.get()));
    EXPECT_GT(view->DocumentSize().width, oldCanvas.width);
    EXPECT_TRUE(window->IsDocumentEdited());

    ASSERT_TRUE(harness.ChooseMenuItem("View/2D"));
    EXPECT_EQ(doc->drawMode(), kDrawMode2D);
    ASSERT_TRUE(harness.ChooseMenuItem("View/3D"));
    EXPECT_EQ(doc->drawMode(), kDrawMode3D);

    // Gives the title of the first Edit item that starts with the prefix, or an empty string when
    // there is none. The step's name is part of the title, so the full title tells which step
    // would be undone.
    auto editItem = [&](const std::string& prefix) -> std::string {
        auto edit = Application::Shared()->MainMenu();
        for (const auto& top : edit->Items())
            if (top->Title() == "Edit") {
                // The menu has to be updated before its titles are read, because the Undo and Redo
                // titles change with the undo stack.
                top->Submenu()->Update();
                for (const auto& item : top->Submenu()->Items())
                    if (item->Title().rfind(prefix, 0) == 0)
                        return item->Title();
            }
        return {};
    };
    EXPECT_EQ(editItem("Undo"), "Undo Set Hoop Size");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Set Hoop Size"));
    EXPECT_TRUE(doc->hoopId()->isEqual(oldHoop.get()));
    EXPECT_EQ(view->DocumentSize().width, oldCanvas.width);
    EXPECT_EQ(editItem("Redo"), "Redo Set Hoop Size");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Redo Set Hoop Size"));
    EXPECT_TRUE(doc->hoopId()->isEqual(newHoop.get()));

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    const auto saved = ReadVod(flower);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->hoop, VodHoopRecord(newHoop.get()));
    // Both sides are put in order of size, so the check holds whichever way round the hoop is
    // stored. The 300 by 280 entered in the picker comes out as 3000 and 2800, ten units for each
    // one entered.
    EXPECT_EQ(std::minmax(saved->hoop.width, saved->hoop.height), std::minmax(2800u, 3000u));
    EXPECT_EQ(saved->objects, doc->getVodList().items.size());

    // Help > Keyboard Shortcuts opens the looked-up page through the opener.
    std::vector<std::string> opened;
    // Stands in for the network and the browser: the lookup table comes from a fixed string, and
    // the address is only noted. The row's number 12 has to turn up again at the end of the opened
    // address.
    Services::HelpEnvironment help;
    help.download = [](const std::string&) {
        Skeinhub::UrlRequestResult<std::string> r;
        r.value = "KeyboardShortcuts,12\n";
        r.httpStatus = 200;
        return r;
    };
    help.open = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // Has to be in place before the menu item is chosen, or the lookup would go through the
    // program's own environment.
    delegate->Help().SetEnvironment(help);
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Keyboard Shortcuts"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Create) +
                             "index.html#rhmapid=12");
}

TEST_F(CreateScenarioTest, TwoDShowsTheFlowerFlatInEveryThreadColourWithItsMarkers)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    auto window = doc->WindowForSheet();
    auto view = doc->dezudizovView();
    // Makes the view keep the flat pictures it draws, so that their pixels can be read after a
    // redraw.
    view->KeepFlatPictures(true);
    auto twoD = [&] {
        for (const auto& top : Application::Shared()->MainMenu()->Items())
            if (top->Title() == "View")
                for (const auto& item : top->Submenu()->Items())
                    if (item->Title() == "2D") {
                        // Validation sets the item's check mark, so it has to run before the state
                        // is read; otherwise the state could be that of the mode before.
                        doc->validateMenuItem(Foundation::Value(item));
                        return item->State() == kOnState;
                    }
        return false;
    };

    ASSERT_TRUE(harness.ChooseMenuItem("View/2D"));
    EXPECT_TRUE(twoD());
    // Choosing the menu item may have drawn already, so the pictures are counted from here.
    // Exactly one more is expected after one recording.
    const std::size_t before = view->FlatPictures().size();
    const std::string drawn = harness.RecordingText(*window);
    ASSERT_EQ(view->FlatPictures().size(), before + 1); // one picture a redraw
    const auto& picture = view->FlatPictures().back();
    std::size_t images = 0;
    for (auto at = drawn.find("image "); at != std::string::npos; at = drawn.find("image ", at + 1))
        ++images;
    EXPECT_EQ(images, 1u); // the one flat picture, no realistic one
    // As a set, the pixels answer whether a colour occurs at all, without a search through the
    // whole picture for each thread.
    const std::set<uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    std::set<uint32_t> threads;
    // Thread colours carry no alpha while the picture's pixels are opaque, so the top byte is
    // filled in: 0x00FF8040 is looked up as 0xFFFF8040.
    for (const auto& entry : doc->getVodList().items)
        if (const auto* change = dynamic_cast<const ShapeListObjects::IColourChangeView*>(entry.object.get()))
            threads.insert(change->GetEmbThread().colours.at(0).rgb | 0xFF000000u);
    ASSERT_GE(threads.size(), 2u);
    for (uint32_t thread : threads)
        EXPECT_TRUE(colours.count(thread)) << std::hex << thread;
    // The sample's stitches hold no trim stitch: its markers are the simulated trims where
    // the next object starts far away, and its stop, each with the grey ring.
    for (uint32_t marker : {VodApp::FlatRaster::kSimulatedTrimMarkerColour, VodApp::FlatRaster::kStopMarkerColour,
                            VodApp::FlatRaster::kMarkerRingColour})
        EXPECT_TRUE(colours.count(marker)) << std::hex << marker;
    EXPECT_FALSE(colours.count(VodApp::FlatRaster::kTrimMarkerColour));

    ASSERT_TRUE(harness.ChooseMenuItem("View/3D"));
    EXPECT_FALSE(twoD());
    const std::size_t at3d = view->FlatPictures().size();
    harness.RecordingText(*window);
    EXPECT_EQ(view->FlatPictures().size(), at3d); // 3D draws no flat picture
}

// A tool of the scenario: logs what the canvas sends it, in design units, and draws a
// green square on the overlay layer.
class ScenarioCanvasTool : public BaseToolWithCP {
    QOR_OBJECT(ScenarioCanvasTool, BaseToolWithCP)
public:
    // Names the handlers this tool provides. The seven flags match the seven overrides below, so a
    // handler added or removed there needs its flag changed here too.
    uint32_t implemented() const override
    {
        return kSelMouseDown | kSelMouseDragged | kSelMouseUp | kSelMouseMoved | kSelFlagsChanged | kSelKeyDown |
               kSelDrawRectForLayer;
    }
    void mouseDown(const ToolEvent& e) override { Note("down", e); }
    void mouseDragged(const ToolEvent& e) override { Note("drag", e); }
    void mouseUp(const ToolEvent& e) override { Note("up", e); }
    // A move that carries a click count is logged under another name, so the test's count of
    // "moved" entries would miss it and fail.
    void mouseMoved(const ToolEvent& e) override { Note(e.clickCount == 0 ? "moved" : "moved with clicks", e); }
    // Logs the key change, then rebuilds the event as a mouse move and passes it to its own
    // handler. One press of Shift therefore leaves "shift" followed by "moved", with the pointer's
    // place added to the points.
    void flagsChanged(const ToolEvent& e) override
    {
        log.push_back((e.modifierFlags & kShiftKeyMask) ? "shift" : "flags");
        auto cp = connectionPoint();
        mouseMoved(makeFakeEventWithEvent(e, cp.get(), EventType::MouseMoved));
    }
    bool keyDown(const ToolEvent& e) override
    {
        log.push_back("key " + std::to_string(e.keyCode));
        return true;
    }
    // Each call is logged, even for layers where nothing is painted, so the test can check their
    // order. The square runs from -10 to 10 both ways, centred on the design's origin.
    void drawRect(const ToolRect&, int layer) override
    {
        layers.push_back(layer);
        auto context = QorPlatform::Graphics::GraphicsContext::CurrentContext();
        if (layer == kLayerToolOverlay && context)
            context->Fill(QorPlatform::Graphics::BezierPath::WithRect(-10, -10, 20, 20), QorPlatform::Graphics::Color{0, 1, 0, 1});
    }
    std::vector<std::string> log;
    // Only mouse entries add a point, and only while there is a connection point. An index into
    // the log is therefore no index into this list.
    std::vector<Point> at;
    std::vector<int> layers;

private:
    void Note(const char* what, const ToolEvent& e)
    {
        log.push_back(what);
        if (auto cp = connectionPoint())
            at.push_back(cp->eventPointToCoordinate(e));
    }
};

// Splits at line ends and keeps empty lines, but drops what follows the last line end: "a\nb"
// gives only "a".
std::vector<std::string> ScenarioLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Counts the lines that begin with the kind; a match further along a line does not count.
std::size_t ScenarioCount(const std::string& text, const std::string& kind)
{
    std::size_t n = 0;
    for (const auto& line : ScenarioLines(text))
        n += line.rfind(kind, 0) == 0 ? 1 : 0;
    return n;
}

TEST_F(CreateScenarioTest, CanvasPaintsInLayersAndTheCurrentToolGetsItsEvents)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc && doc->allTools());
    auto window = doc->WindowForSheet();
    auto view = doc->dezudizovView();

    // 3D: the plane fill first, the hoop and grid, the cached stitch picture, no outline
    // while nothing is selected.
    const std::string realistic = harness.RecordingText(*window);
    // The fabric: a pattern fill of the hoop grown by 200 units, right after the plane's fill.
    const auto lines = ScenarioLines(realistic);
    const double zoom = view->currentZoom();
    // The fabric reaches 200 units past the hoop on both sides, so 400 is added to the width
    // before it is scaled to the canvas.
    const double fabricSide = (doc->hoopId()->hoopSize().width + 400) * zoom;
    std::size_t fabric = 0;
    // Starts at the second line because the line before the fabric is read later. That also leaves
    // 0 free to mean that no fabric was found.
    for (std::size_t i = 1; i < lines.size() && !fabric; ++i) {
        std::istringstream in(lines[i]);
        std::string kind;
        double x, y, w, h;
        in >> kind >> x >> y >> w >> h;
        if (kind == "fill-path" && std::abs(w - fabricSide) < 1)
            fabric = i;
    }
    ASSERT_GT(fabric, 0u) << realistic.substr(0, 2000);
    EXPECT_EQ(lines[fabric - 1].rfind("fill-rect 0 0 ", 0), 0u) // the whole visible canvas
        << lines[fabric - 1];
    // The leading line end ties the match to the start of a line, and the positions found can be
    // compared directly to tell which was drawn first.
    const auto firstImage = realistic.find("\nimage ");
    const auto firstStroke = realistic.find("\nstroke-path ");
    ASSERT_NE(firstImage, std::string::npos);
    ASSERT_NE(firstStroke, std::string::npos);
    EXPECT_LT(firstStroke, firstImage); // the hoop under the stitches
    EXPECT_EQ(realistic.find("\nstroke-path ", firstImage), std::string::npos);

    // An opaque background hides what is below the canvas: the clip view's fill is left
    // out, and comes back under a translucent one.
    const auto fillsBeforeFabric = [](const std::vector<std::string>& recorded, std::size_t end) {
        // Counts the plain fills among the lines before the given one, which must be no greater
        // than the number of lines.
        return std::count_if(recorded.begin(), recorded.begin() + std::ptrdiff_t(end),
                             [](const std::string& line) { return line.rfind("fill-rect ", 0) == 0; });
    };
    ASSERT_TRUE(view->IsOpaque());
    const auto settings = SharedData::configureSettings();
    // The settings are shared by the whole program, so the colour is kept here and put back below.
    // Without that, the recordings that follow would no longer compare with the first one.
    const auto background = settings->BackgroundColour();
    settings->SetBackgroundColour(QorPlatform::Graphics::Color{0.8, 0.9, 1.0, 0.5});
    EXPECT_FALSE(view->IsOpaque());
    const auto translucentLines = ScenarioLines(harness.RecordingText(*window));
    std::size_t translucentFabric = 0;
    for (std::size_t i = 0; i < translucentLines.size() && !translucentFabric; ++i)
        if (translucentLines[i].rfind("fill-path ", 0) == 0 && i > 0 && translucentLines[i - 1].rfind("fill-rect 0 0 ", 0) == 0)
            translucentFabric = i;
    ASSERT_GT(translucentFabric, 0u);
    // Exactly one more fill comes before the fabric: the clip view's, which now shows through the
    // canvas.
    EXPECT_EQ(fillsBeforeFabric(translucentLines, translucentFabric), fillsBeforeFabric(lines, fabric) + 1);
    settings->SetBackgroundColour(background);

    // View > Grid off removes the grid's lines; View > Outline draws every outline; 2D the
    // flat stitches.
    ASSERT_TRUE(harness.ChooseMenuItem("View/Grid"));
    ASSERT_FALSE(doc->gridOn());
    const std::string noGrid = harness.RecordingText(*window);
    EXPECT_LT(ScenarioCount(noGrid, "stroke-path"), ScenarioCount(realistic, "stroke-path"));
    // The grid goes back on first, so that the outline count is compared with a recording that had
    // the grid as well.
    ASSERT_TRUE(harness.ChooseMenuItem("View/Grid"));
    ASSERT_TRUE(harness.ChooseMenuItem("View/Outline"));
    const std::string outlines = harness.RecordingText(*window);
    EXPECT_EQ(ScenarioCount(outlines, "image"), 0u);
    EXPECT_GT(ScenarioCount(outlines, "stroke-path"), ScenarioCount(realistic, "stroke-path") + 10);
    view->KeepFlatPictures(true);
    ASSERT_TRUE(harness.ChooseMenuItem("View/2D"));
    harness.RecordingText(*window);
    EXPECT_FALSE(view->FlatPictures().empty());
    view->KeepFlatPictures(false);
    ASSERT_TRUE(harness.ChooseMenuItem("View/3D"));

    // The colour list points at block 0: its objects are highlighted over the picture.
    TheNtfHover().Notify(&doc->getVodList(), Hover{std::nullopt, std::nullopt, 0});
    // Nothing is selected, so any stroke beyond those of the first recording comes from the
    // highlight. The empty hover sent afterwards has to bring the count back to the same number.
    const std::string hovered = harness.RecordingText(*window);
    EXPECT_GT(ScenarioCount(hovered, "stroke-path"), ScenarioCount(realistic, "stroke-path"));
    TheNtfHover().Notify(&doc->getVodList(), Hover{});
    EXPECT_EQ(ScenarioCount(harness.RecordingText(*window), "stroke-path"), ScenarioCount(realistic, "stroke-path"));

    // A tool selected by tag gets the canvas's events in design units and paints layer 40.
    auto tool = Foundation::Make<ScenarioCanvasTool>();
    tool->setDivivirionPoint(doc);
    ASSERT_TRUE(doc->allTools()->registerActionToolWithObj(tool, ToolLengthOfArea, AnyMode));
    doc->setCurrentToolByTag(ToolLengthOfArea);
    // Compares pointers, to be sure that the test's own tool answers to the tag; otherwise its
    // empty log would say nothing about the canvas.
    ASSERT_EQ(doc->allTools()->currentActionTool(), tool.get());
    // Turns the design's origin into a point of the view, where the harness clicks. The tool turns
    // it back, so the first logged point has to be (0, 0) again.
    const Point click = view->adjustPointFromZoomAnd00({0, 0});
    harness.ClickAt(view, click);
    harness.Drag(view, click, view->adjustPointFromZoomAnd00({100, 50}), 2);
    harness.PressKey(KeyCode::kDelete);
    harness.MoveMouseTo(view, view->adjustPointFromZoomAnd00({-40, 0}));
    // The event is built by hand and sent through the window, so it takes the window's route to
    // the tool. It carries no pointer position of its own here.
    Event shift;
    shift.type = EventType::FlagsChanged;
    shift.modifierFlags = kShiftKeyMask;
    shift.window = window;
    window->SendEvent(shift);
    // Guards the indexing below, which takes the first two and the last two entries.
    ASSERT_GE(tool->log.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(tool->log.begin(), tool->log.begin() + 2), (std::vector<std::string>{"down", "up"}));
    EXPECT_NE(std::find(tool->log.begin(), tool->log.end(), "drag"), tool->log.end());
    EXPECT_NE(std::find(tool->log.begin(), tool->log.end(), "key 51"), tool->log.end());
    EXPECT_EQ(tool->log.back(), "moved");
    EXPECT_EQ(tool->log[tool->log.size() - 2], "shift");
    EXPECT_EQ(std::count(tool->log.begin(), tool->log.end(), "moved"), 2); // the move and Shift's
    ASSERT_FALSE(tool->at.empty());
    EXPECT_NEAR(tool->at.front().x, 0, 1e-6);
    EXPECT_NEAR(tool->at.front().y, 0, 1e-6);
    EXPECT_NEAR(tool->at.back().x, -40, 1e-6); // where the pointer rests
    // Earlier redraws have already logged layers. Clearing them leaves those of the one recording,
    // which must list every well-known layer once and in order.
    tool->layers.clear();
    const std::string withTool = harness.RecordingText(*window);
    EXPECT_EQ(tool->layers, (std::vector<int>(std::begin(wellknownLayers), std::end(wellknownLayers))));
    EXPECT_NE(withTool.find("rgba(0,1,0,1)"), std::string::npos);
}

TEST_F(CreateScenarioTest, CorruptFileSaysWhyAndOpensNoWindow)
{
    Launch({});
    const size_t before = Documents().size();
    const std::string bad = Temp("Broken.vod");
    Services::Testing::WriteBytes(bad, {'%', 'C', 'A', 'N', 1, 0, 0});
    std::string said;
    // The two answers are used in the order they were queued: this one picks the file in the open
    // panel, and the next one reads the alert that follows.
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(bad).AbsoluteString()});
        return kModalResponseOK;
    });
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            said = r.alert->MessageText() + " " + r.alert->InformativeText();
        return kAlertFirstButtonReturn;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Open…"));
    harness.RunUntilIdle();
    EXPECT_NE(said.find(kNotCorrectFormat), std::string::npos) << said;
    // Compared with the count before, since the launch itself may have opened a document.
    EXPECT_EQ(Documents().size(), before);
}

TEST_F(CreateScenarioTest, NewDesignAndQuittingThroughTheReview)
{
    Launch({});
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    harness.RunUntilIdle();
    auto doc = Documents().back();
    ASSERT_TRUE(doc && doc->WindowForSheet());
    EXPECT_FALSE(doc->HasFile());
    // A new design is not empty: it already holds its opening colour entry.
    EXPECT_EQ(doc->getVodList().items.size(), 1u);
    doc->UpdateChangeCount(DocumentChange::Done);

    // The first save asks in ~/Skeinhub/My Designs/, the next one in the folder saved in.
    const std::string elsewhere = Temp("elsewhere");
    fs::create_directory(elsewhere);
    std::vector<std::string> folders;
    for (const std::string& name : {elsewhere + "/One.vod", elsewhere + "/Two.vod"}) {
        // The name is captured by value, because the loop's variable belongs to one pass only. The
        // folder is noted before the answer is set, so it is the one the panel proposed.
        harness.AnswerModal([&, name](ModalRequest& r) {
            folders.push_back(r.panel->DirectoryURL());
            r.panel->SetURLs({Foundation::Url::FileUrlWithPath(name).AbsoluteString()});
            return kModalResponseOK;
        });
        ASSERT_TRUE(harness.ChooseMenuItem("File/Save As…"));
        harness.RunUntilIdle();
    }
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], Home("/Skeinhub/My Designs/"));
    // Both paths are normalised first, so a difference in how the same folder is spelled does not
    // count.
    EXPECT_EQ(fs::path(folders[1]).lexically_normal(), fs::path(elsewhere + "/").lexically_normal());
    // The saves cleared the changed state. It is set again because the review on quitting only
    // concerns a changed document.
    doc->UpdateChangeCount(DocumentChange::Done);

    QuitAnsweringTheReviewDontSave(*doc);
}

TEST_F(CreateScenarioTest, AutosaveLeavesTheFileAndRevertBringsBackTheSave)
{
    const std::string flower = OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    const auto bytes = Services::Testing::ReadBytes(flower);
    const size_t objects = doc->getVodList().items.size();
    // Takes the object straight out of the list, past the tools and the undo stack. The document
    // learns of the change only from the next line, without which there would be nothing to
    // autosave.
    doc->getVodList().items.pop_back();
    doc->UpdateChangeCount(DocumentChange::Done);
    // Moves the harness's clock five past the autosave interval, so the timer falls due without a
    // real wait.
    harness.Advance(kDefaultAutosaveInterval + 5);
    harness.RunUntilIdle();
    // The autosave has to go to a place of its own: the user's file is unchanged, and the document
    // knows a separate path for the autosaved contents.
    EXPECT_EQ(Services::Testing::ReadBytes(flower), bytes);
    EXPECT_FALSE(doc->AutosavedContentsUrl().path.empty());

    ASSERT_TRUE(harness.ChooseMenuItem("File/Revert to Saved"));
    harness.RunUntilIdle();
    // The revert reads the file again, so the removed object is back and the document counts as
    // unchanged.
    EXPECT_EQ(doc->getVodList().items.size(), objects);
    EXPECT_FALSE(doc->IsDocumentEdited());
}

TEST_F(CreateScenarioTest, EditSessionStartQuitsWithItsLastWindow)
{
    // Has to be set before the launch, which starts in this mode. The state belongs to the class
    // and not to the delegate, so it would outlast this test without the reset below.
    AppDelegate::setStartInEditInDigMode(1);
    Launch({});
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_TRUE(delegate->applicationShouldTerminateAfterLastWindowClosed());
    AppDelegate::ResetStartStateForTesting();
    // The same delegate now answers otherwise, which shows that the reset took effect and that an
    // ordinary start keeps running without windows.
    EXPECT_FALSE(delegate->applicationShouldTerminateAfterLastWindowClosed());
}

} // namespace
