#pragma once
// Selected items of one pattern sequence, each followed by a pattern iterator
// standing on it, and the length, width, balance and density settings applied to
// all selected patterns at once. It drops the items the sequence deletes.
#include <map>
#include <memory>

#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Interfaces/ifcSDPatternSelection.h"

class SDS_IfcPattern;
class SDS_PatternSequence;
class ifcSDPatternIterator;

class SDS_SelectedNode {
public:
    explicit SDS_SelectedNode(ifcSDPatternIterator* iterator) : itsIfcSDPatternIterator(iterator) {}
    SDS_SelectedNode(const SDS_SelectedNode&) = delete;
    SDS_SelectedNode& operator=(const SDS_SelectedNode&) = delete;
    virtual ~SDS_SelectedNode();
    ifcSDPatternIterator* getItsIfcSDPatternIterator() const { return itsIfcSDPatternIterator; }

private:
    ifcSDPatternIterator* itsIfcSDPatternIterator;
};

class SDS_PatternSelection : public ifcSDPatternSelection, public ifcSDPatternObserver {
public:
    SDS_PatternSelection(SDS_PatternSequence const* sequence, SDS_IfcPattern const* face);
    SDS_PatternSelection(const SDS_PatternSelection&) = delete;
    SDS_PatternSelection& operator=(const SDS_PatternSelection&) = delete;
    ~SDS_PatternSelection() override;

    int DeleteSelected() override;
    int DensityDec() override { return step(&ifcSDPattern::DensityDec, &SDS_PatternSelection::DensityLimit, false); }
    int DensityInc() override { return step(&ifcSDPattern::DensityInc, &SDS_PatternSelection::DensityLimit, true); }
    void DensityLimit(int& low, int& high) const override { limit(&ifcSDPattern::DensityLimit, low, high); }
    void DeselectAll() override;
    int DeselectNodeId(unsigned short nodeId) override;
    int DuplicateSelected(unsigned int count) override;
    unsigned int GetNumSelected() const override { return static_cast<unsigned int>(itsSDS_SelectedNode.size()); }
    int IsSelected(unsigned short nodeId) const override { return itsSDS_SelectedNode.count(nodeId) ? 1 : 0; }
    int LengthBalanceDec() override
    {
        return step(&ifcSDPattern::LengthBalanceDec, &SDS_PatternSelection::LengthBalanceLimit, false);
    }
    int LengthBalanceInc() override
    {
        return step(&ifcSDPattern::LengthBalanceInc, &SDS_PatternSelection::LengthBalanceLimit, true);
    }
    void LengthBalanceLimit(int& low, int& high) const override { limit(&ifcSDPattern::LengthBalanceLimit, low, high); }
    int LengthDec() override { return step(&ifcSDPattern::LengthDec, &SDS_PatternSelection::LengthLimit, false); }
    int LengthInc() override { return step(&ifcSDPattern::LengthInc, &SDS_PatternSelection::LengthLimit, true); }
    void LengthLimit(int& low, int& high) const override { limit(&ifcSDPattern::LengthLimit, low, high); }
    int LengthMirror() override { return mirror(&ifcSDPattern::LengthMirror); }
    int LengthScale(float factor) override { return scale(&ifcSDPattern::LengthScale, factor); }
    void SelectAll() override;
    int SelectNodeId(unsigned short nodeId) override;
    int WidthBalanceDec() override { return 0; }
    int WidthBalanceInc() override { return 0; }
    void WidthBalanceLimit(int& low, int& high) const override { low = high = 1; }
    int WidthDec() override { return step(&ifcSDPattern::WidthDec, &SDS_PatternSelection::WidthLimit, false); }
    int WidthInc() override { return step(&ifcSDPattern::WidthInc, &SDS_PatternSelection::WidthLimit, true); }
    void WidthLimit(int& low, int& high) const override { limit(&ifcSDPattern::WidthLimit, low, high); }
    int WidthMirror() override { return mirror(&ifcSDPattern::WidthMirror); }
    int WidthScale(float factor) override { return scale(&ifcSDPattern::WidthScale, factor); }

    // ifcSDPatternObserver
    void NotifyDelete() override;
    void NotifyPropertyStatusChanged(unsigned int status) override;

    SDS_PatternSequence* getItsSDS_PatternSequence() const { return itsSDS_PatternSequence; }

private:
    using Limit = void (ifcSDPattern::*)(int&, int&) const;
    using OwnLimit = void (SDS_PatternSelection::*)(int&, int&) const;
    ifcSDPattern* patternOf(SDS_SelectedNode* node) const;
    void limit(Limit op, int& low, int& high) const;
    int step(int (ifcSDPattern::*op)(), OwnLimit own, bool up);
    int mirror(int (ifcSDPattern::*op)());
    int scale(int (ifcSDPattern::*op)(float), float factor);

    SDS_IfcPattern* itsSDS_IfcPattern = nullptr;
    SDS_PatternSequence* itsSDS_PatternSequence = nullptr;
    std::map<unsigned short, SDS_SelectedNode*> itsSDS_SelectedNode;
};
