#pragma once
// The colour blocks an edit selection in single mode holds, by their 1-based
// position in the selection, in either direction. It observes the selection's
// design facade and is done, with no current block, once the selection goes.
#include "Seamio/DesignIteration/SDE_ColourBlockIterators.h"

class SDE_Selection;

class SDE_ColourBlockIteratorSelection : public SDE_ColourBlockIteratorBase, public SDE_IfcDesignObserver {
public:
    SDE_ColourBlockIteratorSelection(SDE_Selection* selection, RCPtr<SharedMutex> mutex);
    explicit SDE_ColourBlockIteratorSelection(SDE_ColourBlockIteratorSelection const* source);
    ~SDE_ColourBlockIteratorSelection() override;

    SDE_IfcColourBlockIterator* Clone() const override { return new SDE_ColourBlockIteratorSelection(this); }
    void First(SD_DIRECTION direction) override;
    SDE_IfcColourBlock* GetCurrentColourBlock() override;
    unsigned short GetCurrentColourBlockInDesignIndex() override { return static_cast<unsigned short>(m_position); }
    unsigned char GoTo(SDE_IfcColourBlockIterator const* other) override { return other ? other->copyTo(this) : 1; }
    int IsDone(SD_DIRECTION direction) override;
    int Next(SD_DIRECTION direction) override;
    unsigned char copyTo(SDE_ColourBlockIteratorComposite*) const override { return 1; }
    unsigned char copyTo(SDE_ColourBlockIteratorSelection*) const override { return 13; }
    unsigned char copyTo(SDE_ColourBlockIteratorSingle*) const override { return 1; }
    void NotifyDelete() override { itsSDE_Selection = nullptr; }
    void NotifyPropertyStatusChanged(unsigned int, unsigned short) override {}

    SDE_Selection* getItsSDE_Selection() const { return itsSDE_Selection; }
    void setItsSDE_Selection(SDE_Selection* selection) { itsSDE_Selection = selection; }

private:
    void attach();

    int m_position = 1;
    SDE_Selection* itsSDE_Selection = nullptr;
};
