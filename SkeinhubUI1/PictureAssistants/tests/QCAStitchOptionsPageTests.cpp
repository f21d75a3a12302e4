// The quick-create fabric and stitch options page in an assistant sheet: the engine's
// fabric names, the swatch tiled by the texture's rounded size (or the flat colour where
// it cannot be tiled), the design made under the progress sheet, and Done following the
// model's design picture at once; the page's picture checked by an independent PNG tool.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAStitchOptionsPage.h"

#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"
#include "SkeinhubUI1/PictureAssistants/tests/QCAPageTestAssistant.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace {

using namespace QorPlatform::AppKit;
using namespace PictureAssistantTest;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorSoftware::Localization::ProgramLocalizedString;
using Color = QorPlatform::Graphics::Color;

// The words hold alpha, blue, green and red from the top byte down, so the lowest byte is red:
// 0xFF0000FF is opaque red and 0xFFFF0000 is opaque blue.
constexpr uint32_t kRed = 0xFF0000FFu, kBlue = 0xFFFF0000u;

// A texture of the size in blue with one red pixel at its lower left.
std::shared_ptr<QorPlatform::Graphics::Image> MarkedTexture(uint32_t w, uint32_t h)
{
    auto b = Flat(w, h, kBlue);
    // Rows are stored from the top, so the bottom row is h - 1 and its first pixel sits at (h - 1)
    // * w: index 1160 for a texture of 40 x 30. One pixel off the centre lines shows a shifted or
    // mirrored tile, which a plain colour would hide.
    b->GetData()[size_t(h - 1) * w] = kRed;
    return ImageToDesignTest::ImageOf(*b);
}

// The options page after one stand-in page, reached with Continue.
class StitchAssistant : public RecordingAssistant {
    QOR_OBJECT(StitchAssistant, RecordingAssistant)
public:
    // The order of the addPage calls is the order in which the pages are walked. The options page
    // has to come last, because its Done button and the end of the sheet are tested. The log is
    // initialised before this body runs, so the recording page can take it here.
    explicit StitchAssistant(const std::shared_ptr<QCAModel>& model)
    {
        addPage(Make<AssistantTests::RecordingPage>(log, "QCAChooseThreadColorsPage", QorPlatform::Foundation::Size{560, 400}));
        page = Make<QCAStitchOptionsPage>(model);
        addPage(page);
    }
    std::shared_ptr<AssistantTests::Log> log = std::make_shared<AssistantTests::Log>();
    std::shared_ptr<QCAStitchOptionsPage> page;
};

class QCAStitchOptionsPageTest : public Headless::HeadlessTest {
protected:
    QCAStitchOptionsPageTest()
    {
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    // Opens the assistant as a sheet and clicks its third button once, which leads from the first
    // page to the options page. Whatever the page does on arrival has already happened when this
    // returns, so tests look at the results straight away. The end handler captures this and
    // writes closedWith, so the fixture must outlive the sheet.
    std::shared_ptr<StitchAssistant> Show(const std::shared_ptr<QCAModel>& m)
    {
        auto assistant = Make<StitchAssistant>(m);
        document->BeginSheet(assistant->GetWindow(), [this](long code) { closedWith = code; });
        harness.Click(assistant->button3());
        EXPECT_EQ(assistant->currentPage(), assistant->page);
        return assistant;
    }
    // A model whose picture makes a design: the border of a frame, its black-and-white
    // picture made as the threshold page would.
    static std::shared_ptr<QCAModel> WithDesign()
    {
        auto m = WithTracePicture(*Frame(200, 100), QCAModel::kBorder);
        m->setBorderHasApplique(false);
        // This is part of the set-up as well as a check: asking for the picture here has the model
        // make it before the options page wants a design from it.
        EXPECT_NE(m->thresholdedImage(), nullptr);
        return m;
    }

    // Members are destroyed in reverse order, so the document window goes before the test home
    // does.
    TestHome testHome{"qca-stitch"};
    std::shared_ptr<Window> document;
    // Stays at -1 until the sheet's end handler runs, which lets a test tell "still open" from any
    // code the assistant closes with.
    long closedWith = -1;
};

TEST_F(QCAStitchOptionsPageTest, NamesItselfAsTheLastPageOfTheEmbroideryMethod)
{
    // A model without a picture is enough here, since only the page's own names and the set-up of
    // its view are looked at.
    auto assistant = Show(QCAModel::Create());
    auto& page = *assistant->page;
    EXPECT_EQ(page.key(), "QCAStitchOptionsPage");
    EXPECT_EQ(page.nibName(), "QCAStitchOptionsPage");
    EXPECT_EQ(page.title(), ProgramLocalizedString("Fabric and Stitch Options"));
    EXPECT_EQ(page.helpID(), std::optional<std::string>("ZadurUvoduzAssistant_StitchOptions"));
    EXPECT_TRUE(page.isLastPage());
    // The same button is the one Show clicks to continue; on the last page it has to carry the
    // other title.
    EXPECT_EQ(assistant->button3()->Title(), ProgramLocalizedString("Done"));
    auto view = page.preview();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasStitch);
    EXPECT_TRUE(view->isPreview);
}

