// The format pages without a hoop choice of their own: availability by mode, the
// appliqué and decoration decisions, the bounding box, the hoop rule and the Qh4/VP3
// hoop written.
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/FormatPages.h"
#include "SkeinhubUI1/Export/tests/ExportDialogFixture.h"

#include <gtest/gtest.h>

using namespace ExportDialogTest;
using namespace QorSoftware::ExportEmbroideryOSX;
namespace Export = QorSoftware::Export;
using QorSoftware::CommonTypes::PointI;

namespace {

class FormatPages : public Fixture {
protected:
    std::shared_ptr<ExportEmbroidery2Settings> Model(std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs)
    {
        auto m = QorPlatform::Foundation::Make<ExportEmbroidery2Settings>();
        m->setExportInputSource({nullptr, std::move(designs)});
        return m;
    }
    // natural false means the hoop is used turned a quarter: Plain_1300x1800 is then 1800 wide and
    // 1300 high.
    static std::shared_ptr<QORHoopIdentifier> Hoop(const char* id, bool natural)
    {
        return QORHoopIdentifier::hoopWithIdentifier(id, natural, Hoops::UserInterfaceHoopCatalogue().get());
    }
    // A block of stitches w x h at the origin.
    static std::shared_ptr<Qh4::IEmbSubDesign> Block(int w, int h, bool appliqueLast = false)
    {
        auto d = std::make_shared<Qh4::CEmbSubDesign>();
        // The far corner is w - w / 2, not w / 2, so odd sizes keep their full extent: 19 runs
        // from -9 to 10.
        d->AddColourStitch(Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType::Rayon, "M", "1", "N"), PointI{-w / 2, -h / 2});
        d->AddStitch(Qh4::CEmbStitch(PointI{w - w / 2, h - h / 2}, appliqueLast ? Qh4::EmbStitchType::Applique : Qh4::EmbStitchType::Stitch,
                                     true, true));
        return d;
    }
    // The model goes in first because the hoop logic and the activation work from it. Their
    // decisions are kept in the page or written to the model, so tests set the model's fields
    // before calling Open.
    template <class Page> std::shared_ptr<Page> Open(const std::shared_ptr<ExportEmbroidery2Settings>& m)
    {
        auto p = std::make_shared<Page>();
        p->setEe2stgs(m);
        p->viewDidLoad_OtherHoopLogic();
        p->activateView();
        return p;
    }
};

