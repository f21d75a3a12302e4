#pragma once
// The quick create assistant's traced and border designs and their display pictures,
// made from its black-and-white picture and cached with the request they answer, so
// that pages can ask again without the work being repeated.
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/Optional.h"
#include "Graphics/ColourMap32bit.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/PictureToAreas.h"
#include "QuickDesign/ImageToStitches/QuickDesignPreferences.h"

#include <cstdint>
#include <memory>

namespace QorSoftware {

// False when either is absent, their types differ, or any setting the quick digitizing
// reads from them differs; the mitred ends of a line are not read.
bool CompareCanProperties(const std::shared_ptr<const ShapeListObjects::MyObject>& a,
                          const std::shared_ptr<const ShapeListObjects::MyObject>& b);

class CZadurUvoduzHelper {
public:
    enum Method : int32_t { Trace = 0, Border = 1 };
    // 0 double line (trace or border), 1 double line (second trace kind), 2 satin line,
    // 3 running line, 4 triple line, 5 motif line (3 to 5 border only).
    enum StitchType : int32_t { DoubleLine = 0, SecondTrace = 1, SatinLine = 2, RunningLine = 3, TripleLine = 4,
                                MotifLine = 5 };

    using StitchObject = std::shared_ptr<const ShapeListObjects::MyObject>;

    CZadurUvoduzHelper();

    void SetSourceImage(const Graphics::CColourMap32bit* picture, CommonTypes::SizeI outputSize);
    void SetOutputSize(CommonTypes::SizeI size);
    CommonTypes::SizeI GetOutputSize() const { return m_outputSize; }

    void SetBorderApplique(bool hasApplique, const Qh4::AppliqueData& data);
    Qh4::AppliqueData GetAppliqueData() const;
    bool HasBorderApplique() const { return m_bHasApplique; }
    void SetBorderAppliqueMethod(uint8_t method);
    uint8_t GetBorderAppliqueMethod() const;
    void SetBorderAppliquePieceMargin(int margin);
    int GetBorderAppliquePieceMargin() const;
    void SetBorderAppliqueMatchPlacementLine(bool match);
    bool GetBorderAppliqueMatchPlacementLine() const;

    bool InitializeSettings(int32_t method, int32_t stitchType, const Qh4::CEmbThread& thread, int32_t areaSensivity,
                            const StitchObject& stitchObject, ImageOptions::CBackgroundOptions& background,
                            ImageOptions::CPictureOptions& options, CITCParameters& parameters,
                            StitchParameters::CQuickDesignPreferences& preferences) const;

    // None when nothing can be made for the request and no result of the same request
    // is cached.
    std::shared_ptr<Graphics::CColourMap32bit> ZadurUvoduzImage(int32_t method, int32_t stitchType,
                                                                const Qh4::CEmbThread& thread, int32_t areaSensivity,
                                                                const StitchObject& stitchObject);
    // A given list is filled with the object shapes (always a new build); with a size as
    // well they are fitted to it.
    std::shared_ptr<Qh4::IEmbSubDesign> ZadurUvoduzDesign(int32_t method, int32_t stitchType,
                                                          const Qh4::CEmbThread& thread, int32_t areaSensivity,
                                                          const StitchObject& stitchObject,
                                                          ShapeListObjects::CShapeList* list = nullptr,
                                                          const optional<CommonTypes::SizeI>& size = {});

private:
    // What a cached result was made from.
    struct Request {
        int32_t method = Trace;
        int32_t stitchType = 0;
        Qh4::CEmbThread thread = Qh4::MakeSoldierBlue();
        int32_t areaSensivity = 1;
        StitchObject stitchParams;

        bool Answers(int32_t method, int32_t stitchType, const Qh4::CEmbThread& thread, int32_t areaSensivity,
                     const StitchObject& stitchObject) const;
    };

    bool PrepareAreas(int32_t method, int32_t stitchType, const Qh4::CEmbThread& thread, int32_t areaSensivity,
                      const StitchObject& stitchObject, CITCParameters& parameters,
                      StitchParameters::CQuickDesignPreferences& preferences, std::vector<ColourData>& colours,
                      ImageAreaList& areas) const;
    Request MakeRequest(int32_t method, int32_t stitchType, const Qh4::CEmbThread& thread, int32_t areaSensivity,
                        const StitchObject& stitchObject) const;

    std::shared_ptr<Graphics::CColourMap32bit> m_SourceImage;
    std::shared_ptr<Graphics::CColourMap32bit> m_OutputImage;
    std::shared_ptr<Qh4::IEmbSubDesign> m_OutputDesign;
    // Each cache keeps its own request: one shared record would let a cache made with
    // other settings answer the request of the other kind.
    Request m_imageRequest;
    Request m_designRequest;
    CommonTypes::SizeI m_outputSize{0, 0};
    StitchParameters::CopyableSArea m_applique;
    bool m_bHasApplique = true;
};

} // namespace QorSoftware
