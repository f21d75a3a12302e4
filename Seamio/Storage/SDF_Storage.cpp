#include "Seamio/Storage/SDF_Storage.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <type_traits>

#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"
#include "Seamio/Services/UrlParse.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Services/ifcVFileSystem.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"
#include "Seamio/Storage/SDF_SizeCheckerFile.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDFileManager)

extern "C" {
bool SDF_BrandLock = true;
bool SDF_EmbeddedShapeAllowed = false;
}

const char* const SDF_E_0001 = "file open error";
const char* const SDF_E_0002 = "extension not supported";
const char* const SDF_E_0004 = "load: failed";
const char* const SDF_E_0005 = "file == NULL";
const char* const SDF_E_0006 = "item == NULL";
const char* const SDF_E_0007 = "UNICODE length error";
const char* const SDF_E_0008 = "file size error";
const char* const SDF_E_0009 = "no factory obtained";
const char* const SDF_E_0010 = "no design created";
const char* const SDF_E_0011 = "design does not support normal IFC";
const char* const SDF_E_0012 = "no colour block created";
const char* const SDF_E_0013 = "no colour block thread created";
const char* const SDF_E_0014 = "no colour block thread colour created";
const char* const SDF_E_0015 = "design does not support composite IFC";
const char* const SDF_E_0016 = "file seek error";
const char* const SDF_E_0017 = "no parser created";
const char* const SDF_E_0018 = "file read error";
const char* const SDF_E_0019 = "item does not support extended IFC";
const char* const SDF_E_0020 = "file close error";
const char* const SDF_E_0021 = "header error";
const char* const SDF_E_0022 = "produced by string error";
const char* const SDF_E_0023 = "item should be empty (or NULL)";
const char* const SDF_E_0024 = "failed to update serialized size";
const char* const SDF_E_0025 = "fpos not relevant";

const char* SDF_ErrorText(int code)
{
    static const char* const* const texts[] = {nullptr,     &SDF_E_0001, &SDF_E_0002, nullptr,     &SDF_E_0004,
                                               &SDF_E_0005, &SDF_E_0006, &SDF_E_0007, &SDF_E_0008, &SDF_E_0009,
                                               &SDF_E_0010, &SDF_E_0011, &SDF_E_0012, &SDF_E_0013, &SDF_E_0014,
                                               &SDF_E_0015, &SDF_E_0016, &SDF_E_0017, &SDF_E_0018, &SDF_E_0019,
                                               &SDF_E_0020, &SDF_E_0021, &SDF_E_0022, &SDF_E_0023, &SDF_E_0024,
                                               &SDF_E_0025};
    if (code < 0 || code > 25 || !texts[code]) return nullptr;
    return *texts[code];
}

namespace {
constexpr unsigned short kOpenForLoad = 0x204;
constexpr unsigned short kOpenForSave = 0x105;

OMString extensionOf(const char* path) { return UrlParse(path ? path : "").getExtension(); }

// The temporary file a save by path writes first, beside its target.
OMString temporaryBeside(const char* path)
{
    static std::atomic<unsigned> counter{0};
    return OMString(path) + "~sdf" + OMString(std::to_string(counter.fetch_add(1)));
}
} // namespace

SDF_Storage::SDF_Storage() : m_sizeChecker(new SDF_SizeCheckerFile()) {}

SDF_Storage::~SDF_Storage()
{
    delete m_sizeChecker;
    m_sizeChecker = nullptr;
    m_normalPatternFactory = nullptr;
    m_compositeDesignFactory = nullptr;
    m_normalDesignFactory = nullptr;
    m_patternDesignFactory = nullptr;
    clearItsSDF_ExtensionLoad();
    clearItsSDF_ExtensionSave();
}

// ---------------------------------------------------------------- registry

SDF_ExtensionLoad* SDF_Storage::getExtensionHandlerLoad(const OMString& extension) const
{
    for (SDF_ExtensionLoad* loader : m_loaders)
        if (loader->Handles(extension)) return loader;
    return nullptr;
}

