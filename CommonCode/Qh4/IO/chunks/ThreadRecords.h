/*
 * Plain data for a thread, and a small class hierarchy for the special effect it may have. Thread
 * sees its effect only through the abstract base; a template between the base and the concrete
 * effects implements cloning and comparing with each effect's own copy constructor and operator==.
 * Two of the effects contain a Thread in turn, so copying, comparing and destroying can recurse.
 */
#pragma once
// The thread record of a colour block and the colour effects a thread may carry. A
// thread owns its effect; copies get their own clone.
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {

// Declared ahead because the two types need each other: Thread points to an effect, and some
// effects hold a Thread by value, which requires Thread to be complete first.
class ColourEffect;

struct VariegationThread {
    Qh4Rgb colour;
    uint16_t length = 0;
    friend bool operator==(const VariegationThread&, const VariegationThread&) = default;
};

struct Thread {
    Thread();
    Thread(const Thread& other);
    Thread(Thread&&) noexcept;
    Thread& operator=(const Thread& other);
    Thread& operator=(Thread&&) noexcept;
    ~Thread();

    std::string Manufacturer;
    std::string Identifier;
    std::string Name;
    uint8_t MaterialType = 0;
    uint8_t Weight = 0;
    Qh4Rgb PrimaryColour;
    // Stored, like IsBlended, only when variegation is not empty, yet operator== compares both in
    // any case. A thread without variegation equals its re-read self only if both are 0.
    uint16_t PrimaryColourLength = 0;
    uint8_t IsBlended = 0;
    std::vector<VariegationThread> variegation; // at most 255
    std::unique_ptr<ColourEffect> colourEffect;
};

// Field-by-field, effects included.
bool operator==(const Thread& a, const Thread& b);

class ColourEffect {
public:
    // Virtual because Thread deletes its effect through a pointer to this base.
    virtual ~ColourEffect() = default;
    virtual std::unique_ptr<ColourEffect> Clone() const = 0;
    virtual bool Equals(const ColourEffect& other) const = 0;
};

// An effect derives from this template with itself as the argument; the static casts below are
// valid only under that rule.
template <class Derived>
class ColourEffectOf : public ColourEffect {
public:
    std::unique_ptr<ColourEffect> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool Equals(const ColourEffect& other) const override
    {
        // Gives null for another kind of effect, so a PuffyFoam of Height 4 does not equal a
        // WingNeedle of Width 4.
        auto* o = dynamic_cast<const Derived*>(&other);
        return o && *o == static_cast<const Derived&>(*this);
    }
};

struct PuffyFoam : ColourEffectOf<PuffyFoam> {
    uint16_t Height = 0;
    // Written out because a defaulted comparison would include the base class, which has no
    // operator==, and would be deleted. A new field must be added here by hand; the same holds for
    // the effects below.
    friend bool operator==(const PuffyFoam& a, const PuffyFoam& b) { return a.Height == b.Height; }
};
struct CordingAndRibbon : ColourEffectOf<CordingAndRibbon> {
    uint16_t MaterialType = 0;
    uint16_t Width = 0;
    friend bool operator==(const CordingAndRibbon& a, const CordingAndRibbon& b)
    {
        return a.MaterialType == b.MaterialType && a.Width == b.Width;
    }
};
struct TwinNeedle : ColourEffectOf<TwinNeedle> {
    uint16_t Width = 0;
    // Held by value, so cloning this effect also clones the inner thread's effect.
    Thread thread;
    friend bool operator==(const TwinNeedle& a, const TwinNeedle& b)
    {
        return a.Width == b.Width && a.thread == b.thread;
    }
};
struct DualNeedle : ColourEffectOf<DualNeedle> {
    Thread thread;
    friend bool operator==(const DualNeedle& a, const DualNeedle& b) { return a.thread == b.thread; }
};
struct WingNeedle : ColourEffectOf<WingNeedle> {
    uint16_t Width = 0;
    friend bool operator==(const WingNeedle& a, const WingNeedle& b) { return a.Width == b.Width; }
};
struct FeltingNeedle : ColourEffectOf<FeltingNeedle> {
    Qh4Rgb colour;
    friend bool operator==(const FeltingNeedle& a, const FeltingNeedle& b) { return a.colour == b.colour; }
};
struct CutworkNeedle : ColourEffectOf<CutworkNeedle> {
    uint8_t Type = 0;
    friend bool operator==(const CutworkNeedle& a, const CutworkNeedle& b) { return a.Type == b.Type; }
};

} // namespace QorSoftware::libQh4