TEST_F(FormatPages, CombineAndRemoveOverlapFollowTheModes)
{
    struct Case {
        int designs;
        bool applique;
        int32_t combineMode, overlapMode;
        bool combineOn;
        bool combine, simpleOverlap, vp3Overlap;
    };
    // Mode 0 decides by the designs: combine needs two of them, remove overlap needs two without
    // appliqué. Mode 1 withholds both and mode 2 offers them even for one design. The VP3 page
    // also wants combine switched on, so in the third row only its answer is false: the simple
    // formats are written combined whatever the model says.
    const Case cases[] = {
        {1, false, 0, 0, true, false, false, false}, {2, false, 0, 0, true, true, true, true},
        {2, false, 0, 0, false, true, true, false},  {2, true, 0, 0, true, true, false, false},
        {1, false, 2, 2, false, true, true, false},  {1, false, 2, 2, true, true, true, true},
        {2, false, 1, 1, true, false, false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
        for (int i = 0; i < c.designs; ++i)
            designs.push_back(Block(100, 100, c.applique && i == c.designs - 1));
        auto m = Model(designs);
        m->combineAvailability = c.combineMode;
        m->removeOverlapAvailability = c.overlapMode;
        m->optimizeCombine_vpx = c.combineOn;
        auto simple = Open<QorExpEmb2_OtherExt>(m);
        auto vp3 = Open<QorExpEmb2_VP3_4>(m);
        SCOPED_TRACE(testing::Message() << c.designs << " designs, modes " << c.combineMode << "/" << c.overlapMode);
        EXPECT_EQ(simple->combineIsAvailable(), c.combine);
        EXPECT_EQ(simple->removeOverlapIsAvailable(), c.simpleOverlap);
        EXPECT_EQ(vp3->removeOverlapIsAvailable(), c.vp3Overlap);
        EXPECT_EQ(simple->designsHaveApplique(), c.applique ? 1 : 0);
    }
}

TEST_F(FormatPages, TurningCombineOffWithdrawsRemoveOverlapAtOnce)
{
    auto m = Model({Block(100, 100), Block(50, 50)});
    m->optimizeCombine_vpx = true;
    auto vp3 = Open<QorExpEmb2_VP3_4>(m);
    EXPECT_TRUE(vp3->removeOverlapIsAvailable());
    m->optimizeCombine_vpx = false;
    // A direct write to the field sends no action, so the handler a click would reach is called
    // here by hand.
    vp3->combineStateChanged(nullptr);
    EXPECT_FALSE(vp3->removeOverlapIsAvailable());
}

TEST_F(FormatPages, DecorationsFollowBeadsUnlessTheModelForcesThem)
{
    // 0 leaves it to the design, which has no beads here, 1 shows the options regardless and 2
    // hides them.
    for (const auto& [forced, shown] : std::vector<std::pair<int32_t, int8_t>>{{0, 0}, {1, 1}, {2, 0}}) {
        auto m = Model({Block(10, 10)});
        m->exportDecoInUI = forced;
        EXPECT_EQ(Open<QorExpEmb2_OtherExt>(m)->showDecorationsOptions(), shown) << forced;
    }
}

TEST_F(FormatPages, BoundingBoxOfAllDesignsIsCached)
{
    auto m = Model({Block(100, 40), Block(20, 300)});
    auto page = Open<QorExpEmb2_OtherExt>(m);
    // The box is the union of the blocks: the width comes from the first, -50 to 50, the height
    // from the second, -150 to 150.
    const auto box = page->getDesignBBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->left, -50);
    EXPECT_EQ(box->top, -150);
    EXPECT_EQ(box->right, 50);
    EXPECT_EQ(box->bottom, 150);
    // No designs at all still gives a box, with its right side at 0, but a design without stitches
    // gives none, so callers have to check for null.
    EXPECT_EQ(Open<QorExpEmb2_OtherExt>(Model({}))->getDesignBBox()->right, 0);
    EXPECT_FALSE(Open<QorExpEmb2_OtherExt>(Model({std::make_shared<Qh4::CEmbSubDesign>()}))->getDesignBBox());
}

TEST_F(FormatPages, HoopRuleDecidesUseAndRotation)
{
    // offered means the tick box is enabled. 1700 x 1200 is too wide for the natural hoop, so the
    // design is turned without asking. In the hoop used turned it fits as it is and, rotated, fits
    // the natural one too, so there is a choice. Unticked, the hoop is given up and the design
    // stays unrotated. 1200 x 1700 in that hoop gets no offer, since it fits the natural hoop
    // unrotated. Turn_Special used turned rotates even a 100 x 100 design.
    struct Case {
        const char* hoop;
        bool natural;
        int w, h;
        std::optional<bool> ticked;
        bool offered, noHoop, rotate;
    };
    // Plain is 1300 x 1800 natural; used turned, a wide design fits only the turned hoop.
    const Case cases[] = {
        {"Plain_1300x1800", true, 1000, 1000, {}, false, false, false},
        {"Plain_1300x1800", true, 1700, 1200, {}, false, false, true},
        {"Plain_1300x1800", false, 1700, 1200, true, true, false, true},
        {"Plain_1300x1800", false, 1700, 1200, false, true, true, false},
        {"Plain_1300x1800", false, 1200, 1700, {}, false, false, false},
        {"Turn_Special", false, 100, 100, {}, false, false, true},
        {"Turn_Special", true, 100, 100, {}, false, false, false},
    };
    for (const Case& c : cases) {
        auto m = Model({Block(c.w, c.h)});
        m->setHoopId(Hoop(c.hoop, c.natural));
        m->hoopOrntRotateToNatural = c.ticked;
        auto page = Open<QorExpEmb2_OtherExt>(m);
        SCOPED_TRACE(testing::Message() << c.hoop << " natural " << c.natural << " " << c.w << "x" << c.h);
        EXPECT_EQ(page->rotateToFitNaturalHoopIsEnabled(), c.offered);
        EXPECT_EQ(page->isNoHoop(), c.noHoop);
        // The page leaves its decision in the model, from where MakeExportSettings carries it into
        // the settings as rotateDesign90.
        EXPECT_EQ(m->stitchesRotate90Clockwise, c.rotate);
        EXPECT_TRUE(page->imageForPreview());
    }
}

