#pragma once
// The tools' cursors by name: each made once from the program's picture of its name with
// the table's hot spot, kept for the process. A missing picture is kept as the arrow, so
// it is looked for once.
#include "Platform/AppKit/Cursor.h"

#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}

namespace Modify {

class Cursors {
public:
    using Cursor = std::shared_ptr<QorPlatform::AppKit::Cursor>;

    static Cursor notPermitted();
    static Cursor move();
    static Cursor skewX();
    static Cursor skewY();
    static Cursor tr_bl();
    static Cursor tl_br();
    static Cursor leftRight();
    static Cursor upDown();
    static Cursor zoom();
    static Cursor rotate();
    static Cursor pen();
    static Cursor remove();
    static Cursor insert();
    static Cursor movePoint();
    static Cursor cornerHandle();
    static Cursor curveHandle();
    static Cursor measurement();
    static Cursor lineDivivir();
    static Cursor close();
    static Cursor boxSelect();
    static Cursor boxSelectAdd();
    static Cursor boxSelectSubtract();
    static Cursor freehandSelect();
    static Cursor freehandSelectAdd();
    static Cursor freehandSelectSubtract();
    static Cursor polygonSelect();
    static Cursor polygonSelectAdd();
    static Cursor polygonSelectSubtract();
    static Cursor stitchPointToggleSelect();
    static Cursor stitchPointSelect();
    static Cursor stitchPointRangeSelect();
    static Cursor colorSelect();
    static Cursor colorSelectAdd();
    static Cursor colorSelectSubtract();
    static Cursor objectSelect();
    static Cursor appliqueSelect();
    static Cursor insertColor();
    static Cursor insertStop();
    static Cursor insertTie();
    static Cursor insertTrim();
    // The system crosshair; not kept in the catalogue.
    static Cursor rotateOrigin();

    // The operation of that name; null for a name that is none.
    static Cursor Named(const std::string& operation);

    // Empties the catalogue and, for a test, loads pictures with `loader` (null: the
    // program's named pictures).
    using PictureLoader = std::function<std::shared_ptr<QorPlatform::Graphics::Image>(const std::string&)>;
    static void ResetForTesting(PictureLoader loader = nullptr);
};

} // namespace Modify
