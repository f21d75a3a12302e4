#pragma once
// Pasteboards: named (general, drag, find, or unique private names that are released),
// each a list of items with typed data. A change count rises with every clear and
// declaration; data of declared types comes from the owner on the first read. The
// general pasteboard is mirrored with the desktop's clipboard by a backend: the model's
// contents go out by the MIME table, another program's come in as foreign contents.
#include "Platform/AppKit/PasteboardTypes.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class Pasteboard;

inline constexpr const char* kGeneralPasteboardName = "QorGeneralPboard";
inline constexpr const char* kDragPasteboardName = "QorDragPboard";
inline constexpr const char* kFindPasteboardName = "QorFindPboard";

// An owner that provides declared data lazily. Owners are held weakly; one that is
// gone, or throws, leaves the type absent. Owners that are plain objects hear
// "pasteboardChangedOwner:" through the class table instead.
class PasteboardOwner {
public:
    virtual ~PasteboardOwner() = default;
    // Answers by SetData (or SetString, SetPropertyList) for the type.
    virtual void ProvideDataForType(Pasteboard& pasteboard, const std::string& type) = 0;
    // Another writer took the pasteboard over.
    virtual void PasteboardChangedOwner(Pasteboard&) {}
};

// What another program put on the desktop's clipboard (or dragged in), by MIME type.
class ForeignContents {
public:
    virtual ~ForeignContents() = default;
    virtual std::vector<std::string> MimeTypes() const = 0;
    // Asked first, so that data beyond the cap is never copied in.
    virtual std::size_t SizeOfMimeType(const std::string& mime) = 0;
    // Nothing when the data is gone.
    virtual std::optional<std::vector<uint8_t>> DataForMimeType(const std::string& mime) = 0;
};

class PasteboardItem : public Foundation::Object {
    QOR_OBJECT(PasteboardItem, Foundation::Object)
public:
    // In the order they were set.
    std::vector<std::string> Types() const;
    // False (and a log line) beyond kMaxPasteboardDataBytes.
    bool SetData(std::vector<uint8_t> data, const std::string& type);
    bool SetString(const std::string& utf8, const std::string& type);
    // Property lists only (no objects); false otherwise.
    bool SetPropertyList(const Foundation::Value& list, const std::string& type);
    std::optional<std::vector<uint8_t>> DataForType(const std::string& type);
    // Bytes that are not UTF-8 read as U+FFFD.
    std::optional<std::string> StringForType(const std::string& type);
    std::optional<Foundation::Value> PropertyListForType(const std::string& type);
    // The first of `types` the item has; empty when none.
    std::string AvailableTypeFromArray(const std::vector<std::string>& types) const;

private:
    friend class Pasteboard;
    struct Entry {
        std::string type;
        std::optional<std::vector<uint8_t>> data;
        bool pending = false; // asked of the owner or the foreign contents on first read
    };
    Entry* Find(const std::string& type);
    const Entry* Find(const std::string& type) const;
    void Provide(Entry& entry);

    std::vector<Entry> m_entries;
    std::weak_ptr<Pasteboard> m_pasteboard;
};

class Pasteboard : public Foundation::Object {
    QOR_OBJECT(Pasteboard, Foundation::Object)
public:
    static Pasteboard& General();
    // The pasteboard of a name, made on first use and kept until released.
    static std::shared_ptr<Pasteboard> WithName(const std::string& name);
    static std::shared_ptr<Pasteboard> WithUniqueName();
    // Forgets the name; holders keep the object.
    void ReleaseGlobally();
    const std::string& Name() const { return m_name; }

    int64_t ChangeCount() const { return m_changeCount; }
    // Both answer the new change count; the previous owner hears it lost the pasteboard.
    int64_t ClearContents();
    int64_t DeclareTypes(const std::vector<std::string>& types, const std::shared_ptr<Foundation::Object>& owner);
    // More declared types on the first item, the owner providing them.
    int64_t AddTypes(const std::vector<std::string>& types, const std::shared_ptr<Foundation::Object>& owner);
    // Replaces the items (after a clear).
    bool WriteItems(const std::vector<std::shared_ptr<PasteboardItem>>& items);
    // One item per URL with its public.file-url text.
    bool WriteFileUrls(const std::vector<Foundation::Url>& urls);

    // On the first item (made when there is none).
    bool SetData(std::vector<uint8_t> data, const std::string& type);
    bool SetString(const std::string& utf8, const std::string& type = kPasteboardTypeString);
    bool SetPropertyList(const Foundation::Value& list, const std::string& type);

    // The first item's types, and those of file URLs when items hold them.
    std::vector<std::string> Types() const;
    std::string AvailableTypeFromArray(const std::vector<std::string>& types) const;
    // The first item that has the type; the file types read from all items: file URL and
    // URL as the first URL's text, file names as an array of paths.
    std::optional<std::vector<uint8_t>> DataForType(const std::string& type);
    std::optional<std::string> StringForType(const std::string& type = kPasteboardTypeString);
    std::optional<Foundation::Value> PropertyListForType(const std::string& type);
    const std::vector<std::shared_ptr<PasteboardItem>>& Items() const { return m_items; }
    // Every item's file URL, in order.
    std::vector<Foundation::Url> FileUrls();

    // Backends: contents another program put on the desktop replace the model's (the
    // change count rises; data is fetched when read, bounded; URI lists become items).
    void TakeForeignContents(const std::shared_ptr<ForeignContents>& contents);
    bool HoldsForeignContents() const { return m_foreign != nullptr; }
    // What the desktop gets: MIME types from the table, and their data (asking the
    // owner now when it has not provided yet).
    std::vector<std::string> DesktopMimeTypes() const;
    std::optional<std::vector<uint8_t>> DesktopDataForMimeType(const std::string& mime);
    // Told after each change of the model's own contents (not of foreign ones).
    void SetChangeHandler(std::function<void(Pasteboard&)> handler) { m_changeHandler = std::move(handler); }

    explicit Pasteboard(std::string name = {}) : m_name(std::move(name)) {}

private:
    friend class PasteboardItem;
    int64_t NewContents(const std::shared_ptr<Foundation::Object>& owner);
    PasteboardItem& FirstItem();
    void Changed();
    void ProvideFromOwner(const std::string& type);
    std::optional<std::vector<uint8_t>> ForeignData(const std::string& mime);

    std::string m_name;
    int64_t m_changeCount = 0;
    std::vector<std::shared_ptr<PasteboardItem>> m_items;
    std::weak_ptr<Foundation::Object> m_owner;
    bool m_hasOwner = false;
    std::shared_ptr<ForeignContents> m_foreign;
    std::function<void(Pasteboard&)> m_changeHandler;
    int m_providing = 0;
};

} // namespace QorPlatform::AppKit
