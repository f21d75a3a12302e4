// Keyed archives as the clipboard and drags bring them: the value graph, and objects
// read only as the allowed classes (index sets and paths with plain values).
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/KeyedArchive.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorPlatform::Foundation;
    RegisterClass<IndexSet>();
    RegisterClass<IndexPath>();
    const std::span<const uint8_t> bytes(data, size);
    (void)UnarchivedRootObject(bytes);
    AllowedClasses allowed = PropertyListClasses();
    allowed.push_back(kValueClassName);
    allowed.push_back(kColourClassName);
    allowed.push_back("IndexSet");
    allowed.push_back("IndexPath");
    std::string error;
    const auto value = UnarchivedObjectOfClasses(allowed, bytes, &error);
    if (!value && error.empty())
        __builtin_trap(); // a refusal always says why
    if (value) {
        // What was read writes again.
        if (!KeyedArchiver::ArchivedData(*value))
            __builtin_trap();
    }
    return 0;
}
