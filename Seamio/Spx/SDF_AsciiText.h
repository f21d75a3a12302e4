#pragma once
// An 8-bit text on file, with or without a u16 count in front.
#include <cstdint>

#include "Seamio/Framework/OMString.h"

class ifcVFile;

class SDF_AsciiText {
public:
    SDF_AsciiText() = default;
    virtual ~SDF_AsciiText() = default;

    void SetString(const OMString& text) { m_text = text; }
    SDF_AsciiText& operator=(const OMString& text)
    {
        m_text = text;
        return *this;
    }
    void GetString(OMString& out) const { out = m_text; }
    const char* c_str() const { return m_text.GetBuffer(); }

    // With countFlag 1 the u16 count goes first.
    bool Serialize(ifcVFile* file, int countFlag) const;
    bool Deserialize(ifcVFile* file);
    // Zero bytes are dropped; a file that ends early keeps what was read.
    bool Deserialize(ifcVFile* file, std::uint16_t count);

private:
    OMString m_text;
};
