#pragma once
// One glyph of an embroidery font: a normal design that knows its baseline and
// which font character it is. Along a shape it stands on its baseline at the
// sides 0 and 180 degrees, and it takes on a window by turning first and then
// moving, never by scaling.
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignCreate.h"

class SDE_CharacterDesign : public SDE_NormalDesign, public ifcSDCharacterDesignCreate {
public:
    explicit SDE_CharacterDesign(RCPtr<SharedMutex> mutex);
    // The normal design's copy with the source's baseline and parameters.
    explicit SDE_CharacterDesign(SDE_CharacterDesign const* source);
    ~SDE_CharacterDesign() override = default;

    void GetAlignWindow(Window_T<float>& window, SD_ALIGNMENT_SIDE side) override;
    void SetAlignWindow(Window_T<float> const& window, SD_ALIGNMENT_SIDE side) override;
    ifcSDDesign* Clone() override;
    ifcSDCharacterDesignCreate* GetCharacterDesignCreateIfc() override { return this; }
    ifcSDCharacterDesign* GetCharacterDesignIfc() override { return this; }

    void GetBaseLine(SD_FONT_CHARACTER_BASELINE& baseline) const override { baseline = baseLine; }
    SD_FONT_CHARACTER_PARAMETERS GetFontCharParameters() override { return fontCharParameters; }
    void SetBaseLine(SD_FONT_CHARACTER_BASELINE const& baseline) override { baseLine = baseline; }
    int SetFontCharParameters(SD_FONT_CHARACTER_PARAMETERS parameters) override
    {
        fontCharParameters = parameters;
        return 1;
    }

private:
    SD_FONT_CHARACTER_BASELINE baseLine;
    SD_FONT_CHARACTER_PARAMETERS fontCharParameters;
};
