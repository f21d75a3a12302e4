#include "Qh4/IO/Qh4Stream.h"

#include "Platform/Foundation/AtomicFile.h"

#include <algorithm>
#include <cstring>

namespace QorSoftware::libQh4 {

// ---- AtomicFileStream ---------------------------------------------------------------

bool AtomicFileStream::Commit()
{
    const auto& bytes = Bytes();
    return QorPlatform::Foundation::WriteFileAtomically(m_target, bytes);
}

} // namespace QorSoftware::libQh4
