/*
 * Loads a pattern from a file in a fixed sequence, with virtual header readers that a subclass can
 * replace.
 */
#pragma once
// The loader of pattern files (".spx", ".sh7").
#include "Seamio/Storage/SDF_ExtensionLoad.h"

class SDF_SPxLoad : public SDF_ExtensionLoad {
public:
    SDF_SPxLoad() = default;
    ~SDF_SPxLoad() override = default;

    bool Handles(const OMString& extension) override;
    using SDF_ExtensionLoad::Load;
    bool Load(ifcVFile* file, ifcSDPattern*& pattern) override;
    virtual bool readProducedByStr(ifcVFile* file);
    virtual bool readSPxHeader(ifcVFile* file);

private:
    // Returns false in every case, so Load can store a code and leave in one statement.
    bool fail(int code)
    {
        m_errorCode = code;
        return false;
    }
    int brandOf(unsigned short fileClassId) const;
};
