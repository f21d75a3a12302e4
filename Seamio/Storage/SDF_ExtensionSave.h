#pragma once
// Base of every saver: registers with the file manager when constructed and
// leaves it when destroyed; a kind of object the saver does not write answers
// false with code 2.
#include <list>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Storage/SDF_ExtensionMatch.h"

class ifcVFile;
class ifcSDPattern;
class ifcSDDesign;
class ifcSDFont;
class ifcSDColourEffect;
class ifcSDEmbroideryShape;
class SDF_Storage;

class SDF_ExtensionSave {
public:
    SDF_ExtensionSave();
    virtual ~SDF_ExtensionSave();
    SDF_ExtensionSave(const SDF_ExtensionSave&) = delete;
    SDF_ExtensionSave& operator=(const SDF_ExtensionSave&) = delete;

    virtual bool Handles(const OMString& extension) = 0;
    virtual bool Save(ifcVFile* file, ifcSDPattern* pattern);
    virtual bool Save(ifcVFile* file, ifcSDDesign* design);
    virtual bool Save(ifcVFile* file, ifcSDFont* font);
    virtual bool Save(ifcVFile* file, ifcSDColourEffect* effect);
    virtual bool Save(ifcVFile* file, const std::list<SD_DESIGN_OPTIONS>& options);
    virtual bool Save(ifcVFile* file, ifcSDEmbroideryShape* shape);

    int GetErrorCode() const { return m_errorCode; }
    SDF_Storage* getItsSDF_Storage() const { return m_itsSDF_Storage; }
    void setItsSDF_Storage(SDF_Storage* storage);
    void cleanUpRelations();
    void _setItsSDF_Storage(SDF_Storage* storage) { m_itsSDF_Storage = storage; }

protected:
    bool notHandled()
    {
        m_errorCode = 2;
        return false;
    }

    int m_errorCode = 0;

private:
    SDF_Storage* m_itsSDF_Storage = nullptr;
};
