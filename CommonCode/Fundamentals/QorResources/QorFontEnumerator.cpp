/*
 * Walks the system font root and then the user root, turning each sub-folder into a folder record
 * and, on request, each font item inside it into a font record. Before a root is listed, its
 * "fontLoc.ini" is parsed into the map of localized names, which belongs to that root only.
 * EnumerateAllFonts is built on EnumerateFolders, so the settings lock and the stop rule of the
 * folder walk apply to it as well. Both kinds of record are reused from one callback to the next.
 */
#include "Fundamentals/QorResources/QorFontEnumerator.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/QorResources/EnumeratorSupport.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Tokenize.h"

#include <boost/filesystem.hpp>

#include <cstdio>
#include <map>

namespace QorSoftware {

namespace bfs = boost::filesystem;

using QorResources::Lowercased;
using QorResources::SettingsRoot;
using QorResources::ToFsPath;

namespace {

// Bounds one ReadString call. A longer line comes back in pieces: 1500 characters give one of 1024
// and then one of 476, each parsed as a line of its own.
constexpr int kMaxLineSteps = 1024;
constexpr int kMaxLines = 16384;
// Comment markers inside comments nest; past this depth a marker is an ordinary step.
constexpr int kMaxCommentDepth = 16;

// Compares the name on disk, not the localized one, so the type stays the same in every language.
// Letter case is ignored.
int32_t FolderType(const std::wstring& name)
{
    const std::wstring lower = Lowercased(name);
    if (lower == Lowercased(L"MyFonts"))
        return 1;
    if (lower == Lowercased(L"Nearest Point"))
        return 3;
    if (lower == Lowercased(L"Script"))
        return 2;
    return 0;
}

// One line of fontLoc.ini: up to 1024 steps; line breaks and comment markers before
// any text count as steps. A comment swallows the next piece of text.
bool ReadString(std::FILE* file, std::string& line, int depth)
{
    line.clear();
    int steps = 0;
    while (steps < kMaxLineSteps) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        if (c == '\n' || c == '\r') {
            if (!line.empty())
                break;
            ++steps;
            continue;
        }
        // The depth limit bounds the recursion: a row of markers opens at most 16 nested calls,
        // and a further one is taken as text.
        if (c == '#' && depth < kMaxCommentDepth) {
            std::string scratch;
            // The nested call consumes the comment with its line break. "EN;a;b#note" therefore
            // returns "EN;a;b", while a line that is only "#note" leaves the text empty and
            // reading goes on with the next line.
            ReadString(file, scratch, depth + 1);
            if (!line.empty())
                break;
            ++steps;
            continue;
        }
        line += static_cast<char>(c);
        ++steps;
    }
    // False at the end of the file, but also after 1024 steps without any text; either one ends
    // the loop in Parse.
    return !line.empty();
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The leftmost match of "([0-9]+)-([0-9]+) *mm" in the text. Digit runs cannot hold
// the characters that follow them, so each start position has at most one match.
bool FindSizeRange(const std::string& text, std::string& low, std::string& high)
{
    const size_t n = text.size();
    // "5-10-20mm" fails at the 5, because a dash follows the 10, and matches from the 10 on,
    // giving "10" and "20". A match leaves two non-empty runs of digits, so std::stoi on them can
    // fail only by being out of range.
    for (size_t start = 0; start < n; ++start) {
        size_t i = start;
        while (i < n && IsAsciiDigit(text[i]))
            ++i;
        if (i == start || i >= n || text[i] != '-')
            continue;
        const size_t dash = i++;
        const size_t secondStart = i;
        while (i < n && IsAsciiDigit(text[i]))
            ++i;
        if (i == secondStart)
            continue;
        const size_t secondEnd = i;
        while (i < n && text[i] == ' ')
            ++i;
        if (i + 1 < n && text[i] == 'm' && text[i + 1] == 'm') {
            low = text.substr(start, dash - start);
            high = text.substr(secondStart, secondEnd - secondStart);
            return true;
        }
    }
    return false;
}

} // namespace

struct CQorFontEnumerator::Impl {
    std::string language;
    std::map<std::wstring, std::wstring> localizedFolderNames;

    bool Parse(const bfs::path& path)
    {
        // Cleared before the file is opened, so a root without a "fontLoc.ini" does not inherit
        // the names of the root walked before it.
        localizedFolderNames.clear();
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
            wfopen(ExpandUtf8(path.string()).c_str(), L"r"), [](std::FILE* f) { return f ? std::fclose(f) : 0; });
        if (!file)
            return false;
        bool any = false;
        std::string line;
        for (int i = 0; i < kMaxLines; ++i) {
            if (!ReadString(file.get(), line, 0))
                break;
            any |= ParseString(line);
        }
        return any;
    }

    bool ParseString(const std::string& line)
    {
        // A line is language, folder name and localized name: with the language "EN",
        // "EN;Script;Cursive" stores "Cursive" under "script". The language has to match exactly,
        // letter case included.
        const auto fields = Tokenize(line, ";", true);
        if (fields.size() != 3 || fields[0] != language)
            return false;
        // emplace keeps the first entry, so a later line for the same folder changes nothing.
        localizedFolderNames.emplace(Lowercased(Utf8ToUtf16(fields[1])), Utf8ToUtf16(fields[2]));
        return true;
    }

