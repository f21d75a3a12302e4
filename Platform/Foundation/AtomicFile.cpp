/*
 * Writes one file as a save transaction with a single staged entry; the text overload only views
 * its characters as bytes and passes them on.
 */
#include "Platform/Foundation/AtomicFile.h"

#include "Platform/Foundation/SaveTransaction.h"

namespace QorPlatform::Foundation {

bool WriteFileAtomically(const std::string& utf8Path, std::span<const std::uint8_t> bytes, FileAccess access)
{
    SaveTransaction save;
    // Comes before Stage so that the restriction holds from creation.
    if (access == FileAccess::OwnerOnly)
        save.KeepPrivate();
    return save.Stage(utf8Path, bytes) && save.Commit();
}

bool WriteFileAtomically(const std::string& utf8Path, std::string_view bytes, FileAccess access)
{
    return WriteFileAtomically(
        utf8Path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), access);
}

} // namespace QorPlatform::Foundation
