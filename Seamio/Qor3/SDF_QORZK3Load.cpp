/*
 * Supplies the embroidery-font specifics (factory, record types, newest version) to the shared
 * readFont routine and offers its result through either font interface.
 */
#include "Seamio/Qor3/SDF_QORZK3Load.h"

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDEmbFontFactory.h"
#include "Seamio/Interfaces/ifcSDFontCreate.h"

namespace {
// Both versions of the root record read alike.
constexpr std::uint8_t kNewestFontVersion = 1;
} // namespace

bool SDF_QORZK3Load::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".zk3"}); }

bool SDF_QORZK3Load::Load(ifcVFile* file, ifcSDFontCreate*& font)
{
    auto make = []() -> ifcSDFontCreate* {
        ifcSDEmbFontFactory* factory = ifcSDEmbFontFactory::Instance();
        return factory ? factory->Create() : nullptr;
    };
    ifcSDFontCreate* read = readFont(file, make, SD_TYPE_FONT_EMB, kNewestFontVersion, SD_TYPE_FONTCHAR_EMB, true);
    // The caller's pointer is replaced only after readFont has returned a font.
    if (!read) return false;
    font = read;
    return true;
}

bool SDF_QORZK3Load::Load(ifcVFile* file, ifcSDFont*& font)
{
    // The other overload leaves its slot alone on failure, so starting from null is what puts null
    // in the caller's slot.
    ifcSDFontCreate* read = nullptr;
    const bool ok = Load(file, read);
    font = read;
    return ok;
}

bool SDF_QORZK3Load::readUNICODE_VEC(ifcVFile*& file, std::vector<unsigned short>& text)
{
    return readUnits(file, text, true);
}
