#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/FileLock.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StandardFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace QorPlatform::Foundation {

namespace {

// A preferences file is small; anything larger is not ours to read.
constexpr std::uintmax_t kMaxFileSize = 4u << 20;

bool ValidKey(const std::string& key)
{
    return !key.empty() && key.find_first_of("\t\r\n") == std::string::npos;
}

std::optional<Value> ParseValue(char type, const std::string& payload)
{
    switch (type) {
    case 'n': {
        double v = 0;
        const auto [end, ec] = std::from_chars(payload.data(), payload.data() + payload.size(), v);
        if (ec != std::errc() || end != payload.data() + payload.size())
            return std::nullopt;
        return Value(v);
    }
    case 's':
    case 'd': {
        auto bytes = Base64Decode(payload);
        if (!bytes)
            return std::nullopt;
        if (type == 'd')
            return Value(std::move(*bytes));
        return Value(std::string(bytes->begin(), bytes->end()));
    }
    case 'p': {
        auto v = ReadPropertyList(payload);
        if (!v || v->IsNil())
            return std::nullopt;
        return v;
    }
    default:
        return std::nullopt;
    }
}

std::string FileStamp(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return "none";
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" + std::to_string(info.st_ctim.tv_sec) +
           "." + std::to_string(info.st_ctim.tv_nsec);
}

} // namespace

std::string UserDefaults::PathOfDomain(const std::string& domain)
{
    const std::string folder = UserConfigFolder();
    if (folder.empty() || domain.empty() || domain.find('/') != std::string::npos || domain[0] == '.')
        return {};
    return folder + "/" + domain + ".defaults";
}

std::map<std::string, Value> UserDefaults::ReadDomain(const std::string& path)
{
    std::map<std::string, Value> values;
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        return values;
    const auto size = std::filesystem::file_size(path, ec);
    if (!std::filesystem::is_regular_file(path, ec) || ec || size > kMaxFileSize) {
        Log("defaults file %s cannot be read; taken as empty\n", path.c_str());
        return values;
    }
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t damaged = 0;
    // One entry per line: key, type letter and payload separated by tabs.
    while (std::getline(in, line)) {
        const auto tab1 = line.find('\t');
        if (tab1 == std::string::npos || tab1 == 0 || tab1 + 2 >= line.size() || line[tab1 + 2] != '\t') {
            ++damaged;
            continue;
        }
        if (auto value = ParseValue(line[tab1 + 1], line.substr(tab1 + 3)))
            values[line.substr(0, tab1)] = std::move(*value);
        else
            ++damaged;
    }
    // The good entries stay; the file is left as it is until the next change.
    if (damaged > 0)
        Log("defaults file %s: %zu damaged entries skipped\n", path.c_str(), damaged);
    return values;
}

UserDefaults::UserDefaults(const std::string& domain)
    : m_path(PathOfDomain(domain)), m_readStamp(FileStamp(m_path))
{
    m_values = ReadDomain(m_path);
}

std::optional<DefaultsValue> UserDefaults::CopyAppValue(const std::string& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    const Value& v = it->second;
    if (const std::string* s = v.String())
        return DefaultsValue(*s);
    if (const auto* b = v.Bytes())
        return DefaultsValue(*b);
    if (v.IsNumber())
        return DefaultsValue(v.AsDouble());
    return std::nullopt;
}

bool UserDefaults::SetValue(const std::string& key, DefaultsValue value)
{
    return std::visit([&](auto&& v) { return SetObject(key, Value(std::move(v))); }, std::move(value));
}

void UserDefaults::RemoveValue(const std::string& key) { SetObject(key, Value()); }

bool UserDefaults::SetObject(const std::string& key, const Value& value)
{
    if (!ValidKey(key) || !value.IsPropertyList() || !WritePropertyList(value))
        return false;
    if (value.IsNil()) {
        if (m_values.erase(key) == 0)
            return true;
        m_pending[key] = std::nullopt;
    } else {
        m_values[key] = value;
        m_pending[key] = value;
    }
    m_dirty = true;
    Changed(key);
    return true;
}

void UserDefaults::Changed(const std::string& key)
{
    const Value now = ObjectForKey(key);
    std::vector<std::shared_ptr<KeyObserver>> targets;
    for (const auto& o : m_observers)
        if (o.key.empty() || o.key == key)
            if (auto cb = o.callback.lock())
                targets.push_back(std::move(cb));
    for (const auto& cb : targets)
        RunGuarded("defaults observer", [&] { (*cb)(key, now); });
}

Value UserDefaults::ObjectForKey(const std::string& key) const
{
    if (const auto it = m_values.find(key); it != m_values.end())
        return it->second;
    for (const auto& suite : m_suites)
        if (const auto it = suite.find(key); it != suite.end())
            return it->second;
    if (const auto it = m_registered.find(key); it != m_registered.end())
        return it->second;
    return {};
}

void UserDefaults::RegisterDefaults(const ValueDictionary& defaults)
{
    for (const auto& [k, v] : defaults)
        m_registered[k] = v;
}

void UserDefaults::AddSuiteNamed(const std::string& domain) { m_suites.push_back(ReadDomain(PathOfDomain(domain))); }

ValueArray UserDefaults::ArrayForKey(const std::string& key) const
{
    const Value v = ObjectForKey(key);
    return v.Array() ? *v.Array() : ValueArray{};
}

ValueDictionary UserDefaults::DictionaryForKey(const std::string& key) const
{
    const Value v = ObjectForKey(key);
    return v.Dictionary() ? *v.Dictionary() : ValueDictionary{};
}

std::shared_ptr<void> UserDefaults::ObserveKey(const std::string& key, KeyObserver observer)
{
    auto cb = std::make_shared<KeyObserver>(std::move(observer));
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(), [](const Observer& o) { return o.callback.expired(); }),
                      m_observers.end());
    m_observers.push_back(Observer{key, cb});
    return cb;
}

bool UserDefaults::Synchronize() const
{
    if (m_path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    // One read-modify-write at a time among all programs, so that none loses another's keys.
    const FileLock lock(m_path + ".lock", m_dirty ? FileLock::Kind::Exclusive : FileLock::Kind::Shared);
    if (const std::string stamp = FileStamp(m_path); stamp != m_readStamp) {
        std::map<std::string, Value> values = ReadDomain(m_path);
        for (const auto& [key, change] : m_pending) {
            if (change)
                values[key] = *change;
            else
                values.erase(key);
        }
        m_values = std::move(values);
        m_readStamp = stamp;
    }
    if (!m_dirty)
        return true;
    std::string text;
    for (const auto& [key, value] : m_values) {
        text += key;
        // Doubles, texts and bytes as before; other values as property-list text.
        if (const double* n = value.Get<double>()) {
            char buffer[64];
            const auto [end, ec2] = std::to_chars(buffer, buffer + sizeof buffer, *n);
            text += "\tn\t" + std::string(buffer, ec2 == std::errc() ? end : buffer);
        } else if (const std::string* s = value.String()) {
            text += "\ts\t" + Base64Encode(std::vector<uint8_t>(s->begin(), s->end()));
        } else if (const auto* b = value.Bytes()) {
            text += "\td\t" + Base64Encode(*b);
        } else {
            text += "\tp\t" + WritePropertyList(value).value_or("nil");
        }
        text += '\n';
    }
    // Preferences hold the device identity; other users have no business reading them.
    const bool written = WriteFileAtomically(m_path, text, FileAccess::OwnerOnly);
    if (written) {
        m_dirty = false;
        m_pending.clear();
        m_readStamp = FileStamp(m_path);
    }
    return written;
}

} // namespace QorPlatform::Foundation
