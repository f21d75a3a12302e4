#pragma once
// Helpers of the XML form's tests.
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
} // namespace xmltest
