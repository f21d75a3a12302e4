/*
 * Integers and texts live in separate maps, so one key can hold both kinds and each getter sees
 * its own. A key that was never set gives an empty optional, distinct from a stored 0 or empty
 * text.
 */
#pragma once
// The dialog's shared store in memory, for tests that must not touch the user's settings.
#include "SkeinhubUI1/Core/PersistentSettings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ExportHoopTest {

class MemoryStore : public QorSoftware::ExportEmbroideryOSX::IPersistentSettings {
public:
    void SetI(const std::string& k, int64_t v) const override { ints[k] = v; }
    void SetS(const std::string& k, const std::string& v) const override { texts[k] = v; }
    std::optional<int64_t> GetI(const std::string& k) const override
    {
        auto it = ints.find(k);
        return it == ints.end() ? std::nullopt : std::optional<int64_t>(it->second);
    }
    std::optional<std::string> GetS(const std::string& k) const override
    {
        auto it = texts.find(k);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // Mutable because the interface declares its setters const.
    mutable std::map<std::string, int64_t> ints;
    mutable std::map<std::string, std::string> texts;
};

} // namespace ExportHoopTest
