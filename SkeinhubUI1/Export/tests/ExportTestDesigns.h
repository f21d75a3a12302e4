/*
 * Supplies fixed hoops and a small design, so tests do not depend on real catalogues or design
 * files. InstallCatalogue builds a database from the kHoops text and puts it in the shared mock
 * slot, where it stays until another is set. It has to run before these hoops are looked up by
 * identifier.
 */
#pragma once
// Designs and a hoop catalogue made here, for the export dialog's tests and benchmarks.
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <memory>
#include <string>

namespace ExportDialogTest {

namespace Hoops = QorSoftware::Hoops;
namespace Qh4 = QorSoftware::Qh4;

// Sizes are in tenths of a millimetre: 1300 belongs to 130 mm.
inline const char* const kHoops = R"({
 "Plain_1300x1800": {"nameMm": "130 x 180", "nameInch": "5 x 7", "naturalWidth": "1300", "naturalHeight": "1800"},
 "Split_200x300": {"nameMm": "Split", "nameInch": "Split", "type": "Multipart", "naturalWidth": "2000", "naturalHeight": "3000",
                   "multiparts": "-1000,-1500,2000,1600;#FF0000;-1000,-100,2000,1600;#0000FF;"},
 "Single_Part": {"nameMm": "One", "nameInch": "One", "naturalWidth": "1000", "naturalHeight": "1000",
                 "multiparts": "-500,-500,1000,1000;#FF0000;"},
 "Turn_Special": {"nameMm": "Turn", "nameInch": "Turn", "type": "QorTurnSpecial", "naturalWidth": "1000", "naturalHeight": "2000"}
})";

inline void InstallCatalogue()
{
    Hoops::MockHoopDatabaseForPlatform::Set(
        Hoops::MakeHoopsDb(kHoops, "{}", "{}", "{}", [](const std::string&) { return std::string(); }));
}

// Two colours of short stitches starting at dx.
inline std::shared_ptr<Qh4::IEmbSubDesign> Rose(int dx = 0)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    for (int c = 0; c < 2; ++c) {
        d->AddColourStitch(Qh4::MakeEmbThread(uint8_t(200 * c), 10, 20, 40, Qh4::MaterialType::Rayon, "M", std::to_string(c), "N"),
                           QorSoftware::CommonTypes::PointI{dx, 10 * c});
        // Counts from 1 because the colour stitch already stands where i = 0 would. With eight to
        // a row, the last stitch, i = 39, lands at dx + 175 and 80 past the colour's start.
        for (int i = 1; i < 40; ++i)
            d->AddStitch(Qh4::CEmbStitch(QorSoftware::CommonTypes::PointI{dx + 25 * (i % 8), 10 * c + 20 * (i / 8)},
                                         Qh4::EmbStitchType::Stitch, true, true));
    }
    return d;
}

} // namespace ExportDialogTest
