/*
 * Reads a JSON descriptor once, in the constructor, and answers questions from its "qorres"
 * object. Plain text members go through GetStringImpl and keyed access through Lookup; both report
 * a missing value as NotFoundException. Some getters, such as GetSource and GetKnownType, turn
 * that into an empty or default result instead. Names of associated files pass IsContainedFileName
 * before they are joined to the descriptor's folder.
 */
#include "Fundamentals/QorResources/QorResourceItem.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/Tokenize.h"

#include <stdexcept>

namespace QorSoftware::Json {

// The name wins over the number. A number is looked up as decimal text, so 3 finds the member "3".
// With neither set this throws a runtime_error, which is why Lookup tests assigned() first.
std::string ItemKey::str() const
{
    if (!name.empty())
        return name;
    if (number != kNoNumber)
        return std::to_string(number);
    throw std::runtime_error("Using unassigned ItemKey value");
}

} // namespace QorSoftware::Json

namespace QorSoftware::QorResources {

namespace {

using Json::CShNode;
using Json::ItemKey;
using NotFound = IItem::NotFoundException;

// The position is the KnownTypes value: GetKnownType casts the index and KnownTypeString indexes
// with the value, so "font" has to stay at 5. A new entry also needs the bound of 8 raised in
// both.
const char* const kTypeTexts[] = {"fabricBackground", "garmentBackground",    "bead",
                                  "superDesign",      "quiltBlockBackground", "font",
                                  "frame",            "flourish",             "projectInTheHoop"};

// Only A to Z change, so the bytes of other UTF-8 letters stay intact.
std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

class Item final : public IItem {
public:
    explicit Item(const std::wstring& descriptorPath)
    {
        m_path = Utf16ToUtf8(descriptorPath);
        try {
            m_document = Json::ParseFromFile(descriptorPath);
            if (m_document)
                m_node = m_document.TryGetNodeForKey("qorres");
        } catch (const Json::BadParse&) {
            m_document = {};
            m_node = {};
        }
        size_t cut = m_path.rfind('\\');
        if (cut == std::string::npos)
            cut = m_path.rfind('/');
        // The separator is kept: "/fonts/a/x.qorres" gives "/fonts/a/". A path without one leaves
        // the folder empty.
        if (cut != std::string::npos)
            m_folder = m_path.substr(0, cut + 1);
    }

    const CShNode& GetJsonNode() const override { return m_node; }

    std::string JoinPath(const std::string& fileName) const override
    {
        std::string joined = m_folder;
        if (joined.empty() || (joined.back() != '/' && joined.back() != '\\'))
            joined += '/';
        joined += fileName;
        for (char& c : joined)
            if (c == '\\')
                c = '/';
        return joined;
    }

    std::string GetFolder() const override { return m_folder; }

    std::string GetLocalizedValue(const std::string& language, const std::string& member) const override
    {
        try {
            const std::string wanted = AsciiLower(language);
            const CShNode object = m_node.TryGetNodeForKey(member);
            if (object.empty())
                return {};
            std::string fallback;
            for (const auto& name : object.keys(true)) {
                std::string value;
                try {
                    value = GetStringImpl(name, object);
                } catch (const NotFound&) {
                    // A language with an empty or unreadable text is passed over, so it can
                    // neither be returned nor become the fallback.
                    continue;
                }
                const std::string lowerName = AsciiLower(name);
                // The first usable text is the fallback until "en" replaces it. With "de" and then
                // "en" present, asking for "fr" returns the "en" text, and asking for "DE" returns
                // the "de" text at once.
                if (fallback.empty() || lowerName == "en")
                    fallback = value;
                if (lowerName == wanted)
                    return value;
            }
            return fallback;
        } catch (...) {
            return {};
        }
    }

    std::string GetDisplayName(const std::string& language) const override
    {
        return GetLocalizedValue(language, "displayName");
    }

    std::string GetSource() const override
    {
        try {
            return GetStringImpl("source", {});
        } catch (...) {
            return {};
        }
    }

    std::string GetType() const override { return GetStringImpl("type", {}); }
    std::string GetUUID() const override { return GetStringImpl("UUID", {}); }
    std::string GetPath() const override { return m_path; }

    KnownTypes GetKnownType() const override
    {
        try {
            const std::string type = GetType();
            // The text has to match exactly, letter case included. A missing type and one not in
            // the table both end as Unknown.
            for (int i = 0; i <= 8; ++i)
                if (type == kTypeTexts[i])
                    return static_cast<KnownTypes>(i);
        } catch (...) {
        }
        return Unknown;
    }

    bool AssociatedFilesPresent() const override
    {
        if (m_node.empty())
            return false;
        try {
            const std::wstring folder = ExpandUtf8(m_folder);
            // A descriptor that lists no files passes, since nothing is missing; one bad name or
            // unreadable file fails the whole item.
            for (const auto& [key, fileName] : GetAssociatedFiles()) {
                if (!IsContainedFileName(fileName))
                    return false;
                const std::wstring path = JoinFolderFile(folder, ExpandUtf8(fileName));
                if (!waccess_read(path.c_str()))
                    return false;
            }
            return true;
        } catch (...) {
            return false;
        }
    }

