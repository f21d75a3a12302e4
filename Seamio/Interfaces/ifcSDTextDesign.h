#pragma once
// A text laid out from the characters of a font.

#include <vector>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDTypes.h"

// Which child shows which character of a text; node id 0 asks a font for a new one.
struct SD_DESIGN_CHARACTER {
    unsigned short nodeId = 0;
    unsigned short unicode = 0;
};

class ifcSDFont;
class ifcSDFontUniqueVal;

class ifcSDTextDesign {
public:
    virtual ~ifcSDTextDesign() = default;
    virtual void GetFont(ifcSDFontUniqueVal& id, OMString& name) const = 0;
    virtual void GetText(std::vector<SD_DESIGN_CHARACTER>& text) const = 0;
    virtual void SetFont(ifcSDFontUniqueVal const& id, OMString const& name) = 0;
    virtual void SetText(std::vector<SD_DESIGN_CHARACTER>& text, ifcSDFont const* font) = 0;
};
