#pragma once
// Helpers of the XML form's tests.
#include <cstdlib>
#include <fstream>
#include <string>

#include "Seamio/Xml/XMLHelper.h"

namespace xmltest {
// Splits a written document into the rows a reader gets (without line ends).
inline void LoadRows(XMLHelper& xml, const std::string& document)
{
    xml.ClearRows();
    std::size_t start = 0;
    for (std::size_t nl; (nl = document.find('\n', start)) != std::string::npos; start = nl + 1)
        xml.AddRow(OMString(document.substr(start, nl - start)));
}

// With SEAMIO_FUZZ_SEEDS naming a folder, the documents a test wrote become
// seeds of the XML document fuzzer.
inline void Seed(const std::string& name, const std::string& document)
{
    const char* folder = std::getenv("SEAMIO_FUZZ_SEEDS");
    if (!folder || !*folder) return;
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << document;
}
} // namespace xmltest
