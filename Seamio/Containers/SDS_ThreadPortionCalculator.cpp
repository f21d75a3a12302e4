/*
 * Feeds a moving window of stitches to a thread calculator and keeps the results for the current
 * stitch together with a running thread length. Calculate first takes stitches from the decorator
 * into the input parameters, then runs the calculator and copies its output to
 * current_stitch_info. Reset starts a new run, after which the next Calculate fills the window
 * afresh. The object owns its calculator and both parameter blocks, whereas the decorator is only
 * linked, with each side pointing to the other.
 */
#include "Seamio/Containers/SDS_ThreadPortionCalculator.h"

#include "Seamio/Services/FloatingPointUtility.h"

SEAMIO_FACTORY_REGISTRATION_BODY(SDS_IfcThreadPortionCalculatorFactory)

SDS_ThreadPortionCalculator::SDS_ThreadPortionCalculator()
{
    newItsThreadPortionCalculatorInputParams();
    newItsThreadPortionCalculatorOutputParamsSew();
    // Either the factory or its calculator may be absent. Reset and performCalculation therefore
    // test itsCalculator before using it.
    if (SDS_IfcThreadPortionCalculatorFactory* factory = SDS_IfcThreadPortionCalculatorFactory::Instance()) {
        if (ThreadPortionCalculatorSew* calculator = factory->CreateCalculator()) {
            calculator->Init();
            itsCalculator = calculator;
        }
    }
}

SDS_ThreadPortionCalculator& SDS_ThreadPortionCalculator::operator=(const SDS_ThreadPortionCalculator& other)
{
    if (this != &other) {
        // Only results and the prefetch position are copied. The owned pointers stay with their
        // objects, as sharing them would lead to a double delete.
        current_stitch_info = other.current_stitch_info;
        prefetch_index = other.prefetch_index;
    }
    return *this;
}

SDS_ThreadPortionCalculator::~SDS_ThreadPortionCalculator()
{
    deleteItsThreadPortionCalculatorOutputParamsSew();
    deleteItsThreadPortionCalculatorInputParams();
    // The decorator may have been linked to another calculator since, and that link must not be
    // cleared from here.
    if (itsDecorator && itsDecorator->getItsSDS_ThreadPortionCalculator() == this) {
        itsDecorator->__setItsSDS_ThreadPortionCalculator(nullptr);
    }
    itsDecorator = nullptr;
    // Each driver's calculator is its own, made for it by the factory.
    delete itsCalculator;
    itsCalculator = nullptr;
}

void SDS_ThreadPortionCalculator::setItsThreadPortionCalculatorSew(ThreadPortionCalculatorSew* calculator)
{
    // Takes ownership of the argument. Without this test, passing the current calculator would
    // delete it and then keep the dangling pointer. Init is not called here, unlike in the
    // constructor.
    if (calculator == itsCalculator) return;
    delete itsCalculator;
    itsCalculator = calculator;
}

void SDS_ThreadPortionCalculator::setItsSDS_SewingIteratorPrefetchDecorator(SDS_IfcThreadPortionDecorator* decorator)
{
    // Sets the decorator's side first, then this side. A null decorator just dissolves the
    // existing link.
    if (decorator) decorator->_setItsSDS_ThreadPortionCalculator(this);
    _setItsSDS_SewingIteratorPrefetchDecorator(decorator);
}

void SDS_ThreadPortionCalculator::_setItsSDS_SewingIteratorPrefetchDecorator(SDS_IfcThreadPortionDecorator* decorator)
{
    // Releases the previous decorator if it still points here. The new one is not called back, so
    // the two sides cannot call each other without end.
    if (itsDecorator && itsDecorator != decorator && itsDecorator->getItsSDS_ThreadPortionCalculator() == this) {
        itsDecorator->__setItsSDS_ThreadPortionCalculator(nullptr);
    }
    itsDecorator = decorator;
}

ThreadPortionCalculatorInputParams* SDS_ThreadPortionCalculator::newItsThreadPortionCalculatorInputParams()
{
    // Replaces the block, so pointers obtained from an earlier call become invalid.
    delete itsInput;
    itsInput = new ThreadPortionCalculatorInputParams();
    return itsInput;
}

ThreadPortionCalculatorOutputParamsSew* SDS_ThreadPortionCalculator::newItsThreadPortionCalculatorOutputParamsSew()
{
    delete itsOutput;
    itsOutput = new ThreadPortionCalculatorOutputParamsSew();
    return itsOutput;
}

void SDS_ThreadPortionCalculator::deleteItsThreadPortionCalculatorInputParams()
{
    delete itsInput;
    itsInput = nullptr;
}

void SDS_ThreadPortionCalculator::deleteItsThreadPortionCalculatorOutputParamsSew()
{
    delete itsOutput;
    itsOutput = nullptr;
}

void SDS_ThreadPortionCalculator::Calculate()
{
    prepareInput();
    performCalculation();
}

void SDS_ThreadPortionCalculator::Reset()
{
    if (itsCalculator) itsCalculator->Reset();
    // Needs an existing output block, so it must not follow the deletion of that block without a
    // new one being made.
    itsOutput->Reset();
    // Zero makes prepareInput load the first stitches again. Of the stitch information only the
    // running length is cleared; the other fields keep their values until the next calculation.
    prefetch_index = 0;
    current_stitch_info.thread_length = 0;
}

void SDS_ThreadPortionCalculator::readStitch(unsigned int offset)
{
    // A stitch the decorator cannot supply enters the window as a zero vector.
    stitch = ifcSDStitchXyz();
    if (itsDecorator) itsDecorator->GetStitchAt(offset, stitch);
    int y = FloatingPointUtility::ToInt32(stitch.GetY());
    // Needle and side movement are added before the conversion, so their fractions count together:
    // 1.5 and 1.5 are converted as 3.0. The y value enters the window with its sign reversed.
    float sideways = stitch.GetX() + stitch.GetZ();
    int x = FloatingPointUtility::ToInt32(sideways);
    itsInput->AddStitch(x, -y);
}

void SDS_ThreadPortionCalculator::prepareInput()
{
    // The first call after a reset reads offsets 0, 1 and 2. Later calls find the index at 2 and
    // read that offset alone, which relies on the decorator having moved on one stitch between
    // calls.
    if (prefetch_index == 0) {
        readStitch(0);
        ++prefetch_index;
        readStitch(1);
        ++prefetch_index;
    }
    readStitch(static_cast<unsigned int>(prefetch_index));
}

void SDS_ThreadPortionCalculator::performCalculation()
{
    // Without a calculator the previous results stay as they are, although the window has already
    // received its stitch.
    if (!itsCalculator) return;
    itsInput->stitch_index = itsDecorator ? itsDecorator->GetCurrentStitchInSewingIndex() : 0;
    itsCalculator->Calculate(*itsInput, *itsOutput);
    current_stitch_info.thread_portion = itsOutput->stitch_length_comp;
    current_stitch_info.stitch_length = itsOutput->stitch_length;
    current_stitch_info.stitch_dir = itsOutput->stitch_dir;
    current_stitch_info.satin_dir = itsOutput->satin_dir;
    current_stitch_info.stitch_type = itsOutput->stitch_type;
    current_stitch_info.fill_space = itsOutput->fill_space;
    // Accumulates over the stitches since Reset, while thread_portion holds the latest one:
    // portions of 12 and 15 leave 15 there and 27 here.
    current_stitch_info.thread_length = SeamioDetail::add32(current_stitch_info.thread_length, itsOutput->stitch_length_comp);
}
