/*
 * Extends the readable font interface with writers, so one object can be filled and then queried.
 * Characters are added as pattern or design objects, while Initialize and SetOffsetTable take a
 * file, a position, a count and offsets keyed by unsigned short.
 */
#pragma once
// Building side of a font: its characters, file and descriptive fields.

#include <map>
#include <vector>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/ifcSDFont.h"

class ifcSDDesign;
class ifcSDFontUniqueVal;
class ifcSDPattern;
class ifcVFile;

class ifcSDFontCreate : public ifcSDFont {
public:
    // The static pointer type picks the overload, so a literal nullptr is ambiguous.
    virtual int AddToFont(ifcSDPattern* character) = 0;
    virtual int AddToFont(ifcSDDesign* character) = 0;
    virtual int Initialize(ifcVFile* file, unsigned int position, unsigned short count) = 0;
    virtual int Remove(unsigned short character) = 0;
    virtual void SetCharSet(OMString const& charSet) = 0;
    virtual void SetFontName(std::vector<unsigned short> name) = 0;
    virtual void SetFontStyle(unsigned char const& style) = 0;
    virtual void SetFontUniqueValue(ifcSDFontUniqueVal const& id) = 0;
    virtual void SetMaxHeight(unsigned short height) = 0;
    virtual void SetMaxWidth(unsigned short width) = 0;
    virtual void SetOffsetTable(std::map<unsigned short, unsigned int> offsets) = 0;
    virtual void SetSize(unsigned short size) = 0;
};
