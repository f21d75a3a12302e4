#pragma once
// Loader of ".zk3" embroidery fonts: reads the font's header and character table
// and hands the open file to the new font, which reads each letter, a letter
// design record, when it is first asked for.
#include "Seamio/Qor3/SDF_QOR3FontLoad.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"

class SDF_QORZK3Load : public SDF_ExtensionLoad, public SDF_QOR3FontLoad {
public:
    bool Handles(const OMString& extension) override;
    using SDF_ExtensionLoad::Load;
    // On success the font owns the file; on failure the slot is unchanged.
    bool Load(ifcVFile* file, ifcSDFontCreate*& font) override;
    // The slot is set in every case, to null on failure.
    bool Load(ifcVFile* file, ifcSDFont*& font) override;
    // The name's count is in bytes here: an odd count leaves its last byte to
    // the next field.
    bool readUNICODE_VEC(ifcVFile*& file, std::vector<unsigned short>& text) override;
};
