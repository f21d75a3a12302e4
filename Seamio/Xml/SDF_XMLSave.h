#pragma once
// The saver of patterns as ".xml" documents: a header, then the class section
// the pattern's class parser writes. Designs and fonts have no XML form.
#include <memory>

#include "Seamio/Storage/SDF_ExtensionSave.h"

class XMLHelper;

class SDF_XMLSave : public SDF_ExtensionSave {
public:
    SDF_XMLSave();
    ~SDF_XMLSave() override;

    bool Handles(const OMString& extension) override;
    using SDF_ExtensionSave::Save;
    bool Save(ifcVFile* file, ifcSDPattern* pattern) override;
    // The produced-by text as a Unicode text record straight into the file.
    virtual bool writeProducedByStr(ifcVFile* file);
    virtual bool writeSPxFormatCode(XMLHelper* xml);

    XMLHelper* getItsXMLHelper() const { return m_itsXMLHelper.get(); }

private:
    bool fail(int code)
    {
        m_errorCode = code;
        return false;
    }

    std::unique_ptr<XMLHelper> m_itsXMLHelper;
};
