/*
 * Lets a caller query a font and fetch its characters by code, with the data coming back through
 * reference arguments beside an int result.
 */
#pragma once
// A font of font-character patterns (sewing) or character designs (embroidery).

#include <vector>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDTypes.h"

class ifcSDDesign;
class ifcSDFontUniqueVal;
class ifcSDPattern;

class ifcSDFont {
public:
    virtual ~ifcSDFont() = default;
    virtual int GetAllCharactersInFont(std::vector<unsigned short>& characters) = 0;
    virtual int GetCharSet(OMString& charSet) = 0;
    // The pointer's type selects the overload. It must be exactly ifcSDPattern*, since a pointer
    // to a derived class cannot bind to this reference.
    virtual int GetFontChar(unsigned short character, ifcSDPattern*& pattern) = 0;
    virtual int GetFontChar(unsigned short character, ifcSDDesign*& design) = 0;
    virtual int GetFontName(std::vector<unsigned short>& name) = 0;
    virtual int GetFontStyle(unsigned char& style) = 0;
    virtual int GetFontUniqueValue(ifcSDFontUniqueVal& id) = 0;
    virtual int GetMaxHeight(unsigned short& height) = 0;
    virtual int GetMaxWidth(unsigned short& width) = 0;
    virtual int GetSize(unsigned short& size) = 0;
    virtual int IsInFont(unsigned short character) = 0;
    virtual int LoadFont() = 0;
};
