#pragma once
// The user's preferences of one application domain ("com.skeinhub.dirozarida1.configure"):
// numbers, texts and byte blocks by key, kept in one file per domain under the user's
// config folder and rewritten atomically.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace QorPlatform::Foundation {

using DefaultsValue = std::variant<double, std::string, std::vector<uint8_t>>;

class UserDefaults {
public:
    // Reads <config folder>/<domain>.defaults; a missing or unreadable file is empty.
    explicit UserDefaults(const std::string& domain);

    // The stored value, or nothing.
    std::optional<DefaultsValue> CopyAppValue(const std::string& key) const;
    // Keys are one line of text without tabs; others are refused.
    bool SetValue(const std::string& key, DefaultsValue value);
    void RemoveValue(const std::string& key);
    // Writes the file atomically; false when it could not be written.
    bool Synchronize() const;

    // The file of a domain; empty when no config folder is known.
    static std::string PathOfDomain(const std::string& domain);

private:
    std::string m_path;
    std::map<std::string, DefaultsValue> m_values;
};

} // namespace QorPlatform::Foundation
