/*
 * Saves a pattern to an open file; Save calls the two virtual write steps, which a subclass can
 * replace, and failures go through fail, which stores a code.
 */
#pragma once
// The saver of pattern files (".spx", ".sh7").
#include "Seamio/Storage/SDF_ExtensionSave.h"

class SDF_SPxSave : public SDF_ExtensionSave {
public:
    SDF_SPxSave() = default;
    ~SDF_SPxSave() override = default;

    bool Handles(const OMString& extension) override;
    using SDF_ExtensionSave::Save;
    bool Save(ifcVFile* file, ifcSDPattern* pattern) override;
    virtual bool writeProducedByStr(ifcVFile* file);
    virtual bool writeSPxFormatCode(ifcVFile* file);

private:
    bool fail(int code)
    {
        m_errorCode = code;
        return false;
    }
};
