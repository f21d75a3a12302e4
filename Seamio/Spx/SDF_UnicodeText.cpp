/*
 * Holds a text as one vector of 16-bit units, filled from narrow or 16-bit strings and stored in
 * an ifcVFile behind its byte count. Assignments replace the units, while the += forms and both
 * GetText overloads append to what is there. The one-argument DeSerialize reads the count and
 * leaves the units to the two-argument form, which also serves a caller that already knows the
 * count.
 */
#include "Seamio/Spx/SDF_UnicodeText.h"

#include "Seamio/Services/ifcVFile.h"

SDF_UnicodeText& SDF_UnicodeText::operator=(const char* text)
{
    m_units.clear();
    ConvertToUnicode(text, m_units);
    return *this;
}

SDF_UnicodeText& SDF_UnicodeText::operator=(const OMString& text)
{
    m_units.clear();
    for (char c : text.str()) m_units.push_back(ConvertToUnicode(c));
    return *this;
}

SDF_UnicodeText& SDF_UnicodeText::operator=(const std::uint16_t* text)
{
    m_units.clear();
    return *this += text;
}

SDF_UnicodeText& SDF_UnicodeText::operator=(const Units& units)
{
    m_units = units;
    return *this;
}

SDF_UnicodeText& SDF_UnicodeText::operator+=(std::uint16_t unit)
{
    m_units.push_back(unit);
    return *this;
}

// A null pointer adds nothing, so assigning null leaves an empty text.
SDF_UnicodeText& SDF_UnicodeText::operator+=(const std::uint16_t* text)
{
    for (; text && *text; ++text) m_units.push_back(*text);
    return *this;
}

SDF_UnicodeText& SDF_UnicodeText::operator+=(const char* text)
{
    ConvertToUnicode(text, m_units);
    return *this;
}

SDF_UnicodeText& SDF_UnicodeText::operator+=(const SDF_UnicodeText& other)
{
    m_units.insert(m_units.end(), other.m_units.begin(), other.m_units.end());
    return *this;
}

std::uint16_t SDF_UnicodeText::GetLetter(int index) const
{
    return index >= 0 && index < GetLength() ? m_units[static_cast<std::size_t>(index)] : 0;
}

void SDF_UnicodeText::GetText(Units& out) const { out.insert(out.end(), m_units.begin(), m_units.end()); }

void SDF_UnicodeText::GetText(OMString& out) const
{
    // The low byte alone survives: 0x0141 comes out as 0x41, the letter A.
    for (std::uint16_t u : m_units) out += convertFromUnicode(u);
}

void SDF_UnicodeText::ConvertToUnicode(const char* text, Units& out)
{
    for (; text && *text; ++text) out.push_back(ConvertToUnicode(*text));
}

bool SDF_UnicodeText::Serialize(ifcVFile* file) const
{
    const std::size_t bytes = m_units.size() * 2;
    // The count must fit 16 bits, so the longest text is 32767 units or 65534 bytes; a longer one
    // is refused before anything is written.
    if (!file || bytes > 0xFFFF) return false;
    if (file->Write(static_cast<unsigned short>(bytes)) != 2) return false;
    for (std::uint16_t u : m_units)
        if (file->Write(static_cast<unsigned short>(u)) != 2) return false;
    return true;
}

bool SDF_UnicodeText::DeSerialize(ifcVFile* file)
{
    if (!file) return false;
    unsigned short bytes = 0;
    if (file->Read(bytes) != 2) return false;
    return DeSerialize(file, bytes);
}

bool SDF_UnicodeText::DeSerialize(ifcVFile* file, std::uint16_t byteCount)
{
    if (!file || (byteCount & 1)) return false;
    unsigned int size = 0;
    file->GetSize(size);
    // Summed in 64 bits so that it cannot wrap; a count reaching past the file's end then fails
    // before memory is reserved.
    const unsigned long long end = static_cast<unsigned long long>(file->Tell()) + byteCount;
    if (end > size) return false;
    Units units;
    units.reserve(byteCount / 2);
    for (unsigned i = 0; i < byteCount / 2u; ++i) {
        unsigned short u = 0;
        if (file->Read(u) != 2) return false;
        // Zero units are dropped: a count of 6 holding 0x41, 0, 0x42 gives two letters.
        if (u) units.push_back(u);
    }
    // Replaced only after the last read worked, so a failed call keeps the old text, though the
    // file position may have moved.
    m_units = std::move(units);
    return true;
}
