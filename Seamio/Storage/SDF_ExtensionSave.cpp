#include "Seamio/Storage/SDF_ExtensionSave.h"

#include "Seamio/Storage/SDF_Storage.h"

SDF_ExtensionSave::SDF_ExtensionSave() { setItsSDF_Storage(dynamic_cast<SDF_Storage*>(ifcSDFileManager::Instance())); }

SDF_ExtensionSave::~SDF_ExtensionSave() { cleanUpRelations(); }

bool SDF_ExtensionSave::Save(ifcVFile*, ifcSDPattern*) { return notHandled(); }
bool SDF_ExtensionSave::Save(ifcVFile*, ifcSDDesign*) { return notHandled(); }
bool SDF_ExtensionSave::Save(ifcVFile*, ifcSDFont*) { return notHandled(); }
bool SDF_ExtensionSave::Save(ifcVFile*, ifcSDColourEffect*) { return notHandled(); }
bool SDF_ExtensionSave::Save(ifcVFile*, const std::list<SD_DESIGN_OPTIONS>&) { return notHandled(); }
bool SDF_ExtensionSave::Save(ifcVFile*, ifcSDEmbroideryShape*) { return notHandled(); }

void SDF_ExtensionSave::setItsSDF_Storage(SDF_Storage* storage)
{
    if (storage) storage->_addItsSDF_ExtensionSave(this);
    if (m_itsSDF_Storage) m_itsSDF_Storage->_removeItsSDF_ExtensionSave(this);
    m_itsSDF_Storage = storage;
}

void SDF_ExtensionSave::cleanUpRelations()
{
    if (m_itsSDF_Storage) m_itsSDF_Storage->_removeItsSDF_ExtensionSave(this);
    m_itsSDF_Storage = nullptr;
}
