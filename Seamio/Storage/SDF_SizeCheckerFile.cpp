#include "Seamio/Storage/SDF_SizeCheckerFile.h"

#include "Seamio/Framework/LogError.h"

unsigned short SDF_SizeCheckerFile::Seek(int offset, unsigned short origin)
{
    switch (origin) {
    case 0:
        m_position += static_cast<unsigned int>(offset);
        return 0;
    case 1:
        m_position = offset < 0 ? 0u : static_cast<unsigned int>(offset);
        return 0;
    case 2:
        LogError("SDF_SizeCheckerFile", 121, "seek END not supported");
        return 4;
    default:
        return 0;
    }
}
