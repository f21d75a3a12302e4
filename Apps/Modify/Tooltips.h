#pragma once
// The tool tips of the editor's tool and command buttons by tag, and the breadth-first
// walk over tagged views that hands them out.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class View;
}

namespace Modify {

// Ill-formed bytes become U+FFFD: texts from files are shown and stored as valid UTF-8.
std::string ModifyValidUtf8(const std::string& text);

// Tool buttons carry the registry's tags (8500 to 8576), command buttons 10000 to 10067.
inline constexpr int64_t kFirstCommandTag = 10000, kLastCommandTag = 10067;
inline constexpr bool IsToolTag(int64_t tag) { return tag >= 8500 && tag <= 8576; }
inline constexpr bool IsCommandTag(int64_t tag) { return tag >= kFirstCommandTag && tag <= kLastCommandTag; }

// The localized text of the tag; nothing for a tag without one.
std::optional<std::string> GetTooltip(int64_t tag);
// Every tag that has a text, in ascending order.
std::vector<int64_t> TooltipTags();

// Visits the roots, then their subviews level by level, calling back for every view with
// a tag (a view's children are queued before it is handed over); false ends the walk.
using TaggedViewCallback = std::function<bool(const std::shared_ptr<QorPlatform::AppKit::View>& view, int64_t tag)>;
void EnumerateTaggedViewsWithBlock(const std::vector<std::shared_ptr<QorPlatform::AppKit::View>>& roots,
                                   const TaggedViewCallback& callback);

} // namespace Modify
