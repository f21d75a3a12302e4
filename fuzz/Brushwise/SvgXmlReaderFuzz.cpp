// Any bytes through the SVG pull reader: creation fails or gives a reader whose walk
// balances every element, ends with 1 and keeps answering 1.
#include "Brushwise/Draw/IO/XmlReader.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware;

// Walks the whole input once, counting open elements, and traps as soon as the reader breaks one
// of its promises.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<Xml::IXmlReader> reader;
    const std::int32_t r = Xml::CreateXmlReaderOnBytes(reader, data, size);
    if (r != Xml::kXmlReaderOk) {
        // A failure must be this one code and must leave the pointer empty.
        if (r != Xml::kXmlReaderFailed || reader)
            __builtin_trap();
        return 0;
    }
    if (!reader->GetXmlDeclarationAttributes())
        __builtin_trap();
    long depth = 0;
    std::size_t steps = 0;
    for (;;) {
        Xml::XmlNodeType type = Xml::XmlNodeType(0);
        const std::int32_t step = reader->Read(&type);
        if (step == Xml::kXmlReaderNoMoreNodes)
            break;
        // The step limit turns an endless walk into a trap: 4 bytes allow 10 reads.
        if (step != Xml::kXmlReaderOk || ++steps > 2 * size + 2)
            __builtin_trap();
        if (type == Xml::Element) {
            ++depth;
            for (const auto& a : Brushwise::ReadAttributes(reader.get()))
                if (!a.value || a.name.localName.empty())
                    __builtin_trap();
            reader->GetValue();
        } else if (type == Xml::EndElement && --depth < 0) {
            __builtin_trap();
        }
    }
    // Once at the end, the reader must take a null type pointer and have no element name.
    if (depth != 0 || reader->Read(nullptr) != Xml::kXmlReaderNoMoreNodes || reader->GetElementName())
        __builtin_trap();
    return 0;
}
