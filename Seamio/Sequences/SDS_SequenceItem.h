#pragma once
// One entry of a pattern sequence: a pattern (owned by the sequence, not by the
// item) or a FIX, STOP or CUT command, which the item itself is.
#include <vector>

#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Services/Fraction.h"

class ifcSDPattern;
class ifcSDCommandObserver;


// The command iterators come from the iterators' part of the library; none until installed.
using SDS_CommandStitchIteratorMaker = ifcSDStitchIterator* (*)(SD_CMD_PATTERN command);
using SDS_CommandSewingIteratorMaker = ifcSDSewingIterator* (*)(ifcSDCommand* command, ifcSDStitchIterator* stitches);
void SDS_InstallCommandIteratorMakers(SDS_CommandStitchIteratorMaker stitches, SDS_CommandSewingIteratorMaker sewing);

class SDS_SequenceItem : public ifcSDCommand {
public:
    explicit SDS_SequenceItem(ifcSDPattern* pattern);
    explicit SDS_SequenceItem(SD_CMD_PATTERN command);
    // A pattern item gets a clone of the pattern, a command item a new node id.
    explicit SDS_SequenceItem(SDS_SequenceItem* source);
    SDS_SequenceItem(const SDS_SequenceItem&) = delete;
    SDS_SequenceItem& operator=(const SDS_SequenceItem&) = delete;
    // A command item tells its observers and gives its node id back.
    ~SDS_SequenceItem() override;

    // ifcSDCommand
    void Attach(ifcSDCommandObserver* observer) override { itsIfcSDCommandObserver.push_back(observer); }
    ifcSDSewingIterator* CreateSewingIterator() override;
    ifcSDStitchIterator* CreateStitchIterator() override;
    void Detach(ifcSDCommandObserver* observer) override;
    SD_CMD_PATTERN GetCommandType() const override { return SDCommandOfType(sdType); }
    unsigned short GetNodeId() const override { return nodeId; }

    virtual SD_RELATIVE_PROPERTIES GetRelativeProperties() const { return relativePosition; }
    void SetPatternPosition(SD_RELATIVE_PROPERTIES position) { relativePosition = position; }
    ifcSDPattern* GetPatternIfc() const { return itsIfcSDPattern; }
    ifcSDCommand* GetCommandIfc() { return itsIfcSDPattern ? nullptr : this; }
    unsigned short GetSdType() const { return sdType; }
    int GetKerning() const { return kerning; }
    void SetKerning(int k) { kerning = k; }
    void SetDefaultSizeFactor(Fraction length, Fraction width)
    {
        defaultLengthFactor = length;
        defaultWidthFactor = width;
    }
    Fraction GetDefaultLengthFactor() const { return defaultLengthFactor; }
    Fraction GetDefaultWidthFactor() const { return defaultWidthFactor; }
    // The pattern's properties, kerned when it is a font character; unchanged for a command.
    void GetPatternProperties(SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d) const;
    // The widest the pattern can be between the needle limits; 0 for a command.
    unsigned int GetMaxWidth() const;
    bool isThreadPortionCalculationSupported() const;
    std::size_t observerCount() const { return itsIfcSDCommandObserver.size(); }

private:
    Fraction defaultLengthFactor = SDS_SCALE_FACTOR_UNDEFINED;
    Fraction defaultWidthFactor = SDS_SCALE_FACTOR_UNDEFINED;
    int kerning = 0;
    unsigned short nodeId = 0;
    SD_RELATIVE_PROPERTIES relativePosition;
    unsigned short sdType = 0;
    std::vector<ifcSDCommandObserver*> itsIfcSDCommandObserver;
    ifcSDPattern* itsIfcSDPattern = nullptr;
};
