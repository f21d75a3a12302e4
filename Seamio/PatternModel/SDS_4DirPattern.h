/*
 * Gives part patterns their public interface by passing calls to SDS_PartPattern and notifying
 * listeners when a setting really changed. Operations that a kind does not support are answered
 * here with 0, and their limit queries report both ends as reached. The four-direction pattern
 * adds a selected part, through which its geometric and dynamic properties are read, and turns off
 * the size and density operations. A factory creates such patterns for callers that know only the
 * interface.
 */
#pragma once
// The part-pattern kinds' common public side, and the four-direction pattern:
// its parts are alternatives, one per sewing direction, and the selected part
// alone is sewn and reported. Its geometry is fixed; tension, portion, pressure
// and the balances stay adjustable.
#include "Seamio/Interfaces/ifcSD4DirPattern.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/PatternModel/SDS_PartPattern.h"
#include "Seamio/PatternModel/SDS_PatternForwarding.h"

// Property-status bits of a new selected part.
constexpr unsigned int SDS_STATUS_SELECTED_PART = 0x8000400;
// The kind's fixed bits; GetControllableProperties passes them through balanceControls, which may
// add the two balance bits.
constexpr unsigned int SDS_STATUS_4DIR_CONTROLLABLE = 0x28400;

// What the part-pattern kinds share: their public faces, the forwarders, the
// adjustable settings that notify their change, fabric selection and iterators.
class SDS_PartPatternKind : public SDS_PartPattern, public ifcSDPartPatternCreate {
public:
    ~SDS_PartPatternKind() override = default;

    SDS_PATTERN_FORWARDERS(SDS_PartPattern)

    ifcSDPatternCreate* GetPatternCreateIfc() override { return this; }
    // These queries return this object for the roles it fills and null for the others, so callers
    // must test the result. A derived kind overrides the query for its own role.
    ifcSDPartPatternCreate* GetPartPatternCreateIfc() override { return this; }
    ifcSDPartPattern* GetPartPatternIfc() override { return this; }
    ifcSD4DirPattern* Get4DirPatternIfc() override { return nullptr; }
    ifcSDButtonHolePatternCreate* GetButtonHolePatternCreateIfc() override { return nullptr; }
    ifcSDButtonHolePattern* GetButtonHolePatternIfc() override { return nullptr; }
    ifcSDFontCharacterPatternCreate* GetFontCharacterPatternCreateIfc() override { return nullptr; }
    ifcSDFontCharacterPattern* GetFontCharacterPatternIfc() override { return nullptr; }
    ifcSDNormalPatternCreate* GetNormalPatternCreateIfc() override { return nullptr; }
    ifcSDNormalPattern* GetNormalPatternIfc() override { return nullptr; }
    ifcSDOutlinePatternCreate* GetOutlinePatternCreateIfc() override { return nullptr; }
    ifcSDOutlinePattern* GetOutlinePatternIfc() override { return nullptr; }
    ifcSDPatternSequence* GetPatternSequenceIfc() override { return nullptr; }
    ifcSDSewButtonPattern* GetSewButtonPatternIfc() override { return nullptr; }
    ifcSDTaperingPattern* GetTaperingPatternIfc() override { return nullptr; }

    unsigned int AddPartStitchdata(SD_PART_STITCH_DATA data) override { return SDS_PartPattern::AddPartStitchdata(data); }
    unsigned int AddPartdata(SD_PART_DATA data) override { return SDS_PartPattern::AddPartdata(data); }
    // The template argument makes the new fabric's work set the part-pattern type, which code such
    // as updateProperties expects to find.
    int CreateFabric(SD_FABRIC fabric) override { return createFabric<SDS_PartPatternWorkSet>(fabric); }
    unsigned int GetCurrentFabricDataStatus() const override { return SDS_PartPattern::GetCurrentFabricDataStatus(); }
    // The fabric's work set becomes current; everything is recomputed and told.
    int SelectFabric(SD_FABRIC fabric, int merge) override;

    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override
    {
        SDS_PartPattern::GetCoveredArea(transform, area);
    }
    // Without a mode, all mode bits are set.
    ifcSDStitchIterator* CreateStitchIterator() override { return CreateStitchIterator(0xFFFFFFFFu); }
    ifcSDStitchIterator* CreateStitchIterator(unsigned int mode) override;

    // Mirroring in length, free scaling and moving the needle start are not offered by part
    // patterns. The 0 means nothing changed, so no notification is sent.
    int LengthMirror() override { return 0; }
    int LengthScale(float) override { return 0; }
    int WidthScale(float) override { return 0; }
    int NeedleStartPosInc() override { return 0; }
    int NeedleStartPosDec() override { return 0; }
    // Setting both flags tells a caller that neither direction has room left, in agreement with
    // the two operations above.
    void NeedleStartPosLimit(int& low, int& high) const override { low = high = 1; }

