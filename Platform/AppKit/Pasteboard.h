#pragma once
// The general pasteboard, plain text only for now; a backend mirrors it with the
// desktop's clipboard.
#include <cstdint>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {

class Pasteboard {
public:
    static Pasteboard& General();
    // Each change counts, so a backend sees what it has not mirrored yet.
    int64_t ChangeCount() const { return m_changeCount; }
    void ClearContents();
    void SetString(std::string utf8);
    const std::optional<std::string>& String() const { return m_text; }

private:
    std::optional<std::string> m_text;
    int64_t m_changeCount = 0;
};

} // namespace QorPlatform::AppKit
