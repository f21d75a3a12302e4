#pragma once
// The life view window: the realistic 3D view of a design as sewn, opened as a sheet on
// a document window, with its beads, appliqués and background, the two camera pads, the
// effect and demo buttons and the user's recorded flight. Hidden instances of the same
// window, with no place on screen, serve single frames to picture sharing and to the
// stitch-out video maker.
#include "SkeinhubUI1/LifeView/ImageLoader.h"
#include "SkeinhubUI1/LifeView/LifeViewOpenGLView.h"
#include "SkeinhubUI1/LifeView/LifeViewPosCtrl.h"
#include "SkeinhubUI1/LifeView/Decorations.h"

#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/HandOverArchive.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class QORHoopIdentifier;

namespace QorPlatform::Graphics {
class Image;
}
namespace QorSoftware {
class CLifeView;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::Qh4::RecreationParams {
class CEmbBeadParam;
}

inline constexpr const char* kLifeViewNothingToDisplay = "There is nothing to display.";
inline constexpr const char* kLifeViewResetMyDemoQuestion =
    "Do you want to remove all points from your demo?\nThis cannot be undone.";
inline constexpr const char* kLifeViewClipcastFailed = "Error. Unable to start Clipcast application.";
inline constexpr const char* kLifeViewAnimationFile = "AnimationPath.txt";
inline constexpr const char* kLifeViewSharePictureTitle = "SharePicture";
inline constexpr const char* kLifeViewHelpIdentifier = "LifeView";
// Served frames are at most this many pixels a side.
inline constexpr double kLifeViewMaxFrameSide = 16384;
inline constexpr int kLifeViewServeAttempts = 5;
inline constexpr int kLifeViewServeRetryMs = 10;

// The picture loader of the window: any picture the suite decodes, drawn into a bitmap
// of power-of-two sides, 32-bit RGBA.
class MacImageLoader final : public QorSoftware::IImageLoader {
public:
    bool Load(const std::string& path, QorSoftware::LoadedImage& out) override;
};

class QorLifeViewWC : public QorPlatform::AppKit::WindowController,
                      public QorLVOpenGLViewProtocol,
                      public LifeViewPosCtrlDelegate {
    QOR_OBJECT(QorLifeViewWC, QorPlatform::AppKit::WindowController)
public:
    using DesignPtr = std::shared_ptr<const QorSoftware::Qh4::IEmbSubDesign>;
    using DecorationsPtr = std::shared_ptr<const QorSoftware::Qh4::RecreationParams::CEmbBeadParam>;
    struct DesignParameters {
        DesignPtr m_mainDesign;
        DecorationsPtr m_decorations;
    };

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorLifeViewWC>& c);

    // The usual opening: the designs prepared as they will be sewn; a title loses its ending.
    static std::shared_ptr<QorLifeViewWC> initWithDesigns(const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>* designs,
                                                          const std::shared_ptr<QORHoopIdentifier>& hoop,
                                                          std::optional<std::string> designTitle);
    // For designs already prepared (the placeholder stitch when the design is empty).
    static std::shared_ptr<QorLifeViewWC> initWithPreparedMainDesign(const DesignPtr* design, const DecorationsPtr* decorations,
                                                                     bool hoopIsInNatural);
    static std::shared_ptr<QorLifeViewWC> initWithDesign(const QorSoftware::Qh4::IEmbSubDesign* design);
    QorLifeViewWC();
    ~QorLifeViewWC() override;

    void addAppliqueCallback(std::function<void()> callback) { m_appliqueCallback = std::move(callback); }
    // Backgrounds need the renderer: from the hook, or after the serving set-up. False
    // (with a note in the log) for a picture that cannot be used.
    bool addBackgroundTiled(const QorPlatform::Graphics::Image& picture, QorSoftware::CommonTypes::PointI topLeft, float width,
                            float height, float rotationDegrees);
    bool addBackground(const QorPlatform::Graphics::Image& picture, const std::array<QorSoftware::CommonTypes::PointI, 4>& quad);
    bool addBackground(const QorPlatform::Graphics::Image& picture, QorSoftware::CommonTypes::PointI topLeft,
                       QorSoftware::CommonTypes::PointI bottomRight, bool tiled);
    void addBeads2(DecorationsPtr decorations);

    QorSoftware::CommonTypes::RectI boundsForBackground() const;
    QorSoftware::CommonTypes::RectI boundsForTotal() const;
    QorSoftware::CommonTypes::PointI calculateAppliqueCentre() const;

