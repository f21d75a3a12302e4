/*
 * Checks, without a screen, how shapes and colour themes become gallery items and how a choice in
 * a popover travels back into the parameters. Lists go through the static section builders, which
 * give each item the index of its list entry, and that index is what the choice later writes to
 * WordSculptParams. The fixture wires two buttons to the galleries, so a click opens a popover, a
 * chosen item sets the model and the popover closes. Pictures are compared by drawing them into
 * pixel buffers, since equal pictures may be different image objects.
 */
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptGalleries.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptParams.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptShapeCVI.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptShapeItem.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform;
using QorPlatform::Foundation::Make;
namespace WS = QorSoftware::WordSculpt;

// Gives null when the value holds no such item, and SelectedIndex relies on that for an empty
// selection.
std::shared_ptr<WordSculptShapeItem> ItemOf(const QorGalleryItem& value) { return value.As<WordSculptShapeItem>(); }

// Name and item indexes of each section.
std::vector<std::pair<std::string, std::vector<int>>> Outline(const QorGallerySections& sections)
{
    // Reduces sections to plain names and numbers, so that EXPECT_EQ can compare whole layouts at
    // once. Two sections may share a name, which is why this is a vector of pairs and not a map.
    std::vector<std::pair<std::string, std::vector<int>>> out;
    for (const auto& section : sections) {
        std::vector<int> indexes;
        for (const auto& value : section->Items()->ContentArray())
            indexes.push_back(ItemOf(value)->index());
        out.emplace_back(section->Name(), indexes);
    }
    return out;
}

// The picture drawn at its own size.
std::vector<uint32_t> Pixels(const std::shared_ptr<Graphics::Image>& image)
{
    // A missing image gives an empty vector, which cannot equal the buffer of a picture that has
    // an area.
    if (!image)
        return {};
    const int w = int(image->Size().width), h = int(image->Size().height);
    // One 32-bit value per pixel, zeroed so that parts the image leaves undrawn compare equal
    // between two calls. A 40 x 40 shape picture gives 1600 values.
    std::vector<uint32_t> pixels(std::size_t(w * h), 0);
    auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), w, h, 1.0);
    context->DrawImage(*image, {0, 0, double(w), double(h)}, Graphics::CompositingOperation::SourceOver, 1);
    // Drawing may still be pending in the context, so it is flushed before the buffer is handed
    // out.
    context->Flush();
    return pixels;
}

WS::Shape ShapeIn(WS::EShapeCategory category, const char* categoryName, const char* name)
{
    // A triangle serves as a ready outline to draw; only its category is replaced. A null
    // categoryName stays a null pointer, so it can be tested apart from an empty string.
    WS::Shape shape = WS::Shape::Triangle(name);
    shape.category = category;
    shape.categoryName = categoryName ? std::make_shared<const std::string>(categoryName) : nullptr;
    return shape;
}

TEST(WordSculptGallerySections, EachRunOfOneCategoryIsASectionAndItemsKeepTheirPlaceInTheList)
{
    using C = WS::EShapeCategory;
    struct Case {
        const char* name;
        std::vector<WS::Shape> shapes;
        std::vector<std::pair<std::string, std::vector<int>>> sections;
    };
    const std::vector<Case> cases = {
        {"A A B A",
         {ShapeIn(C::Home, "A", "a0"), ShapeIn(C::Home, "A", "a1"), ShapeIn(C::Music, "B", "b2"), ShapeIn(C::Home, "A", "a3")},
         {{"A", {0, 1}}, {"B", {2}}, {"A", {3}}}},
        {"no category name", {ShapeIn(C::Dinosaurs, nullptr, "x"), ShapeIn(C::Dinosaurs, "", "y")}, {{"???", {0, 1}}}},
        {"empty library", {}, {}},
    };
    for (const auto& c : cases) {
        const auto sections = WordSculptGalleries::ShapeSections(c.shapes);
        EXPECT_EQ(Outline(sections), c.sections) << c.name;
        for (const auto& section : sections)
            for (const auto& value : section->Items()->ContentArray()) {
                auto item = ItemOf(value);
                // The index has to lead back to the same shape in the input list, because a choice
                // passes on the index alone.
                EXPECT_EQ(item->name(), c.shapes[std::size_t(item->index())].name) << c.name;
                ASSERT_TRUE(item->image()) << c.name;
                EXPECT_EQ(item->image()->Size().width, 40) << c.name;
                EXPECT_EQ(item->image()->Size().height, 40) << c.name;
                EXPECT_FALSE(item->isEnabled());
            }
    }
}