    AssociatedFiles GetAssociatedFiles() const override
    {
        // Without a descriptor this throws, while a descriptor without "associatedFiles" gives an
        // empty list. One entry that cannot be read as text fails the whole call.
        if (m_node.empty())
            throw NotFound();
        AssociatedFiles files;
        const CShNode list = m_node.TryGetNodeForKey("associatedFiles");
        if (list.empty())
            return files;
        try {
            for (const auto& name : list.keys(true))
                files.emplace_back(name, list.TryGetNodeForKey(name).asString());
        } catch (...) {
            throw NotFound();
        }
        return files;
    }

    std::wstring GetAssociatedFilePath(ItemKey key) const override
    {
        const std::string fileName = GetString("associatedFiles", ItemKey(key.str()));
        // A descriptor names files of its own folder only.
        if (!IsContainedFileName(fileName))
            throw NotFound();
        return JoinFolderFile(ExpandUtf8(m_folder), ExpandUtf8(fileName));
    }

    // Lookup raises NotFound for an absent member; whatever the conversion itself throws passes
    // through unchanged.
    double GetFloat(ItemKey key, ItemKey subKey) const override { return Lookup(key, subKey).asDouble(); }
    int32_t GetInt(ItemKey key, ItemKey subKey) const override { return Lookup(key, subKey).asInt(); }
    std::string GetString(ItemKey key, ItemKey subKey) const override { return Lookup(key, subKey).asString(); }

    QorSoftware::optional<std::string> GetStringOpt(ItemKey key, ItemKey subKey) const override
    {
        try {
            return Lookup(key, subKey).asString();
        } catch (const NotFound&) {
            return QorSoftware::nullopt;
        }
    }

private:
    // The text of a member of the node (the descriptor when none is given); a missing
    // or empty text, or any failure reading it, is NotFound. Lookups add nothing.
    std::string GetStringImpl(const std::string& name, const CShNode& node) const
    {
        const CShNode& from = node.empty() ? m_node : node;
        if (from.empty())
            throw NotFound();
        std::string text;
        try {
            const CShNode member = from.TryGetNodeForKey(name);
            if (member.empty())
                throw NotFound();
            text = member.asString();
        } catch (...) {
            throw NotFound();
        }
        if (text.empty())
            throw NotFound();
        return text;
    }

    // Goes one or two levels down: "associatedFiles" with "font" first finds the list and then its
    // member. An empty node at either level is NotFound, so callers convert only a node that holds
    // something.
    CShNode Lookup(const ItemKey& key, const ItemKey& subKey) const
    {
        if (m_node.empty() || !key.assigned())
            throw NotFound();
        CShNode node = m_node.TryGetNodeForKey(key.str());
        if (subKey.assigned()) {
            if (node.empty())
                throw NotFound();
            node = node.TryGetNodeForKey(subKey.str());
        }
        if (node.empty())
            throw NotFound();
        return node;
    }

    std::string m_folder;
    std::string m_path;
    CShNode m_document;
    // Empty when the descriptor did not parse or has no "qorres" member; the lookups test this
    // first.
    CShNode m_node;
};

} // namespace

IItem::~IItem() = default;

// The reverse of GetKnownType: 5 gives "font". A value outside 0 to 8 gives an empty text instead
// of reading past the table.
std::string KnownTypeString(KnownTypes type)
{
    if (type >= 0 && type <= 8)
        return kTypeTexts[type];
    return {};
}

// A descriptor that does not parse still yields an item, not a null pointer; its GetJsonNode is
// then empty.
std::unique_ptr<IItem> MakeItemFromPath(const std::wstring& descriptorPath)
{
    return std::make_unique<Item>(descriptorPath);
}

// Adds a slash only where one is missing and turns backslashes into slashes: "/fonts/a" and
// "sub\x.bin" give "/fonts/a/sub/x.bin". An empty folder adds nothing, so the name stays relative.
std::wstring JoinFolderFile(const std::wstring& folder, const std::wstring& fileName)
{
    std::wstring joined = folder;
    if (!joined.empty() && joined.back() != L'\\' && joined.back() != L'/')
        joined += L'/';
    joined += fileName;
    for (wchar_t& c : joined)
        if (c == L'\\')
            c = L'/';
    return joined;
}

bool IsContainedFileName(const std::string& fileName)
{
    if (fileName.empty() || fileName.front() == '/' || fileName.front() == '\\')
        return false;
    // Only a whole step of ".." is refused: "img/../a.png" fails, while "img/a.png" and "a..b"
    // pass.
    for (const auto& step : Tokenize(fileName, "/\\", false))
        if (step == "..")
            return false;
    return true;
}

} // namespace QorSoftware::QorResources
