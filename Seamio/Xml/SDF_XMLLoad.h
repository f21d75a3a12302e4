#pragma once
// The loader of ".xml" pattern documents: checks the header, sets the brand's
// format state and hands the class section to its class parser.
#include <memory>

#include "Seamio/Storage/SDF_ExtensionLoad.h"

class XMLHelper;

class SDF_XMLLoad : public SDF_ExtensionLoad {
public:
    SDF_XMLLoad();
    ~SDF_XMLLoad() override;

    bool Handles(const OMString& extension) override;
    using SDF_ExtensionLoad::Load;
    bool Load(ifcVFile* file, ifcSDPattern*& pattern) override;
    // The binary header records of pattern files, read straight from the file.
    virtual bool readProducedByStr(ifcVFile* file);
    virtual bool readSPxHeader(ifcVFile* file);

    XMLHelper* getItsXMLHelper() const { return m_itsXMLHelper.get(); }

private:
    bool fail(int code)
    {
        m_errorCode = code;
        return false;
    }

    std::unique_ptr<XMLHelper> m_itsXMLHelper;
};