TEST_F(QCAStitchOptionsPageTest, FabricChoiceOffersTheEngineNamesAndSetsTheModelsFabric)
{
    auto model = QCAModel::Create();
    auto assistant = Show(model);
    // The order matters as much as the names: a name's position is the number the model stores in
    // designFabricType, so "Fleece" must be 3.
    const std::vector<std::string> names = {"Sheer", "Woven", "Knit", "Fleece", "Terrycloth"};
    EXPECT_EQ(assistant->page->fabricStrings(), names);
    auto popUp = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*assistant->GetWindow(), "ctrlFabric"));
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->NumberOfItems(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(popUp->ItemAtIndex(long(i))->Title(), names[i]);
    // The helper's default fabric is the second.
    EXPECT_EQ(popUp->SelectedIndex(), 1);
    auto swatchView = assistant->page->ctrlFabricPreview.lock();
    ASSERT_NE(swatchView, nullptr);
    // Starting from the default 1, the order 3, 0, 4 makes every step a real change. Choosing the
    // fabric already selected would not have to produce a new swatch, and the comparison with the
    // earlier one relies on that.
    for (long index : {3, 0, 4}) {
        SCOPED_TRACE(names[size_t(index)]);
        const auto before = assistant->page->fabricPreview();
        // The answer is given before the click because the click opens the menu and the choice is
        // made while it is open.
        harness.AnswerContextMenu(names[size_t(index)]);
        harness.Click(popUp);
        EXPECT_EQ(popUp->SelectedIndex(), index);
        EXPECT_EQ(model->ValueForKey("designFabricType").AsInteger(), index);
        const auto swatch = assistant->page->fabricPreview();
        ASSERT_NE(swatch, nullptr);
        EXPECT_NE(swatch, before);
        // The view must show the very object the page reports, not just an equal picture.
        EXPECT_EQ(swatchView->Image(), swatch);
        EXPECT_EQ(swatch->Size().width, QCAStitchOptionsPage::kSwatchWidth);
        EXPECT_EQ(swatch->Size().height, QCAStitchOptionsPage::kSwatchHeight);
        // The view shows the design on the chosen fabric.
        const auto texture = model->fabricTexture();
        auto view = assistant->page->preview();
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(view->textureImage, nullptr);
        EXPECT_EQ(view->textureImage->Size().width, texture->Size().width);
    }
}

