#pragma once
// What the design side's stitch iterators share: the settings, the model's
// mutex and the transform from stitch data to user space.
#include <memory>

#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/DesignElements/SDE_IfcStitchIterator.h"
#include "Seamio/Services/RCObject.h"

class SDE_StitchIteratorBase : public SDE_IfcStitchIterator {
public:
    // The calculator comes from the registered factory, if there is one.
    explicit SDE_StitchIteratorBase(RCPtr<SharedMutex> mutex);
    // The settings, mutex and transforms of the other; a refresh is owed again.
    // The thread-portion calculation starts switched off with a calculator of its own.
    explicit SDE_StitchIteratorBase(SDE_StitchIteratorBase const* other);
    SDE_StitchIteratorBase(const SDE_StitchIteratorBase&) = delete;
    SDE_StitchIteratorBase& operator=(const SDE_StitchIteratorBase&) = delete;

    void SetAutoRefresh(int on) override { m_autoRefresh = on; }
    // Takes effect only with a calculator; callers switch it on before positioning.
    void SetThreadPortionCalculation(int on) override { m_threadPortionCalculation = on; }
    bool isTPCEnabled() const { return m_threadPortionCalculation != 0 && itsThreadPortionCalculatorEmb != nullptr; }
    void SetUserSpace(AffineTransform const& userSpace) override;
    void UseStitchDataType(SD_STITCH_DATA_TYPE type) override;
    // Re-reads the iterated object's stitch data and transform.
    virtual void Refresh() = 0;

    AffineTransform const& getItsUserSpace() const { return itsUserSpace; }
    ThreadPortionCalculatorEmb* getItsThreadPortionCalculatorEmb() const { return itsThreadPortionCalculatorEmb; }
    void setItsThreadPortionCalculatorEmb(ThreadPortionCalculatorEmb* c) { itsThreadPortionCalculatorEmb = c; }
    ThreadPortionCalculatorInputParams* getItsThreadPortionCalculatorInputParams() const { return itsThreadPortionCalculatorInputParams.get(); }
    ThreadPortionCalculatorOutputParamsEmb* getItsThreadPortionCalculatorOutputParamsEmb() const
    {
        return itsThreadPortionCalculatorOutputParamsEmb.get();
    }
    SD_STITCH_DATA_TYPE getStitchDataType() const { return m_stitchDataType; }
    int getAutoRefresh() const { return m_autoRefresh; }

protected:
    OMOSMutex* modelMutex() const { return m_mutex.get() ? m_mutex->GetTheMutex() : nullptr; }
    bool threadPortionActive() const { return isTPCEnabled(); }
    // One calculation on the window; restart begins the running total anew.
    void TPCCalculate(bool restart, int stitchIndex);

    int m_refreshPending = 1;
    int m_autoRefresh = 1;
    int m_threadPortionCalculation = 0;
    SD_STITCH_DATA_TYPE m_stitchDataType = SD_STITCH_DATA_DESIGN;
    RCPtr<SharedMutex> m_mutex;
    AffineTransform m_transform;
    AffineTransform itsUserSpace;
    SD_STITCH_INFO m_stitchInfo;
    // Not owned: the factory keeps what it hands out.
    ThreadPortionCalculatorEmb* itsThreadPortionCalculatorEmb = nullptr;
    std::unique_ptr<ThreadPortionCalculatorInputParams> itsThreadPortionCalculatorInputParams;
    std::unique_ptr<ThreadPortionCalculatorOutputParamsEmb> itsThreadPortionCalculatorOutputParamsEmb;

private:
    void initRelations();
};
