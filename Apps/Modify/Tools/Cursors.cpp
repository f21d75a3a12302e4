/*
 * Supplies the editor's cursors, either through a function for each operation or by the
 * operation's name. Nearly all of them go through one process-wide catalogue, which loads a
 * picture on first request and then hands out the same cursor for that picture. Named looks the
 * operation up in a fixed table of functions and calls the one it finds, so both ways reach the
 * same cached cursor. A mutex guards the catalogue, and a test can empty it and replace its
 * picture source in one step.
 */
#include "Apps/Modify/Tools/Cursors.h"

#include "Apps/Modify/Tools/Drawing/CommandMarkerImages.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace Modify {

namespace AppKit = QorPlatform::AppKit;

namespace {

// The lock covers both the map and the loader; neither may be touched without it.
struct CursorCatalogue {
    std::mutex lock;
    // Null until the first cursor is requested and again after a reset. The key is the picture's
    // name, not the operation's.
    std::unique_ptr<std::unordered_map<std::string, Cursors::Cursor>> cursors;
    // When empty, pictures come from NamedImage.
    Cursors::PictureLoader loader;
};

// Created on first use, which the language makes safe across threads, so cursors can be requested
// during static initialisation too.
CursorCatalogue& TheCursorCatalogue()
{
    static CursorCatalogue catalogue;
    return catalogue;
}

// The hot spot is not part of the key: the first request for a picture fixes it, and later
// requests get that cursor whatever they pass. Operations that share a picture must therefore pass
// the same hot spot.
Cursors::Cursor CatalogueCursor(const std::string& picture, double hotX, double hotY)
{
    CursorCatalogue& catalogue = TheCursorCatalogue();
    // Held while the picture loads, so two threads cannot load the same one twice. The mutex is
    // not recursive, so a loader must not ask for a catalogue cursor itself or it would block on
    // this lock.
    std::lock_guard guard(catalogue.lock);
    if (!catalogue.cursors) {
        catalogue.cursors = std::make_unique<std::unordered_map<std::string, Cursors::Cursor>>();
        catalogue.cursors->reserve(20);
    }
    if (const auto found = catalogue.cursors->find(picture); found != catalogue.cursors->end())
        return found->second;
    auto image = catalogue.loader ? catalogue.loader(picture) : NamedImage(picture);
    // A picture that cannot be loaded gives the arrow, so callers still get a cursor to set. The
    // arrow is stored under the picture's name like any other result, and loading is not tried
    // again until a reset.
    Cursors::Cursor cursor = image ? std::make_shared<AppKit::Cursor>(picture, image, QorPlatform::Foundation::Point{hotX, hotY})
                                   : AppKit::Cursor::Arrow();
    catalogue.cursors->emplace(picture, cursor);
    return cursor;
}

// Holds functions rather than cursors, so building the table loads no pictures. The names are
// matched exactly, including case, and a new operation needs an entry here before Named can find
// it.
const std::map<std::string, Cursors::Cursor (*)()>& CursorOperations()
{
    // Built once and never changed afterwards, which is why reading it takes no lock.
    static const std::map<std::string, Cursors::Cursor (*)()> operations{
        {"notPermitted", &Cursors::notPermitted},
        {"move", &Cursors::move},
        {"skewX", &Cursors::skewX},
        {"skewY", &Cursors::skewY},
        {"tr_bl", &Cursors::tr_bl},
        {"tl_br", &Cursors::tl_br},
        {"leftRight", &Cursors::leftRight},
        {"upDown", &Cursors::upDown},
        {"zoom", &Cursors::zoom},
        {"rotate", &Cursors::rotate},
        {"pen", &Cursors::pen},
        {"remove", &Cursors::remove},
        {"insert", &Cursors::insert},
        {"movePoint", &Cursors::movePoint},
        {"cornerHandle", &Cursors::cornerHandle},
        {"curveHandle", &Cursors::curveHandle},
        {"measurement", &Cursors::measurement},
        {"lineDivivir", &Cursors::lineDivivir},
        {"close", &Cursors::close},
        {"boxSelect", &Cursors::boxSelect},
        {"boxSelectAdd", &Cursors::boxSelectAdd},
        {"boxSelectSubtract", &Cursors::boxSelectSubtract},
        {"freehandSelect", &Cursors::freehandSelect},
        {"freehandSelectAdd", &Cursors::freehandSelectAdd},
        {"freehandSelectSubtract", &Cursors::freehandSelectSubtract},
        {"polygonSelect", &Cursors::polygonSelect},
        {"polygonSelectAdd", &Cursors::polygonSelectAdd},
        {"polygonSelectSubtract", &Cursors::polygonSelectSubtract},
        {"stitchPointToggleSelect", &Cursors::stitchPointToggleSelect},
        {"stitchPointSelect", &Cursors::stitchPointSelect},
        {"stitchPointRangeSelect", &Cursors::stitchPointRangeSelect},
        {"colorSelect", &Cursors::colorSelect},
        {"colorSelectAdd", &Cursors::colorSelectAdd},
        {"colorSelectSubtract", &Cursors::colorSelectSubtract},
        {"objectSelect", &Cursors::objectSelect},
        {"appliqueSelect", &Cursors::appliqueSelect},
        {"insertColor", &Cursors::insertColor},
        {"insertStop", &Cursors::insertStop},
        {"insertTie", &Cursors::insertTie},
        {"insertTrim", &Cursors::insertTrim},
        {"rotateOrigin", &Cursors::rotateOrigin},
    };
    return operations;
}

} // namespace

