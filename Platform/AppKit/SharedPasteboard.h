#pragma once
// Named pasteboards shared by the user's programs: the string items of a name kept in a
// file of that name in $XDG_RUNTIME_DIR (mode 0600, replaced atomically), read each time
// they are asked for. Another program's writing is seen at the next read.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

// Contents larger than this are neither written nor read.
constexpr std::size_t kMaxSharedPasteboardBytes = std::size_t(64) << 20;

class SharedPasteboard {
public:
    // Null without a runtime folder, or for a name that cannot be a file name.
    static std::shared_ptr<SharedPasteboard> WithName(const std::string& name);
    explicit SharedPasteboard(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }
    bool ClearContents();
    // Replaces the items; false, with the contents as they were, over the cap or when
    // the file cannot be written.
    bool SetStrings(const std::vector<std::string>& strings);
    bool SetString(const std::string& text) { return SetStrings({text}); }
    // Empty when there is nothing, or the file is over the cap or not of this form.
    std::vector<std::string> Strings() const;
    std::optional<std::string> StringForType() const;

private:
    std::string m_path;
};

} // namespace QorPlatform::AppKit
