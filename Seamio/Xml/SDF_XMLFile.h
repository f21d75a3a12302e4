#pragma once
// Carries a pattern document between a file and the XML line writer and reader.
#include <cstdint>
#include <vector>

#include "Seamio/Framework/OMString.h"

class ifcVFile;

class SDF_XMLFile {
public:
    // Documents beyond this size are refused before anything is read.
    static constexpr std::uint32_t kMaxDocumentSize = 256u * 1024u * 1024u;

    SDF_XMLFile() = default;
    virtual ~SDF_XMLFile() = default;

    void SetString(OMString text) { m_text = std::move(text); }
    void GetString(OMString& text) const { text = m_text; }

    // Writes the document's bytes as held; false when the file took fewer.
    bool Serialize(ifcVFile* file);
    // Appends the file's lines, from the current position on, to the rows
    // (a line feed ends a row and is dropped; bytes after the last one are not
    // kept). The row count, or -1 when a read failed before the end of the
    // file or the file is larger than a document may be.
    int Deserialize(ifcVFile* file, std::vector<OMString>& rows);

private:
    OMString m_text;
};
