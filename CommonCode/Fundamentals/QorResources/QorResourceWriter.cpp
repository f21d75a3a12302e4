/*
 * Builds descriptor text in memory, or parses an existing descriptor and changes its size members,
 * and hands the finished text to an atomic file write. Keeping text and file steps apart lets a
 * caller take the text alone. In the font size path an empty string stands for failure, so nothing
 * is written when the text is not a descriptor. Sorting is separate: it compares paths with ASCII
 * case folded and falls back on the starting positions for ties.
 */
#include "Fundamentals/QorResources/QorResourceWriter.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/AtomicFile.h"

#include <algorithm>
#include <unordered_map>

namespace QorSoftware::QorResources {

namespace {

using Json::EscapizeForJson;

std::string NativePath(const std::wstring& path)
{
    // The name the suite's wide-path file open reads, so a rewrite replaces that file.
    return WidePathToUtf8(path.c_str());
}

// Only A to Z change; the bytes of multi-byte UTF-8 letters pass through as they are.
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// -1, 0, 1 with ASCII letters folded; a prefix comes first.
int ComparePaths(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII whether or not char is
        // signed.
        const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // The common part is equal here, so "font" against "fonts" gives -1.
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

std::string MakeQorResourceText(const std::string& displayName, const std::string& uuid, KnownTypes type,
                                const std::map<std::string, std::string>& associatedFiles,
                                const std::function<void(Json::Writer&)>& callback)
{
    Json::Writer writer(2, "\r");
    writer.OpenScope("");
    writer.OpenScope("qorres");
    writer.OpenScope("displayName");
    writer.WriteKeyValue("en", EscapizeForJson(displayName));
    writer.CloseScope("displayName");
    writer.WriteKeyValue("UUID", EscapizeForJson(uuid));
    // Any (-2) and Unknown (-1) have no descriptor text, so the member is left out rather than
    // written empty.
    if (type >= 0 && type <= 8)
        writer.WriteKeyValue("type", EscapizeForJson(KnownTypeString(type)));
    if (!associatedFiles.empty()) {
        writer.OpenScope("associatedFiles");
        for (const auto& [key, fileName] : associatedFiles)
            writer.WriteKeyValue(EscapizeForJson(key), EscapizeForJson(fileName));
        writer.CloseScope("associatedFiles");
    }
    // Runs while "qorres" is still open, so what it writes lands beside the standard members. An
    // empty std::function would throw when called, hence the test.
    if (callback)
        callback(writer);
    writer.CloseScope("qorres");
    writer.CloseScope("");
    return writer.text();
}

// The text is complete before the write starts, so a callback that throws leaves the file
// untouched; that exception reaches the caller instead of becoming false.
bool MakeQorResourceFile(const std::wstring& path, const std::string& displayName, const std::string& uuid,
                         KnownTypes type, const std::map<std::string, std::string>& associatedFiles,
                         const std::function<void(Json::Writer&)>& callback)
{
    return QorPlatform::Foundation::WriteFileAtomically(
        NativePath(path), MakeQorResourceText(displayName, uuid, type, associatedFiles, callback));
}

namespace {

// Returns empty when there is no document or no "qorres" member. The edits go through descriptor
// and member while document is what gets written out, so this relies on nodes sharing one tree.
std::string WithFontSizes(const Json::CShNode& document, const std::string& minimumSize,
                          const std::string& maximumSize)
{
    if (document.empty())
        return {};
    const Json::CShNode descriptor = document.TryGetNodeForKey("qorres");
    if (descriptor.empty())
        return {};
    for (const auto& [name, value] : {std::pair{"minimumSize", &minimumSize}, std::pair{"maximumSize", &maximumSize}}) {
        const Json::CShNode member = descriptor.TryGetNodeForKey(name);
        if (!member.empty())
            member.setString(EscapizeForJson(*value));
        else
            Json::CShNode::AddValue(descriptor, name, EscapizeForJson(*value));
    }
    return Json::WriteToString(document, 4, "\n");
}

} // namespace

std::string ChangeQorResFontSizeText(const std::string& text, const std::string& minimumSize,
                                     const std::string& maximumSize)
{
    try {
        return WithFontSizes(Json::Parse(text), minimumSize, maximumSize);
    } catch (...) {
        return {};
    }
}

bool ChangeQorResFontSizeValues(const std::wstring& path, const std::string& minimumSize,
                                const std::string& maximumSize)
{
    try {
        const std::string text = WithFontSizes(Json::ParseFromFile(path), minimumSize, maximumSize);
        return !text.empty() && QorPlatform::Foundation::WriteFileAtomically(NativePath(path), text);
    } catch (...) {
        return false;
    }
}

void SortItems(std::vector<std::unique_ptr<IItem>>& items, ESort order)
{
    if (order != ByPath)
        return;
    // std::sort is not stable, so the starting index of each item is recorded first. The key is
    // the raw pointer, which stays the same while the unique_ptrs move around.
    std::unordered_map<const IItem*, ptrdiff_t> positions;
    for (size_t i = 0; i < items.size(); ++i)
        positions.emplace(items[i].get(), static_cast<ptrdiff_t>(i));
    auto position = [&](const IItem* item) {
        const auto it = positions.find(item);
        return it == positions.end() ? ptrdiff_t{-1} : it->second;
    };
    std::sort(items.begin(), items.end(), [&](const std::unique_ptr<IItem>& a, const std::unique_ptr<IItem>& b) {
        // Empty entries first; two of them are equivalent.
        if (!a || !b)
            return !a && b;
        const int c = ComparePaths(a->GetPath(), b->GetPath());
        if (c != 0)
            return c < 0;
        // Paths that differ only in ASCII case count as equal; the one that stood at 2 stays ahead
        // of the one at 5.
        return position(a.get()) < position(b.get());
    });
}

} // namespace QorSoftware::QorResources