SDF_ExtensionSave* SDF_Storage::getExtensionHandlerSave(const OMString& extension) const
{
    for (SDF_ExtensionSave* saver : m_savers)
        if (saver->Handles(extension)) return saver;
    return nullptr;
}

template <class List, class T>
static void eraseFirst(List& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

void SDF_Storage::addItsSDF_ExtensionLoad(SDF_ExtensionLoad* loader)
{
    if (!loader) return;
    if (loader->getItsSDF_Storage()) loader->getItsSDF_Storage()->_removeItsSDF_ExtensionLoad(loader);
    m_loaders.push_back(loader);
    loader->_setItsSDF_Storage(this);
}

void SDF_Storage::removeItsSDF_ExtensionLoad(SDF_ExtensionLoad* loader)
{
    if (!loader) return;
    loader->_setItsSDF_Storage(nullptr);
    _removeItsSDF_ExtensionLoad(loader);
}

void SDF_Storage::clearItsSDF_ExtensionLoad()
{
    for (SDF_ExtensionLoad* loader : m_loaders) loader->_setItsSDF_Storage(nullptr);
    m_loaders.clear();
}

void SDF_Storage::_removeItsSDF_ExtensionLoad(SDF_ExtensionLoad* loader) { eraseFirst(m_loaders, loader); }

void SDF_Storage::addItsSDF_ExtensionSave(SDF_ExtensionSave* saver)
{
    if (!saver) return;
    if (saver->getItsSDF_Storage()) saver->getItsSDF_Storage()->_removeItsSDF_ExtensionSave(saver);
    m_savers.push_back(saver);
    saver->_setItsSDF_Storage(this);
}

void SDF_Storage::removeItsSDF_ExtensionSave(SDF_ExtensionSave* saver)
{
    if (!saver) return;
    saver->_setItsSDF_Storage(nullptr);
    _removeItsSDF_ExtensionSave(saver);
}

void SDF_Storage::clearItsSDF_ExtensionSave()
{
    for (SDF_ExtensionSave* saver : m_savers) saver->_setItsSDF_Storage(nullptr);
    m_savers.clear();
}

void SDF_Storage::_removeItsSDF_ExtensionSave(SDF_ExtensionSave* saver) { eraseFirst(m_savers, saver); }

// ---------------------------------------------------------------- factories

ifcSDNormalPatternFactory* SDF_Storage::getItsNormalPatternFactory()
{
    if (!m_normalPatternFactory) m_normalPatternFactory = ifcSDNormalPatternFactory::Instance();
    return m_normalPatternFactory;
}

ifcSDCompositeDesignFactory* SDF_Storage::getItsCompositeDesignFactory()
{
    if (!m_compositeDesignFactory) m_compositeDesignFactory = ifcSDCompositeDesignFactory::Instance();
    return m_compositeDesignFactory;
}

ifcSDNormalDesignFactory* SDF_Storage::getItsNormalDesignFactory()
{
    if (!m_normalDesignFactory) m_normalDesignFactory = ifcSDNormalDesignFactory::Instance();
    return m_normalDesignFactory;
}

ifcSDPatternDesignFactory* SDF_Storage::getItsPatternDesignFactory()
{
    if (!m_patternDesignFactory) m_patternDesignFactory = ifcSDPatternDesignFactory::Instance();
    return m_patternDesignFactory;
}

// ---------------------------------------------------------------- files

unsigned char SDF_Storage::openFile(const char* path, unsigned short mode, ifcVFile*& file)
{
    file = nullptr;
    ifcVFileSystem* fs = theVFileSystem();
    if (!fs || !path) return 8;
    const OMString share = UrlParse(path).getShare();
    const unsigned short drive = fs->GetStatus(share.IsEmpty() ? '\0' : share[0]);
    unsigned char status = 0;
    if (drive == 3 || drive == 21) status = 11;
    else if (drive == 10 || drive == 20) status = 10;
    if ((mode & 0x200) && status == 10) status = 0;
    if (status != 0) return status;
    file = fs->OpenFile(path, mode);
    return file ? 0 : 8;
}

unsigned char SDF_Storage::closeFile(ifcVFile* file)
{
    ifcVFileSystem* fs = theVFileSystem();
    if (!fs) return 1;
    switch (fs->CloseFile(file)) {
    case 0: return 0;
    case 12:
    case 14: return 12;
    case 20: return 10;
    case 21: return 11;
    default: return 1;
    }
}

// A save by path writes a temporary file beside the target and renames it over
// the target only once the saver succeeded and the file closed cleanly, so an
// unknown extension or a failed save leaves the old file as it was.
template <class Save>
unsigned char SDF_Storage::saveToPath(const char* path, Save save)
{
    const OMString temporary = temporaryBeside(path ? path : "");
    ifcVFile* file = nullptr;
    const unsigned char opened = openFile(path ? temporary.GetBuffer() : nullptr, kOpenForSave, file);
    if (opened != 0) {
        m_errorCode = 1;
        return opened;
    }
    const unsigned char saved = save(file);
    const unsigned char closed = closeFile(file);
    ifcVFileSystem* fs = theVFileSystem();
    if (saved != 0 || closed != 0) {
        if (fs) fs->RemoveFile(temporary);
        return saved != 0 ? saved : closed;
    }
    if (!fs || fs->Rename(temporary, path) != 0) {
        if (fs) fs->RemoveFile(temporary);
        m_errorCode = 1;
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- loads

template <class T>
T* SDF_Storage::loadFrom(ifcVFile* file, const OMString& extension)
{
    SDF_ExtensionLoad* loader = getExtensionHandlerLoad(extension);
    if (!loader) {
        m_errorCode = 2;
        return nullptr;
    }
    T* object = nullptr;
    const bool ok = loader->Load(file, object);
    m_errorCode = loader->GetErrorCode();
    if (ok && object) {
        if constexpr (std::is_same_v<T, ifcSDPattern>) object->SetMachineSettingsAwareness();
        return object;
    }
    if (m_errorCode == 0) m_errorCode = 4;
    return nullptr;
}

template <class T>
T* SDF_Storage::loadFromPath(const char* path)
{
    const OMString extension = extensionOf(path);
    ifcVFile* file = nullptr;
    if (openFile(path, kOpenForLoad, file) != 0) {
        m_errorCode = 1;
        return nullptr;
    }
    T* object = loadFrom<T>(file, extension);
    closeFile(file);
    return object;
}

ifcSDPattern* SDF_Storage::LoadPattern(const char* path) { return loadFromPath<ifcSDPattern>(path); }
ifcSDPattern* SDF_Storage::LoadPattern(ifcVFile* file, const char* extension)
{
    return loadFrom<ifcSDPattern>(file, OMString(extension));
}
ifcSDDesign* SDF_Storage::LoadDesign(const char* path) { return loadFromPath<ifcSDDesign>(path); }
ifcSDDesign* SDF_Storage::LoadDesign(ifcVFile* file, const char* extension)
{
    return loadFrom<ifcSDDesign>(file, OMString(extension));
}
ifcSDColourEffect* SDF_Storage::LoadEffect(const char* path) { return loadFromPath<ifcSDColourEffect>(path); }
ifcSDColourEffect* SDF_Storage::LoadEffect(ifcVFile* file, const char* extension)
{
    return loadFrom<ifcSDColourEffect>(file, OMString(extension));
}
ifcSDEmbroideryShape* SDF_Storage::LoadEmbroideryShape(const char* path)
{
    return loadFromPath<ifcSDEmbroideryShape>(path);
}
ifcSDEmbroideryShape* SDF_Storage::LoadEmbroideryShape(ifcVFile* file, const char* extension)
{
    return loadFrom<ifcSDEmbroideryShape>(file, OMString(extension));
}

unsigned char SDF_Storage::LoadDesignUserOptions(const char* path, Options& options)
{
    const OMString extension = extensionOf(path);
    ifcVFile* file = nullptr;
    if (openFile(path, kOpenForLoad, file) != 0) {
        m_errorCode = 1;
        return SD_STATUS_NOT_IMPL;
    }
    bool ok = false;
    if (SDF_ExtensionLoad* loader = getExtensionHandlerLoad(extension)) {
        ok = loader->Load(file, options);
        m_errorCode = loader->GetErrorCode();
    }
    closeFile(file);
    if (ok) return SD_STATUS_NOERR;
    m_errorCode = 4;
    return SD_STATUS_NOT_IMPL;
}

template <class T>
static T* loadFontKind(SDF_Storage& storage, const char* path, int& errorCode)
{
    SDF_ExtensionLoad* loader = storage.getExtensionHandlerLoad(extensionOf(path));
    if (!loader) {
        errorCode = 2;
        return nullptr;
    }
    ifcVFile* file = nullptr;
    if (storage.openFile(path, kOpenForLoad, file) != 0) {
        errorCode = 1;
        return nullptr;
    }
    T* font = nullptr;
    const bool ok = loader->Load(file, font);
    errorCode = loader->GetErrorCode();
    if (ok && font) return font; // the font keeps the file and closes it itself
    storage.closeFile(file);
    if (errorCode == 0) errorCode = 4;
    return nullptr;
}

ifcSDFont* SDF_Storage::LoadFont(const char* path) { return loadFontKind<ifcSDFont>(*this, path, m_errorCode); }
ifcSDFontCreate* SDF_Storage::LoadFontCreate(const char* path)
{
    return loadFontKind<ifcSDFontCreate>(*this, path, m_errorCode);
}

SD_DESIGN_PROPERTIES SDF_Storage::LoadInfo(const char* path)
{
    SD_DESIGN_PROPERTIES properties;
    auto clear = [&properties] {
        properties.NumberOfStitches = 0;
        properties.NumberOfColourBlocks = 0;
        properties.boundary = SD_DESIGN_BOUNDARY();
        properties.BoundaryWindow = Rect_T<int>();
        properties.StaticWindow = Rect_T<int>();
        properties.extra[0] = Coordinate_T<int>();
    };
    SDF_ExtensionLoad* loader = getExtensionHandlerLoad(extensionOf(path));
    clear();
    if (!loader) {
        m_errorCode = 2;
        return properties;
    }
    ifcVFile* file = nullptr;
    if (openFile(path, kOpenForLoad, file) != 0) {
        m_errorCode = 1;
        return properties;
    }
    const bool ok = loader->Load(file, properties);
    m_errorCode = loader->GetErrorCode();
    closeFile(file);
    if (!ok) {
        if (m_errorCode == 0) m_errorCode = 4;
        clear();
    }
    return properties;
}

// ---------------------------------------------------------------- saves

template <class T>
static unsigned char saveWith(SDF_Storage& storage, int& errorCode, ifcVFile* file, const OMString& extension,
                              T object, bool present)
{
    if (!file) {
        errorCode = 1;
        return 8;
    }
    if (!present) {
        errorCode = 4;
        return 8;
    }
    SDF_ExtensionSave* saver = storage.getExtensionHandlerSave(extension);
    if (!saver) {
        errorCode = 2;
        return 8;
    }
    const bool ok = saver->Save(file, object);
    errorCode = saver->GetErrorCode();
    if (!ok && errorCode == 0) errorCode = 4;
    return ok ? SD_STATUS_NOERR : SD_STATUS_NOT_IMPL;
}

unsigned char SDF_Storage::savePattern(ifcVFile* file, const OMString& extension, ifcSDPattern* pattern)
{
    return saveWith(*this, m_errorCode, file, extension, pattern, pattern != nullptr);
}
unsigned char SDF_Storage::saveDesign(ifcVFile* file, const OMString& extension, ifcSDDesign* design)
{
    return saveWith(*this, m_errorCode, file, extension, design, design != nullptr);
}
unsigned char SDF_Storage::saveDesignUserOptions(ifcVFile* file, const OMString& extension, const Options& options)
{
    return saveWith<const Options&>(*this, m_errorCode, file, extension, options, !options.empty());
}
unsigned char SDF_Storage::saveEffect(ifcVFile* file, const OMString& extension, ifcSDColourEffect* effect)
{
    return saveWith(*this, m_errorCode, file, extension, effect, effect != nullptr);
}
unsigned char SDF_Storage::saveEmbroideryShape(ifcVFile* file, const OMString& extension, ifcSDEmbroideryShape* shape)
{
    return saveWith(*this, m_errorCode, file, extension, shape, shape != nullptr);
}

unsigned char SDF_Storage::SavePattern(ifcVFile* file, const char* extension, ifcSDPattern* pattern)
{
    return savePattern(file, OMString(extension), pattern);
}
unsigned char SDF_Storage::SaveDesign(ifcVFile* file, const char* extension, ifcSDDesign* design)
{
    return saveDesign(file, OMString(extension), design);
}
unsigned char SDF_Storage::SaveEffect(ifcVFile* file, const char* extension, ifcSDColourEffect* effect)
{
    return saveEffect(file, OMString(extension), effect);
}
unsigned char SDF_Storage::SaveEmbroideryShape(ifcVFile* file, const char* extension, ifcSDEmbroideryShape* shape)
{
    return saveEmbroideryShape(file, OMString(extension), shape);
}

unsigned char SDF_Storage::SavePattern(const char* path, ifcSDPattern* pattern)
{
    const OMString extension = extensionOf(path);
    return saveToPath(path, [&](ifcVFile* f) { return savePattern(f, extension, pattern); });
}
unsigned char SDF_Storage::SaveDesign(const char* path, ifcSDDesign* design)
{
    const OMString extension = extensionOf(path);
    return saveToPath(path, [&](ifcVFile* f) { return saveDesign(f, extension, design); });
}
unsigned char SDF_Storage::SaveDesignUserOptions(const char* path, const Options& options)
{
    const OMString extension = extensionOf(path);
    return saveToPath(path, [&](ifcVFile* f) { return saveDesignUserOptions(f, extension, options); });
}
unsigned char SDF_Storage::SaveEffect(const char* path, ifcSDColourEffect* effect)
{
    const OMString extension = extensionOf(path);
    return saveToPath(path, [&](ifcVFile* f) { return saveEffect(f, extension, effect); });
}
unsigned char SDF_Storage::SaveEmbroideryShape(const char* path, ifcSDEmbroideryShape* shape)
{
    const OMString extension = extensionOf(path);
    return saveToPath(path, [&](ifcVFile* f) { return saveEmbroideryShape(f, extension, shape); });
}

unsigned char SDF_Storage::SaveFont(const char* path, ifcSDFont* font)
{
    SDF_ExtensionSave* saver = getExtensionHandlerSave(extensionOf(path));
    if (!saver || !font) {
        m_errorCode = saver ? 4 : 2;
        return SD_STATUS_NOT_IMPL;
    }
    return saveToPath(path, [&](ifcVFile* f) -> unsigned char {
        const bool ok = saver->Save(f, font);
        m_errorCode = saver->GetErrorCode();
        if (!ok && m_errorCode == 0) m_errorCode = 4;
        return ok ? SD_STATUS_NOERR : SD_STATUS_NOT_IMPL;
    });
}

unsigned char SDF_Storage::GetFileSize(const char* path, ifcSDDesign* design, unsigned int& size)
{
    const OMString extension = extensionOf(path);
    m_sizeChecker->Reset();
    const unsigned char status = saveDesign(m_sizeChecker, extension, design);
    if (status == 0) m_sizeChecker->GetSize(size);
    return status;
}

bool SDF_Storage::SetBrandLock(bool locked)
{
    const bool previous = m_brandLocked;
    m_brandLocked = locked;
    return previous;
}

bool SDF_Storage::SetEmbeddedShapeAllowed(bool allowed)
{
    const bool previous = m_embeddedShapeAllowed;
    m_embeddedShapeAllowed = allowed;
    return previous;
}