TEST(WordSculptGallerySections, TheColourThemesAreOneSectionOfSwatchesWithTheirNames)
{
    std::vector<WS::ColorTheme> themes = WS::MakeColorThemes();
    // The list must hold at least one theme, or the count of 1 below would step past its end.
    ASSERT_FALSE(themes.empty());
    // Runs once with a single theme and once with the full list; neither may be split into several
    // sections.
    for (std::size_t count : {std::size_t(1), themes.size()}) {
        const std::vector<WS::ColorTheme> some(themes.begin(), themes.begin() + std::ptrdiff_t(count));
        const auto sections = WordSculptGalleries::ColorThemeSections(some);
        ASSERT_EQ(sections.size(), 1u);
        EXPECT_EQ(sections[0]->Name(), "Color Themes");
        const auto& items = sections[0]->Items()->ContentArray();
        ASSERT_EQ(items.size(), count);
        for (std::size_t k = 0; k < count; ++k) {
            auto item = ItemOf(items[k]);
            EXPECT_EQ(item->index(), int(k));
            EXPECT_EQ(item->name(), some[k].name);
            ASSERT_TRUE(item->image());
            EXPECT_EQ(item->image()->Size().width, 90);
            EXPECT_EQ(item->image()->Size().height, 22);
        }
    }
    // An empty list gives no section at all, not a "Color Themes" heading without items.
    EXPECT_TRUE(WordSculptGalleries::ColorThemeSections({}).empty());
}

TEST(WordSculptGalleryItems, ItemViewsLoadTheirOwnLayoutWhateverNameTheyAreGiven)
{
    // A plain TEST has no fixture, so the harness is created here, before the first view is
    // loaded.
    AppKit::Headless::Harness harness;
    auto shape = Make<WordSculptShapeCVI>("SomethingElse");
    auto theme = Make<WordSculptColorThemeCVI>("SomethingElse");
    EXPECT_EQ(shape->LayoutName(), "WordSculptShapeCVI");
    EXPECT_EQ(theme->LayoutName(), "WordSculptColorThemeCVI");
    ASSERT_TRUE(shape->GetView());
    ASSERT_TRUE(theme->GetView());
    // The galleries take their cell size from these static functions, so each has to match the
    // frame in the item's own layout. A change to one layout needs its size function to follow.
    EXPECT_EQ(WordSculptGalleries::ShapeItemSize(), shape->GetView()->Frame().size);
    EXPECT_EQ(WordSculptGalleries::ColorThemeItemSize(), theme->GetView()->Frame().size);

    // The item shows what it represents.
    auto item = Make<WordSculptShapeItem>();
    item->setName("Sunset");
    // Theme colours are 0x00BBGGRR, so this one is red.
    item->setImage(MakeColorThemeImage(WS::ColorTheme{"Sunset", 1, {0x0000FF}}));
    theme->SetRepresentedObject(Foundation::Value(item));
    ASSERT_TRUE(theme->imageView());
    // Compares the image objects and not their pixels: the view has to show the very picture the
    // item holds.
    EXPECT_EQ(theme->imageView()->Image(), item->image());
    EXPECT_EQ(theme->nameField()->StringValue(), "Sunset");
    EXPECT_TRUE(theme->highlightBox()->IsHidden());
    // The highlight is tied to selection: hidden after loading and shown once the item is
    // selected.
    theme->SetSelected(true);
    EXPECT_FALSE(theme->highlightBox()->IsHidden());

    QorCVLeftFlowLayout layout;
    // Starts from 7, a value that differs from the expected 0, so the checks below prove that the
    // spacing was really overwritten.
    layout.settings.minimumInteritemSpacing = layout.settings.minimumLineSpacing = 7;
    WordSculptColorThemeCVI::adjustFlowLayout(layout);
    EXPECT_EQ(layout.settings.minimumInteritemSpacing, 0);
    EXPECT_EQ(layout.settings.minimumLineSpacing, 0);
    EXPECT_EQ(layout.settings.sectionInset.top, 1);
    EXPECT_EQ(layout.settings.sectionInset.left, 1);
    EXPECT_EQ(layout.settings.sectionInset.bottom, 1);
    EXPECT_EQ(layout.settings.sectionInset.right, 1);
}

