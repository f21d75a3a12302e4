/*
 * Offers loading and saving by path or on a file that is already open, with the format named by an
 * extension. Handlers sit in two separate lists, one for loading and one for saving, so a format
 * can be readable without being writable. The error code, the lock and the shape switch belong to
 * one manager, while the two extern flags are shared by the whole program; IsBrandLocked and
 * IsEmbeddedShapeAllowed combine the two levels. Registered handlers are held as plain pointers
 * and have to outlive their registration.
 */
#pragma once
// The file manager: knows no format, hands every request to the first
// registered handler that takes the extension, and keeps the last error, the
// brand lock and the embedded-shape switch for the handlers to read.
#include <vector>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Storage/ifcSDFileManager.h"

class SDF_ExtensionLoad;
class SDF_ExtensionSave;
class SDF_SizeCheckerFile;
class ifcSDNormalPatternFactory;
class ifcSDCompositeDesignFactory;
class ifcSDNormalDesignFactory;
class ifcSDPatternDesignFactory;

// The library-wide halves of the brand lock and of the embedded-shape switch.
extern "C" bool SDF_BrandLock;
// This half is ORed with the manager's own, so true here allows embedded shapes in every manager,
// whatever its own switch says.
extern "C" bool SDF_EmbeddedShapeAllowed;

// The error texts by code; code 3 has none.
extern const char* const SDF_E_0001;
extern const char* const SDF_E_0002;
extern const char* const SDF_E_0004;
extern const char* const SDF_E_0005;
extern const char* const SDF_E_0006;
extern const char* const SDF_E_0007;
extern const char* const SDF_E_0008;
extern const char* const SDF_E_0009;
extern const char* const SDF_E_0010;
extern const char* const SDF_E_0011;
extern const char* const SDF_E_0012;
extern const char* const SDF_E_0013;
extern const char* const SDF_E_0014;
extern const char* const SDF_E_0015;
extern const char* const SDF_E_0016;
extern const char* const SDF_E_0017;
extern const char* const SDF_E_0018;
extern const char* const SDF_E_0019;
extern const char* const SDF_E_0020;
extern const char* const SDF_E_0021;
extern const char* const SDF_E_0022;
extern const char* const SDF_E_0023;
extern const char* const SDF_E_0024;
extern const char* const SDF_E_0025;
// The text of a file-manager error code, or null for 0, 3 and unknown codes.
const char* SDF_ErrorText(int code);

class SDF_Storage : public ifcSDFileManager {
public:
    SDF_Storage();
    ~SDF_Storage() override;

    // Reading the code does not reset it, so the same value comes back until another member sets
    // it. A new manager answers 0, for which SDF_ErrorText has no text.
    int GetErrorCode() override { return m_errorCode; }
    unsigned char GetFileSize(const char* path, ifcSDDesign* design, unsigned int& size) override;
    ifcSDDesign* LoadDesign(const char* path) override;
    unsigned char LoadDesignUserOptions(const char* path, Options& options) override;
    ifcSDColourEffect* LoadEffect(const char* path) override;
    ifcSDColourEffect* LoadEffect(ifcVFile* file, const char* extension) override;
    ifcSDEmbroideryShape* LoadEmbroideryShape(const char* path) override;
    ifcSDEmbroideryShape* LoadEmbroideryShape(ifcVFile* file, const char* extension) override;
    ifcSDFont* LoadFont(const char* path) override;
    ifcSDFontCreate* LoadFontCreate(const char* path) override;
    // The properties come back by value, so there is no null pointer to test for a failed load as
    // with the loads that return pointers.
    SD_DESIGN_PROPERTIES LoadInfo(const char* path) override;
    ifcSDPattern* LoadPattern(const char* path) override;
    ifcSDPattern* LoadPattern(ifcVFile* file, const char* extension) override;
    unsigned char SaveDesign(const char* path, ifcSDDesign* design) override;
    unsigned char SaveDesign(ifcVFile* file, const char* extension, ifcSDDesign* design) override;
    unsigned char SaveDesignUserOptions(const char* path, const Options& options) override;
    unsigned char SaveEffect(const char* path, ifcSDColourEffect* effect) override;
    unsigned char SaveEffect(ifcVFile* file, const char* extension, ifcSDColourEffect* effect) override;
    unsigned char SaveEmbroideryShape(const char* path, ifcSDEmbroideryShape* shape) override;
    unsigned char SaveEmbroideryShape(ifcVFile* file, const char* extension, ifcSDEmbroideryShape* shape) override;
    unsigned char SaveFont(const char* path, ifcSDFont* font) override;
    unsigned char SavePattern(const char* path, ifcSDPattern* pattern) override;
    unsigned char SavePattern(ifcVFile* file, const char* extension, ifcSDPattern* pattern) override;
    bool SetBrandLock(bool locked) override;
    bool SetEmbeddedShapeAllowed(bool allowed) override;
    ifcSDDesign* LoadDesign(ifcVFile* file, const char* extension) override;

