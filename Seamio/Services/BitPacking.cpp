#include "Seamio/Services/BitPacking.h"

#include <cstring>

bool checkIfBitSet(unsigned char value, unsigned char mask) { return (value & mask) == mask; }
unsigned char setBit(unsigned char value, unsigned char mask) { return static_cast<unsigned char>(value | mask); }
unsigned char clearBit(unsigned char value, unsigned char mask) { return static_cast<unsigned char>(value & ~mask); }
unsigned char toggleBit(unsigned char value, unsigned char mask) { return static_cast<unsigned char>(value ^ mask); }

const char* boolToString(int flag) { return flag ? "TRUE" : "FALSE"; }

int stringToBool(char* text, int& value)
{
    if (!text) return 0;
    static const struct {
        const char* text;
        int value;
    } kForms[] = {{"TRUE", 1}, {"FALSE", 0}, {"true", 1}, {"false", 0}};
    for (const auto& form : kForms) {
        if (std::strcmp(text, form.text) == 0) {
            value = form.value;
            return 1;
        }
    }
    return 0;
}

unsigned char* varpackUINT8(unsigned char* buffer, unsigned char v)
{
    *buffer++ = v;
    return buffer;
}

unsigned char* varpackUINT16(unsigned char* buffer, unsigned short v)
{
    *buffer++ = static_cast<unsigned char>(v >> 8);
    *buffer++ = static_cast<unsigned char>(v);
    return buffer;
}

unsigned char* varpackUINT24(unsigned char* buffer, unsigned int v)
{
    *buffer++ = static_cast<unsigned char>(v >> 16);
    *buffer++ = static_cast<unsigned char>(v >> 8);
    *buffer++ = static_cast<unsigned char>(v);
    return buffer;
}

unsigned char* varpackUINT32(unsigned char* buffer, unsigned int v)
{
    *buffer++ = static_cast<unsigned char>(v >> 24);
    *buffer++ = static_cast<unsigned char>(v >> 16);
    *buffer++ = static_cast<unsigned char>(v >> 8);
    *buffer++ = static_cast<unsigned char>(v);
    return buffer;
}

unsigned char* varpackUnicode(unsigned char* buffer, unsigned short const* text, int size)
{
    if (size == 0) return buffer;
    int n = size / 2 - 1;
    for (int i = 0; i < n && text[i] != 0; ++i) buffer = varpackUINT16(buffer, text[i]);
    return varpackUINT16(buffer, 0);
}

unsigned char* varunpackUINT8(unsigned char* buffer, unsigned char* v)
{
    *v = *buffer++;
    return buffer;
}

unsigned char* varunpackUINT16(unsigned char* buffer, unsigned short* v)
{
    *v = static_cast<unsigned short>((buffer[0] << 8) | buffer[1]);
    return buffer + 2;
}

unsigned char* varunpackUINT24(unsigned char* buffer, unsigned int* v)
{
    *v = (static_cast<unsigned int>(buffer[0]) << 16) | (static_cast<unsigned int>(buffer[1]) << 8) | buffer[2];
    return buffer + 3;
}

unsigned char* varunpackUINT32(unsigned char* buffer, unsigned int* v)
{
    *v = (static_cast<unsigned int>(buffer[0]) << 24) | (static_cast<unsigned int>(buffer[1]) << 16) |
         (static_cast<unsigned int>(buffer[2]) << 8) | buffer[3];
    return buffer + 4;
}

unsigned char* varunpackUnicode(unsigned char* buffer, unsigned short* text, int size)
{
    if (size == 0) return buffer;
    int n = size / 2 - 1;
    for (int i = 0; i < n; ++i) buffer = varunpackUINT16(buffer, &text[i]);
    text[n] = 0;
    return buffer;
}
