/*
 * Builds a small hoop database in memory from JSON literals, so that the picker tests work on
 * known data. MakeCatalogue combines the fixed hoops and manufacturers with a machine list that a
 * test may replace. The machines refer to hoops and manufacturers by key, so a key renamed in one
 * literal must be renamed in the others.
 */
#pragma once
// A small hoop catalogue in the catalogue's JSON form: a "zovudezar" machine, hoops with
// PES/JEF numbers, a machine whose display name serves as hint, and a hoop no machine lists.
#include "Hoops/HoopDatabase.h"

#include <memory>

namespace HoopPickerFixture {

// Natural sizes are in tenths of a millimetre: 1300 x 1800 is the 130 x 180 mm hoop.
inline constexpr const char* kHoops = R"({
 "ENTER_SIZE_HOOP": {"nameMm": "Enter size", "nameInch": "Enter size", "type": "EnterSize",
                     "naturalWidth": "1000", "naturalHeight": "1000"},
 "H100": {"nameMm": "100 x 100 mm", "nameInch": "4 x 4 in", "naturalWidth": "1000", "naturalHeight": "1000",
          "hoopIdPesJef": "2", "fileVerPesJef": "7"},
 "H130": {"nameMm": "130 x 180 mm", "nameInch": "5 x 7 in", "naturalWidth": "1300", "naturalHeight": "1800",
          "hoopIdPesJef": "3"},
 "H200": {"nameMm": "200 x 300 mm", "nameInch": "8 x 12 in", "naturalWidth": "2000", "naturalHeight": "3000"},
 "Loose": {"nameMm": "50 x 50 mm", "nameInch": "2 x 2 in", "naturalWidth": "500", "naturalHeight": "500"}
})";
inline constexpr const char* kManufacturers =
    R"({"alpha": {"displayName": "Alpha"}, "beta": {"displayName": "Beta"}})";
// The order inside hoopList matters to the tests: beta_zed offers H200 first.
inline constexpr const char* kMachines = R"({
 "alpha_one": {"displayName": "Alphamatic", "hoopList": "H100;H130;", "manufacturer": "alpha",
               "janomeMachineType": "J1"},
 "beta_zed": {"displayName": "zovudezar", "hoopList": "H200;H100;", "manufacturer": "beta",
              "brotherMachineType": "B7"},
 "beta_empty": {"displayName": "Beta Empty", "hoopList": "", "manufacturer": "beta"}
})";

inline std::shared_ptr<const QorSoftware::Hoops::IDatabase> MakeCatalogue(const char* machines = kMachines)
{
    // The caller must hold the returned pointer for as long as anything uses the raw one from
    // get().
    return std::shared_ptr<const QorSoftware::Hoops::IDatabase>(QorSoftware::Hoops::MakeHoopsDb(
        kHoops, kManufacturers, machines, "{}", [](const std::string&) { return std::string(); }));
}

} // namespace HoopPickerFixture
