#include "Platform/Foundation/AtomicFile.h"

#include "Platform/Foundation/SaveTransaction.h"

namespace QorPlatform::Foundation {

bool WriteFileAtomically(const std::string& utf8Path, std::span<const std::uint8_t> bytes)
{
    SaveTransaction save;
    return save.Stage(utf8Path, bytes) && save.Commit();
}

bool WriteFileAtomically(const std::string& utf8Path, std::string_view bytes)
{
    SaveTransaction save;
    return save.Stage(utf8Path, bytes) && save.Commit();
}

} // namespace QorPlatform::Foundation
