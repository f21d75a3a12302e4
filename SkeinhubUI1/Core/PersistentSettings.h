#pragma once
// Remembered choices of a program: typed values in a named preference domain of the
// user, each store written through at once. Reads of a missing or mistyped value give
// nothing, so callers fall back to their defaults.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace QorSoftware::ExportEmbroideryOSX {

class IPersistentSettings {
public:
    virtual ~IPersistentSettings() = default;
    virtual void SetI(const std::string& key, int64_t value) const = 0;
    virtual void SetS(const std::string& key, const std::string& value) const = 0;
    virtual std::optional<int64_t> GetI(const std::string& key) const = 0;
    virtual std::optional<std::string> GetS(const std::string& key) const = 0;
};

// Never null.
__attribute__((visibility("default"))) std::unique_ptr<IPersistentSettings>
MakeSettingsOnSharedPlist(const char* applicationId);

} // namespace QorSoftware::ExportEmbroideryOSX
