#include "Seamio/Qor3/SDF_QOR3FontSave.h"

#include <limits>

#include "Seamio/Interfaces/ifcSDFont.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"
#include "Seamio/Services/ifcVFile.h"

bool SDF_QOR3FontSave::WriteUNICODE_VEC(ifcVFile* file, const std::vector<unsigned short>& text)
{
    if (!file || text.size() > std::numeric_limits<std::uint16_t>::max()) return false;
    if (file->Write(static_cast<unsigned short>(text.size())) != 2) return false;
    for (unsigned short unit : text)
        if (file->Write(unit) != 2) return false;
    return true;
}

bool SDF_QOR3FontSave::WriteFontHeaderInfo(ifcVFile* file, ifcSDFont* font)
{
    if (!file || !font) return false;
    std::vector<unsigned short> name;
    if (!font->GetFontName(name) || !WriteUNICODE_VEC(file, name)) return false;

    OMString charSet;
    if (!font->GetCharSet(charSet)) return false;
    const unsigned length = static_cast<unsigned>(charSet.GetLength());
    if (length > std::numeric_limits<std::uint8_t>::max()) return false;
    if (file->Write(static_cast<unsigned char>(length)) != 1) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(charSet.GetBuffer()));
    if (length && file->Write(bytes, length) != length) return false;

    unsigned short size = 0;
    unsigned char style = 0;
    if (!font->GetSize(size) || file->Write(size) != 2) return false;
    if (!font->GetFontStyle(style) || file->Write(style) != 1) return false;

    ifcSDFontUniqueVal id;
    if (!font->GetFontUniqueValue(id)) return false;
    for (unsigned int u : {id.getUnique1(), id.getUnique2(), id.getUnique3(), id.getUnique4()})
        if (file->Write(u) != 4) return false;

    unsigned short height = 0;
    unsigned short width = 0;
    if (!font->GetMaxHeight(height) || file->Write(height) != 2) return false;
    return font->GetMaxWidth(width) && file->Write(width) == 2;
}