    // Actions.
    void clickClose(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickDemo(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickMyDemo(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickStoreDemoPoint(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickResetMyDemo(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickDark(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickSolar(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickReset(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void zoomSliderChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void sharePicture(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clipcast(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickEffects(const std::shared_ptr<QorPlatform::Foundation::Object>&) {}
    void appDidLaunch(const std::shared_ptr<QorPlatform::Foundation::Object>&) {}
    void PositionChanged(LifeViewPosCtrl& pad) override;

    // QorLVOpenGLViewProtocol
    void onDraw() override;
    void onDrawAtTimepoint(double seconds) override;
    void onResize(QorPlatform::AppKit::Size size) override;
    QorSoftware::CLifeView* lifeView() override { return m_pLifeView.get(); }

    // The user's recording in the suite's system folder below the user data folder,
    // which is made on every call.
    static std::string getAnimationPath();
    // 32-bit RGBA of the picture at its size in points; false for a picture of no size
    // or beyond the picture limit.
    static bool imageToPixels(const QorPlatform::Graphics::Image& picture, int64_t& width, int64_t& height,
                              std::vector<uint8_t>& pixels);

    // Set-up of the renderer, textures, hook and beads. A failure of the OpenGL layer is
    // shown (details with Shift), leaves no renderer and false.
    bool awakeFromNib_SetupOpenGl();
    void createDesignTextures();
    void fillDesignInfo();
    void WindowDidLoad() override;
    void noContentTimer();

    // Frame serving (hidden instances).
    static std::shared_ptr<QorLifeViewWC> createHiddenWithMainDesign(const DesignPtr* design, const DecorationsPtr* decorations,
                                                                     QorPlatform::AppKit::Size videoFrameSizeInPixels,
                                                                     bool hoopIsInNatural);
    static std::shared_ptr<QorLifeViewWC> createHiddenWithDesigns(const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>* designs,
                                                                  QorPlatform::AppKit::Size videoFrameSizeInPixels,
                                                                  const std::shared_ptr<QORHoopIdentifier>& hoop);
    // The demo's duration in seconds; nothing when the set-up failed.
    QorSoftware::optional<float> initializeForServingWithIsMyDemo(bool myDemo);
    QorSoftware::optional<std::vector<uint32_t>> serveFrame();
    // Times before 0 or after the demo's end are clamped.
    QorSoftware::optional<std::vector<uint32_t>> serveDemoFrameAtTimepoint(float seconds);
    static void initializeLifeviewDemoWithIsMyDemo(bool myDemo, QorSoftware::CLifeView* lifeview);
    static float getLifeviewDemoDuration(bool myDemo);

    // Properties.
    float zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(float pct);
    const std::string& designWidthTxt() const { return m_designWidthTxt; }
    const std::string& designHeightTxt() const { return m_designHeightTxt; }
    const std::string& designWidthTooltip() const { return m_designWidthTooltip; }
    const std::string& designHeightTooltip() const { return m_designHeightTooltip; }
    int designStitchCount() const { return m_designStitchCount; }
    int designColorCount() const { return m_designColorCount; }
    const std::string& designTitle() const { return m_designTitle; }
    void setDesignTitle(std::string title);
    bool demoMode() const { return m_demoMode; }
    bool demoMode_Predefined() const { return m_demoModePredefined; }
    bool demoMode_My() const { return m_demoModeMy; }
    bool moonModeEnabled() const { return m_moonModeEnabled; }
    bool sunModeEnabled() const { return m_sunModeEnabled; }

    std::shared_ptr<QorLVOpenGLView> lifeViewOGL() const { return m_lifeViewOGL.lock(); }
    std::shared_ptr<LifeViewPosCtrl> ctrlRotate() const { return m_ctrlRotate.lock(); }
    std::shared_ptr<LifeViewPosCtrl> ctrlPosition() const { return m_ctrlPosition.lock(); }
    const DesignParameters& designParameters() const { return m_designParameters; }
    const std::vector<QorSoftware::Qh4::Decorations>& beadPlacements() const { return m_vBeads; }
    const std::string& animationPath() const { return m_animationPath; }
    // Notes of the set-up: pictures and beads left out, a failure of the OpenGL layer.
    const std::vector<std::string>& setupNotes() const { return m_setupNotes; }
    // The video maker started by the last hand-over, and its file.
    std::optional<pid_t> videoMakerProcess() const { return m_videoMaker; }
    const std::string& handOverPath() const { return m_handOverPath; }
    // What the hand-over to the video maker holds.
    QorSoftware::Clipcast::SharedVideoData videoJob() const;

private:
    void _initWithDesign(const QorSoftware::Qh4::IEmbSubDesign* design);
    void UpdateDemoFlags(bool predefined);
    void Note(std::string note);
    bool LoadBackground(const QorPlatform::Graphics::Image& picture, const std::array<QorSoftware::CommonTypes::PointI, 4>& corners,
                        const std::array<float, 8>* texCoords, std::optional<int> rectangleMode);
    QorSoftware::optional<std::vector<uint32_t>> Serve(std::optional<double> seconds);

    DesignParameters m_designParameters;
    std::vector<QorSoftware::Qh4::Decorations> m_vBeads;
    std::unique_ptr<QorSoftware::CLifeView> m_pLifeView;
    std::string m_animationPath;
    QorSoftware::optional<QorSoftware::CommonTypes::RectI> m_rcDeco;
    std::function<void()> m_appliqueCallback;
    struct TiledRecord {
        std::vector<uint8_t> tiff;
        QorSoftware::CommonTypes::PointI topLeft;
        float width = 0, height = 0, rotationDegrees = 0;
    };
    struct QuadRecord {
        std::vector<uint8_t> tiff;
        std::array<QorSoftware::CommonTypes::PointI, 4> quad;
    };
    std::optional<TiledRecord> m_addBackgroundTiled;
    std::optional<QuadRecord> m_addBackgroundQuad;

    float m_zoomPercentage = 100;
    std::string m_designWidthTxt, m_designHeightTxt, m_designWidthTooltip, m_designHeightTooltip, m_designTitle;
    int m_designStitchCount = 0, m_designColorCount = 0;
    bool m_demoMode = false, m_demoModePredefined = false, m_demoModeMy = false;
    bool m_moonModeEnabled = false, m_sunModeEnabled = false;
    std::weak_ptr<QorLVOpenGLView> m_lifeViewOGL;
    std::shared_ptr<QorLVOpenGLView> m_retainingLifeViewOGL;
    std::weak_ptr<LifeViewPosCtrl> m_ctrlRotate, m_ctrlPosition;
    std::weak_ptr<QorPlatform::Foundation::Object> m_ctrlHelpBtn;
    std::vector<std::string> m_setupNotes;
    std::optional<pid_t> m_videoMaker;
    std::string m_handOverPath;
};

void RegisterLifeViewLayouts();
