#pragma once
// Loader of ".sfx" sewing fonts: reads the font's header and character table and
// hands the open file to the new font, which reads each character, a whole
// pattern file, when it is first asked for.
#include "Seamio/Qor3/SDF_QOR3FontLoad.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"

class SDF_QORSFxLoad : public SDF_ExtensionLoad, public SDF_QOR3FontLoad {
public:
    bool Handles(const OMString& extension) override;
    using SDF_ExtensionLoad::Load;
    // On success the font owns the file.
    bool Load(ifcVFile* file, ifcSDFont*& font) override;
};
