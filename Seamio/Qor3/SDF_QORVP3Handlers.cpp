// The ".vp3" loader and saver: the design-base handler between the brand
// unlocker and the embedded-shape switch, which both restore what they found.
#include "Seamio/Interfaces/ifcSDDesign.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QORVP3Load.h"
#include "Seamio/Qor3/SDF_QORVP3Save.h"
#include "Seamio/Qor3/SDF_StorageBrandUnlocker.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Storage/SDF_Storage.h"

// The handler is built once here and reused by both Load overloads, so it lives as long as the
// loader.
SDF_QORVP3Load::SDF_QORVP3Load() : itsSDF_QOR3DesignBaseHandler(std::make_unique<SDF_QOR3DesignBaseHandler>()) {}
SDF_QORVP3Load::~SDF_QORVP3Load() = default;

bool SDF_QORVP3Load::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".vp3"}); }

bool SDF_QORVP3Load::Load(ifcVFile* file, ifcSDDesign*& design)
{
    // the parsers' switches and the embedded patterns' format state are the process's
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    // Locals are destroyed in reverse order, so the shape switch and then the brand lock are put
    // back while the mutex is still held.
    SDF_StorageBrandUnlocker unlocker(getItsSDF_Storage());
    SDF_EmbeddedShapeEnabler shapes(true);
    return itsSDF_QOR3DesignBaseHandler->Load(file, design);
}

bool SDF_QORVP3Load::Load(ifcVFile* file, SD_DESIGN_PROPERTIES& properties)
{
    // The summary path takes the same mutex and switches as the full load; the mutex is recursive,
    // so a thread that already holds it may come in again.
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    SDF_StorageBrandUnlocker unlocker(getItsSDF_Storage());
    SDF_EmbeddedShapeEnabler shapes(true);
    return itsSDF_QOR3DesignBaseHandler->Load(file, properties);
}

SDF_QORVP3Save::SDF_QORVP3Save() : itsSDF_QOR3DesignBaseHandler(std::make_unique<SDF_QOR3DesignBaseHandler>()) {}
SDF_QORVP3Save::~SDF_QORVP3Save() = default;

bool SDF_QORVP3Save::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".vp3"}); }

bool SDF_QORVP3Save::Save(ifcVFile* file, ifcSDDesign* design)
{
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    SDF_Storage* storage = getItsSDF_Storage();
    // A null storage is accepted: the unlocker then changes nothing at either end.
    SDF_StorageBrandUnlocker unlocker(storage);
    // Loading turns shapes on unconditionally; here the switch is on only when there is a storage
    // and it allows them, and off without one.
    SDF_EmbeddedShapeEnabler shapes(storage && storage->IsEmbeddedShapeAllowed());
    return itsSDF_QOR3DesignBaseHandler->Save(file, design);
}
