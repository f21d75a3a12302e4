#pragma once
// Saver of ".sfx" sewing fonts: the font's header, its character table and every
// character as a whole pattern file, the table filled in once their places are known.
#include "Seamio/Qor3/SDF_QOR3FontSave.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"

class SDF_QORSFxSave : public SDF_ExtensionSave, public SDF_QOR3FontSave {
public:
    bool Handles(const OMString& extension) override;
    using SDF_ExtensionSave::Save;
    // Patterns and designs are not fonts: false, the file and the error code untouched.
    bool Save(ifcVFile* file, ifcSDPattern* pattern) override;
    bool Save(ifcVFile* file, ifcSDDesign* design) override;
    bool Save(ifcVFile* file, ifcSDFont* font) override;
    // The character as a whole pattern file.
    bool writeCharacter(ifcVFile* file, ifcSDFont* font, unsigned short code) override;
};