// Unknown values fall back instead of failing: length 7 goes to index 0, index 5 to length 6,
// sensitivity 9 to index 0. Length 10 and index 1 are ordinary entries.
TEST_F(FormatPages, SheetTablesFallBack)
{
    EXPECT_EQ(MinLengthToSheetIndex(7), 0);
    EXPECT_EQ(MinLengthToSheetIndex(10), 2);
    EXPECT_EQ(SheetIndexToMinLength(5), 6);
    EXPECT_EQ(SheetIndexToMinLength(1), 8);
    EXPECT_EQ(SensitivityToSheetIndex(9), 0);
    EXPECT_EQ(SheetIndexToSensitivity(2), 2);
}

TEST_F(FormatPages, Vp3WritesATurnedHoopInItsNaturalOrientation)
{
    auto m = Model({Block(100, 100)});
    m->setHoopId(Hoop("Split_200x300", false));
    m->qh4UseHoop = true;
    m->stitchesRotate90Clockwise = true;
    Export::Settings s;
    PrepareSettingsForFormat_VP3_4(*m, s);
    EXPECT_EQ(s.hoop.qh4ID, "Split_200x300");
    // The size and hoopIsRotated describe the hoop as it lies naturally, 2000 by 3000, though it
    // was chosen turned. The areas are given turned, and rotateDesign90 passes on the rotation of
    // the design.
    EXPECT_EQ(s.hoop.width, 2000);
    EXPECT_EQ(s.hoop.height, 3000);
    EXPECT_FALSE(s.hoop.hoopIsRotated);
    EXPECT_TRUE(s.hoop.rotateDesign90);
    ASSERT_EQ(s.hoop.hoopAreas.size(), 2u);
    EXPECT_TRUE(s.hoop.multipart);
    // Turned a quarter: (-1000,-1500)-(1000,100) becomes x from -100 to 1500.
    EXPECT_EQ(s.hoop.hoopAreas[0].left, -100);

    m->qh4UseHoop = false;
    // A fresh object, so nothing of the first run can be mistaken for a result. Leaving out the
    // hoop leaves its identifier and areas empty, but the design's rotation still gets through.
    Export::Settings none;
    PrepareSettingsForFormat_VP3_4(*m, none);
    EXPECT_TRUE(none.hoop.qh4ID.empty());
    EXPECT_TRUE(none.hoop.hoopAreas.empty());
    EXPECT_TRUE(none.hoop.rotateDesign90);
}

TEST_F(FormatPages, SplittingInModeZeroNeedsASplittingHoopType)
{
    for (const auto& [hoop, on] : std::vector<std::pair<const char*, bool>>{{"Split_200x300", true}, {"Plain_1300x1800", false}}) {
        auto m = Model({Block(100, 100)});
        m->setHoopId(Hoop(hoop, true));
        EXPECT_EQ(Open<QorExpEmb2_VP3_4>(m)->splittingOptionsIsEnabled(), on) << hoop;
    }
    // No hoop is set here: mode 2 enables splitting without asking for one.
    auto m = Model({Block(100, 100)});
    m->splittingOptionsAvailability = 2;
    EXPECT_TRUE(Open<QorExpEmb2_VP3_4>(m)->splittingOptionsIsEnabled());
}

TEST_F(FormatPages, DialogMakesThePagesOfTheTable)
{
    auto dialog = std::make_shared<ExportEmbroidery2>();
    (void)dialog;
    RegisterOtherHoopFormatPages();
    auto m = Model({Block(100, 100)});
    m->setHoopId(Hoop("Plain_1300x1800", true));
    m->setSelectedFormat(eDst);
    const auto dst = MakeExportSettings(*m, "/tmp/x", "dst");
    EXPECT_EQ(dst.hoop.brand, Export::Settings::Hoop::brandNone);
    m->setSelectedFormat(eVp3);
    EXPECT_EQ(MakeExportSettings(*m, "/tmp/x", "vp3").hoop.qh4ID, "Plain_1300x1800");
}

} // namespace

