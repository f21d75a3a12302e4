// Any bytes, as a message of the session channel: a record or none, never a crash;
// a record forms back into the same leading bytes.
#include "Fundamentals/IPC/GenericIPCMessage.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

using namespace QorSoftware::IPC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MessageBytes bytes(data, data + size);
    const auto record = ParseInstigatorEditorMessage<BwdEditName>(bytes);
    if (record) {
        const MessageBytes formed = FormInstigatorEditorMessage(*record);
        if (formed.size() > bytes.size() || !std::equal(formed.begin(), formed.end(), bytes.begin()))
            std::abort();
    }
    return 0;
}
