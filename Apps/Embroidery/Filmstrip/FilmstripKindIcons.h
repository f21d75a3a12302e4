#pragma once
// The icon and tooltip of each kind of filmstrip row. The icons are pictures of the
// suite's own, found by their names (a shipped picture of the name wins), else drawn
// here: a hoop ring for designs, two frames for a group, with marks that tell the kinds
// apart. A kind the strip does not know shows an empty 1 x 1 picture and no tooltip.
#include "EmbroideryEditing/Filmstrip/FilmstripItem.h"

#include <memory>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::Studio {

// The drawn icons' side (points; pixels at twice that).
inline constexpr double kFilmstripKindIconSide = 16;

struct FilmstripKindLook {
    std::shared_ptr<QorPlatform::Graphics::Image> icon;
    std::string tooltip;
};
FilmstripKindLook FilmstripKindLookOf(EmbroideryEditing::FilmstripItemType kind);

} // namespace QorSoftware::Studio
