#pragma once
// Writing ".qorres" descriptors for items the suite makes itself, changing a font's
// recommended size range in place, and ordering item lists for display.
#include "Fundamentals/Json/JsonWriter.h"
#include "Fundamentals/QorResources/QorResourceItem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::QorResources {

enum ESort : int32_t {
    ByPath = 0,
};

// Writes displayName (as "en"), UUID, type (left out outside 0 to 8), associatedFiles
// (left out when empty) and whatever the callback adds inside the descriptor. Every
// text is escaped. The file is replaced atomically; false when it cannot be written.
bool MakeQorResourceFile(const std::wstring& path, const std::string& displayName, const std::string& uuid,
                         KnownTypes type, const std::map<std::string, std::string>& associatedFiles,
                         const std::function<void(Json::Writer&)>& callback);

// The text MakeQorResourceFile writes, for a caller that puts it in place itself.
std::string MakeQorResourceText(const std::string& displayName, const std::string& uuid, KnownTypes type,
                                const std::map<std::string, std::string>& associatedFiles,
                                const std::function<void(Json::Writer&)>& callback);

// The descriptor text with "minimumSize" and "maximumSize" set (added when missing);
// empty when the text is not a descriptor.
std::string ChangeQorResFontSizeText(const std::string& text, const std::string& minimumSize,
                                     const std::string& maximumSize);

// Sets "minimumSize" and "maximumSize" of the descriptor (adding them when missing) and
// writes the file back; false on any failure, which leaves the file as it was.
bool ChangeQorResFontSizeValues(const std::wstring& path, const std::string& minimumSize,
                                const std::string& maximumSize);

// ByPath: by path with ASCII letters folded, equal paths keeping their order, empty
// entries first. Any other order leaves the list as it is.
void SortItems(std::vector<std::unique_ptr<IItem>>& items, ESort order);

} // namespace QorSoftware::QorResources
