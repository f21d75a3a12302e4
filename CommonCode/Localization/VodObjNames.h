#pragma once
// The names the film strip shows for the object types of the edit-object model.
#include <cstdint>
#include <memory>
#include <string>

namespace QorSoftware::Localization {

class IVodObjNames {
public:
    virtual ~IVodObjNames();
    // The type's name in UTF-8 ("???" for an unknown type), with the '&' mnemonic
    // markers removed when asked, and " Appliqué" appended for appliqué objects.
    virtual std::string GetNameUtf8(int32_t objectType, bool applique, bool removeMnemonics) const = 0;
};

class CVodObjNames : public IVodObjNames {
public:
    std::string GetNameUtf8(int32_t objectType, bool applique, bool removeMnemonics) const override;
};

std::unique_ptr<IVodObjNames> MakeVodObjNames_OS();
std::unique_ptr<IVodObjNames> MakeVodObjNames_English();

} // namespace QorSoftware::Localization
