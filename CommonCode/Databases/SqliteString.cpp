/*
 * Formats the new text before freeing the old one, so an argument may point into the held text.
 */
#include "Databases/SqliteString.h"

#include <cstdarg>

namespace QorSoftware::Data {

const char* SqliteString::format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char* text = sqlite3_vmprintf(format, args);
    va_end(args);
    sqlite3_free(m_text);
    m_text = text;
    return m_text;
}

} // namespace QorSoftware::Data
