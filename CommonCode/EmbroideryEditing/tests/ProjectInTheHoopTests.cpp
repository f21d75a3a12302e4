/*
 * Checks the project catalogue and the scaling of a style's design to product dimensions. The
 * fixture writes catalogue items into a scratch folder, points the root folder setting at it and
 * builds a controller that reads them. For results the controller gets a fake document from a
 * factory; all fakes share one log, which supplies the design list and the load and save outcomes
 * and records the opened path and the scale calls. Two tests use the installed windowless document
 * instead, and measure the saved bytes after loading them again.
 */
#include "EmbroideryEditing/ProjectInTheHoop/ProjectInTheHoop.h"

#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"
#include "Qh4/Emb/EmbIO.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

using namespace QorSoftware::EmbroideryEditing;
using namespace QorSoftware::EmbroideryEditing::ProjectInTheHoop;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::RectI;

namespace {

// One recorded scaling: the two factors, and whether EndScaleOp followed.
struct ScaleCall {
    float x, y;
    bool ended;
};

// The real element, with its scale calls recorded.
class FakeResizable : public CEmbroidery {
public:
    // The call is recorded and then passed on to the real element, so a test can check both the
    // factors and the resulting size. The origin has to be (0, 0); any other point would shift the
    // design as well as scale it.
    void ScaleOperation(PointF origin, float x, float y) override
    {
        EXPECT_EQ(origin, (PointF{0, 0}));
        calls.push_back({x, y, false});
        CEmbroidery::ScaleOperation(origin, x, y);
    }
    using CEmbroidery::ScaleOperation;
    void EndScaleOp() override
    {
        // Marks the latest scaling as finished. A ScaleOperation must come first, because back()
        // on an empty vector is undefined.
        calls.back().ended = true;
        CEmbroidery::EndScaleOp();
    }
    // A design whose stitches span the rectangle.
    void SetBounds(RectI r)
    {
        auto design = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
        // Two points at opposite corners are enough to give the bounds; the colour stitch also
        // opens the colour block that the second stitch belongs to.
        design->AddColourStitch(QorSoftware::Qh4::MakeSoldierBlue(), {r.left, r.top});
        design->AddStitch(QorSoftware::Qh4::CEmbStitch({r.right, r.bottom}, QorSoftware::Qh4::EmbStitchType::Stitch,
                                                       true, true));
        SetSourceDesign(design);
    }
    std::vector<ScaleCall> calls;
};

using FakePlain = QorTest::CTestLeaf;

// What the fake documents of one test saw.
struct DocumentLog {
    std::wstring opened;
    std::shared_ptr<CDesignElementList> list = std::make_shared<CDesignElementList>();
    std::shared_ptr<FakeResizable> resizable = std::make_shared<FakeResizable>();
    // Returned by Open as it stands. The default value counts as a successful load, and a test
    // sets an error in it to make loading fail.
    DesignElementListLoadResult load;
    // Empty means that saving worked; a number makes the controller give no result.
    QorSoftware::optional<int32_t> saveStatus;
};

// Stands in for the editor's document. Opening reads nothing from disk and the list is the
// prepared one whatever the path, so the catalogue's design files need no real content. The log is
// held by reference and must outlive the document.
class FakeDocument : public CEmbroideryDocument {
public:
    explicit FakeDocument(DocumentLog& log) : m_log(log) {}
    std::shared_ptr<IBaseElement> GetCurrentSelection() override { return nullptr; }
    std::shared_ptr<CEmbroideryViewBase> GetCurrentView() override { return nullptr; }
    using CEmbroideryDocument::Open;
    DesignElementListLoadResult Open(const std::wstring& path) override
    {
        m_log.opened = path;
        return m_log.load;
    }
    std::shared_ptr<CDesignElementList> GetDesignList() override { return m_log.list; }
    QorSoftware::optional<int32_t> Save(std::vector<unsigned char>& bytes) override
    {
        // The bytes are filled in even when a failing status is returned, so the failure test
        // shows that the controller goes by the status and not by the presence of bytes.
        bytes = {'Q', 'H', '4'};
        return m_log.saveStatus;
    }

private:
    DocumentLog& m_log;
};

// Sets up a catalogue folder and a log for each test. The items are written by the test itself,
// before it asks the controller for categories or styles.
class ProjectInTheHoopCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        QorTest::InstallSettings({{"SysProjITH_QorresRootFolder", m_dir.wpath("pith")}});
        // The start size of 1000 by 500 is the divisor of the expected scale factors, unless a
        // test sets other bounds.
        m_log.resizable->SetBounds(RectI{0, 0, 1000, 500});
        m_log.list->Add(m_log.resizable);
        // A second element of another class, so the list holds more than the resizable design.
        m_log.list->Add(std::make_shared<FakePlain>());
    }
    // Removes the folder setting again, so that a later test does not look into this one's scratch
    // folder.
    void TearDown() override { QorTest::InstallSettings({}); }

    // One catalogue item; files lists the associated-file keys written (all exist).
    void Item(const std::string& name, const std::string& category, const std::string& categoryName,
              const std::string& styleId, const std::string& styleName, const std::string& extra = {},
              std::vector<std::string> files = {"categoryImage", "qh4", "styleImage", "instructionsPdf"})
    {
        std::map<std::string, std::string> assoc;
        for (const auto& key : files) {
            // The design file's ending selects its reader.
            assoc[key] = name + "-" + key + (key == "qh4" ? ".qh4" : ".bin");
            // One byte will do, as the catalogue tests need the files to exist and not to be
            // readable. Item "z" with key "qh4", for example, becomes pith/z/z-qh4.qh4.
            m_dir.write("pith/" + name + "/" + assoc[key], "x");
        }
        // A fragment that continues a JSON object, hence the comma in front. The extra text goes
        // in unchanged, so it has to be empty or begin with a comma of its own.
        const std::string body = ",\"categoryId\":\"" + category + "\"\n,\"categoryName\":{\"en\":\"" + categoryName +
                                 "\"}\n,\"styleId\":\"" + styleId + "\"\n,\"styleName\":{\"en\":\"" + styleName +
                                 "\"}\n" + extra;
        m_dir.write("pith/" + name + "/" + name + ".qorres",
                    QorTest::Descriptor("projectInTheHoop", "uuid-" + name, name, assoc, body));
    }
    std::unique_ptr<IProjectInTheHoopController> Controller()
    {
        // The factory makes a new document over the same log on each call. It captures the
        // fixture, so the controller must not be used after the test ends.
        return MakeProjectInTheHoopController([this] { return std::make_unique<FakeDocument>(m_log); });
    }

    QorTest::ScratchFolder m_dir;
    DocumentLog m_log;
};

} // namespace

