// The hoop picker over a catalogue of 2,000 hoops and 300 machines made here: the
// preselection when the hoop is listed late or not at all, and the machine and hoop
// lists rebuilt after a brand change in the sheet.
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"

#include "Databases/MyHoops.h"
#include "Hoops/HoopDatabase.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Times the hoop search and the picker's lists on a catalogue built as JSON text and parsed by
// MakeHoopsDb. One benchmark calls FindBestHoopForUI directly, for a hoop that is listed and for
// one that is not. The other loads a HoopPicker's window and drives it through its brand pop-up.
// The favourites location is process-wide, so it is pointed at a scratch file before the picker is
// made and changed again when the run ends.
constexpr int kHoops = 2000, kMachines = 300, kBrands = 10, kHoopsPerMachine = 40;

std::shared_ptr<const QorSoftware::Hoops::IDatabase> BigCatalogue()
{
    std::string hoops = "{", machines = "{", brands = "{";
    // The comma goes in front of each entry but the first, so the JSON has no trailing comma. The
    // machines and brands below are joined the same way.
    for (int h = 0; h < kHoops; ++h)
        hoops += (h ? ",\"H" : "\"H") + std::to_string(h) + R"(": {"nameMm": "hoop )" + std::to_string(h) +
                 R"(", "nameInch": "hoop", "naturalWidth": "1000", "naturalHeight": "1300"})";
    for (int m = 0; m < kMachines; ++m) {
        std::string list;
        // Machine m lists 40 hoops in a row from number m * 7, wrapping at 2000. H1999 is
        // therefore in machines 280 to 285, while machine 299 wraps round to H93 to H132.
        // Neighbouring machines share 33 hoops.
        for (int k = 0; k < kHoopsPerMachine; ++k)
            list += "H" + std::to_string((m * 7 + k) % kHoops) + ";";
        // The remainder spreads the machines evenly, 30 to each of the 10 brands.
        machines += (m ? ",\"M" : "\"M") + std::to_string(m) + R"(": {"displayName": "Machine )" + std::to_string(m) +
                    R"(", "hoopList": ")" + list + R"(", "manufacturer": "B)" + std::to_string(m % kBrands) + "\"}";
    }
    for (int b = 0; b < kBrands; ++b)
        brands += (b ? ",\"B" : "\"B") + std::to_string(b) + R"(": {"displayName": "Brand )" + std::to_string(b) + "\"}";
    // The closing braces are added here. The brands go in before the machines, unlike the order in
    // which the texts were built.
    return std::shared_ptr<const QorSoftware::Hoops::IDatabase>(QorSoftware::Hoops::MakeHoopsDb(
        hoops + "}", brands + "}", machines + "}", "{}", [](const std::string&) { return std::string(); }));
}

void BM_FindBestHoopForUI(benchmark::State& state)
{
    auto db = BigCatalogue();
    // Listed only by the last machines, hinted by a display name that lacks it; then unlisted.
    const std::string hoop = state.range(0) ? "H1999" : "Nowhere";
    for (auto _ : state)
        benchmark::DoNotOptimize(QorSoftware::Hoops::FindBestHoopForUI(*db, hoop, "Machine 299", {}));
    state.SetItemsProcessed(state.iterations() * kMachines);
}
BENCHMARK(BM_FindBestHoopForUI)->Arg(1)->Arg(0);

void BM_HoopTableAfterBrandChange(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    const std::string favourites = std::filesystem::temp_directory_path() / "bench-hoop-picker-favourites.db";
    // A file left by an earlier run would bring its favourites along, so it is deleted before the
    // location is set.
    std::filesystem::remove(favourites);
    QorSoftware::Data::MyHoops_SetMockLocation(std::wstring(favourites.begin(), favourites.end()));
    auto db = BigCatalogue();
    auto picker = QorPlatform::Foundation::Make<HoopPicker>();
    // The picker gets a plain pointer. The shared pointer above keeps the catalogue alive, and
    // being declared first it outlives the picker.
    picker->setHoopDb(db.get());
    picker->setHoopId(QORHoopIdentifier::hoopWithIdentifier("H5", true, db.get()));
    auto window = picker->GetWindow();
    auto brands = picker->brandPopUp.lock();
    long brand = 1;
    for (auto _ : state) {
        brands->SelectItemAtIndex(brand);
        // The action is called by hand after the selection, so the rebuild of the lists runs
        // within the timed pass.
        picker->brandChanged(brands);
        // Steps through 1 to 10 and back to 1, since 10 % 10 + 1 is 1. Index 0 is never chosen,
        // and each pass selects a different brand from the last.
        brand = brand % kBrands + 1;
        benchmark::DoNotOptimize(picker->hoops().size());
    }
    state.SetItemsProcessed(state.iterations() * kHoopsPerMachine);
    QorSoftware::Data::MyHoops_SetMockLocation(L"");
}
BENCHMARK(BM_HoopTableAfterBrandChange)->Unit(benchmark::kMicrosecond);

} // namespace
