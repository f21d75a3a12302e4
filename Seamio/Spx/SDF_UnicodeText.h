#pragma once
// A text of 16-bit units on file: a u16 byte count, then the units big-endian.
#include <cstdint>
#include <vector>

#include "Seamio/Framework/OMString.h"

class ifcVFile;

class SDF_UnicodeText {
public:
    using Units = std::vector<std::uint16_t>;

    SDF_UnicodeText() = default;
    SDF_UnicodeText(const SDF_UnicodeText&) = default;
    virtual ~SDF_UnicodeText() = default;

    SDF_UnicodeText& operator=(const SDF_UnicodeText&) = default;
    SDF_UnicodeText& operator=(const char* text);
    SDF_UnicodeText& operator=(const OMString& text);
    SDF_UnicodeText& operator=(const std::uint16_t* text);
    SDF_UnicodeText& operator=(const Units& units);
    SDF_UnicodeText& operator+=(std::uint16_t unit);
    SDF_UnicodeText& operator+=(const std::uint16_t* text);
    SDF_UnicodeText& operator+=(const char* text);
    SDF_UnicodeText& operator+=(const SDF_UnicodeText& other);
    bool operator==(const SDF_UnicodeText& other) const { return m_units == other.m_units; }

    void Empty() { m_units.clear(); }
    int GetLength() const { return static_cast<int>(m_units.size()); }
    std::uint16_t GetLetter(int index) const;
    void GetText(Units& out) const;
    void GetText(OMString& out) const;
    Units::iterator Begin() { return m_units.begin(); }
    Units::iterator End() { return m_units.end(); }
    Units::const_iterator constBegin() const { return m_units.cbegin(); }
    Units::const_iterator constEnd() const { return m_units.cend(); }

    // Bytes are widened without sign, so 0x80..0xFF stay Latin-1 letters.
    static std::uint16_t ConvertToUnicode(char c) { return static_cast<unsigned char>(c); }
    static void ConvertToUnicode(const char* text, Units& out);
    static char convertFromUnicode(std::uint16_t unit) { return static_cast<char>(unit & 0xFF); }

    // False when a write fell short; then the file holds a partial text.
    bool Serialize(ifcVFile* file) const;
    bool DeSerialize(ifcVFile* file);
    bool DeSerialize(ifcVFile* file, std::uint16_t byteCount);

private:
    Units m_units;
};