TEST_F(ProjectInTheHoopCatalogue, CategoriesAreDistinctByIdAndName)
{
    Item("a", "Phone Case", "Phone Cases", "s1", "Slim");
    Item("b", "Phone Case", "Phone Cases", "s2", "Wide");
    Item("c", "Phone Case", "Handy", "s3", "Other");
    Item("d", "Card", "Cards", "s4", "Card", "", {"qh4"}); // no category picture
    Item("e", "Book Cover", "Book Covers", "s5", "Book", "", {"categoryImage", "qh4", "styleImage"});
    const auto categories = Controller()->GetCategories({});
    // Items a and b share id and name and become one entry, c has the same id but another name and
    // gets its own, and d drops out for lack of a picture. With e that makes three, sorted by
    // name.
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0].categoryName, "Book Covers"); // listed although its style is incomplete
    EXPECT_EQ(categories[1].categoryName, "Handy");
    EXPECT_EQ(categories[2].categoryName, "Phone Cases");
    EXPECT_EQ(categories[2].categoryId, "Phone Case");
    EXPECT_EQ(categories[2].order, 0u);
    // The item has no instructions file, so its category is listed but offers no style.
    EXPECT_EQ(Controller()->GetStylesForCategory("Book Cover", {}).size(), 0u);
}

