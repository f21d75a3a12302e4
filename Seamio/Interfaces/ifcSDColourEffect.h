#pragma once
// A thread colour effect. The library holds no implementation of its own; a
// colour block keeps a clone of the effect it is given, asks it for its thread
// material and hands it out in serialised form.

#include "Seamio/Interfaces/SDTypes.h"

// The serialised form of an effect: its size in bytes, then the bytes.
class ifcSDColourEffectSerialization {
public:
    virtual ~ifcSDColourEffectSerialization() = default;
    virtual void GetSize(unsigned int& size) const = 0;
    // Writes at most size bytes into buffer; the number written.
    virtual unsigned int Write(unsigned char* buffer, unsigned int size) const = 0;
};

class QORColourEffect;

class ifcSDColourEffect {
public:
    virtual ~ifcSDColourEffect() = default;
    // A new effect, owned by the caller.
    virtual ifcSDColourEffect* Clone() const = 0;
    // A new serialised form, owned by the caller; null when there is none.
    virtual ifcSDColourEffectSerialization* CreateSerialization() const = 0;
    virtual unsigned char GetMaterialType() const = 0;
    // The native effect behind this one, not owned; null when there is none.
    virtual QORColourEffect* GetNativeColourEffect() { return nullptr; }
};
