// Envelope text read as a table of envelopes, then every script line of every envelope
// read into a sequence and the sequence written; any input ends in a result.
#include "Fundamentals/Tokenize.h"
#include "Monogramming/Envelopes/Envelopes.h"
#include "Monogramming/Transforms/ScriptSequence.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace QorSoftware::Lettering::Monogramming;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    EnvelopeData table;
    MemoryStringIterator lines(text.c_str(), text.size());
    AddInINIScripts(table, lines, Envelope::ResType(0));
    for (const auto& envelope : table.envelopes) {
        MonoTransforms::Scripting::ScriptSequence sequence;
        for (const std::wstring& line : QorSoftware::Tokenize(envelope->script, std::wstring(L"\n"), false))
            if (!sequence.Read(line))
                break;
        std::vector<std::wstring> written;
        sequence.Write(written);
    }
    return 0;
}
