#include "Platform/AppKit/Pasteboard.h"

namespace QorPlatform::AppKit {

Pasteboard& Pasteboard::General()
{
    static Pasteboard general;
    return general;
}

void Pasteboard::ClearContents()
{
    m_text.reset();
    ++m_changeCount;
}

void Pasteboard::SetString(std::string utf8)
{
    m_text = std::move(utf8);
    ++m_changeCount;
}

} // namespace QorPlatform::AppKit
