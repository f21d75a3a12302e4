/*
 * Keeps the button texts in one constant table keyed by tag, answers look-ups in it, replaces
 * bytes that are not valid UTF-8, and walks view trees breadth first. The look-up is a binary
 * search, so it depends on the table staying in ascending tag order, and the list of tags follows
 * that same order. The walk knows nothing of the table: it hands views and their tags to a
 * callback, which decides what to do with them and when to stop.
 */
#include "Apps/Modify/Tooltips.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/View.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <utility>

namespace Modify {

namespace {

// Sorted by tag for the look-up.
constexpr std::pair<int64_t, const char*> kTooltipTable[] = {
    {8501, "Box Select"},
    {8502, "Point Select"},
    {8503, "Freehand Select"},
    {8504, "Select Stitches"},
    {8505, "Select Color"},
    {8506, "Insert Color Command"},
    {8507, "Insert Stop Command"},
    {8508, "Edit Stop Command"},
    {8509, "Insert Trim Command"},
    {8510, "Delete Commands"},
    {8511, "Insert Stitches"},
    {8512, "Insert Tie-On Stitch"},
    {8513, "Insert Tie-Off Stitch"},
    {8514, "Freehand Cutwork Line"},
    {8515, "Point Cutwork Line"},
    {8516, "Freehand Emboss Line"},
    {8517, "Point Emboss Line"},
    {8518, "Freehand Border Line"},
    {8519, "Point Border Line"},
    {8520, "Border Shape"},
    {8521, "Border Embroidery"},
    {8522, "Design Separator"},
    {8540, "Freehand Appliqu\u00e9 Outline"},
    {8541, "Point Appliqu\u00e9 Outline"},
    {8542, "Freehand Appliqu\u00e9 Hole"},
    {8543, "Point Appliqu\u00e9 Hole"},
    {8544, "Select Piece"},
    {8545, "Insert Points"},
    {8546, "Delete Points"},
    {8560, "Get Length"},
    {8571, "Insert Points"},
    {8572, "Delete Points"},
    {8573, "Freehand VadadAder Line"},
    {8574, "Point VadadAder Line"},
    {8575, "Delete VadadAder Line"},
    {10001, "Make Block From Visible Area"},
    {10002, "Deselect All"},
    {10003, "Rotate 45"},
    {10004, "ColorSort"},
    {10005, "Color Tone"},
    {10006, "Center in Hoop"},
    {10007, "Modify Block"},
    {10008, "Reverse Order of Stitches"},
    {10009, "Compensate Stitches"},
    {10010, "Break Up Stitches"},
    {10011, "Density Advisor"},
    {10012, "Stitch Optimizer"},
    {10013, "Automatically Add Trim Commands"},
    {10014, "Remove All Trim Commands"},
    {10015, "Alignment Stitches"},
    {10016, "Options"},
    {10017, "Monochrome"},
    {10018, "Add Basting Line for Visible Stitches"},
    {10019, "Add Basting Line for All Designs"},
    {10020, "Global Morphing"},
    {10021, "Create External Border"},
    {10022, "Create Internal Border"},
    {10023, "Create Overlay Border"},
    {10030, "Express Appliqu\u00e9"},
    {10031, "Previous Piece"},
    {10032, "Next Piece"},
    {10033, "Delete Piece"},
    {10034, "Select Fabric"},
    {10041, "Lighter Density"},
    {10042, "Heavier Density"},
    {10043, "Remove Underlying Stitches"},
    {10044, "Align Origin Handles"},
    {10045, "Show Only Object"},
    {10051, "Display Previous Design"},
    {10052, "Display Next Design"},
    {10053, "Move Forwards"},
    {10054, "Move Backwards"},
    {10055, "Combine With Previous"},
    {10056, "Change Color"},
    {10057, "Move Color Down"},
    {10058, "Move Color Up"},
    {10059, "Merge into Previous Color"},
    {10060, "Draw Previous Color Block"},
    {10061, "Draw Next Color Block"},
    {10062, "Invert Visible Color Blocks"},
    {10063, "Draw Previous Stop"},
    {10064, "Draw Next Stop"},
    {10065, "Ghost Mode"},
    {10066, "Draw All Stitches"},
};

} // namespace

// Decodes one sequence at a time and copies well-formed ones byte for byte, so valid text comes
// back unchanged. The bytes 41 FF 42 give "A", U+FFFD, "B".
std::string ModifyValidUtf8(const std::string& text)
{
    using QorSoftware::AppendUtf8;
    using QorSoftware::DecodeUtf8Sequence;
    std::string out;
    // A first guess at the size: U+FFFD takes three bytes in UTF-8, so text with bad bytes can
    // outgrow it.
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const size_t n = DecodeUtf8Sequence(text, at, cp);
        if (n == 0) {
            AppendUtf8(0xFFFD, out);
            // Steps over a single byte, so that a good sequence starting right after a bad byte is
            // still found; without the step the loop would not end.
            ++at;
        } else {
            out.append(text, at, n);
            at += n;
        }
    }
    return out;
}

std::optional<std::string> GetTooltip(int64_t tag)
{
    // Finds the first entry whose tag is not below the one asked for. Tag 8530 lies in a gap and
    // lands on 8540, which is why equality is checked next.
    const auto it = std::lower_bound(std::begin(kTooltipTable), std::end(kTooltipTable), tag,
                                     [](const auto& entry, int64_t t) { return entry.first < t; });
    // The end test comes first because the end iterator must not be read: 10067 is above the last
    // entry, 10066, and gets there.
    if (it == std::end(kTooltipTable) || it->first != tag)
        return std::nullopt;
    return std::string(it->second);
}

std::vector<int64_t> TooltipTags()
{
    std::vector<int64_t> tags;
    for (const auto& [tag, text] : kTooltipTable)
        tags.push_back(tag);
    return tags;
}

void EnumerateTaggedViewsWithBlock(const std::vector<std::shared_ptr<QorPlatform::AppKit::View>>& roots,
                                   const TaggedViewCallback& callback)
{
    // The queue shares ownership, so a waiting view stays alive even if the callback takes it out
    // of its tree. Visited views are not recorded: one given as a root and also found beneath
    // another root is handed over twice.
    std::deque<std::shared_ptr<QorPlatform::AppKit::View>> queue;
    for (const auto& root : roots)
        if (root)
            queue.push_back(root);
    while (!queue.empty()) {
        auto view = std::move(queue.front());
        queue.pop_front();
        for (const auto& sub : view->Subviews())
            if (sub)
                queue.push_back(sub);
        if (!callback(view, view->Tag()))
            return;
    }
}

} // namespace Modify
