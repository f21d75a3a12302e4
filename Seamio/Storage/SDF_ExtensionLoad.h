#pragma once
// Base of every loader: registers with the file manager when constructed and
// leaves it when destroyed; a kind of object the loader does not read answers
// false with code 2.
#include <list>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDDesignProperties.h"
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Storage/SDF_ExtensionMatch.h"

class ifcVFile;
class ifcSDPattern;
class ifcSDDesign;
class ifcSDFont;
class ifcSDFontCreate;
class ifcSDColourEffect;
class ifcSDEmbroideryShape;
class SDF_Storage;

class SDF_ExtensionLoad {
public:
    SDF_ExtensionLoad();
    virtual ~SDF_ExtensionLoad();
    SDF_ExtensionLoad(const SDF_ExtensionLoad&) = delete;
    SDF_ExtensionLoad& operator=(const SDF_ExtensionLoad&) = delete;

    virtual bool Handles(const OMString& extension) = 0;
    virtual bool Load(ifcVFile* file, ifcSDPattern*& pattern);
    virtual bool Load(ifcVFile* file, ifcSDDesign*& design);
    virtual bool Load(ifcVFile* file, ifcSDFont*& font);
    virtual bool Load(ifcVFile* file, SD_DESIGN_PROPERTIES& properties);
    virtual bool Load(ifcVFile* file, ifcSDFontCreate*& font);
    virtual bool Load(ifcVFile* file, ifcSDColourEffect*& effect);
    virtual bool Load(ifcVFile* file, std::list<SD_DESIGN_OPTIONS>& options);
    virtual bool Load(ifcVFile* file, ifcSDEmbroideryShape*& shape);

    int GetErrorCode() const { return m_errorCode; }
    SDF_Storage* getItsSDF_Storage() const { return m_itsSDF_Storage; }
    void setItsSDF_Storage(SDF_Storage* storage);
    void cleanUpRelations();
    // The storage's own side of the link, without touching its lists.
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