    std::wstring ConvertToLocalizedFolderName(const std::wstring& name) const
    {
        const auto it = localizedFolderNames.find(Lowercased(name));
        return it == localizedFolderNames.end() ? name : it->second;
    }

    void WalkRoot(const std::wstring& root, bool isSystem, const FolderCallback& callback)
    {
        Parse(ToFsPath(root) / "fontLoc.ini");
        // One record serves all folders of the root. Each of its fields is set again for each
        // folder, and a new field needs the same or it would carry over.
        EnumInfo info;
        QorResources::ForEachCategoryFolder(root, [&](const std::wstring& path, const std::wstring& name, bool isEmpty) {
            info.path = path;
            info.name = name;
            info.type = FolderType(name);
            info.localizedName = ConvertToLocalizedFolderName(name);
            info.isEmpty = isEmpty;
            info.isSystem = isSystem;
            return callback(info);
        });
    }
};

CQorFontEnumerator::CQorFontEnumerator(const std::string& language) : m_impl(std::make_unique<Impl>())
{
    m_impl->language = language.empty() ? "EN" : language;
}

CQorFontEnumerator::~CQorFontEnumerator() = default;

void CQorFontEnumerator::EnumerateFolders(const FolderCallback& callback)
{
    SettingsProvider::Singleton::Lock lock;
    const std::wstring systemRoot = SettingsRoot(lock, "SysFontsRootFolder");
    const std::wstring userRoot = SettingsRoot(lock, "UsrFontsRootFolder");
    m_impl->WalkRoot(systemRoot, true, callback);
    // The roots are compared as text. When they are equal the folders are listed once, as system
    // folders.
    if (userRoot != systemRoot)
        m_impl->WalkRoot(userRoot, false, callback);
}

void CQorFontEnumerator::EnumerateAllFonts(const FontCallback& callback,
                                           const QorSoftware::optional<std::wstring>& category)
{
    const std::string language = m_impl->language;
    EnumFontInfo record;
    EnumerateFolders([&](const EnumInfo& folder) {
        record.category = folder.localizedName;
        record.isSystem = folder.isSystem;
        // True here means "go on with the next folder"; false would end the walk of this root.
        if (category && *category != folder.localizedName)
            return true;
        auto items =
            QorResources::EnumerateItemsByKnownTypes(Utf16ToUtf8(folder.path), {QorResources::Font}, true, true);
        for (auto& owned : items) {
            try {
                // The record shares ownership of the item, so a copy of the record keeps the item
                // usable after the next font has replaced it here.
                record.item = std::shared_ptr<QorResources::IItem>(std::move(owned));
                const QorResources::IItem& item = *record.item;
                record.name = Utf8ToUtf16(item.GetDisplayName(language));
                // The UUID and the "font" and "preview" files are required: each of these getters
                // throws when its entry is missing, and the outer catch then skips the item. A
                // missing display name or source only gives an empty text.
                record.uuid = Utf8ToUtf16(item.GetUUID());
                record.path = item.GetAssociatedFilePath("font");
                record.previewPath = item.GetAssociatedFilePath("preview");
                record.source = Utf8ToUtf16(item.GetSource());
                // The record still holds the limits of the previous font, which would otherwise
                // show up on a font that has none.
                record.minimumSize.reset();
                record.maximumSize.reset();
                // Each limit has its own try, so a missing one neither drops the item nor hides
                // the other.
                try {
                    record.minimumSize = static_cast<float>(item.GetFloat("minimumSize"));
                } catch (...) {
                }
                try {
                    record.maximumSize = static_cast<float>(item.GetFloat("maximumSize"));
                } catch (...) {
                }
                // The name fills only the gaps: with a minimumSize of 8 and no maximumSize, a font
                // named "Script 10-25 mm" gets 8 and 25.
                if (!record.minimumSize || !record.maximumSize) {
                    const std::string name = Utf16ToUtf8(record.name);
                    std::string lowText, highText;
                    if (FindSizeRange(name, lowText, highText)) {
                        try {
                            // Both numbers are converted before either is stored, so a run of
                            // digits too large for int leaves both limits as they were.
                            const float low = static_cast<float>(std::stoi(lowText));
                            const float high = static_cast<float>(std::stoi(highText));
                            if (!record.minimumSize)
                                record.minimumSize = low;
                            if (!record.maximumSize)
                                record.maximumSize = high;
                        } catch (const std::out_of_range&) {
                        }
                    }
                }
                // A false ends the walk of this root only; a differing user root is still walked
                // after the system root.
                if (!callback(record))
                    return false;
            } catch (...) {
                // An item whose values cannot be read is skipped.
            }
        }
        return true;
    });
}

bool CQorFontEnumerator::MakeEssentialFolders()
{
    SettingsProvider::Singleton::Lock lock;
    const bfs::path rootPath = QorResources::MakeUserRoot(SettingsRoot(lock, "UsrFontsRootFolder"));
    if (rootPath.empty())
        return false;
    bool ok = true;
    // These are the names FolderType recognizes, so the two lists have to change together.
    for (const char* name : {"MyFonts", "Nearest Point", "Script"}) {
        const bfs::path folder = rootPath / name;
        if (!bfs::is_directory(folder) && !bfs::create_directory(folder))
            ok = false;
    }
    return ok;
}

} // namespace QorSoftware
