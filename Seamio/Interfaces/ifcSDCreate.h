#pragma once
// The building interfaces through which readers and the C entry points fill a
// newly made object; each appends its operations after those of the interface it builds.
#include <map>
#include <vector>

#include "Seamio/Interfaces/ifcSDColourBlock.h"
#include "Seamio/Interfaces/ifcSDDesign.h"
#include "Seamio/Interfaces/ifcSDPattern.h"

class ifcVFile;
class ifcSDButtonHolePatternCreate;
class ifcSDCharacterDesignCreate;
class ifcSDCompositeDesignCreate;
class ifcSDFontCharacterPatternCreate;
class ifcSDNormalDesignCreate;
class ifcSDNormalPatternCreate;
class ifcSDOutlinePatternCreate;
class ifcSDPartPatternCreate;
class ifcSDPatternDesignCreate;
class ifcSDTextDesignCreate;

class ifcSDPatternCreate : public ifcSDPattern {
public:
    virtual int CreateFabric(SD_FABRIC fabric) = 0;
    virtual void CreateThread() = 0;
    virtual ifcSDFontCharacterPatternCreate* GetFontCharacterPatternCreateIfc() = 0;
    virtual ifcSDNormalPatternCreate* GetNormalPatternCreateIfc() = 0;
    virtual ifcSDOutlinePatternCreate* GetOutlinePatternCreateIfc() = 0;
    virtual ifcSDPartPatternCreate* GetPartPatternCreateIfc() = 0;
    virtual void SetRecommendations(SD_SEW_RECOMMENDATIONS recommendations) = 0;
    virtual void SetScaleSettings(SD_SCALE_SETTINGS settings) = 0;
    virtual void SetSettings(SD_SETTING settings) = 0;
    virtual void SetStaticParameters(SD_PATTERN_STATIC_PARAMETERS parameters) = 0;
    virtual void SetUserSettings(SD_SETTING settings) = 0;
};

class ifcSDNormalPatternCreate : public ifcSDPatternCreate {
public:
    virtual int AddStitchdata(SD_STITCH_DATA data) = 0;
};

class ifcSDPartPatternCreate : public ifcSDPatternCreate {
public:
    virtual unsigned int AddPartStitchdata(SD_PART_STITCH_DATA data) = 0;
    virtual unsigned int AddPartdata(SD_PART_DATA data) = 0;
    virtual ifcSDButtonHolePatternCreate* GetButtonHolePatternCreateIfc() = 0;
};

class ifcSDButtonHolePatternCreate : public ifcSDPartPatternCreate {
public:
    virtual void SetSlitLowerSizeFactor(unsigned int factor) = 0;
    virtual void SetSlitUpperSizeFactor(unsigned int factor) = 0;
};

class ifcSDOutlinePatternCreate : public ifcSDPatternCreate {
public:
    virtual int AddObjectdata(SD_OUTLINE_STITCH_DATA data) = 0;
    virtual int AddObjectdata(SD_OUTLINE_OBJECT_DATA data) = 0;
    virtual int AddStitchdata(SD_STITCH_DATA data) = 0;
};

class ifcSDFontCharacterPatternCreate : public ifcSDPatternCreate {
public:
    virtual int AddStitchdata(SD_STITCH_DATA data) = 0;
    virtual int SetFontCharParameters(SD_FONT_CHARACTER_PARAMETERS parameters) = 0;
};

class ifcSDFontCreate : public ifcSDFont {
public:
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

class ifcSDDesignCreate : public ifcSDDesign {
public:
    virtual ifcSDCompositeDesignCreate* GetCompositeDesignCreateIfc() = 0;
    virtual ifcSDNormalDesignCreate* GetNormalDesignCreateIfc() = 0;
    virtual ifcSDPatternDesignCreate* GetPatternDesignCreateIfc() = 0;
    virtual void Recentre() = 0;
    virtual void SetStringNote(std::vector<unsigned short> const note) = 0;
    virtual void SetStringProducedBy(std::vector<unsigned short> const producedBy) = 0;
};

class ifcSDCompositeDesignCreate : public ifcSDCompositeDesign {
public:
    virtual ifcSDTextDesignCreate* GetTextDesignCreateIfc() = 0;
    virtual void SetAutoPosition(int on) = 0;
};

class ifcSDNormalDesignCreate : public ifcSDNormalDesign {
public:
    virtual void AddColourBlock(ifcSDColourBlock* block) = 0;
    virtual ifcSDColourBlock* CreateColourBlock() = 0;
    virtual ifcSDCharacterDesignCreate* GetCharacterDesignCreateIfc() = 0;
    virtual void RemoveColourBlock(ifcSDColourBlock* block) = 0;
};

class ifcSDCharacterDesignCreate : public ifcSDCharacterDesign {
public:
    virtual void SetBaseLine(SD_FONT_CHARACTER_BASELINE const& baseline) = 0;
    virtual int SetFontCharParameters(SD_FONT_CHARACTER_PARAMETERS parameters) = 0;
};

class ifcSDColourBlockCreate : public ifcSDColourBlock {
public:
    virtual void SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type) = 0;
};

class ifcSDTextDesignCreate : public ifcSDTextDesign {};

class ifcSDPatternDesignCreate : public ifcSDPatternDesign {};
