// The PES page under the desktop backend on Qt's offscreen platform: the window's grab
// equals the headless snapshot pixel for pixel, preview and hoop included.
#include "SkeinhubUI1/Export/ExportEmbroidery2/BrandPages.h"

#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/tests/DesktopGrab.h"
#include "SkeinhubUI1/Export/tests/BrandHoopCatalogue.h"
#include "SkeinhubUI1/Export/tests/MemoryStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace Qh4 = QorSoftware::Qh4;

namespace {

// Everything a render of the page needs is built in the constructor, so two scenes made one after
// the other come out alike. The catalogue comes first, since the hoop is looked up in it.
struct PesPageScene {
    PesPageScene()
    {
        ExportHoopTest::InstallBrandCatalogue();
        dialog = Foundation::Make<ExportEmbroidery2>();
        dialog->setPersistentSettings(std::make_shared<ExportHoopTest::MemoryStore>());
        dialog->setIsMetric(1);
        auto design = std::make_shared<Qh4::CEmbSubDesign>();
        design->AddColourStitch(Qh4::MakeEmbThread(20, 60, 180, 40, Qh4::MaterialType::Rayon, "M", "1", "N"), {-500, -700});
        // Odd rows go to x 500 and even ones to -500, from the start at y -700 to 700: a zigzag of
        // 1000 by 1400, centred on the origin.
        for (int row = 1; row <= 14; ++row)
            design->AddStitch(Qh4::CEmbStitch({row % 2 ? 500 : -500, -700 + 100 * row}, Qh4::EmbStitchType::Stitch, true, true));
        dialog->ee2stgs()->setHoopId(
            QORHoopIdentifier::hoopWithIdentifier("Brother_130x180", true, QorSoftware::Hoops::UserInterfaceHoopCatalogue().get()));
        dialog->ee2stgs()->setExportInputSource({nullptr, {design}});
        // The page gets the dialog's own model, already filled with hoop and design, before its
        // view is asked for and activated.
        page = Foundation::Make<QorExpEmb2_PES>();
        page->setEe2(dialog);
        page->setEe2stgs(dialog->ee2stgs());
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 700, 200));
        window->ContentView()->AddSubview(page->GetView());
        page->activateView();
        window->MakeKeyAndOrderFront();
    }
    // The catalogue lives in a shared slot and would outlast the scene, so later tests would find
    // its hoops.
    ~PesPageScene() { QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(nullptr); }
    std::shared_ptr<ExportEmbroidery2> dialog;
    std::shared_ptr<QorExpEmb2_PES> page;
    std::shared_ptr<AppKit::Window> window;
};

} // namespace

TEST(FormatPageDesktop, ThePesPagesGrabEqualsItsHeadlessSnapshot)
{
    EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<PesPageScene>("pespage", [] { return std::make_unique<PesPageScene>(); }));
}
