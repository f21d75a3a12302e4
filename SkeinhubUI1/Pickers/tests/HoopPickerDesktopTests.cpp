// The hoop picker under the desktop backend on Qt's offscreen platform: the window's
// grab, preview included, equals the headless snapshot pixel for pixel.
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "SkeinhubUI1/Pickers/tests/HoopPickerFixture.h"

#include "Databases/MyHoops.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Indicators.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/tests/DesktopGrab.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

struct HoopPickerScene {
    // Units and catalogue are set before the hoop, which is looked up in that same catalogue.
    HoopPickerScene()
    {
        picker = Foundation::Make<HoopPicker>();
        picker->setIsMetric(true);
        picker->setHoopDb(db.get());
        picker->setHoopId(QORHoopIdentifier::hoopWithIdentifier("H130", false, db.get()));
        window = picker->GetWindow();
        window->MakeKeyAndOrderFront();
    }
    // The picker gets only a raw pointer, so the scene owns the catalogue. Declared first, it is
    // ready before the constructor body runs and is destroyed after the picker.
    std::shared_ptr<const QorSoftware::Hoops::IDatabase> db = HoopPickerFixture::MakeCatalogue();
    std::shared_ptr<HoopPicker> picker;
    std::shared_ptr<AppKit::Window> window;
};

} // namespace

TEST(HoopPickerDesktop, TheOffscreenGrabEqualsTheHeadlessSnapshot)
{
    // Copied into a string because a later setlocale call may overwrite the returned text. The "C"
    // locale fixes the decimal sign for both pictures.
    const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    // The process id keeps test runs at the same time from sharing one favourites file.
    const auto favourites = std::filesystem::temp_directory_path() / ("qor-hoop-grab-" + std::to_string(::getpid()) + ".db");
    QorSoftware::Data::MyHoops_SetMockLocation(favourites.wstring());
    QorSoftware::Data::MyHoops_AddId("H130");
    EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<HoopPickerScene>(
        "hooppicker", [] { return std::make_unique<HoopPickerScene>(); },
        [](HoopPickerScene& s) {
            // True only while the preview view exists and has its image, so an empty preview does
            // not count.
            auto preview = s.picker->hoopPreviewView.lock();
            return preview && preview->Image() != nullptr;
        }));
    QorSoftware::Data::MyHoops_SetMockLocation(L"");
    std::filesystem::remove(favourites);
    std::setlocale(LC_NUMERIC, locale.c_str());
}
