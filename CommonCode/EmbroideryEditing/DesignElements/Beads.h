#pragma once
// The element of the beads an embellishment attachment sets: single beads and bead
// lines, each a record with its own bead settings, kept in local coordinates centred
// on the origin and placed by a rotation and a move. Every record has a prepared
// line at the same index, built lazily.
#include "EmbroideryEditing/DesignElements/BeadsLine.h"
#include "EmbroideryEditing/DesignElements/DecorationElement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// The editor's decoration panel, opened on the properties of one bead kind. Null until
// the editor installs it.
using EditDecorationPropertiesFn = std::function<void(const Qh4::RecreationParams::BeadsElement& kind, bool)>;
void SetEditDecorationPropertiesHook(EditDecorationPropertiesFn fn);
void UI_EditDecorationProperties(const Qh4::RecreationParams::BeadsElement& kind, bool flag);

// Where a point goes into a curve: the index after which it is inserted, next to the
// nearest point k. The curve is taken as closed.
int BeadsRibbon_PlaceInsertPointBeforeAfterForCurve(const std::pair<libQh4::Qh4PointF, unsigned char>* points,
                                                    unsigned long count, const CommonTypes::PointI& point,
                                                    int nearest);
// The first of the points at the least distance from p, distances rounded to whole
// units; 0 for no points.
int NearestCurvePoint(const std::pair<libQh4::Qh4PointF, unsigned char>* points, unsigned long count,
                      CommonTypes::PointF p);

class QOR_ELEMENT_VISIBLE CBeads : public CDecorationElement {
public:
    using BeadsElement = Qh4::RecreationParams::BeadsElement;
    using LinePtr = std::shared_ptr<CBeadsLine>;

    CBeads() = default;
    ~CBeads() override = default;
    static std::unique_ptr<CBeads> CreateElement();

    std::unique_ptr<IBaseElement> Clone(bool deep) const override;

    // The records, element-local, and their lines.
    const Qh4::RecreationParams::CEmbBeadParam& Records() const { return beads; }
    void EnumerateBeadLines(const std::function<void(const LinePtr&)>& fn);
    void ClearCache() override;

    // Record editing; points are in design coordinates.
    void AddBeadsLine(const BeadsElement& settings, const std::vector<CommonTypes::PointI>& points,
                      const std::vector<int>& kinds);
    unsigned BeadsSelected(bool countSingles, bool countLines);
    void SetAllBeadsSelected(bool value);
    LinePtr BeadsLineHitTest(CommonTypes::PointI point, int& lineIndex, int& handleIndex, float zoom);
    bool GetFirstSelectedBeadsElement(BeadsElement& out);
    void OffsetSelectedBeadsLine(CommonTypes::SizeI offset);
    void OffsetBeadsLineHandle(int line, int handle, CommonTypes::SizeI offset, bool corner);
    void DeleteBeadsLineHandle(int line, int handle);
    void InsertBeadsLineHandle(CommonTypes::PointI point, bool corner);
    void DeleteSelectedBeadsLines();
    void ConvertSelectedBeadsLinesToIndividual();
    void UpdateSelectedBeadsProperties(BeadsElement settings);
    void IncreaseSelectedBeadsProperties(short spacingStep, short angleStep);
    bool UpdateDecorationsProperties(const BeadsElement& from, const BeadsElement& to);
    void MergeInBeads(CBeads* other, bool mergeTexts);
    void MergeInBeads(Qh4::IEmbSubDesign* design, bool mergeTexts);
    void FixBeadsLinePositionInHoop();

    // Recreation record.
    bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record) override;
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParameters() const override;

    // Colours: the thread of the attaching stitches.
    uint64_t GetColourCount() override { return 1; }
    Qh4::CEmbThread GetColour(unsigned long) override { return beads.thread; }
    void SetColour(unsigned long index, const Qh4::CEmbThread& thread) override;

    // Context menu: also one entry per bead kind.
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> payload) override;

    // Mirroring rewrites the record.
    void FlipLeftToRight(bool leftRight) override;

    // Rectangles.
    CommonTypes::RectI GetUnderlyingDesignRectangle() override;
    CommonTypes::RectI GetDisplayRectangle() override;
    CommonTypes::RectI GetDisplayStitchesRectangle() override;
    CommonTypes::RectI GetRealSizeDesignRectangle() override { return GetDisplayStitchesRectangle(); }

    // Drawing.
    bool Draw(IDrawContext& context) override;
    bool DrawSelectedEmbellishmentLines(IDrawContext& context, float zoom) override;
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context) override;

protected:
    std::shared_ptr<Qh4::IEmbSubDesign> StitchesOf(const libQh4::RecreationParameters& record) const override;
    void TransformRecord(const Maths::AffineTransform& t) override;

private:
    CommonTypes::PointI ToLocal(CommonTypes::PointI p) const;
    CommonTypes::PointF LocalOffset(CommonTypes::SizeI d) const;
    // The line list sized to the records, lines made but not prepared.
    void EnsureLines();
    void InvalidateLine(size_t index);

    Qh4::RecreationParams::CEmbBeadParam beads;
    std::vector<LinePtr> lines;
};

} // namespace QorSoftware::EmbroideryEditing
