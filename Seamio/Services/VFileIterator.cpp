/*
 * Copies an entry name into a fixed buffer; 300 characters keep 255.
 */
#include "Seamio/Services/VFileIterator.h"

#include <cstring>

void VFileIterator::setCurrentName(const char* name)
{
    std::size_t n = std::strlen(name);
    if (n > kNameCapacity - 1) n = kNameCapacity - 1;
    std::memcpy(m_fileName, name, n);
    m_fileName[n] = 0;
}
