// The manager of the user's fills: importing a 700 x 700 picture as a new fill (read,
// decode, draw, two-colour form, database insert and the pages built again), and turning
// the manager's pages over 300 user fills shown as a sheet.
#include "CanFileManager/FillPatternCatalogue.h"
#include "Databases/UserFillBitmap/FillBitmapFilter.h"
#include "Databases/UserFills.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector_ManageMyFills.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace QorPlatform;

// A photo-like 700 x 700 picture: gradients with a dark disc.
void WritePicture(const std::string& path, int32_t side)
{
    // Eight bits for each of four samples, interleaved and with alpha. The row length is passed as
    // 0 and left to the bitmap, which is why pixels are addressed through BytesPerRow.
    auto rep = Graphics::BitmapImageRep::Create(side, side, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB, 0,
                                                0, 0);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            uint8_t* p = rep->BitmapData() + y * rep->BytesPerRow() + x * 4;
            const int32_t dx = x - side / 2, dy = y - side / 2;
            // The disc's radius is a third of the side: for 700 the limit is 490,000 / 9 = 54,444,
            // a radius of about 233 pixels.
            const bool disc = dx * dx + dy * dy < side * side / 9;
            // Runs from 0 at the left to 254 at x = 699, so it stays within a byte.
            p[0] = disc ? 20 : uint8_t(x * 255 / side);
            p[1] = disc ? 20 : uint8_t(y * 255 / side);
            p[2] = 128;
            p[3] = 255;
        }
    const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// Points the user fills at a database in a scratch folder for the life of one benchmark call. The
// library may call a benchmark several times, and each call then starts with a new folder. Declare
// it before whatever uses the fills, so that it is destroyed after them.
struct Database {
    QorTest::ScratchFolder folder;
    Database()
    {
        QorTest::InstallSettings({{"UserFillsDb", folder.wpath("fills.sqlite")}});
        // Comes after the new setting, so that fills looked up from here on come from the new
        // database.
        FillPatternSelector_ManageMyFills::forgetUserFills();
    }
    // The reverse of the setup: the fills are forgotten first, then the setting is cleared, and
    // the folder goes last, as a member destroyed after this body.
    ~Database()
    {
        FillPatternSelector_ManageMyFills::forgetUserFills();
        QorTest::InstallSettings({});
    }
};

void BM_ImportUserFill700(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    Database db;
    const std::string path = db.folder.path("picture.png");
    WritePicture(path, 700);
    auto manager = Foundation::Make<FillPatternSelector_ManageMyFills>();
    manager->fnUserGetter = ShapeListObjects::FillPatternCatalogue::GetUserFillNumbers;
    for (auto _ : state) {
        // The same picture is imported on each pass, so the database grows by one fill a pass.
        manager->fspImportFromURL(path);
        benchmark::DoNotOptimize(manager->modifyCount());
    }
    // A new manager is expected to count one change for each import, so a different total means
    // that some import did not go through.
    if (manager->modifyCount() != int32_t(state.iterations()))
        state.SkipWithError("an import was refused");
    state.SetItemsProcessed(state.iterations() * 700 * 700);
    state.SetLabel("pixels/s");
}
BENCHMARK(BM_ImportUserFill700)->Unit(benchmark::kMillisecond);

void BM_PageManagerOver300Fills(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    Database db;
    {
        QorSoftware::Graphics::CColourMap32bit picture(150, 150);
        picture.Fill(0xFFFFFFFFu);
        // Blackens every seventh pixel of the white picture, 3,215 of 22,500, in ARGB values with
        // full alpha.
        for (uint32_t i = 0; i < 150 * 150; i += 7)
            picture.GetData()[i] = 0xFF000000u;
        // Prepared once and stored 300 times, since only the number of fills matters here.
        const auto stored = QorSoftware::Graphics::FillPatternDB::PrepareImageForUserFillDB(picture);
        QorSoftware::Data::CUserFills fills;
        fills.TryOpen(false);
        for (int k = 0; k < 300; ++k)
            fills.AddUserFill(150, 150, stored);
    }
    // The rows were added directly through CUserFills, so the catalogue has to be told that the
    // database changed before it is asked for numbers.
    ShapeListObjects::FillPatternCatalogue::BumpUserFillsDB();
    auto parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 700, 500));
    parent->MakeKeyAndOrderFront();
    auto manager = Foundation::Make<FillPatternSelector_ManageMyFills>();
    manager->setFillPattern(501);
    manager->fnUserGetter = ShapeListObjects::FillPatternCatalogue::GetUserFillNumbers;
    parent->BeginSheet(manager->GetWindow(), [](long) {});
    // Checked before the loop; after SkipWithError the library runs no passes, and the code goes
    // on to end the sheet.
    if (manager->countOfMyFills() != 300)
        state.SkipWithError("the fills are not all shown");
    for (auto _ : state) {
        manager->advancePageBy(1);
        benchmark::DoNotOptimize(manager->selectedPattern());
    }
    parent->EndSheet(manager->GetWindow(), 0);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("pages/s");
}
BENCHMARK(BM_PageManagerOver300Fills)->Unit(benchmark::kMicrosecond);

} // namespace
