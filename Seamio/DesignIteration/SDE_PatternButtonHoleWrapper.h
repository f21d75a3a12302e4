/*
 * Presents three interfaces on one object, tied to a pattern wrapper by a plain pointer rather
 * than to any one pattern. That pointer starts null and is set and cleared from outside through
 * the link methods, so it must be set before there is a pattern to ask. A shared mutex, held by
 * counted pointer, comes in with the constructor and can be replaced later.
 */
#pragma once
// The programmable, buttonhole and part faces of a pattern design's current
// pattern. Holds no pattern: every call goes through the pattern wrapper, and
// the slit and repetition changes are reported to the design.
#include <list>

#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/Services/RCObject.h"

class SDE_PatternWrapper;

class SDE_PatternButtonHoleWrapper : public ifcSDProgrammablePattern,
                                     public ifcSDButtonHolePattern,
                                     public ifcSDPartPattern {
public:
    explicit SDE_PatternButtonHoleWrapper(RCPtr<SharedMutex> mutex);
    // Copying is off because a copy would carry its own pointer to the pattern wrapper, and
    // clearing the link on the original would leave that one set.
    SDE_PatternButtonHoleWrapper(SDE_PatternButtonHoleWrapper const&) = delete;
    SDE_PatternButtonHoleWrapper& operator=(SDE_PatternButtonHoleWrapper const&) = delete;
    ~SDE_PatternButtonHoleWrapper() override;

    // Fixed at null whatever the current pattern is, as is GetSewButtonPatternIfc(), so callers
    // must test the pointer before using it.
    ifcSD4DirPattern* Get4DirPatternIfc() override { return nullptr; }
    ifcSDButtonHolePattern* GetButtonHolePatternIfc() override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties(unsigned int part) const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties(unsigned int part) const override;
    unsigned int GetNumberOfParts() const override;
    unsigned int GetNumberOfRepetitions(unsigned int part) const override;
    int GetPartArrow(unsigned int part) const override;
    ifcSDSewButtonPattern* GetSewButtonPatternIfc() override { return nullptr; }
    void SetNumberOfRepetitions(unsigned int part, unsigned int count) override;

    int GetPartRepetitionSizeY(unsigned int part) const override;
    int GetPartSize(unsigned int part) const override;
    std::list<SD_PART_STITCH_DATA> GetPartStitchdata() override;
    std::list<SD_PART_DATA> GetPartdata() override;
    unsigned int GetSlitLowerSizeFactor() const override;
    int GetSlitSize() const override;
    unsigned int GetSlitUpperSizeFactor() const override;
    int GetUserSetColumnLength() const override;
    int SlitSizeDec(unsigned int part) override;
    int SlitSizeInc(unsigned int part) override;
    void SlitSizeLimit(unsigned int part, int& min, int& max) override;
    int SlitSizeSet(unsigned int part, int size) override;

    // The current pattern's own buttonhole face, or null.
    ifcSDButtonHolePattern* getActualButtonHolePatternIfc() const;
    SDE_PatternWrapper* getItsSDE_PatternWrapper() const { return itsSDE_PatternWrapper; }
    void __setItsSDE_PatternWrapper(SDE_PatternWrapper* wrapper) { itsSDE_PatternWrapper = wrapper; }
    void _clearItsSDE_PatternWrapper() { itsSDE_PatternWrapper = nullptr; }
    void SetMutex(RCPtr<SharedMutex> mutex) { m_mutex = mutex; }

private:
    ifcSDProgrammablePattern* programmable() const;
    ifcSDPartPattern* part() const;
    // Takes no flags, unlike the iterator wrapper's notify(), so the call itself cannot say which
    // value changed.
    void notify();

    RCPtr<SharedMutex> m_mutex;
    SDE_PatternWrapper* itsSDE_PatternWrapper = nullptr;
};
