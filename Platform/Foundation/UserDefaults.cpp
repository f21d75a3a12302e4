#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/StandardFolders.h"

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

std::optional<DefaultsValue> ParseValue(char type, const std::string& payload)
{
    switch (type) {
    case 'n': {
        double v = 0;
        const auto [end, ec] = std::from_chars(payload.data(), payload.data() + payload.size(), v);
        if (ec != std::errc() || end != payload.data() + payload.size())
            return std::nullopt;
        return DefaultsValue(v);
    }
    case 's':
    case 'd': {
        auto bytes = Base64Decode(payload);
        if (!bytes)
            return std::nullopt;
        if (type == 'd')
            return DefaultsValue(std::move(*bytes));
        return DefaultsValue(std::string(bytes->begin(), bytes->end()));
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::string UserDefaults::PathOfDomain(const std::string& domain)
{
    const std::string folder = UserConfigFolder();
    if (folder.empty() || domain.empty() || domain.find('/') != std::string::npos || domain[0] == '.')
        return {};
    return folder + "/" + domain + ".defaults";
}

UserDefaults::UserDefaults(const std::string& domain) : m_path(PathOfDomain(domain))
{
    std::error_code ec;
    if (m_path.empty() || !std::filesystem::is_regular_file(m_path, ec))
        return;
    const auto size = std::filesystem::file_size(m_path, ec);
    if (ec || size > kMaxFileSize)
        return;
    std::ifstream in(m_path, std::ios::binary);
    std::string line;
    // One entry per line: key, type letter and payload separated by tabs.
    while (std::getline(in, line)) {
        const auto tab1 = line.find('\t');
        if (tab1 == std::string::npos || tab1 == 0 || tab1 + 2 >= line.size() || line[tab1 + 2] != '\t')
            continue;
        if (auto value = ParseValue(line[tab1 + 1], line.substr(tab1 + 3)))
            m_values[line.substr(0, tab1)] = std::move(*value);
    }
}

std::optional<DefaultsValue> UserDefaults::CopyAppValue(const std::string& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool UserDefaults::SetValue(const std::string& key, DefaultsValue value)
{
    if (!ValidKey(key))
        return false;
    m_values[key] = std::move(value);
    return true;
}

void UserDefaults::RemoveValue(const std::string& key)
{
    m_values.erase(key);
}

bool UserDefaults::Synchronize() const
{
    if (m_path.empty())
        return false;
    std::string text;
    for (const auto& [key, value] : m_values) {
        text += key;
        if (const double* n = std::get_if<double>(&value)) {
            char buffer[64];
            const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *n);
            text += "\tn\t" + std::string(buffer, ec == std::errc() ? end : buffer);
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
            text += "\ts\t" + Base64Encode(std::vector<uint8_t>(s->begin(), s->end()));
        } else {
            text += "\td\t" + Base64Encode(std::get<std::vector<uint8_t>>(value));
        }
        text += '\n';
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ec);
    return WriteFileAtomically(m_path, text);
}

} // namespace QorPlatform::Foundation