// clang-format off
Cursors::Cursor Cursors::notPermitted() { return CatalogueCursor("Cursor_NotPermitted_(8-8)", 8, 8); }
// Where a picture's name ends in a pair of numbers, the hot spot passed is that same pair; change
// them together.
Cursors::Cursor Cursors::move() { return CatalogueCursor("Cursor_Move_(8-8)", 8, 8); }
// Shares its picture, and so its cached cursor, with leftRight; skewY and upDown share theirs in
// the same way. Giving one of a pair another hot spot would make the result depend on which was
// requested first.
Cursors::Cursor Cursors::skewX() { return CatalogueCursor("Cursor_Left2Right_(9-4)", 9, 4); }
Cursors::Cursor Cursors::skewY() { return CatalogueCursor("Cursor_Top2Bottom_(4-9)", 4, 9); }
Cursors::Cursor Cursors::tr_bl() { return CatalogueCursor("Cursor_TopRight2BottomLeft_(7-6)", 7, 6); }
Cursors::Cursor Cursors::tl_br() { return CatalogueCursor("Cursor_TopLeft2BottomRight_(6-6)", 6, 6); }
Cursors::Cursor Cursors::leftRight() { return CatalogueCursor("Cursor_Left2Right_(9-4)", 9, 4); }
Cursors::Cursor Cursors::upDown() { return CatalogueCursor("Cursor_Top2Bottom_(4-9)", 4, 9); }
Cursors::Cursor Cursors::zoom() { return CatalogueCursor("Cursor_Zoom_(3-3)", 3, 3); }
Cursors::Cursor Cursors::rotate() { return CatalogueCursor("Cursor_Rotate_(1-8)", 1, 8); }
// From here on the picture names carry no hot spot, and each catalogue cursor uses (1, 1), close
// to the picture's origin corner.
Cursors::Cursor Cursors::pen() { return CatalogueCursor("Cursor_Pen", 1, 1); }
Cursors::Cursor Cursors::remove() { return CatalogueCursor("Cursor_Remove", 1, 1); }
Cursors::Cursor Cursors::insert() { return CatalogueCursor("Cursor_Insert", 1, 1); }
Cursors::Cursor Cursors::movePoint() { return CatalogueCursor("Cursor_MovePoint", 1, 1); }
Cursors::Cursor Cursors::cornerHandle() { return CatalogueCursor("Cursor_CornerHandle", 1, 1); }
Cursors::Cursor Cursors::curveHandle() { return CatalogueCursor("Cursor_CurveHandle", 1, 1); }
Cursors::Cursor Cursors::measurement() { return CatalogueCursor("Cursor_Measure", 1, 1); }
Cursors::Cursor Cursors::lineDivivir() { return CatalogueCursor("Cursor_LineDivivir", 1, 1); }
Cursors::Cursor Cursors::close() { return CatalogueCursor("Cursor_Close", 1, 1); }
Cursors::Cursor Cursors::boxSelect() { return CatalogueCursor("Cursor_BoxSelect", 1, 1); }
Cursors::Cursor Cursors::boxSelectAdd() { return CatalogueCursor("Cursor_BoxSelectAdd", 1, 1); }
Cursors::Cursor Cursors::boxSelectSubtract() { return CatalogueCursor("Cursor_BoxSelectSubtract", 1, 1); }
Cursors::Cursor Cursors::freehandSelect() { return CatalogueCursor("Cursor_FreehandSelect", 1, 1); }
Cursors::Cursor Cursors::freehandSelectAdd() { return CatalogueCursor("Cursor_FreehandSelectAdd", 1, 1); }
Cursors::Cursor Cursors::freehandSelectSubtract() { return CatalogueCursor("Cursor_FreehandSelectSubtract", 1, 1); }
// The polygon operations use the PointSelect pictures, which are separate from the StitchPoint
// ones below.
Cursors::Cursor Cursors::polygonSelect() { return CatalogueCursor("Cursor_PointSelect", 1, 1); }
Cursors::Cursor Cursors::polygonSelectAdd() { return CatalogueCursor("Cursor_PointSelectAdd", 1, 1); }
Cursors::Cursor Cursors::polygonSelectSubtract() { return CatalogueCursor("Cursor_PointSelectSubtract", 1, 1); }
Cursors::Cursor Cursors::stitchPointToggleSelect() { return CatalogueCursor("Cursor_StitchPointToggleSelect", 1, 1); }
Cursors::Cursor Cursors::stitchPointSelect() { return CatalogueCursor("Cursor_StitchPointSelect", 1, 1); }
Cursors::Cursor Cursors::stitchPointRangeSelect() { return CatalogueCursor("Cursor_StitchPointRangeSelect", 1, 1); }
Cursors::Cursor Cursors::colorSelect() { return CatalogueCursor("Cursor_ColorSelect", 1, 1); }
Cursors::Cursor Cursors::colorSelectAdd() { return CatalogueCursor("Cursor_ColorSelectAdd", 1, 1); }
Cursors::Cursor Cursors::colorSelectSubtract() { return CatalogueCursor("Cursor_ColorSelectSubtract", 1, 1); }
Cursors::Cursor Cursors::objectSelect() { return CatalogueCursor("Cursor_ObjectSelect", 1, 1); }
Cursors::Cursor Cursors::appliqueSelect() { return CatalogueCursor("Cursor_AppliqueSelect", 1, 1); }
Cursors::Cursor Cursors::insertColor() { return CatalogueCursor("Cursor_InsertColor", 1, 1); }
Cursors::Cursor Cursors::insertStop() { return CatalogueCursor("Cursor_InsertStop", 1, 1); }
Cursors::Cursor Cursors::insertTie() { return CatalogueCursor("Cursor_InsertTie", 1, 1); }
Cursors::Cursor Cursors::insertTrim() { return CatalogueCursor("Cursor_InsertTrim", 1, 1); }
// Bypasses the catalogue, so neither the replaceable loader nor a reset affects it.
Cursors::Cursor Cursors::rotateOrigin() { return AppKit::Cursor::Crosshair(); }
// clang-format on

Cursors::Cursor Cursors::Named(const std::string& operation)
{
    // An unknown name gives null, unlike a known operation with a missing picture, which gives the
    // arrow. Callers can thus tell a wrong name from a failed load, and must check for null.
    const auto found = CursorOperations().find(operation);
    return found == CursorOperations().end() ? nullptr : found->second();
}

void Cursors::ResetForTesting(PictureLoader loader)
{
    CursorCatalogue& catalogue = TheCursorCatalogue();
    // Clearing the map and changing the loader under one lock keeps another thread from filling
    // the new map through the old loader. An empty loader brings NamedImage back.
    std::lock_guard guard(catalogue.lock);
    catalogue.cursors.reset();
    catalogue.loader = std::move(loader);
}

} // namespace Modify
