#pragma once
// Mask tests on command bytes, the text form of booleans, and big-endian integers
// and 16-bit strings in fixed-size fields. The caller owns every buffer and
// guarantees that it holds the bytes touched.

bool checkIfBitSet(unsigned char value, unsigned char mask);
unsigned char setBit(unsigned char value, unsigned char mask);
unsigned char clearBit(unsigned char value, unsigned char mask);
unsigned char toggleBit(unsigned char value, unsigned char mask);

const char* boolToString(int flag);
int stringToBool(char* text, int& value);

unsigned char* varpackUINT8(unsigned char* buffer, unsigned char v);
unsigned char* varpackUINT16(unsigned char* buffer, unsigned short v);
unsigned char* varpackUINT24(unsigned char* buffer, unsigned int v);
unsigned char* varpackUINT32(unsigned char* buffer, unsigned int v);
// Writes at most size / 2 - 1 code units and a zero unit.
unsigned char* varpackUnicode(unsigned char* buffer, unsigned short const* text, int size);
unsigned char* varunpackUINT8(unsigned char* buffer, unsigned char* v);
unsigned char* varunpackUINT16(unsigned char* buffer, unsigned short* v);
unsigned char* varunpackUINT24(unsigned char* buffer, unsigned int* v);
unsigned char* varunpackUINT32(unsigned char* buffer, unsigned int* v);
// Reads exactly size / 2 - 1 units, terminates text, and returns the position
// before the field's last two bytes.
unsigned char* varunpackUnicode(unsigned char* buffer, unsigned short* text, int size);
