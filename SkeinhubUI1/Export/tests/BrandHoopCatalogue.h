/*
 * Holds a small hoop database as JSON text and installs it as the mock platform database, so tests
 * can rely on exact hoops, codes and versions. The tables are joined by key: a machine names its
 * manufacturer's key and lists hoop keys separated by semicolons, and the frame boxes and outlines
 * use hoop keys too. InstallBrandCatalogue passes the four texts and the outline function to
 * MakeHoopsDb and has to run before the code under test looks up a hoop. Natural sizes are in
 * tenths of a millimetre, so 1000 is 100 mm.
 */
#pragma once
// The catalogue of the PES and JEF tests: Brother, Baby Lock, Janome and Daltro machines
// and hoops made here.
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"

#include <string>

namespace ExportHoopTest {

namespace Hoops = QorSoftware::Hoops;

// Four makers; coded and uncoded hoops, a multipart one, the two hoops that turn the
// design instead, JEF-selectable 0, 1 and 255 (absent). Hoops with a JEF code have the
// engine's upright size of that code.
inline const char* const kHoops = R"({
 "BrotherInnov_100x100": {"nameMm": "100 x 100", "nameInch": "4 x 4", "naturalWidth": "1000", "naturalHeight": "1000",
                          "hoopIdPesJef": "1", "fileVerPesJef": "1"},
 "Brother_130x180": {"nameMm": "130 x 180", "nameInch": "5 x 7", "naturalWidth": "1300.4", "naturalHeight": "1800.5",
                     "hoopIdPesJef": "2", "fileVerPesJef": "5"},
 "Brother_NoVersion": {"nameMm": "60 x 20", "nameInch": "2 x 1", "naturalWidth": "600", "naturalHeight": "200", "hoopIdPesJef": "3"},
 "BrotherPR1000_350": {"nameMm": "350 x 200", "nameInch": "14 x 8", "naturalWidth": "3500", "naturalHeight": "2000",
                       "hoopIdPesJef": "22", "fileVerPesJef": "6"},
 "Plain_1001x400": {"nameMm": "100 x 40", "nameInch": "4 x 1.5", "naturalWidth": "1001", "naturalHeight": "400"},
 "Split_200x300": {"nameMm": "Split", "nameInch": "Split", "naturalWidth": "2000", "naturalHeight": "3000",
                   "multiparts": "-1000,-1500,2000,1600;#FF0000;-1000,-100,2000,1600;#0000FF;"},
 "Janome_SQ14": {"nameMm": "140 x 140", "nameInch": "5.5 x 5.5", "naturalWidth": "1400", "naturalHeight": "1400",
                 "hoopIdPesJef": "1", "fileVerPesJef": "1", "isExportJefSelectableHoop": "1"},
 "Janome_RE20": {"nameMm": "170 x 200", "nameInch": "6.7 x 7.9", "naturalWidth": "1800.9", "naturalHeight": "1300.2",
                 "hoopIdPesJef": "2", "fileVerPesJef": "1", "isExportJefSelectableHoop": "0"},
 "Janome_Giga_Hoop_220": {"nameMm": "230 x 220", "nameInch": "9 x 8.7", "naturalWidth": "2300", "naturalHeight": "2200",
                          "hoopIdPesJef": "4", "fileVerPesJef": "1"},
 "Janome_Uncoded": {"nameMm": "50 x 50", "nameInch": "2 x 2", "naturalWidth": "500", "naturalHeight": "500"},
 "Daltro_NoVersion": {"nameMm": "400 x 400", "nameInch": "16 x 16", "naturalWidth": "4000", "naturalHeight": "4000",
                      "hoopIdPesJef": "9"},
 "Janome_MC15000_180x140": {"nameMm": "180 x 140", "nameInch": "7 x 5.5", "naturalWidth": "1400", "naturalHeight": "1800",
                            "hoopIdPesJef": "9", "fileVerPesJef": "1", "isExportJefSelectableHoop": "1"}
})";
// The keys are what a machine's "manufacturer" refers to; the display names are what the picker
// tests select by, as with "Baby Lock".
inline const char* const kManufacturers = R"({"brother": {"displayName": "Brother"}, "babylock": {"displayName": "Baby Lock"},
 "janome": {"displayName": "Janome"}, "daltro": {"displayName": "Daltro"}})";