// The galleries over the real controller's catalogue, in popovers opened from two
// buttons of a window.
class WordSculptGalleriesTest : public AppKit::Headless::HeadlessTest {
protected:
    WordSculptGalleriesTest()
    {
        // The order matters: makePopovers connects the gallery views, and the two viewDidLoad
        // calls fill them. Filling first would find no gallery and leave both empty.
        params = WordSculptParams::Make();
        galleries = Make<WordSculptGalleries>(params);
        galleries->makePopovers();
        galleries->viewDidLoad_galleryViewShapes();
        galleries->viewDidLoad_colorThemes();
        window = Make<AppKit::Window>(Foundation::MakeRect(100, 100, 620, 520));
        shapeButton = Make<AppKit::Button>(Foundation::MakeRect(20, 20, 120, 26));
        themeButton = Make<AppKit::Button>(Foundation::MakeRect(20, 60, 120, 26));
        for (const auto& button : {shapeButton, themeButton}) {
            // The galleries object is the target of both buttons; the selectors set below decide
            // which popover a click opens.
            button->SetTarget(galleries);
            window->ContentView()->AddSubview(button);
        }
        shapeButton->SetAction(Foundation::Sel("clickShape:"));
        themeButton->SetAction(Foundation::Sel("colorThemeClicked:"));
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
    }
    ~WordSculptGalleriesTest() override
    {
        // Popovers go before the window that holds the buttons they are anchored to. The harness
        // belongs to the base class, so it still exists while this runs.
        for (const auto& p : {galleries->popoverShapes(), galleries->popoverColorThemes()})
            p->Close();
        window->Close();
    }
    // Chooses the item as a click does: selected, then the gallery's action.
    void Choose(const std::shared_ptr<QorGalleryView>& gallery, int index)
    {
        // Stays nil unless the search finds the index, which the assertion below then reports. The
        // callback returns true to go on and false to stop at the first match.
        QorGalleryItem chosen;
        QorGalleryIterateItems(
            gallery->Sections(),
            [&](uint32_t, uint32_t, const QorGalleryItem& item) {
                if (ItemOf(item)->index() != index)
                    return true;
                chosen = item;
                return false;
            },
            EQorGalleryIterateFilter::AllContent);
        // ASSERT macros need a function returning void. A failure here leaves Choose alone, and
        // the calling test carries on with its next line.
        ASSERT_FALSE(chosen.IsNil());
        // Passing true also sends the gallery's action, which is what carries the choice into the
        // parameters. With false the selection changes silently.
        gallery->SetSelectedItemNow(chosen, true);
        // Moves the harness clock on by half a second and then drains the queue, so that callers
        // can check straight away that the popover has closed.
        harness.Advance(0.5);
        harness.RunUntilIdle();
    }
    int SelectedIndex(const std::shared_ptr<QorGalleryView>& gallery)
    {
        auto item = ItemOf(gallery->SelectedItem());
        // -1 stands for no selection; it cannot clash with an item, as list positions start at 0.
        return item ? item->index() : -1;
    }

    std::shared_ptr<WordSculptParams> params;
    std::shared_ptr<WordSculptGalleries> galleries;
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<AppKit::Button> shapeButton, themeButton;
};

TEST_F(WordSculptGalleriesTest, FillingGivesTheCatalogueInSectionsAndTheThemesInOne)
{
    auto shapes = galleries->galleryViewShapes();
    const auto catalogue = params->getWordSculptController()->GetShapes();
    std::size_t items = 0;
    // The comma expression counts the item and then yields true, which keeps the iteration going
    // to the end.
    QorGalleryIterateItems(shapes->Sections(), [&](uint32_t, uint32_t, const QorGalleryItem&) { return ++items, true; },
                           EQorGalleryIterateFilter::AllContent);
    EXPECT_EQ(items, catalogue.size());
    // The connected gallery must show the same layout as sections built directly from the
    // controller's catalogue.
    EXPECT_EQ(Outline(shapes->Sections()), Outline(WordSculptGalleries::ShapeSections(catalogue)));
    EXPECT_EQ(shapes->SizeForItem(), WordSculptGalleries::ShapeItemSize());
    ASSERT_TRUE(shapes->ClassForItem());
    // ClassForItem returns a factory, so it is called here and the type of the view it makes is
    // checked.
    EXPECT_TRUE(std::dynamic_pointer_cast<WordSculptShapeCVI>(shapes->ClassForItem()()));

    auto themes = galleries->galleryViewColorThemes();
    ASSERT_EQ(themes->Sections().size(), 1u);
    EXPECT_EQ(themes->Sections()[0]->Name(), "Color Themes");
    EXPECT_EQ(themes->Sections()[0]->Items()->ContentArray().size(),
              params->getWordSculptController()->GetColorThemes().size());
    EXPECT_EQ(themes->SizeForItem(), WordSculptGalleries::ColorThemeItemSize());
    EXPECT_TRUE(std::dynamic_pointer_cast<WordSculptColorThemeCVI>(themes->ClassForItem()()));

    // Without a connected gallery there is nothing to fill.
    auto bare = Make<WordSculptGalleries>(params);
    bare->viewDidLoad_galleryViewShapes();
    bare->viewDidLoad_colorThemes();
}

