#pragma once
// Connects the sewing thread-portion calculator to a prefetching sewing iterator:
// pulls the stitch window out of the iterator's look-ahead, runs the calculator
// and keeps the current stitch's result with the running thread length.
#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"
#include "Seamio/Interfaces/ifcSDPrefetchIterator.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"

struct SD_STITCH_INFO {
    int thread_portion = 0;
    int stitch_length = 0;
    int thread_length = 0;
    int stitch_dir = 0;
    int satin_dir = 0;
    int stitch_type = 0;
    int fill_space = 0;
    bool operator==(const SD_STITCH_INFO&) const = default;
};

class SDS_ThreadPortionCalculator;

// What the driver needs of the prefetching decorator that owns it; the sewing
// iterators' prefetch decorator implements it.
class SDS_IfcThreadPortionDecorator : public ifcSDPrefetchIterator {
public:
    using ifcSDPrefetchIterator::GetStitchAt;
    virtual int GetCurrentStitchInSewingIndex() const = 0;
    virtual SDS_ThreadPortionCalculator* getItsSDS_ThreadPortionCalculator() const = 0;
    // The decorator's end of the link only.
    virtual void __setItsSDS_ThreadPortionCalculator(SDS_ThreadPortionCalculator* driver) = 0;
    // Clears the old driver's link back, then sets the decorator's end.
    virtual void _setItsSDS_ThreadPortionCalculator(SDS_ThreadPortionCalculator* driver) = 0;
};

// Installed by an application that wants sewing thread portions.
class SDS_IfcThreadPortionCalculatorFactory {
    SEAMIO_FACTORY_REGISTRATION(SDS_IfcThreadPortionCalculatorFactory)
    // A new calculator ready for Init (the driver owns it), or null.
    virtual ThreadPortionCalculatorSew* CreateCalculator() = 0;
};

class SDS_ThreadPortionCalculator {
public:
    // The window's newest stitch, once primed, is this far ahead of the current one.
    static constexpr int kPrefetchLead = 2;

    SDS_ThreadPortionCalculator();
    SDS_ThreadPortionCalculator(const SDS_ThreadPortionCalculator&) = delete;
    // Copies the result and the window state, not the links.
    SDS_ThreadPortionCalculator& operator=(const SDS_ThreadPortionCalculator& other);
    virtual ~SDS_ThreadPortionCalculator();
    virtual void GetCurrentStitchInfo(SD_STITCH_INFO& info) const { info = current_stitch_info; }

    void Calculate();
    void Reset();

    SDS_IfcThreadPortionDecorator* getItsSDS_SewingIteratorPrefetchDecorator() const { return itsDecorator; }
    // Both ends: the decorator's link (dropping its previous driver), then this one.
    void setItsSDS_SewingIteratorPrefetchDecorator(SDS_IfcThreadPortionDecorator* decorator);
    // This end, clearing the old decorator's link first.
    void _setItsSDS_SewingIteratorPrefetchDecorator(SDS_IfcThreadPortionDecorator* decorator);
    void __setItsSDS_SewingIteratorPrefetchDecorator(SDS_IfcThreadPortionDecorator* decorator)
    {
        itsDecorator = decorator;
    }
    void _clearItsSDS_SewingIteratorPrefetchDecorator() { itsDecorator = nullptr; }

    ThreadPortionCalculatorInputParams* getItsThreadPortionCalculatorInputParams() const { return itsInput; }
    ThreadPortionCalculatorOutputParamsSew* getItsThreadPortionCalculatorOutputParamsSew() const { return itsOutput; }
    ThreadPortionCalculatorSew* getItsThreadPortionCalculatorSew() const { return itsCalculator; }
    void setItsThreadPortionCalculatorSew(ThreadPortionCalculatorSew* calculator);
    int getPrefetchIndex() const { return prefetch_index; }

private:
    void prepareInput();
    void performCalculation();
    void readStitch(unsigned int offset);
    ThreadPortionCalculatorInputParams* newItsThreadPortionCalculatorInputParams();
    ThreadPortionCalculatorOutputParamsSew* newItsThreadPortionCalculatorOutputParamsSew();
    void deleteItsThreadPortionCalculatorInputParams();
    void deleteItsThreadPortionCalculatorOutputParamsSew();

    int prefetch_index = 0;
    SD_STITCH_INFO current_stitch_info;
    ifcSDStitchXyz stitch;
    SDS_IfcThreadPortionDecorator* itsDecorator = nullptr;
    ThreadPortionCalculatorInputParams* itsInput = nullptr;
    ThreadPortionCalculatorOutputParamsSew* itsOutput = nullptr;
    ThreadPortionCalculatorSew* itsCalculator = nullptr;
};