// Tests depend on the order of machines and of each hoopList, since fallbacks take the first entry
// and table rows are checked by index. For example, janomeMC15000 lists four hoops, of which only
// Janome_SQ14 and Janome_MC15000_180x140 are JEF-selectable, so they become rows 0 and 1. The
// machine with an empty list is there to be left out of the picker.
inline const char* const kMachines = R"({
 "brotherQuattro2NV6700D_Quattro6000D_Innov-isI": {"displayName": "Quattro", "manufacturer": "brother",
     "hoopList": "BrotherInnov_100x100;Brother_130x180;Plain_1001x400;", "brotherMachineType": "home"},
 "brotherPR1000": {"displayName": "PR1000", "manufacturer": "brother",
     "hoopList": "BrotherPR1000_350;Brother_130x180;Brother_NoVersion;Split_200x300;", "brotherMachineType": "industrial"},
 "brotherPRCase": {"displayName": "PR case", "manufacturer": "brother", "hoopList": "", "brotherMachineType": "Industrial"},
 "babylockEllisimo": {"displayName": "Ellisimo", "manufacturer": "babylock", "hoopList": "Brother_130x180;"},
 "janomeMC500": {"displayName": "MC500", "manufacturer": "janome", "hoopList": "Janome_SQ14;Janome_RE20;Janome_Uncoded;"},
 "janomeMC15000": {"displayName": "MC15000", "manufacturer": "janome",
     "hoopList": "Janome_RE20;Janome_Giga_Hoop_220;Janome_SQ14;Janome_MC15000_180x140;"},
 "daltroS10": {"displayName": "S10", "manufacturer": "daltro", "hoopList": "Daltro_NoVersion;Janome_SQ14;"}
})";

// Frames of three hoops, so that previews show a hoop.
inline const char* const kGraphics = R"({
 "Brother_130x180": {"BBox": "-800,-1050,800,1050"}, "Janome_SQ14": {"BBox": "-850,-850,850,850"},
 "Janome_MC15000_180x140": {"BBox": "-850,-1050,850,1050"}})";

// Gives a frame as drawing commands: a thick outer rectangle and a thin inner one, each as x, y,
// width, height round the origin. The inner one is the sewing field: for Brother_130x180 it runs
// from -650 to 650 and from -900 to 900, which is 130 x 180 mm.
inline std::string HoopOutline(const std::string& graphicId)
{
    if (graphicId == "Brother_130x180")
        return "Stroke:#FF505050,20\nRect:-760,-1010,1520,2020\nStroke:#FFA0A0A0,4\nRect:-650,-900,1300,1800\n";
    if (graphicId == "Janome_SQ14")
        return "Stroke:#FF505050,20\nRect:-810,-810,1620,1620\nStroke:#FFA0A0A0,4\nRect:-700,-700,1400,1400\n";
    if (graphicId == "Janome_MC15000_180x140")
        return "Stroke:#FF505050,20\nRect:-810,-1010,1620,2020\nStroke:#FFA0A0A0,4\nRect:-700,-900,1400,1800\n";
    // Other hoops have no outline, just as they have no box in kGraphics; a new drawn hoop needs
    // an entry in both.
    return std::string();
}

inline void InstallBrandCatalogue()
{
    Hoops::MockHoopDatabaseForPlatform::Set(Hoops::MakeHoopsDb(kHoops, kManufacturers, kMachines, kGraphics, HoopOutline));
}

} // namespace ExportHoopTest
