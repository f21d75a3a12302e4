#pragma once
// The user's preferences of one application domain ("com.skeinhub.dirozarida1.configure"):
// property-list values by key, kept in one file per domain under the user's config
// folder and rewritten atomically. Lookups search the domain, then the suites added, then
// the registration domain; typed getters coerce as the platform does.
#include "Platform/Foundation/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace QorPlatform::Foundation {

using DefaultsValue = std::variant<double, std::string, std::vector<uint8_t>>;

// The text of a defaults file: one entry a line, key, type letter and payload separated
// by tabs. Damaged lines are skipped (and counted).
std::map<std::string, Value> ReadDefaultsText(std::string_view text, std::size_t* damagedLines = nullptr);
std::string WriteDefaultsText(const std::map<std::string, Value>& values);

class UserDefaults {
public:
    // Reads <config folder>/<domain>.defaults; a missing or unreadable file is empty.
    // A file that is there but cannot be read whole (too large, unreadable, not a file)
    // is never rewritten: changes stay in memory.
    explicit UserDefaults(const std::string& domain);

    // The largest file read, and so the largest one written: a change that would make
    // the file larger is refused.
    static constexpr std::uintmax_t kMaxFileSize = 4u << 20;

    // The stored value, or nothing.
    std::optional<DefaultsValue> CopyAppValue(const std::string& key) const;
    // Keys are one line of text without tabs; others are refused.
    bool SetValue(const std::string& key, DefaultsValue value);
    void RemoveValue(const std::string& key);
    // Under a lock shared by every program of the user: reads the file again when another
    // program changed it, applies the changes made here since the last synchronisation
    // (the others' changes to other keys stay) and, when there were any, writes it
    // atomically with mode 0600. False when it could not be written or was not read whole.
    // A file that is a symbolic link is written through to the link's target.
    bool Synchronize() const;

    // Any property-list value; nil removes. False for bad keys or values, and for a
    // value that would take the file over kMaxFileSize.
    bool SetObject(const std::string& key, const Value& value);
    // The domain's value, else the first suite's that has one, else the registered one.
    Value ObjectForKey(const std::string& key) const;
    void RegisterDefaults(const ValueDictionary& defaults);
    // Another domain searched after this one (read when added, never written).
    void AddSuiteNamed(const std::string& domain);
    std::string StringForKey(const std::string& key) const { return ObjectForKey(key).AsString(); }
    int64_t IntegerForKey(const std::string& key) const { return ObjectForKey(key).AsInteger(); }
    double DoubleForKey(const std::string& key) const { return ObjectForKey(key).AsDouble(); }
    bool BoolForKey(const std::string& key) const { return ObjectForKey(key).AsBool(); }
    ValueArray ArrayForKey(const std::string& key) const;
    ValueDictionary DictionaryForKey(const std::string& key) const;

    // Called after each change of the key (an empty key: of every key), with the new
    // value, while the token lives.
    using KeyObserver = std::function<void(const std::string& key, const Value& value)>;
    [[nodiscard]] std::shared_ptr<void> ObserveKey(const std::string& key, KeyObserver observer);

    // The file of a domain; empty when no config folder is known.
    static std::string PathOfDomain(const std::string& domain);

private:
    struct Domain {
        std::map<std::string, Value> values;
        bool readWhole = true;
    };
    static Domain ReadDomain(const std::string& path);
    void Changed(const std::string& key);

    std::string m_path;
    mutable std::map<std::string, Value> m_values;
    mutable bool m_writable = true;
    mutable std::uintmax_t m_fileBytes = 0; // of the file the values make
    // The keys set (a value) or removed (nothing) since the last synchronisation.
    mutable std::map<std::string, std::optional<Value>> m_pending;
    // The file as last read (inode, size, change time): unchanged files are not read again.
    mutable std::string m_readStamp;
    std::vector<std::map<std::string, Value>> m_suites;
    ValueDictionary m_registered;
    mutable bool m_dirty = false;
    struct Observer {
        std::string key;
        std::weak_ptr<KeyObserver> callback;
    };
    std::vector<Observer> m_observers;
};

} // namespace QorPlatform::Foundation
