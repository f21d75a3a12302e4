#pragma once
// Direve: the selected designs repeated round a circle or ellipse, along a line path,
// along the outline of a catalogue shape or round the inside of the hoop, shown as a
// live preview beside the design view and committed in one undo step by Finish.
// Nothing in the document changes before Finish.
#include "Databases/BorderDatabase.h"
#include "EmbroideryEditing/CreationProperties.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/InterfaceTools/DireveEllipseMouseLogic.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// Learns, per element, how far its displayed centre lies from its position, so that a
// copy's displayed centre lands where the layout put it.
template <class T>
class DireveCorrector {
public:
    struct Record {
        float dx = 0.0f;
        float dy = 0.0f;
        CommonTypes::PointI position;
    };
    static constexpr size_t kRecords = 4;
    static constexpr size_t kTrackedElements = 4096;

    // With four records whose shifts agree within 3 units: their middle shift.
    optional<CommonTypes::PointI> PredictCorrection(uint64_t id) const;
    // A position equal to the newest record's is not recorded again.
    void AddInfo(uint64_t id, Record record);

private:
    std::map<uint64_t, std::deque<Record>> m_records;
};

class CDireveView : public CEmbroideryViewBase {
public:
    // Hit codes of the handles.
    enum Hit : int { eHitNone = 0, eHitMove = 1, eHitHeight = 2, eHitWidth = 3, eHitCentre = 4, eHitRadius = 5, eHitBand = 6 };
    enum Layout : int32_t { eCircle = 0, eLine = 1, eShape = 2, eHoop = 3 };
    static constexpr int kDireveTool = 10;

    CDireveView();
    explicit CDireveView(std::shared_ptr<CEmbroiderySettings> settings);
    ~CDireveView() override;

    std::shared_ptr<Tool> GetToolByToolId(int id) override;
    void SelectWithRectangle(CommonTypes::RectI) override {}
    void SelectWithPolygon(const CommonTypes::PointI*, int) override {}
    void OnDraw(IDrawContext& context) override;
    void DrawTrackers(IDrawContext& context) override;

    // Makes or updates the preview; false (document untouched) when there is nothing to repeat.
    bool Preview(const DireveProperties& properties);
    bool UpdatePreview();
    bool SetupDireve();
    // Commits the copies as one undo step; false, committing nothing, when the preview fails.
    bool Finish(const DireveProperties& properties);
    std::shared_ptr<CDesignElementList> GetDesignList();
    bool IsCircleMode() const { return m_active && m_properties.layout == eCircle; }
    std::pair<std::unique_ptr<DireveEllipseMouseLogic>, std::unique_ptr<IDireveEllipseDelegate>> MakeEEML();

    // Handles.
    int TrackerHitTest(CommonTypes::PointI point);
    void InflateDireve(int dx, int dy, bool keepProportions);
    void OffsetDireve(int dx, int dy);

    // Layouts.
    void SetupCircleOutline();
    void SetupLineOutline();
    void SetupLineShapeDesigns(const CommonTypes::PointI* controlPoints, int count);
    void GetPointsInCardinalCurve(std::vector<CommonTypes::PointI>& path, const CommonTypes::PointI* controlPoints,
                                  int count);
    void SetupShapeOutLine(optional<CommonTypes::RectI> clamp);
    void SetupShapeBetweenCorners(CDesignElementList& corners, optional<CommonTypes::RectI> clamp);
    void SetupShapesAlongALine(const std::vector<CommonTypes::PointI>& segment, float angleDegrees,
                               optional<CommonTypes::RectI> clamp);
    static CommonTypes::PointI MoveDistanceAlongALine(const std::vector<CommonTypes::PointI>& points, int count,
                                                      float distance);
    bool GetShapesData();
    void ArrangeSimilarDesigns();

    // State, for the window layer's panels and for tests.
    bool IsActive() const { return m_active; }
    const DireveProperties& Properties() const { return m_properties; }
    CDesignElementList* ResultList() const { return m_result.get(); }
    CDesignElementList* SourceList() const { return m_source.get(); }
    CommonTypes::RectI HandleRectangle() const { return m_handleRect; }
    CommonTypes::PointI Centre() const { return m_centre; }
    float InnerRadius() const { return m_innerRadius; }
    float MiddleRadius() const { return m_middleRadius; }
    float OuterRadius() const { return m_outerRadius; }
    optional<float> HorizontalOuterRadius() const { return m_outerRadius2; }
    int Spacing() const { return m_spacing; }
    int LineWidth() const { return m_lineWidth; }
    int LineHeight() const { return m_lineHeight; }
    int MeasuredWidth() const { return m_measuredWidth; }
    int MeasuredHeight() const { return m_measuredHeight; }
    const std::vector<CommonTypes::PointI>& ShapePoints() const { return m_shapePoints; }
    Databases::CBorderDatabase& ShapeDatabase() { return *m_shapes; }

private:
    std::unique_ptr<CDesignElementList> NewList() const;
    // The hoop's inner rectangle the hoop layout keeps its copies in.
    optional<CommonTypes::RectI> HoopClamp() const;
    void Mirror(IBaseElement& copy) const;
    void CorrectPosition(IBaseElement& copy);
    void ShiftIntoClamp(IBaseElement& copy, CommonTypes::RectI clamp, CommonTypes::RectI* grow) const;

    DireveCorrector<IBaseElement> m_corrector;
    bool m_active = false;
    DireveProperties m_properties;
    std::unique_ptr<CDesignElementList> m_source;
    std::unique_ptr<CDesignElementList> m_result;
    std::unique_ptr<CDesignElementList> m_base;
    std::shared_ptr<IBaseElement> m_firstDesign;
    std::shared_ptr<IBaseElement> m_secondDesign;
    int m_totalWidth = 0;
    int m_spacing = 0;
    int m_lineWidth = 0;
    int m_lineHeight = 0;
    CommonTypes::RectI m_handleRect;
    int m_measuredWidth = 0;
    int m_measuredHeight = 0;
    CommonTypes::PointI m_centre;
    float m_angleStep = 0.0f;
    float m_innerRadius = 0.0f;
    float m_middleRadius = 0.0f;
    float m_outerRadius = 0.0f;
    optional<float> m_outerRadius2;
    std::vector<CommonTypes::PointI> m_shapePoints;
    std::vector<int> m_cornerFlags;
    std::unique_ptr<Databases::CBorderDatabase> m_shapes;
};

} // namespace QorSoftware::EmbroideryEditing