TEST_F(WordSculptGalleriesTest, ChoosingAShapeInThePopoverSetsItsIndexAndPicture)
{
    harness.Click(shapeButton);
    harness.RunUntilIdle();
    auto popover = galleries->popoverShapes();
    ASSERT_TRUE(popover->IsShown());
    EXPECT_EQ(popover->PositioningView(), shapeButton);
    // A new model has shape 0, and opening the popover selects the model's current shape.
    EXPECT_EQ(SelectedIndex(galleries->galleryViewShapes()), 0);

    // Needs a catalogue of at least six shapes, as Choose fails when the index is not found.
    Choose(galleries->galleryViewShapes(), 5);
    EXPECT_FALSE(popover->IsShown());
    EXPECT_EQ(params->selectedShapeIndex(), 5);
    // The picture of the chosen item (the model may draw it afresh once more).
    const auto chosen = ItemOf(galleries->galleryViewShapes()->SelectedItem());
    ASSERT_EQ(chosen->index(), 5);
    EXPECT_EQ(Pixels(params->imageForShape()), Pixels(chosen->image()));

    // Opened again, the current shape is the selected one.
    galleries->galleryViewShapes()->SetSelectedItemNow(QorGalleryItem(), false);
    harness.Click(shapeButton);
    harness.RunUntilIdle();
    ASSERT_TRUE(popover->IsShown());
    EXPECT_EQ(SelectedIndex(galleries->galleryViewShapes()), 5);
}

TEST_F(WordSculptGalleriesTest, ClosingWithoutAChoiceReappliesTheCurrentShapeWhichChangesNothing)
{
    harness.Click(shapeButton);
    harness.RunUntilIdle();
    Choose(galleries->galleryViewShapes(), 3);
    ASSERT_EQ(params->selectedShapeIndex(), 3);
    const float width = params->width(), height = params->height();
    // The shared pointer keeps this picture alive even if the model replaces its own before the
    // comparison.
    const auto picture = params->imageForShape();
    // Changed after the shape was chosen, so that a setting other than the index and size can be
    // watched while the popover closes.
    params->setMirror(true);
    harness.Click(shapeButton);
    harness.RunUntilIdle();
    ASSERT_TRUE(galleries->popoverShapes()->IsShown());
    // A click elsewhere closes a transient popover.
    harness.ClickAt(window->ContentView(), {500, 400});
    harness.RunUntilIdle();
    EXPECT_FALSE(galleries->popoverShapes()->IsShown());
    EXPECT_EQ(params->selectedShapeIndex(), 3);
    // Compared exactly and not within a tolerance: reapplying the shape must not even recompute
    // the size to a slightly different float.
    EXPECT_EQ(params->width(), width);
    EXPECT_EQ(params->height(), height);
    EXPECT_TRUE(params->mirror());
    EXPECT_EQ(Pixels(params->imageForShape()), Pixels(picture));
}

TEST_F(WordSculptGalleriesTest, ChoosingAColourThemeSetsItsIndexSwatchAndTitle)
{
    const auto themes = params->getWordSculptController()->GetColorThemes();
    // Index 3 is chosen and themes[3] is read below, so four themes are the least that will do.
    ASSERT_GT(themes.size(), 3u);
    harness.Click(themeButton);
    harness.RunUntilIdle();
    ASSERT_TRUE(galleries->popoverColorThemes()->IsShown());
    EXPECT_EQ(SelectedIndex(galleries->galleryViewColorThemes()), 0);
    Choose(galleries->galleryViewColorThemes(), 3);
    EXPECT_FALSE(galleries->popoverColorThemes()->IsShown());
    EXPECT_EQ(params->selectedColorThemeIndex(), 3);
    EXPECT_EQ(params->titleForColorTheme(), themes[3].name);
    EXPECT_EQ(Pixels(params->imageForColorTheme()),
              Pixels(ItemOf(galleries->galleryViewColorThemes()->SelectedItem())->image()));
    // The shape is untouched by a theme.
    EXPECT_EQ(params->selectedShapeIndex(), 0);
}

} // namespace