TEST_F(ProjectInTheHoopCatalogue, StylesWithFilesDimensionsAndKinds)
{
    Item("z", "Phone Case", "Phone Cases", "s1", "Zeta",
         ",\"width\":\"70\",\"height\":\"140.5\",\"thickness\":\"10\"\n,\"variation2\":\"Portrait\"\n",
         {"categoryImage", "qh4", "styleImage", "styleImage-de", "instructionsPdf"});
    Item("a", "Phone Case", "Phone Cases", "s2", "Alpha", ",\"width\":\"70\",\"height\":\"x\",\"thickness\":\"1\"\n");
    Item("m", "Phone Case", "Phone Cases", "s3", "Mid", ",\"width\":\"70\"\n");
    Item("o", "Other", "Others", "s4", "Other");
    auto controller = Controller();
    const auto styles = controller->GetStylesForCategory("Phone Case", {});
    // The styles come sorted by name, Alpha, Mid, Zeta, and not in the order z, a, m in which they
    // were written.
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[0].styleName, "Alpha");
    EXPECT_FALSE(styles[0].dimensions.has_value()); // malformed height drops the dimensions only
    // Mid gives a width alone; dimensions need width, height and thickness together.
    EXPECT_FALSE(styles[1].dimensions.has_value());
    const Style& z = styles[2];
    // The category "Phone Case" gives kind 1, while the unknown category "Other" at the end of
    // this test gives 0. The kind later selects the size formula.
    EXPECT_EQ(z.kind, 1);
    EXPECT_EQ(z.uuid, "uuid-z");
    EXPECT_EQ(z.categoryId, "Phone Case");
    EXPECT_EQ(z.variation2, "Portrait");
    // A key that is absent from the descriptor reads as empty text.
    EXPECT_EQ(z.variation1, "");
    ASSERT_TRUE(z.dimensions.has_value());
    EXPECT_EQ(z.dimensions->height, 140.5f);
    EXPECT_EQ(z.designPath, m_dir.wpath("pith/z/z-qh4.qh4"));
    EXPECT_EQ(z.styleImage, m_dir.wpath("pith/z/z-styleImage.bin"));
    // A file with the language suffix wins where the item has one, as the style image does. The
    // instructions have no "-de" file, so the plain one is used.
    const auto german = controller->GetStylesForCategory("Phone Case", std::string("de"));
    EXPECT_EQ(german[2].styleImage, m_dir.wpath("pith/z/z-styleImage-de.bin"));
    EXPECT_EQ(german[2].instructionsPdf, m_dir.wpath("pith/z/z-instructionsPdf.bin"));
    EXPECT_EQ(controller->GetStylesForCategory("Other", {})[0].kind, 0);
}

TEST_F(ProjectInTheHoopCatalogue, VariationsFoldIntoSubStyles)
{
    // Five items share the style id "same" and differ in their variations, so they should fold
    // into one style with five sub-styles. The sixth has its own id and stays a style without any.
    Item("l", "Phone Case", "Phone Cases", "same", "Case", ",\"variation2\":\"Landscape\",\"variationId\":\"L\"\n");
    Item("p", "Phone Case", "Phone Cases", "same", "Case", ",\"variation2\":\"Portrait\",\"variationId\":\"P\"\n");
    Item("e", "Phone Case", "Phone Cases", "same", "Case", ",\"variation1\":\"Zed\"\n");
    Item("f", "Phone Case", "Phone Cases", "same", "Case", ",\"variation1\":\"Folding\"\n");
    Item("q", "Phone Case", "Phone Cases", "same", "Case", ",\"variation1\":\"Alpha\"\n");
    Item("k", "Phone Case", "Phone Cases", "single", "Solo");
    const auto styles = Controller()->GetStylesWithSubStyleFilteringForCategory("Phone Case", {});
    ASSERT_EQ(styles.size(), 2u);
    // Finds the two styles by id, so the test does not depend on their order in the list.
    const Style& folded = styles[0].styleId == "same" ? styles[0] : styles[1];
    const Style& single = styles[0].styleId == "same" ? styles[1] : styles[0];
    EXPECT_TRUE(single.subStyles.empty());
    ASSERT_EQ(folded.subStyles.size(), 5u);
    std::vector<std::string> order;
    for (const auto& sub : folded.subStyles)
        order.push_back(sub.variation1 + "/" + sub.variation2);
    // Folding first; unranked texts (the empty one included) after, by text; then Portrait before Landscape.
    EXPECT_EQ(order, (std::vector<std::string>{"Folding/", "/Portrait", "/Landscape", "Alpha/", "Zed/"}));
    EXPECT_EQ(folded.subStyles[1].variationId, "P");
    // A sub-style carries the complete style of its own item, with its own uuid, so choosing a
    // variation leads to that item and not to the one it was folded into.
    ASSERT_TRUE(folded.subStyles[1].style);
    EXPECT_EQ(folded.subStyles[1].style->uuid, "uuid-p");
}

