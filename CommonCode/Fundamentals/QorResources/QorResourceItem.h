#pragma once
// Resource items: ".qorres" JSON descriptors that name an installed piece of content
// (font, background, bead, super design, frame ...), give it a UUID and a kind, and
// list the files that belong to it, which lie in the descriptor's folder or below.
#include "Fundamentals/Json/JsonNode.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Json {

// A member name or a number; unassigned by default.
struct ItemKey {
    static constexpr int64_t kNoNumber = static_cast<int64_t>(0xBADCF00DBADCF00DULL);

    ItemKey() = default;
    ItemKey(const char* text) : name(text ? text : "") {}
    ItemKey(std::string text) : name(std::move(text)) {}
    explicit ItemKey(int64_t value) : number(value) {}

    bool assigned() const { return !name.empty() || number != kNoNumber; }
    // The name, else the number's decimal text; std::runtime_error
    // "Using unassigned ItemKey value" when neither is set.
    std::string str() const;

    std::string name;
    int64_t number = kNoNumber;
};

} // namespace QorSoftware::Json

namespace QorSoftware::QorResources {

enum KnownTypes : int32_t {
    Any = -2,
    Unknown = -1,
    FabricBackground = 0,
    GarmentBackground = 1,
    Bead = 2,
    SuperDesign = 3,
    QuiltBlockBackground = 4,
    Font = 5,
    Frame = 6,
    Flourish = 7,
    ProjectInTheHoop = 8,
};

// The descriptor text of a kind 0 to 8; empty for any other value.
std::string KnownTypeString(KnownTypes type);

class IItem {
public:
    // A key or value is missing; carries nothing.
    class NotFoundException : public std::exception {
    public:
        const char* what() const noexcept override { return "resource item value not found"; }
    };

    using AssociatedFiles = std::vector<std::pair<std::string, std::string>>;

    virtual ~IItem();
    // The descriptor object (the member "qorres"); empty when the file was unreadable.
    virtual const Json::CShNode& GetJsonNode() const = 0;
    // The folder, a "/" unless it ends in a separator, the name; backslashes become "/".
    virtual std::string JoinPath(const std::string& fileName) const = 0;
    virtual std::string GetFolder() const = 0;
    // The text of a language-keyed member: the language asked for (ASCII case ignored),
    // else the "en" text, else the first non-empty one in file order; empty on any failure.
    virtual std::string GetLocalizedValue(const std::string& language, const std::string& member) const = 0;
    virtual std::string GetDisplayName(const std::string& language) const = 0;
    // Empty when missing; never raises.
    virtual std::string GetSource() const = 0;
    // NotFoundException when missing.
    virtual std::string GetType() const = 0;
    virtual std::string GetUUID() const = 0;
    virtual std::string GetPath() const = 0;
    // Unknown when the type is missing or not one of the kind texts (case-sensitive).
    virtual KnownTypes GetKnownType() const = 0;
    // True when every associated file can be read (also when there are none).
    virtual bool AssociatedFilesPresent() const = 0;
    // (key, file name) in file order.
    virtual AssociatedFiles GetAssociatedFiles() const = 0;
    // The full path of the associated file; NotFoundException when missing, or when its
    // name would leave the item's folder (absolute, or with a ".." step).
    virtual std::wstring GetAssociatedFilePath(Json::ItemKey key) const = 0;
    virtual double GetFloat(Json::ItemKey key, Json::ItemKey subKey = {}) const = 0;
    virtual int32_t GetInt(Json::ItemKey key, Json::ItemKey subKey = {}) const = 0;
    virtual std::string GetString(Json::ItemKey key, Json::ItemKey subKey = {}) const = 0;
    virtual QorSoftware::optional<std::string> GetStringOpt(Json::ItemKey key, Json::ItemKey subKey = {}) const = 0;
};

// Never fails for a missing or malformed file: the item then has no JSON content.
std::unique_ptr<IItem> MakeItemFromPath(const std::wstring& descriptorPath);

// Folder and file name joined with "/" (none after an empty folder); backslashes become "/".
std::wstring JoinFolderFile(const std::wstring& folder, const std::wstring& fileName);

// Whether a descriptor's file name stays inside the item's folder: not absolute and
// without a ".." step (backslashes count as separators).
bool IsContainedFileName(const std::string& fileName);

} // namespace QorSoftware::QorResources
