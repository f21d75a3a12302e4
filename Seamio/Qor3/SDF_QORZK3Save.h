#pragma once
// Saver of ".zk3" embroidery fonts: the font's header, its character table and
// every letter as a letter design record, the table filled in once their places
// are known.
#include "Seamio/Qor3/SDF_QOR3FontSave.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"

class SDF_QORZK3Save : public SDF_ExtensionSave, public SDF_QOR3FontSave {
public:
    bool Handles(const OMString& extension) override;
    using SDF_ExtensionSave::Save;
    // Patterns and designs are not fonts: false, the file and the error code untouched.
    bool Save(ifcVFile* file, ifcSDPattern* pattern) override;
    bool Save(ifcVFile* file, ifcSDDesign* design) override;
    // A font without letters is refused: its file would not load.
    bool Save(ifcVFile* file, ifcSDFont* font) override;
    bool writeCharacter(ifcVFile* file, ifcSDFont* font, unsigned short code) override;
    // The name's count is in bytes here.
    bool WriteUNICODE_VEC(ifcVFile* file, const std::vector<unsigned short>& text) override;
};