    // The qualified call reaches the base implementation; unqualified, it would call this override
    // again. The same pattern holds for the settings below.
    int ThreadTensionInc() override { return told(SDS_PartPattern::ThreadTensionInc(), SDS_STATUS_THREAD); }
    int ThreadTensionDec() override { return told(SDS_PartPattern::ThreadTensionDec(), SDS_STATUS_THREAD); }
    int ThreadTensionSet(unsigned char t) override { return told(SDS_PartPattern::ThreadTensionSet(t), SDS_STATUS_THREAD); }
    int ThreadPortionSet(int p) override { return told(SDS_PartPattern::ThreadPortionSet(p), SDS_STATUS_THREAD); }
    int ThreadPortionInc() override
    {
        // The operation's result is reduced to 1 or 0 before told sees it, so callers get the same
        // kind of answer as from the other setters.
        return told(threadPortionOperation(SDS_PATTERN_OPERATION_INC) ? 1 : 0, SDS_STATUS_THREAD);
    }
    int ThreadPortionDec() override
    {
        return told(threadPortionOperation(SDS_PATTERN_OPERATION_DEC) ? 1 : 0, SDS_STATUS_THREAD);
    }
    int PresserFootPressureInc() override
    {
        return told(SDS_PartPattern::PresserFootPressureInc(), SDS_STATUS_PRESSER_FOOT);
    }
    int PresserFootPressureDec() override
    {
        return told(SDS_PartPattern::PresserFootPressureDec(), SDS_STATUS_PRESSER_FOOT);
    }
    int LengthBalanceInc() override { return told(SDS_PartPattern::LengthBalanceInc(), SDS_STATUS_LENGTH_BALANCE); }
    int LengthBalanceDec() override { return told(SDS_PartPattern::LengthBalanceDec(), SDS_STATUS_LENGTH_BALANCE); }
    int WidthBalanceInc() override { return told(SDS_PartPattern::WidthBalanceInc(), SDS_STATUS_WIDTH_BALANCE); }
    int WidthBalanceDec() override { return told(SDS_PartPattern::WidthBalanceDec(), SDS_STATUS_WIDTH_BALANCE); }
    // Both limits reached when the balance does nothing on this pattern.
    void LengthBalanceLimit(int& low, int& high) const override;
    void WidthBalanceLimit(int& low, int& high) const override;
    void SetMaxNumberOfRepetitions(unsigned int count) override;
    // The balances this pattern answers to, added to the kind's own bits.
    unsigned int balanceControls(unsigned int mask) const;

    unsigned int GetNumberOfParts() const override { return SDS_PartPattern::GetNumberOfParts(); }
    unsigned int GetNumberOfRepetitions(unsigned int part) const override
    {
        return SDS_PartPattern::GetNumberOfRepetitions(part);
    }
    void SetNumberOfRepetitions(unsigned int part, unsigned int count) override
    {
        SDS_PartPattern::SetNumberOfRepetitions(part, count);
    }

protected:
    // A root work set whose parameters carry the kind's SD type.
    explicit SDS_PartPatternKind(unsigned short sdType);
    // Takes its state from the source through the base class alone, as this level adds no data
    // members.
    explicit SDS_PartPatternKind(SDS_PartPatternKind const* source) : SDS_PartPattern(source) {}
    SDS_IfcSewingIterator* createSewingIterator(unsigned int mode) override;
    // Hook for state that depends on the fabric. SelectFabric calls it after the new work set is
    // current and the properties are marked outdated, but before listeners are notified.
    virtual void fabricSelected() {}
    // The change is made while the argument is evaluated, so listeners are called with the new
    // value in place. A result of 0, for instance at a limit, sends nothing, and the result is
    // passed back unchanged either way.
    int told(int changed, unsigned int status)
    {
        if (changed) notifyPropertyStatusChanged(status);
        return changed;
    }
};

// A part pattern in which one part at a time counts. Selecting another part needs no
// recomputation, since updateProperties fills the property slots of the parts together and the
// getters just pick one.
class SDS_4DirPattern : public SDS_PartPatternKind, public ifcSD4DirPattern {
public:
    SDS_4DirPattern();
    explicit SDS_4DirPattern(SDS_4DirPattern const* source);
    ~SDS_4DirPattern() override = default;

    ifcSDPattern* Clone() override;
    // The one role query that differs from the shared kind; the others keep their answers.
    ifcSD4DirPattern* Get4DirPatternIfc() override { return this; }

    // Four directions
    unsigned int GetSelectedPart() override { return m_selectedPart; }
    int SelectPart(unsigned int part) override;

    // Properties: the selected part's
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    using SDS_PartPattern::GetDynamicProperties;
    using SDS_PartPattern::GetGeometricProperties;
    unsigned int GetLength() const override;
    unsigned int GetWidth() const override;
    // Offers the fixed bits plus whichever balances apply, so it agrees with the size operations
    // below that always return 0.
    unsigned int GetControllableProperties() const override;

    // The fixed geometry
    int LengthInc() override { return 0; }
    int LengthDec() override { return 0; }
    int WidthInc() override { return 0; }
    int WidthDec() override { return 0; }
    int WidthDefault() override { return 0; }
    int WidthMirror() override { return 0; }
    int DensityInc() override { return 0; }
    int DensityDec() override { return 0; }
    // Both flags are set, matching increase and decrease operations that never change anything.
    void LengthLimit(int& low, int& high) const override { low = high = 1; }
    void WidthLimit(int& low, int& high) const override { low = high = 1; }
    void DensityLimit(int& low, int& high) const override { low = high = 1; }

protected:
    void updateProperties() override;
    // Assigns the member directly instead of calling SelectPart, because SelectFabric notifies
    // about everything right afterwards and a separate notification for the part would come too
    // early.
    void fabricSelected() override { m_selectedPart = 1; }

private:
    // Counted from 1, not 0. SelectPart checks the range when it is set, and fabricSelected
    // returns it to 1 because another fabric's work set may hold fewer parts.
    unsigned int m_selectedPart = 1;
};

// Interface through which callers get a four-direction pattern without naming its class.
class ifcSD4DirPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSD4DirPatternFactory)
    virtual ifcSDPartPatternCreate* Create() = 0;
};

// The concrete factory; it keeps no state of its own, and each Create call makes a separate
// pattern.
class SDS_4DirPatternFactory : public ifcSD4DirPatternFactory {
public:
    SDS_4DirPatternFactory() = default;
    // A new, empty pattern stamped with the machine's brand.
    ifcSDPartPatternCreate* Create() override;
};