TEST_F(QCAStitchOptionsPageTest, TilesStepByTheTexturesSidesRoundedToWholePoints)
{
    // Rounding keeps NaN as NaN and every ordered comparison with it is false, so it needs a case
    // of its own beside the zero and negative sides. It too must give no tiles.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        QorPlatform::Foundation::Size texture;
        // Origins are the multiples of the rounded side that lie below the swatch's 135 x 100. A
        // side of 40 gives 0, 40, 80 and 120, since 160 is outside; a side of 45 stops at 90,
        // because 135 is already the edge; a side of 135 or more leaves the origin alone.
        std::vector<double> columns, rows;
    } cases[] = {
        {{40, 30}, {0, 40, 80, 120}, {0, 30, 60, 90}},
        // Rounded: 39.6 to 40, 29.5 to 30, 45.4 to 45.
        {{39.6, 29.5}, {0, 40, 80, 120}, {0, 30, 60, 90}},
        {{45.4, 100}, {0, 45, 90}, {0}},
        {{135, 100}, {0}, {0}},
        {{500, 400}, {0}, {0}},
        // Sides that round below one point never move the tiles on: no tiles at all.
        {{0.4, 30}, {}, {}},
        {{40, 0.49}, {}, {}},
        {{0, 0}, {}, {}},
        {{-3, 30}, {}, {}},
        {{nan, 30}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.texture.width) + " x " + std::to_string(c.texture.height));
        const auto origins = QCAStitchOptionsPage::SwatchTileOrigins(c.texture);
        // Fatal on purpose: the loop below indexes origins by a running count and relies on the
        // sizes being equal. An empty list of columns or rows makes the expected count zero.
        ASSERT_EQ(origins.size(), c.columns.size() * c.rows.size());
        size_t i = 0;
        // Tiles are listed row by row from the bottom, with x running fastest, so the order is
        // checked along with the positions.
        for (double y : c.rows)
            for (double x : c.columns) {
                EXPECT_EQ(origins[i].x, x);
                EXPECT_EQ(origins[i].y, y);
                ++i;
            }
    }
    // Half a point rounds to one: every point of the swatch starts a tile.
    EXPECT_EQ(QCAStitchOptionsPage::SwatchTileOrigins({0.5, 0.5}).size(), 135u * 100u);
}

TEST_F(QCAStitchOptionsPageTest, SwatchDrawsTheTextureAtItsOwnSizeOnEachTile)
{
    const auto texture = MarkedTexture(40, 30);
    // Drawn into a recording context: sixteen pictures of 40 x 30 at the tile origins
    // (device rows run down from the swatch's top).
    std::vector<uint32_t> pixels(135 * 100);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 135, 100, 1);
    ASSERT_NE(context, nullptr);
    context->SetRecording(true);
    // No flat colour is passed and every recorded operation must be an image, so any fill drawn
    // besides the tiles fails the loop below.
    QCAStitchOptionsPage::DrawFabricSwatch(*context, texture, QorSoftware::nullopt);
    std::vector<std::pair<double, double>> drawn;
    for (const auto& op : context->Recording()) {
        ASSERT_EQ(op.kind, QorPlatform::Graphics::DrawOperation::Kind::Image);
        EXPECT_EQ(op.deviceBounds.width, 40);
        EXPECT_EQ(op.deviceBounds.height, 30);
        // Turns the device's top-down y into the swatch's bottom-up one. The lowest tile has
        // device y 70, and 100 - 70 - 30 is 0. The top row starts at 90 and sticks out above the
        // swatch: its device y is -20, which gives 90. The bounds are therefore expected whole,
        // not cut to the swatch.
        drawn.emplace_back(op.deviceBounds.x, 100 - op.deviceBounds.y - 30);
    }
    std::vector<std::pair<double, double>> expected;
    for (double y : {0, 30, 60, 90})
        for (double x : {0, 40, 80, 120})
            expected.emplace_back(x, y);
    EXPECT_EQ(drawn, expected);

    // The swatch itself: the texture's red corner at each tile's lower left, nowhere else.
    const auto swatch = QCAStitchOptionsPage::MakeFabricSwatch(texture, Color{0, 1, 0, 1});
    ASSERT_NE(swatch, nullptr);
    const auto bitmap = PixelsOf(*swatch);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetSize().width, 135);
    ASSERT_EQ(bitmap->GetSize().height, 100);
    std::vector<std::pair<int, int>> reds;
    for (int row = 0; row < 100; ++row)
        for (int x = 0; x < 135; ++x)
            if (bitmap->GetData()[size_t(row) * 135 + size_t(x)] == kRed)
                reds.emplace_back(x, 99 - row);
    std::vector<std::pair<int, int>> corners;
    for (int y : {0, 30, 60, 90})
        for (int x : {0, 40, 80, 120})
            corners.emplace_back(x, y);
    // The scan runs from the top row down and so finds the tiles at y 90 first, while the expected
    // list starts at y 0. Sorting by y and then x brings both into one order.
    std::sort(reds.begin(), reds.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(reds, corners);
    // Covered: the top right corner is the last tile's blue, not the flat colour.
    EXPECT_EQ(bitmap->GetData()[134], kBlue);
}