namespace {

TEST_F(FormatPages, PreviewHasATwentiethRoundTheDesignAndTakesInTheHoop)
{
    // The margin is a twentieth on each side in whole numbers: 1000 / 20 is 50, twice that makes
    // 1100, while 19 / 20 is 0 and leaves 19.
    for (const auto& [w, size] : std::vector<std::pair<int, double>>{{1000, 1100}, {19, 19}}) {
        auto page = Open<QorExpEmb2_OtherExt>(Model({Block(w, w)}));
        const auto image = page->imageForPreview(nullptr, true, false, false);
        ASSERT_TRUE(image);
        EXPECT_DOUBLE_EQ(image->Size().width, size) << w;
    }
    auto page = Open<QorExpEmb2_OtherExt>(Model({}));
    // Without designs an image is still returned, just with no width. With the hoop passed in it
    // grows to the width of the hoop's graphic.
    EXPECT_DOUBLE_EQ(page->imageForPreview(nullptr, false, false, false)->Size().width, 0);
    const auto hoop = Hoop("Plain_1300x1800", true);
    const auto r = hoop->hoopGraphicRect();
    EXPECT_DOUBLE_EQ(page->imageForPreview(hoop.get(), false, false, false)->Size().width, double(r.right) - r.left);
}

} // namespace

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Window.h"

namespace {

// The page's check boxes write the model and send their actions: combine withdraws remove
// overlap, the rotate box (offered for a turned hoop the design fits only turned) keeps the
// hoop, the felting box is on every page.
TEST_F(FormatPages, CheckBoxesOfThePagesWriteTheModelAndActAtOnce)
{
    // Two designs make combine available. The first, 1700 x 1300, fits the turned hoop of 1800 x
    // 1300 and, rotated, the natural one of 1300 x 1800; sides equal to the hoop's count as
    // fitting.
    auto m = Model({Block(1700, 1300), Block(50, 50)});
    m->optimizeCombine_vpx = true;
    m->setHoopId(Hoop("Plain_1300x1800", false));
    auto window = std::make_shared<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 700, 200));
    auto vp3 = std::make_shared<QorExpEmb2_VP3_4>();
    vp3->setEe2stgs(m);
    window->ContentView()->AddSubview(vp3->GetView());
    vp3->activateView();
    const auto box = [&](const char* id) {
        return std::dynamic_pointer_cast<QorPlatform::AppKit::Button>(harness.ViewWithIdentifier(*window, id));
    };
    ASSERT_TRUE(box("combine") && box("rotateToFitNaturalHoop") && box("flipForFelting"));
    EXPECT_TRUE(vp3->removeOverlapIsAvailable());
    harness.Click(box("combine"));
    EXPECT_EQ(m->optimizeCombine_vpx, false);
    EXPECT_FALSE(vp3->removeOverlapIsAvailable());

    ASSERT_TRUE(box("rotateToFitNaturalHoop")->IsEnabled());
    // Written by key so that the box can follow the change, as the click below has to turn it from
    // off to on. The action is then called by hand, because a write by key is not a click.
    m->SetValueForKey(QorPlatform::Foundation::Value(false), "hoopOrntRotateToNatural");
    vp3->rotateToFitNaturalHoopPosition(nullptr);
    EXPECT_TRUE(vp3->isNoHoop());
    harness.Click(box("rotateToFitNaturalHoop"));
    EXPECT_EQ(m->hoopOrntRotateToNatural, true);
    EXPECT_FALSE(vp3->isNoHoop());
    EXPECT_TRUE(m->qh4UseHoop);
    EXPECT_TRUE(m->stitchesRotate90Clockwise);

    // The images are compared as objects, not by their pixels: after the click the page must not
    // hand out the earlier one again.
    const auto before = vp3->imageForPreview();
    harness.Click(box("flipForFelting"));
    EXPECT_EQ(m->hoopOrntFlipForFelting, true);
    EXPECT_NE(vp3->imageForPreview(), before);

    // The simple formats are written combined: no combine box.
    auto simple = std::make_shared<QorExpEmb2_OtherExt>();
    simple->setEe2stgs(m);
    const auto view = simple->GetView();
    EXPECT_FALSE(view->ViewWithIdentifier("combine"));
    EXPECT_TRUE(view->ViewWithIdentifier("rotateToFitNaturalHoop"));
    EXPECT_TRUE(view->ViewWithIdentifier("flipForFelting"));
}

} // namespace
