#pragma once
// What the design side's stitch iterators share: the settings, the model's
// mutex and the transform from stitch data to user space.
#include "Seamio/DesignElements/SDE_IfcStitchIterator.h"
#include "Seamio/Services/RCObject.h"

class SDE_StitchIteratorBase : public SDE_IfcStitchIterator {
public:
    explicit SDE_StitchIteratorBase(RCPtr<SharedMutex> mutex) : m_mutex(mutex) {}
    // The settings, mutex and transforms of the other; a refresh is owed again.
    explicit SDE_StitchIteratorBase(SDE_StitchIteratorBase const* other);
    SDE_StitchIteratorBase(const SDE_StitchIteratorBase&) = delete;
    SDE_StitchIteratorBase& operator=(const SDE_StitchIteratorBase&) = delete;

    void SetAutoRefresh(int on) override { m_autoRefresh = on; }
    // The thread-portion calculation is not built on the design side yet: the
    // switch is kept and the calculation stays inactive.
    void SetThreadPortionCalculation(int on) override { m_threadPortionCalculation = on; }
    void SetUserSpace(AffineTransform const& userSpace) override;
    void UseStitchDataType(SD_STITCH_DATA_TYPE type) override;
    // Re-reads the iterated object's stitch data and transform.
    virtual void Refresh() = 0;

    AffineTransform const& getItsUserSpace() const { return itsUserSpace; }
    SD_STITCH_DATA_TYPE getStitchDataType() const { return m_stitchDataType; }
    int getAutoRefresh() const { return m_autoRefresh; }

protected:
    OMOSMutex* modelMutex() const { return m_mutex.get() ? m_mutex->GetTheMutex() : nullptr; }
    bool threadPortionActive() const { return false; }

    int m_refreshPending = 1;
    int m_autoRefresh = 1;
    int m_threadPortionCalculation = 0;
    SD_STITCH_DATA_TYPE m_stitchDataType = SD_STITCH_DATA_DESIGN;
    RCPtr<SharedMutex> m_mutex;
    AffineTransform m_transform;
    AffineTransform itsUserSpace;
};