TEST_F(QCAStitchOptionsPageTest, SwatchWithoutATileableTextureShowsTheFlatColour)
{
    const Color green{0, 1, 0, 1};
    const struct {
        const char* name;
        std::shared_ptr<QorPlatform::Graphics::Image> texture;
        QorSoftware::optional<Color> flat;
        uint32_t expected;
    } cases[] = {
        {"no texture", nullptr, green, 0xFF00FF00u},
        {"a texture too narrow to tile", ImageToDesignTest::ImageOf(*Flat(1, 30, kBlue)), green, 0xFF00FF00u},
        {"nothing at all", nullptr, QorSoftware::nullopt, 0x00000000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies the pointer only, so SetSize below changes the picture held in the case itself.
        // Each picture is used in just one case.
        auto texture = c.texture;
        // The picture's points shrunk below half a point: pixels remain, the step would not.
        if (texture)
            texture->SetSize({0.4, 30});
        const auto swatch = QCAStitchOptionsPage::MakeFabricSwatch(texture, c.flat);
        // Even with neither texture nor colour there is a swatch; its pixels are then all clear
        // rather than the picture being null.
        ASSERT_NE(swatch, nullptr);
        const auto bitmap = PixelsOf(*swatch);
        ASSERT_NE(bitmap, nullptr);
        const auto size = bitmap->GetSize();
        // Stops at the first wrong pixel, whose index is reported, instead of printing a failure
        // for each of the swatch's pixels.
        for (int32_t i = 0; i < size.width * size.height; ++i)
            ASSERT_EQ(bitmap->GetData()[i], c.expected) << i;
    }
}

TEST_F(QCAStitchOptionsPageTest, DesignIsMadeUnderTheSheetThenDoneIsEnabled)
{
    auto model = WithDesign();
    auto assistant = Show(model);
    // Arriving on the page has started exactly one piece of work, and it is already over: the
    // checks below find the picture made, Done enabled and no sheet left on the window.
    ASSERT_EQ(assistant->processing.size(), 1u);
    EXPECT_EQ(assistant->processing[0].infoText, ProgramLocalizedString("Processing image..."));
    EXPECT_TRUE(assistant->processing[0].sheetShown);
    EXPECT_FALSE(assistant->processing[0].blockOnMain);
    ASSERT_NE(model->imageForPreview(), nullptr);
    EXPECT_EQ(assistant->page->preview()->photoInput(), model->imageForPreview());
    EXPECT_TRUE(assistant->button3()->IsEnabled());
    EXPECT_EQ(assistant->GetWindow()->AttachedSheet(), nullptr);

    // Shown again with the picture kept: nothing to make.
    harness.Click(assistant->button2());
    harness.Click(assistant->button3());
    EXPECT_EQ(assistant->processing.size(), 1u);
    EXPECT_TRUE(assistant->button3()->IsEnabled());
    // The third button again, but now on the last page, where it finishes the assistant instead of
    // moving on.
    harness.Click(assistant->button3());
    EXPECT_EQ(closedWith, QorAssistantWindow::kCodeFinished);
}

TEST_F(QCAStitchOptionsPageTest, DoneFollowsTheModelsDesignPictureAtOnce)
{
    auto model = WithDesign();
    auto assistant = Show(model);
    auto window = assistant->GetWindow();
    ASSERT_TRUE(assistant->button3()->IsEnabled());
    // The cases build on one another and must run in this order. Each changes the state the one
    // before left behind, so Done goes from enabled to off, on, off and on again.
    const struct {
        const char* change;
        std::function<void()> make;
        bool enabled;
    } cases[] = {
        {"design dropped by the model", [&] { model->resetOutputDesign(); }, false},
        {"preview refreshed", [&] { harness.Click(harness.ViewWithIdentifier(*window, "ctrlRefreshPreview")); }, true},
        {"underlay switched", [&] { harness.Click(harness.ViewWithIdentifier(*window, "ctrlUnderlay")); }, false},
        {"preview refreshed again", [&] { harness.Click(harness.ViewWithIdentifier(*window, "ctrlRefreshPreview")); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        // No pass of the run loop needed.
        EXPECT_EQ(assistant->button3()->IsEnabled(), c.enabled);
        // The button and the picture are checked against the same value: Done is enabled exactly
        // while the model has a design picture.
        EXPECT_EQ(model->imageForPreview() != nullptr, c.enabled);
    }
    // One click has switched the underlay on, and the refresh after it has not switched it back.
    EXPECT_TRUE(model->ValueForKey("designUnderlay").AsBool());
    // Disabled, Done does not end the assistant.
    model->resetOutputDesign();
    harness.Click(assistant->button3());
    EXPECT_EQ(closedWith, -1);
    // Another page shown: the model's picture no longer reaches the buttons.
    harness.Click(assistant->button2());
    // Enabled by hand so that a change reaching the button would show: dropping the design would
    // disable it if the options page were still passing changes on.
    assistant->button3()->SetEnabled(true);
    model->designForPreview();
    model->resetOutputDesign();
    EXPECT_TRUE(assistant->button3()->IsEnabled());
}

TEST_F(QCAStitchOptionsPageTest, WithoutAPictureTheDesignStaysEmptyAndDoneDisabled)
{
    auto model = QCAModel::Create();
    auto assistant = Show(model);
    // The processing step runs even when there is nothing to make a design from. It must still end
    // properly, with its sheet gone and Done left disabled.
    EXPECT_EQ(assistant->processing.size(), 1u);
    EXPECT_EQ(model->imageForPreview(), nullptr);
    EXPECT_EQ(assistant->page->preview()->photoInput(), nullptr);
    EXPECT_FALSE(assistant->button3()->IsEnabled());
    EXPECT_EQ(assistant->GetWindow()->AttachedSheet(), nullptr);
}

TEST_F(QCAStitchOptionsPageTest, PictureOfThePageIsWritten)
{
    auto assistant = Show(WithDesign());
    const auto path = (std::filesystem::path(harness.ConfigFolder()) / "qca-stitch-options-page.png").string();
    ASSERT_TRUE(harness.WriteSnapshotPng(*assistant->GetWindow(), path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    // Optional copy for looking at the picture after the run. It is made before the PNG check, so
    // a file that fails the check is kept too. Overwriting lets the test run repeatedly with one
    // folder; copy_file throws if the folder does not exist.
    if (const char* keep = std::getenv("QOR_PICTUREASSISTANTS_SNAPSHOT_DIR"))
        std::filesystem::copy_file(path, std::filesystem::path(keep) / std::filesystem::path(path).filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    // The check is skipped where pngcheck is not installed. Its error output is joined to the
    // normal output so that a failure message shows both.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
}

} // namespace
