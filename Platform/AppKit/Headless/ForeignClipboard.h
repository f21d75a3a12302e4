#pragma once
// Clipboard contents as another program would put them on the desktop: MIME types and
// bytes, with sizes that can be claimed larger than the bytes held (to try the caps
// without allocating them).
#include "Platform/AppKit/Pasteboard.h"

#include <map>
#include <string>
#include <vector>

namespace QorPlatform::AppKit::Headless {

class MimeData final : public ForeignContents {
public:
    MimeData() = default;
    MimeData(std::initializer_list<std::pair<std::string, std::string>> formats)
    {
        for (const auto& [mime, bytes] : formats)
            Set(mime, bytes);
    }
    void Set(const std::string& mime, const std::string& bytes)
    {
        if (!m_data.count(mime))
            m_order.push_back(mime);
        m_data[mime] = std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    void ClaimSize(const std::string& mime, std::size_t size) { m_claimed[mime] = size; }

    std::vector<std::string> MimeTypes() const override { return m_order; }
    std::size_t SizeOfMimeType(const std::string& mime) override
    {
        const auto claimed = m_claimed.find(mime);
        if (claimed != m_claimed.end())
            return claimed->second;
        const auto it = m_data.find(mime);
        return it == m_data.end() ? 0 : it->second.size();
    }
    std::optional<std::vector<uint8_t>> DataForMimeType(const std::string& mime) override
    {
        ++reads;
        const auto it = m_data.find(mime);
        if (it == m_data.end())
            return std::nullopt;
        return it->second;
    }

    // How often the model asked for data.
    std::size_t reads = 0;

private:
    std::vector<std::string> m_order;
    std::map<std::string, std::vector<uint8_t>> m_data;
    std::map<std::string, std::size_t> m_claimed;
};

} // namespace QorPlatform::AppKit::Headless