TEST_F(ProjectInTheHoopCatalogue, ResultDesignIsScaledToTheProduct)
{
    Item("b", "Book Cover", "Book Covers", "s", "Book");
    auto controller = Controller();
    Style style = controller->GetStylesForCategory("Book Cover", {}).at(0);
    auto bytes = controller->GetQh4ResultBytes(style, Dimensions{150, 210, 20});
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<uint8_t>{'Q', 'H', '4'}));
    EXPECT_EQ(m_log.opened, style.designPath);
    // One scaling for two elements: the plain one next to the resizable design sets off none.
    ASSERT_EQ(m_log.resizable->calls.size(), 1u);
    EXPECT_EQ(m_log.resizable->calls[0].x, 3240.0f / 1000.0f); // (2 * 150 + 20 + 4) * 10
    EXPECT_EQ(m_log.resizable->calls[0].y, 2120.0f / 500.0f);  // (210 + 2) * 10
    EXPECT_TRUE(m_log.resizable->calls[0].ended);
    // The top left corner lies at the origin and stays there, so the right and bottom edges equal
    // the target size.
    EXPECT_EQ(m_log.list->GetDisplayStitchesRectangle(false), (RectI{0, 0, 3240, 2120}));

    style.kind = 1; // phone case: (70 + 10 + 2) * 10 by (10 + 140) * 10
    // These bounds are 410 wide and 300 high and begin off the origin, so the factors, 820 / 410 =
    // 2 and 1500 / 300 = 5, come out right only if the size is used and not the right and bottom
    // edges.
    m_log.resizable->SetBounds(RectI{-100, 50, 310, 350});
    ASSERT_TRUE(controller->GetQh4ResultBytes(style, Dimensions{70, 140, 10}));
    EXPECT_EQ(m_log.resizable->calls[1].x, 820.0f / 410.0f);
    EXPECT_EQ(m_log.resizable->calls[1].y, 1500.0f / 300.0f);

    // Other kinds and missing dimensions leave the design as it is.
    style.kind = 0;
    ASSERT_TRUE(controller->GetQh4ResultBytes(style, Dimensions{70, 140, 10}));
    style.kind = 2;
    ASSERT_TRUE(controller->GetQh4ResultBytes(style, {}));
    // The count stays at two, so neither of the last two calls scaled anything, though both
    // returned bytes.
    EXPECT_EQ(m_log.resizable->calls.size(), 2u);
}

TEST_F(ProjectInTheHoopCatalogue, InstalledWindowlessDocumentScalesTheStyleFile)
{
    Item("b", "Book Cover", "Book Covers", "s", "Book");
    const Style style = MakeProjectInTheHoopController()->GetStylesForCategory("Book Cover", {}).at(0);
    QorSoftware::Qh4::Qh4DesignData record;
    // A real design of 1000 by 500 replaces the one-byte file that Item wrote, because this
    // document does read the file.
    record.subDesigns.push_back(QorTest::TestDesign({{0, 0}, {500, 250}, {1000, 500}}));
    ASSERT_TRUE(bool(QorSoftware::Qh4::EmbIO::Save(style.designPath, record,
                                                   QorSoftware::Qh4::EmbIO::OverwriteCountsAndBounds)));
    InstallWindowlessEmbroideryDocument();
    const auto bytes = MakeProjectInTheHoopController()->GetQh4ResultBytes(style, Dimensions{150, 210, 20});
    // Taken out before the assertions below, so that a failing one cannot leave the factory
    // installed for the tests that follow.
    SetWindowlessDocumentFactory({});
    ASSERT_TRUE(bytes.has_value());
    CDesignElementList back;
    std::shared_ptr<QorSoftware::libQh4::Hoop> hoop;
    std::shared_ptr<QorSoftware::libQh4::Background> background;
    // Loading the bytes again measures what was saved, where the fake document could show just the
    // list in memory.
    ASSERT_TRUE(back.Load(*bytes, L"result.qh4", {0, 0}, hoop, background, true, false).Succeeded());
    EXPECT_EQ(back.GetDisplayStitchesRectangle(false), (RectI{0, 0, 3240, 2120}));
}

