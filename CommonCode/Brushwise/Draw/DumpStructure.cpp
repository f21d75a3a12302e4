/*
 * Turns a node tree into a short text in two stages: one walk writes a raw form with generous line
 * breaks and indents, then one of two tidying passes shapes it. During the walk a stack holds the
 * root and group blocks still open, and its depth gives the indent. Before a node is written,
 * blocks that do not contain it are closed. The raw text may hold blank lines and runs of spaces,
 * which the tidying passes remove up to a shared limit on deletions.
 */
#include "Brushwise/Draw/DumpStructure.h"

#include "Fundamentals/TextEncodings.h"

#include <cstring>
#include <vector>

namespace QorSoftware::Brushwise {

namespace {

void AppendIndent(std::string& out, std::size_t levels)
{
    out.append(2 * levels, ' ');
}

// Follows the parent links upwards from node, starting at its parent, so a node does not count as
// its own ancestor.
bool IsAncestorOf(const CNode* candidate, const CNode& node)
{
    for (const CNode* p = node.GetParent(); p; p = p->GetParent())
        if (p == candidate)
            return true;
    return false;
}

// Closes blocks from the top of the stack while keep says so, at most the limit.
template <class Keep>
void CloseBlocks(std::string& out, std::vector<const CNode*>& open, Keep keep)
{
    for (std::size_t closed = 0; !open.empty() && !keep(open.back()) && closed < kDumpMaxBlocksClosed; ++closed) {
        out += '\n';
        // With two blocks open the brace gets 2 spaces. The indent after it has the same depth,
        // because the next text belongs to the surrounding block; both must be computed before the
        // pop.
        AppendIndent(out, open.size() - 1);
        out += "}\n";
        AppendIndent(out, open.size() - 1);
        open.pop_back();
    }
}

// The letter of a path kind; none for nodes that are written as nothing.
const char* PathTag(const char* typeName)
{
    if (std::strcmp(typeName, "CardinalPath") == 0)
        return "C";
    if (std::strcmp(typeName, "QorCurvePath") == 0)
        return "c";
    if (std::strcmp(typeName, "QorBezierPath") == 0)
        return "B";
    return nullptr;
}

std::string RawDump(const CNode& top, bool withNames)
{
    std::string out;
    std::vector<const CNode*> open;
    unsigned number = 1;
    const auto appendTag = [&](const char* letter, const CNode& n) {
        out += letter;
        // Groups and paths share one counter, so a number names one node in the dump whatever its
        // letter. The root takes none.
        out += std::to_string(number++);
        if ((n.GetFlags() & kDrawNodeSelected) != 0)
            out += '*';
        if (withNames) {
            out += '|';
            out += Utf16ToUtf8(n.GetName().c_str());
            out += '|';
        }
    };
    for (const CNode& n : NodeRangeC(top)) {
        // The stack runs from outermost to innermost, so closing stops at the first block that
        // contains this node; those beneath it contain it as well.
        CloseBlocks(out, open, [&](const CNode* block) { return IsAncestorOf(block, n); });
        const char* type = n.GetTypeName();
        const std::size_t d = open.size();
        if (std::strcmp(type, "Root") == 0) {
            out += '\n';
            AppendIndent(out, d);
            out += "{\n";
            AppendIndent(out, d + 1);
            open.push_back(&n);
        } else if (std::strcmp(type, "Group") == 0) {
            out += '\n';
            AppendIndent(out, d);
            appendTag("G", n);
            out += " {\n";
            AppendIndent(out, d + 1);
            open.push_back(&n);
        } else if (const char* letter = PathTag(type)) {
            appendTag(letter, n);
            out += ' ';
        }
    }
    // Nothing is kept here, so the blocks still open get their braces, within the same limit per
    // call.
    CloseBlocks(out, open, [](const CNode*) { return false; });
    return out;
}

// Deletes "\n" and n spaces wherever another "\n" follows, for n = 0, 2, ..., 12 in
// turn. A deletion never makes a new match, so one sweep per n, leftmost first, gives
// what repeated searches for the first match would.
std::string MultiLine(const std::string& raw)
{
    std::string text = raw;
    std::size_t deletions = 0;
    for (std::size_t n = 0; n <= 12 && deletions < kDumpMaxTidyings; n += 2) {
        std::string kept;
        kept.reserve(text.size());
        std::size_t i = 0;
        while (i < text.size()) {
            if (deletions < kDumpMaxTidyings && text[i] == '\n' && i + n + 1 < text.size() &&
                text[i + n + 1] == '\n' && text.compare(i + 1, n, std::string(n, ' ')) == 0) {
                // Lands on the second line break, which stays and can start the next match. With n
                // = 2, a break, two spaces and a break shrink to the last break alone.
                i += n + 1;
                ++deletions;
                continue;
            }
            kept += text[i++];
        }
        text = std::move(kept);
    }
    return text;
}

std::string OneLine(const std::string& raw)
{
    std::string text;
    text.reserve(raw.size());
    std::size_t deletions = 0;
    for (char c : raw) {
        if (c == '\n')
            continue;
        // Line breaks are dropped before this test, so spaces on both sides of one count as a
        // single run: a brace, a break and four spaces before G1 end as "{ G1". Past the limit the
        // spaces are copied as they are.
        if (c == ' ' && !text.empty() && text.back() == ' ' && deletions < kDumpMaxTidyings) {
            ++deletions;
            continue;
        }
        text += c;
    }
    return text;
}

} // namespace

std::string DumpStructure(const CNode& node, bool oneLine, bool withNames)
{
    const std::string raw = RawDump(node, withNames);
    return oneLine ? OneLine(raw) : MultiLine(raw);
}

} // namespace QorSoftware::Brushwise
