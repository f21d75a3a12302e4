// The stitch editor's sheets and preferences pages under the desktop backend on Qt's
// offscreen platform: each window's grab, previews included, equals the headless
// snapshot pixel for pixel.
#include "Apps/Modify/ModifyProgram.h"
#include "Apps/Modify/Panels/Preferences/Preferences.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Sheets/DensityAdvisor.h"
#include "Apps/Modify/Sheets/GlobalMorphing.h"
#include "Apps/Modify/Sheets/ModifyBlock.h"
#include "Apps/Modify/Sheets/StitchSheets.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/tests/DesktopGrab.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace {

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using namespace QorSoftware;

// A dense spot and a zigzag of green thread.
std::shared_ptr<StitchEditing::CZudizoRuzodeDesign> GrabDesign()
{
    // The first stitch and the 59 after it fall on just six points, x 0 or 7 and y 0, 3 or 6,
    // which makes the dense spot. The zigzag then runs to x = 900 with a height of 200, so the
    // design measures 90 by 20 mm in tenths of a millimetre.
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    auto thread = Qh4::MakeSoldierBlue();
    thread.colours = {{0x20B040, 1}};
    d->AddColourStitch(thread, {0, 0}, false, true);
    for (int i = 1; i < 60; ++i)
        d->AddStitch(Qh4::CEmbStitch({(i % 2) * 7, (i % 3) * 3}, Qh4::EmbStitchType::Stitch, false, true));
    for (int i = 1; i <= 30; ++i)
        d->AddStitch(Qh4::CEmbStitch({30 * i, (i % 2) * 200}, Qh4::EmbStitchType::Stitch, false, true));
    return std::make_shared<StitchEditing::CZudizoRuzodeDesign>(std::move(d));
}

// Owns what one grab needs for as long as it is drawn. A scene fills either the sheet or the
// preferences, and Scene() takes the window from whichever is set.
struct SheetScene {
    // As OK and Cancel do: the fields' bindings hold the sheet.
    ~SheetScene()
    {
        // The pointer is null in a preferences scene.
        if (sheet)
            sheet->unbinder()->UnbindAll();
    }
    std::shared_ptr<Modify::ModifyWindowControllerBase> sheet;
    std::shared_ptr<Modify::Preferences> preferences;
    std::shared_ptr<AppKit::Window> window;
};

// The program's settings and layouts, then the window the controller makes.
template <class Make> std::function<std::unique_ptr<SheetScene>()> Scene(Make make)
{
    // The result is a factory and not a finished scene, so each call prepares the application anew
    // and builds its own controller and window. The maker is captured by value because the factory
    // outlives this call.
    return [make] {
        Modify::PrepareModifyApplication({});
        auto scene = std::make_unique<SheetScene>();
        make(*scene);
        // A maker that sets neither pointer would end in a null dereference here.
        scene->window = scene->sheet ? scene->sheet->GetWindow() : scene->preferences->GetWindow();
        scene->window->MakeKeyAndOrderFront();
        return scene;
    };
}

class SheetsDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Number formatting and parsing by the C library then use a decimal point whatever the
        // user's locale says.
        std::setlocale(LC_NUMERIC, "C");
        Modify::RunStartupSteps();
    }
    void SetUp() override
    {
        // The settings the program writes stay in a folder of the test's.
        std::string pattern = (std::filesystem::temp_directory_path() / "qor-modify-grab-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, hence the writable buffer; the
        // finished name is read from the same string afterwards.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        m_home = pattern;
        // The value is copied because a later setenv may invalidate the pointer getenv gave. The
        // optional keeps a variable that was not set apart from an empty one, so that TearDown can
        // unset it again.
        if (const char* config = std::getenv("XDG_CONFIG_HOME"))
            m_savedConfig = config;
        ::setenv("XDG_CONFIG_HOME", m_home.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_savedConfig)
            ::setenv("XDG_CONFIG_HOME", m_savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // With an error code a failed removal does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }
    std::string m_home;
    std::optional<std::string> m_savedConfig;
};

} // namespace

TEST_F(SheetsDesktop, EachSheetsGrabEqualsItsHeadlessSnapshot)
{
    using namespace Modify;
    const struct {
        const char* name;
        std::function<std::unique_ptr<SheetScene>()> make;
    } sheets[] = {
        {"breakup", Scene([](SheetScene& s) { s.sheet = Foundation::Make<BreakUpStitchesWC>(); })},
        {"compensate", Scene([](SheetScene& s) { s.sheet = Foundation::Make<CompensateStitchesWC>(); })},
        {"modifyblock", Scene([](SheetScene& s) {
             auto block = Foundation::Make<ModifyBlock>();
             // The zigzag of GrabDesign has the same size, 900 by 200 units of a tenth of a
             // millimetre.
             block->setOriginalSizeMm({90, 20});
             s.sheet = block;
         })},
        {"density", Scene([](SheetScene& s) {
             auto advisor = Foundation::Make<DensityAdvisor>();
             advisor->setPreviewDesign(*GrabDesign());
             // At one half both the density map and the design laid over it contribute to the
             // pixels compared.
             advisor->setEmbroideryOpacity(0.5f);
             s.sheet = advisor;
         })},
        {"morphing", Scene([](SheetScene& s) {
             auto morphing = Foundation::Make<GlobalMorphing>();
             morphing->setTextureImage(SharedData::configureSettings().TextureImage());
             morphing->setPreviewDesign(GrabDesign());
             s.sheet = morphing;
         })},
    };
    for (const auto& s : sheets)
        EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<SheetScene>(s.name, s.make)) << s.name;
}

TEST_F(SheetsDesktop, EachPreferencesPagesGrabEqualsItsHeadlessSnapshot)
{
    for (const char* page : {"idGeneral", "idResize", "idCutwork"}) {
        // The sheet pointer stays null here, so the scene takes its window from the preferences.
        // The page is captured as a pointer to a string literal, which outlives the factory.
        const auto make = Scene([page](SheetScene& s) {
            s.preferences = Foundation::Make<Modify::Preferences>();
            s.preferences->ShowWindow();
            s.preferences->selectTabWithIdentifier(page);
        });
        EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<SheetScene>(std::string("prefs-") + page, make)) << page;
    }
}
