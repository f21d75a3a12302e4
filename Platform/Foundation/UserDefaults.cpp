#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/FileLock.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StandardFolders.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace QorPlatform::Foundation {

namespace {

constexpr int kMostLinkHops = 32;

std::string FileStamp(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return "none";
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" + std::to_string(info.st_ctim.tv_sec) +
           "." + std::to_string(info.st_ctim.tv_nsec);
}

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

// One entry of the file: key, type letter and payload separated by tabs. Doubles, texts
// and bytes as before; other values as property-list text.
std::string EncodeLine(const std::string& key, const Value& value)
{
    std::string text = key;
    if (const double* n = value.Get<double>()) {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *n);
        text += "\tn\t" + std::string(buffer, ec == std::errc() ? end : buffer);
    } else if (const std::string* s = value.String()) {
        text += "\ts\t" + Base64Encode(std::vector<uint8_t>(s->begin(), s->end()));
    } else if (const auto* b = value.Bytes()) {
        text += "\td\t" + Base64Encode(*b);
    } else {
        text += "\tp\t" + WritePropertyList(value).value_or("nil");
    }
    text += '\n';
    return text;
}

} // namespace

std::map<std::string, Value> ReadDefaultsText(std::string_view text, std::size_t* damagedLines)
{
    std::map<std::string, Value> values;
    std::size_t damaged = 0;
    // One entry per line: key, type letter and payload separated by tabs.
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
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
    if (damagedLines != nullptr)
        *damagedLines = damaged;
    return values;
}

std::string WriteDefaultsText(const std::map<std::string, Value>& values)
{
    std::string text;
    for (const auto& [key, value] : values)
        text += EncodeLine(key, value);
    return text;
}

namespace {

std::uintmax_t LineBytes(const std::string& key, const Value& value)
{
    return EncodeLine(key, value).size();
}

// The file a write replaces: the target of a symbolic link (followed through every hop),
// so that a linked settings file stays a link.
std::string WrittenPath(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path at = path;
    for (int hop = 0; hop < kMostLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)) || ec)
            return at.string();
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            return {};
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return {};
}

} // namespace

std::string UserDefaults::PathOfDomain(const std::string& domain)
{
    const std::string folder = UserConfigFolder();
    if (folder.empty() || domain.empty() || domain.find('/') != std::string::npos || domain[0] == '.')
        return {};
    return folder + "/" + domain + ".defaults";
}

UserDefaults::Domain UserDefaults::ReadDomain(const std::string& path)
{
    Domain domain;
    auto& values = domain.values;
    std::error_code ec;
    // A link to a file not made yet reads as empty too, and the write makes it.
    if (path.empty() || !std::filesystem::exists(path, ec))
        return domain;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec) && !ec && size <= kMaxFileSize)
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        Log("defaults file %s cannot be read whole; taken as empty, and changes are kept in memory, not written over it\n",
            path.c_str());
        domain.readWhole = false;
        return domain;
    }
    std::string text;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    std::size_t damaged = 0;
    values = ReadDefaultsText(text, &damaged);
    if (in.bad()) {
        Log("defaults file %s cannot be read whole; changes are kept in memory, not written over it\n", path.c_str());
        domain.readWhole = false;
    }
    // The good entries stay; the file is left as it is until the next change.
    if (damaged > 0)
        Log("defaults file %s: %zu damaged entries skipped\n", path.c_str(), damaged);
    return domain;
}

UserDefaults::UserDefaults(const std::string& domain) : m_path(PathOfDomain(domain)), m_readStamp(FileStamp(m_path))
{
    Domain read = ReadDomain(m_path);
    m_values = std::move(read.values);
    m_writable = read.readWhole;
    for (const auto& [key, value] : m_values)
        m_fileBytes += LineBytes(key, value);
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
    const auto old = m_values.find(key);
    const std::uintmax_t oldBytes = old == m_values.end() ? 0 : LineBytes(key, old->second);
    if (value.IsNil()) {
        if (old == m_values.end())
            return true;
        m_values.erase(old);
        m_fileBytes -= oldBytes;
        m_pending[key] = std::nullopt;
    } else {
        // Every file written must be one that is read back.
        const std::uintmax_t newBytes = LineBytes(key, value);
        if (m_fileBytes - oldBytes + newBytes > kMaxFileSize) {
            Log("defaults value %s refused: the file would be larger than %ju bytes\n", key.c_str(), kMaxFileSize);
            return false;
        }
        m_values[key] = value;
        m_fileBytes = m_fileBytes - oldBytes + newBytes;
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

void UserDefaults::AddSuiteNamed(const std::string& domain) { m_suites.push_back(ReadDomain(PathOfDomain(domain)).values); }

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
    const std::string target = WrittenPath(m_path);
    if (target.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    // One read-modify-write at a time among all programs, so that none loses another's keys.
    const FileLock lock(m_path + ".lock", m_dirty ? FileLock::Kind::Exclusive : FileLock::Kind::Shared);
    if (const std::string stamp = FileStamp(m_path); stamp != m_readStamp) {
        Domain read = ReadDomain(m_path);
        for (const auto& [key, change] : m_pending) {
            if (change)
                read.values[key] = *change;
            else
                read.values.erase(key);
        }
        m_values = std::move(read.values);
        m_writable = read.readWhole;
        m_fileBytes = 0;
        for (const auto& [key, value] : m_values)
            m_fileBytes += LineBytes(key, value);
        m_readStamp = stamp;
    }
    if (!m_dirty)
        return true;
    // The read said why in the log.
    if (!m_writable)
        return false;
    // Preferences hold the device identity; other users have no business reading them.
    const bool written = WriteFileAtomically(target, WriteDefaultsText(m_values), FileAccess::OwnerOnly);
    if (written) {
        m_dirty = false;
        m_pending.clear();
        m_readStamp = FileStamp(m_path);
    }
    return written;
}

} // namespace QorPlatform::Foundation
