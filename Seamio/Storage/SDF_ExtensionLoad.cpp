#include "Seamio/Storage/SDF_ExtensionLoad.h"

#include "Seamio/Storage/SDF_Storage.h"

bool SDF_ExtensionIsOneOf(const OMString& extension, std::initializer_list<const char*> extensions)
{
    const std::string& text = extension.str();
    for (const char* candidate : extensions) {
        std::size_t i = 0;
        for (; candidate[i] && i < text.size(); ++i) {
            auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
            if (lower(candidate[i]) != lower(text[i])) break;
        }
        if (!candidate[i] && i == text.size()) return true;
    }
    return false;
}

SDF_ExtensionLoad::SDF_ExtensionLoad() { setItsSDF_Storage(dynamic_cast<SDF_Storage*>(ifcSDFileManager::Instance())); }

SDF_ExtensionLoad::~SDF_ExtensionLoad() { cleanUpRelations(); }

bool SDF_ExtensionLoad::Load(ifcVFile*, ifcSDPattern*&) { return notHandled(); }
bool SDF_ExtensionLoad::Load(ifcVFile*, ifcSDDesign*&) { return notHandled(); }
bool SDF_ExtensionLoad::Load(ifcVFile*, ifcSDFont*&) { return notHandled(); }
bool SDF_ExtensionLoad::Load(ifcVFile*, SD_DESIGN_PROPERTIES&) { return notHandled(); }
bool SDF_ExtensionLoad::Load(ifcVFile*, ifcSDFontCreate*&) { return notHandled(); }
bool SDF_ExtensionLoad::Load(ifcVFile*, ifcSDColourEffect*&) { return notHandled(); }
bool SDF_ExtensionLoad::Load(ifcVFile*, std::list<SD_DESIGN_OPTIONS>&) { return notHandled(); }
bool SDF_ExtensionLoad::Load(ifcVFile*, ifcSDEmbroideryShape*&) { return notHandled(); }

void SDF_ExtensionLoad::setItsSDF_Storage(SDF_Storage* storage)
{
    if (storage) storage->_addItsSDF_ExtensionLoad(this);
    if (m_itsSDF_Storage) m_itsSDF_Storage->_removeItsSDF_ExtensionLoad(this);
    m_itsSDF_Storage = storage;
}

void SDF_ExtensionLoad::cleanUpRelations()
{
    if (m_itsSDF_Storage) m_itsSDF_Storage->_removeItsSDF_ExtensionLoad(this);
    m_itsSDF_Storage = nullptr;
}
