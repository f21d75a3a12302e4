/*
 * Declares a thread as a set of describing values plus an indexed list of colours. Colours are
 * counted with GetNumberOfColours, reached by index, and removed singly or all together.
 */
#pragma once
// A thread of a pattern or colour block; getters and setters return 0.

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDTypes.h"

class ifcSDThreadColour;

class ifcSDThread {
public:
    virtual ~ifcSDThread() = default;
    // Takes no colour value, so the new entry gets its RGB and variegation through the object that
    // GetThreadColour returns.
    virtual int AddThreadColour() = 0;
    virtual ifcSDThread* Clone() = 0;
    virtual int DeleteAllThreadColours() = 0;
    virtual int GetManufacturer(OMString& manufacturer) = 0;
    virtual int GetMaterialType(unsigned char& type) = 0;
    virtual int GetNickname(OMString& nickname) = 0;
    virtual unsigned short GetNumberOfColours() = 0;
    virtual int GetSerialNr(OMString& serial) = 0;
    virtual ifcSDThreadColour* GetThreadColour(unsigned short index) = 0;
    virtual int GetThreadWeight(unsigned char& weight) = 0;
    virtual int GetVariegationBlend(unsigned char& blend) = 0;
    virtual int SetManufacturer(OMString manufacturer) = 0;
    virtual int SetMaterialType(unsigned char type) = 0;
    virtual int SetNickname(OMString nickname) = 0;
    virtual int SetSerialNr(OMString serial) = 0;
    virtual int SetThreadWeight(unsigned char weight) = 0;
    virtual int SetVariegationBlend(unsigned char blend) = 0;
    // Declared apart from operator==, so an implementation has to keep the two answers opposite
    // itself.
    virtual int operator!=(ifcSDThread const& other) const = 0;
    virtual int operator==(ifcSDThread const& other) const = 0;
    // 0 when the colour at index was removed, 4 when there is none.
    virtual int DeleteThreadColour(unsigned short index) = 0;
};