// Sizes entered in inches come to fractions of a tenth of a millimetre; the saved design
// reloads at exactly the size the product asks for, not a tenth more at each edge.
TEST_F(ProjectInTheHoopCatalogue, SizesInInchesSurviveSaveAndReloadExactly)
{
    Item("p", "Phone Case", "Phone Cases", "s", "Phone");
    const Style style = MakeProjectInTheHoopController()->GetStylesForCategory("Phone Case", {}).at(0);
    ASSERT_EQ(style.kind, 1);
    struct Case {
        std::vector<QorSoftware::CommonTypes::PointI> stitches;
        Dimensions size;  // millimetres, as the inch fields give them
        int32_t width, height; // tenths: (width + thickness + 2) x 10 by (height + thickness) x 10
    };
    // First row: 76.2 + 12.7 + 2 = 90.9 mm gives 909, and 152.4 + 12.7 = 165.1 mm gives 1651.
    // Third row: 69.85 + 9.525 + 2 = 81.375 mm is 813.75 tenths and goes up to 814, while 139.7 +
    // 9.525 = 149.225 mm is 1492.25 and goes down to 1492. The second and third rows start left of
    // the origin, so both edges move when scaled. The last row has whole millimetres.
    const std::vector<Case> cases = {
        {{{0, 0}, {500, 250}, {1000, 500}}, {3 * 25.4f, 6 * 25.4f, 0.5f * 25.4f}, 909, 1651},
        {{{-300, -100}, {0, 0}, {700, 400}}, {3 * 25.4f, 6 * 25.4f, 0.5f * 25.4f}, 909, 1651},
        {{{-333, 17}, {201, 150}, {667, 417}}, {2.75f * 25.4f, 5.5f * 25.4f, 0.375f * 25.4f}, 814, 1492},
        {{{0, 0}, {500, 250}, {1000, 500}}, {70, 140, 10}, 820, 1500},
    };
    InstallWindowlessEmbroideryDocument();
    for (const auto& c : cases) {
        QorSoftware::Qh4::Qh4DesignData record;
        record.subDesigns.push_back(QorTest::TestDesign(c.stitches));
        // Each case overwrites the same style file, so it starts from its own stitches and not
        // from an earlier result.
        ASSERT_TRUE(bool(QorSoftware::Qh4::EmbIO::Save(style.designPath, record,
                                                       QorSoftware::Qh4::EmbIO::OverwriteCountsAndBounds)));
        const auto bytes = MakeProjectInTheHoopController()->GetQh4ResultBytes(style, c.size);
        ASSERT_TRUE(bytes.has_value());
        CDesignElementList back;
        std::shared_ptr<QorSoftware::libQh4::Hoop> hoop;
        std::shared_ptr<QorSoftware::libQh4::Background> background;
        ASSERT_TRUE(back.Load(*bytes, L"result.qh4", {0, 0}, hoop, background, true, false).Succeeded());
        const RectI r = back.GetDisplayStitchesRectangle(false);
        // Compares differences of edges, since two of the designs do not begin at the origin.
        EXPECT_EQ(r.right - r.left, c.width) << c.size.width;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.size.height;
    }
    SetWindowlessDocumentFactory({});
}

TEST_F(ProjectInTheHoopCatalogue, DegenerateDesignsAndFailures)
{
    Item("b", "Book Cover", "Book Covers", "s", "Book");
    auto controller = Controller();
    const Style style = controller->GetStylesForCategory("Book Cover", {}).at(0);
    // A design without width is not stretched to infinity along it.
    m_log.resizable->SetBounds(RectI{10, 0, 10, 500});
    ASSERT_TRUE(controller->GetQh4ResultBytes(style, Dimensions{150, 210, 20}));
    // With left and right both 10 the width is zero and there is nothing to divide by, so the
    // factor along x stays 1 while the height is still scaled, by 2120 / 500 = 4.24.
    EXPECT_EQ(m_log.resizable->calls[0].x, 1.0f);
    EXPECT_EQ(m_log.resizable->calls[0].y, 2120.0f / 500.0f);

    m_log.load.stitchFileError = 1;
    EXPECT_FALSE(controller->GetQh4ResultBytes(style, {}).has_value());
    // The load result goes back to success, so that the next failure can come from the save status
    // alone.
    m_log.load = {};
    m_log.saveStatus = 3;
    EXPECT_FALSE(controller->GetQh4ResultBytes(style, {}).has_value());
    EXPECT_FALSE(MakeProjectInTheHoopController()->GetQh4ResultBytes(style, {}).has_value()); // no document core
}

TEST_F(ProjectInTheHoopCatalogue, NoCatalogueFolder)
{
    // Overrides the setting made in SetUp. Without a root folder the controller answers with empty
    // lists.
    QorTest::InstallSettings({});
    auto controller = Controller();
    EXPECT_TRUE(controller->GetCategories({}).empty());
    EXPECT_TRUE(controller->GetStylesWithSubStyleFilteringForCategory("Phone Case", {}).empty());
}
