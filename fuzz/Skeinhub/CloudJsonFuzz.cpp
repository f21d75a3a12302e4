// Bytes as a cloud answer: parsed into nodes that are walked whole, and read as a
// machine list. Readers never throw out of the list call and never keep an offline
// machine.
#include "Skeinhub/CloudJson.h"
#include "Skeinhub/Machines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace QorSoftware::Skeinhub;

std::size_t Walk(const IJsonNode& node, int depth)
{
    if (depth > 200)
        std::abort(); // the parser bounds nesting well below this
    std::size_t seen = node.string().size();
    for (std::uint32_t i = 0; i < node.array_size(); ++i)
        seen += Walk(*node[i], depth + 1);
    (void)check_embedded_embroidery(node);
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const SharedJsonNode root = TryParseJson(text)) {
        Walk(*root, 0);
        for (const char* key : {"a", "a.b", "session_token", "result.sequence-number"})
            if (root->has(key))
                (void)(*root)[key]->string();
    }
    const auto list = ReadMachineListAnswer(text);
    for (const auto& m : list.value)
        if (m.online != 1 || !m.capabilities)
            std::abort();
    return 0;
}