    // The lower-case forms take the extension as an OMString and are new virtuals of this class,
    // not overrides, so code that holds only an ifcSDFileManager cannot call them.
    virtual unsigned char saveDesign(ifcVFile* file, const OMString& extension, ifcSDDesign* design);
    virtual unsigned char saveDesignUserOptions(ifcVFile* file, const OMString& extension, const Options& options);
    virtual unsigned char saveEffect(ifcVFile* file, const OMString& extension, ifcSDColourEffect* effect);
    virtual unsigned char saveEmbroideryShape(ifcVFile* file, const OMString& extension, ifcSDEmbroideryShape* shape);
    // Not virtual, unlike the four above: a function of this name in a derived class would hide
    // it, not override it.
    unsigned char savePattern(ifcVFile* file, const OMString& extension, ifcSDPattern* pattern);

    // Both halves must be true, so clearing either one unlocks. With m_brandLocked true and
    // SDF_BrandLock false the answer is false.
    bool IsBrandLocked() const { return m_brandLocked && SDF_BrandLock; }
    // Either half is enough, so clearing the manager's own switch does not forbid shapes while the
    // library-wide one is true.
    bool IsEmbeddedShapeAllowed() const { return m_embeddedShapeAllowed || SDF_EmbeddedShapeAllowed; }

    // When two handlers take the same extension, the one registered earlier is used, so the order
    // of registration is part of the behaviour.
    SDF_ExtensionLoad* getExtensionHandlerLoad(const OMString& extension) const;
    SDF_ExtensionSave* getExtensionHandlerSave(const OMString& extension) const;

    // The registry, in registration order; it owns no handler.
    const std::vector<SDF_ExtensionLoad*>& getItsSDF_ExtensionLoad() const { return m_loaders; }
    // This is the live list, not a copy: adding or removing a saver while looping over it can
    // invalidate the loop's iterators.
    const std::vector<SDF_ExtensionSave*>& getItsSDF_ExtensionSave() const { return m_savers; }
    void addItsSDF_ExtensionLoad(SDF_ExtensionLoad* loader);
    void removeItsSDF_ExtensionLoad(SDF_ExtensionLoad* loader);
    void clearItsSDF_ExtensionLoad();
    void addItsSDF_ExtensionSave(SDF_ExtensionSave* saver);
    void removeItsSDF_ExtensionSave(SDF_ExtensionSave* saver);
    void clearItsSDF_ExtensionSave();
    // The handlers' side: the list alone.
    void _addItsSDF_ExtensionLoad(SDF_ExtensionLoad* loader) { m_loaders.push_back(loader); }
    void _removeItsSDF_ExtensionLoad(SDF_ExtensionLoad* loader);
    // Appends without looking for an equal pointer, so a saver passed twice is listed twice.
    void _addItsSDF_ExtensionSave(SDF_ExtensionSave* saver) { m_savers.push_back(saver); }
    void _removeItsSDF_ExtensionSave(SDF_ExtensionSave* saver);

    ifcSDNormalPatternFactory* getItsNormalPatternFactory();
    ifcSDCompositeDesignFactory* getItsCompositeDesignFactory();
    ifcSDNormalDesignFactory* getItsNormalDesignFactory();
    ifcSDPatternDesignFactory* getItsPatternDesignFactory();

    unsigned char openFile(const char* path, unsigned short mode, ifcVFile*& file);
    // Takes the pointer by value, so the caller's own variable still holds the old address after
    // the call.
    unsigned char closeFile(ifcVFile* file);

private:
    // The three templates have no bodies here, so they can be instantiated only where their
    // definitions are visible.
    template <class T>
    T* loadFrom(ifcVFile* file, const OMString& extension);
    template <class T>
    T* loadFromPath(const char* path);
    // Save is deduced from the argument, so each caller can pass its own lambda or function
    // object.
    template <class Save>
    unsigned char saveToPath(const char* path, Save save);

    // A new manager starts with its own lock on and its own shape switch off, but the library-wide
    // flags can still make it unlocked or allow shapes.
    bool m_brandLocked = true;
    bool m_embeddedShapeAllowed = false;
    int m_errorCode = 0;
    ifcSDNormalPatternFactory* m_normalPatternFactory = nullptr;
    ifcSDCompositeDesignFactory* m_compositeDesignFactory = nullptr;
    ifcSDNormalDesignFactory* m_normalDesignFactory = nullptr;
    ifcSDPatternDesignFactory* m_patternDesignFactory = nullptr;
    // Destroying a handler does not take it out of these lists by itself; it has to be removed
    // first, or a later lookup meets a dangling pointer.
    std::vector<SDF_ExtensionLoad*> m_loaders;
    std::vector<SDF_ExtensionSave*> m_savers;
    SDF_SizeCheckerFile* m_sizeChecker = nullptr;
};
