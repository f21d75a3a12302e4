#pragma once
// Components of the start-up whose formats and factories are not built yet:
// they take their place in the creation order, and the handlers register for
// their extensions, answering every request as not handled (code 2).
#include "Seamio/Storage/SDF_ExtensionLoad.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"

class SDF_StandInLoad : public SDF_ExtensionLoad {
public:
    explicit SDF_StandInLoad(const char* extension) : m_extension(extension) {}
    bool Handles(const OMString& extension) override { return SDF_ExtensionIsOneOf(extension, {m_extension}); }

private:
    const char* m_extension;
};

class SDF_StandInSave : public SDF_ExtensionSave {
public:
    explicit SDF_StandInSave(const char* extension) : m_extension(extension) {}
    bool Handles(const OMString& extension) override { return SDF_ExtensionIsOneOf(extension, {m_extension}); }

private:
    const char* m_extension;
};

// A factory or fixer that registers nothing until its kind exists.
class SDComponentStandIn {
public:
    explicit SDComponentStandIn(const char* name) : m_name(name) {}
    const char* getName() const { return m_name; }

private:
    const char* m_name;
};
