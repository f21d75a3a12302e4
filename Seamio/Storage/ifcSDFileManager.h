/*
 * Defines the abstract interface that callers use without knowing which manager or handler does
 * the work. Results travel in two ways: loads of objects return a pointer, while saves,
 * GetFileSize and LoadDesignUserOptions return a status byte and fill reference parameters where
 * they have any. Patterns, designs, effects and embroidery shapes can go through a path or an open
 * file; fonts, design properties, sizes and user options go by path only.
 */
#pragma once
// The one door through which patterns, designs, fonts and their relatives are
// loaded and saved, by path or by open file; the handler is chosen by extension.
#include <list>

#include "Seamio/Interfaces/SDDesignProperties.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"
#include "Seamio/Interfaces/SDTypes.h"

class ifcVFile;
class ifcSDDesign;
class ifcSDPattern;
class ifcSDFont;
class ifcSDFontCreate;
class ifcSDColourEffect;
class ifcSDEmbroideryShape;

// Statuses of the saves, of GetFileSize and of LoadDesignUserOptions.
constexpr unsigned char SD_STATUS_NOERR = 0;
// Success is the zero status, so a status used directly as a condition is true on failure; compare
// it with SD_STATUS_NOERR.
constexpr unsigned char SD_STATUS_NOT_IMPL = 13;

class ifcSDFileManager {
    SEAMIO_FACTORY_REGISTRATION(ifcSDFileManager)
public:
    using Options = std::list<SD_DESIGN_OPTIONS>;

    virtual int GetErrorCode() = 0;
    virtual unsigned char GetFileSize(const char* path, ifcSDDesign* design, unsigned int& size) = 0;
    virtual ifcSDDesign* LoadDesign(const char* path) = 0;
    virtual unsigned char LoadDesignUserOptions(const char* path, Options& options) = 0;
    virtual ifcSDColourEffect* LoadEffect(const char* path) = 0;
    // With an open file there is no path to take the extension from, so the caller has to name it.
    virtual ifcSDColourEffect* LoadEffect(ifcVFile* file, const char* extension) = 0;
    virtual ifcSDEmbroideryShape* LoadEmbroideryShape(const char* path) = 0;
    virtual ifcSDEmbroideryShape* LoadEmbroideryShape(ifcVFile* file, const char* extension) = 0;
    virtual ifcSDFont* LoadFont(const char* path) = 0;
    virtual ifcSDFontCreate* LoadFontCreate(const char* path) = 0;
    virtual SD_DESIGN_PROPERTIES LoadInfo(const char* path) = 0;
    virtual ifcSDPattern* LoadPattern(const char* path) = 0;
    virtual ifcSDPattern* LoadPattern(ifcVFile* file, const char* extension) = 0;
    virtual unsigned char SaveDesign(const char* path, ifcSDDesign* design) = 0;
    virtual unsigned char SaveDesign(ifcVFile* file, const char* extension, ifcSDDesign* design) = 0;
    virtual unsigned char SaveDesignUserOptions(const char* path, const Options& options) = 0;
    virtual unsigned char SaveEffect(const char* path, ifcSDColourEffect* effect) = 0;
    virtual unsigned char SaveEffect(ifcVFile* file, const char* extension, ifcSDColourEffect* effect) = 0;
    virtual unsigned char SaveEmbroideryShape(const char* path, ifcSDEmbroideryShape* shape) = 0;
    virtual unsigned char SaveEmbroideryShape(ifcVFile* file, const char* extension, ifcSDEmbroideryShape* shape) = 0;
    virtual unsigned char SaveFont(const char* path, ifcSDFont* font) = 0;
    virtual unsigned char SavePattern(const char* path, ifcSDPattern* pattern) = 0;
    virtual unsigned char SavePattern(ifcVFile* file, const char* extension, ifcSDPattern* pattern) = 0;
    virtual bool SetBrandLock(bool locked) = 0;
    virtual bool SetEmbeddedShapeAllowed(bool allowed) = 0;
    // Common C++ ABIs number virtual functions in the order of declaration, so adding, removing or
    // moving one here means rebuilding every caller and implementer together.
    virtual ifcSDDesign* LoadDesign(ifcVFile* file, const char* extension) = 0;
};
