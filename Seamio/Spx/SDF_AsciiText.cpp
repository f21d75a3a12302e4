#include "Seamio/Spx/SDF_AsciiText.h"

#include "Seamio/Services/ifcVFile.h"

bool SDF_AsciiText::Serialize(ifcVFile* file, int countFlag) const
{
    if (!file) return false;
    const auto length = static_cast<unsigned short>(m_text.GetLength());
    if (countFlag == 1 && file->Write(length) != 2) return false;
    if (length == 0) return true;
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(m_text.GetBuffer()));
    return file->Write(bytes, length) == length;
}

bool SDF_AsciiText::Deserialize(ifcVFile* file)
{
    if (!file) return false;
    unsigned short count = 0;
    if (file->Read(count) != 2) return false;
    return Deserialize(file, count);
}

bool SDF_AsciiText::Deserialize(ifcVFile* file, std::uint16_t count)
{
    if (!file) return false;
    m_text.Empty();
    for (unsigned i = 0; i < count; ++i) {
        unsigned char c = 0;
        if (file->Read(c) != 1) break;
        if (c) m_text += static_cast<char>(c);
    }
    return true;
}
