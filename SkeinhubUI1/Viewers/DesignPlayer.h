#pragma once
// The design player: a sheet on a document window that sews a design out frame by
// frame on the suite's fabric, forwards or backwards at doubling speeds, with a slider,
// start and end, still pictures and the hand-over to the stitch-out video maker.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/Value.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoFrameCreators.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class QORHoopIdentifier;
class DesignPlayerController;

namespace QorPlatform::AppKit {
class Button;
class Slider;
class TextField;
class Window;
}
namespace QorPlatform::Foundation {
class SerialQueue;
class Timer;
}
namespace QorPlatform::Graphics {
class BitmapImageRep;
class Image;
}
namespace QorSoftware {
class IDesignPlayerFrameGenerator;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::Qh4::RecreationParams {
class CEmbBeadParam;
}

// The player's frame rate and tick period.
inline constexpr uint32_t kDesignPlayerFramesPerSecond = 25;
inline constexpr double kDesignPlayerTickSeconds = 0.04;
inline constexpr const char* kDesignPlayerDebuggingKey = "QorDesignPlayerDebugging";
inline constexpr const char* kDesignPlayerClipcastFailed = "Error. Unable to start Clipcast application.";
inline constexpr const char* kDesignPlayerNothingToPlay = "The design has no stitches to play.";
// The video maker's program and desktop id.
inline constexpr const char* kDesignPlayerVideoProgram = "qor-video";
inline constexpr const char* kDesignPlayerVideoDesktopId = "qor-video";

namespace QorSoftware {

// The frame-rate display is on only when the default holds the string "1".
bool DesignPlayerDebuggingFromDefault(const QorPlatform::Foundation::Value& value);

// Shows the player as a sheet on the parent and returns at once; the callback gets the
// sheet's response when the player closes. Designs that leave nothing to play show an
// alert instead, and the callback gets 0.
void LaunchDesignPlayerDocModal(const std::shared_ptr<QorPlatform::AppKit::Window>& parent,
                                const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                const std::shared_ptr<QORHoopIdentifier>& hoop, const std::string& title,
                                std::function<void(long)> onEnd);

} // namespace QorSoftware

class DesignPlayerView : public QorPlatform::AppKit::View {
    QOR_OBJECT(DesignPlayerView, QorPlatform::AppKit::View)
public:
    using View::View;
    void DrawRect(const QorPlatform::AppKit::Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;
    void ResizeWithOldSuperviewSize(QorPlatform::AppKit::Size old) override;
    // Tells the delegate that a resize has ended.
    void viewDidEndLiveResize();

    std::weak_ptr<DesignPlayerController> delegate;
};

class DesignPlayerController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(DesignPlayerController, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<DesignPlayerController>& c);

    // Null when the shared design is empty. The window size and texture title have no
    // effect: the window comes from the layout, the texture from the suite settings.
    static std::shared_ptr<DesignPlayerController> initWithDesign(const std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>* design,
                                                                  QorPlatform::AppKit::Size windowSize,
                                                                  const std::string& textureTitle, bool usingInches,
                                                                  const std::shared_ptr<QORHoopIdentifier>& hoopID);
    explicit DesignPlayerController(std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> design, bool usingInches,
                                    const std::shared_ptr<QORHoopIdentifier>& hoopID);
    ~DesignPlayerController() override;
    void WindowDidLoad() override;

    void setAllDecorations(std::shared_ptr<const QorSoftware::Qh4::RecreationParams::CEmbBeadParam> decorations);
    void setDesignTitle(std::string title);

    // Actions.
    void clickPlay(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickPlayWithSpeed(float speed);
    void clickBackwards(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickFaster(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickMoveToBeginning(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickMoveToEnd(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void sliderMoved(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void sharePicture(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clipcast(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickClose(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Called by the view.
    void playerViewDrawRect(DesignPlayerView& view, const QorPlatform::AppKit::Rect& dirty,
                            QorPlatform::Graphics::GraphicsContext& context);
    void playerViewDidEndLiveResize(DesignPlayerView& view);
    // One playback tick of the chain `generation`, the previous tick at `previousMs`.
    void playNext(double previousMs, uint64_t generation);

    // The watermark of shared pictures, drawn in the current context's top right corner.
    static void renderWatermarkWithContextSize(QorPlatform::Graphics::GraphicsContext& context,
                                               QorPlatform::AppKit::Size size);
    static std::shared_ptr<QorPlatform::Graphics::Image> watermark();

    // Properties.
    bool isPaused() const { return m_isPaused; }
    void setIsPaused(bool paused);
    bool isPlaying() const { return !m_isPaused; }
    float speed() const { return m_speed; }
    void setSpeed(float speed);
    float sliderPosition() const { return m_sliderPosition; }
    void setSliderPosition(float position);
    float lastTimePoint() const { return m_lastTimePoint; }
    const std::shared_ptr<QorPlatform::Graphics::BitmapImageRep>& lastFrame() const { return m_lastFrame; }
    const std::string& designTitle() const { return m_designTitle; }
    int designWidth() const { return m_designWidth; }
    int designHeight() const { return m_designHeight; }
    const std::string& designWidthText() const { return m_designWidthText; }
    const std::string& designHeightText() const { return m_designHeightText; }
    const std::string& toolTipWidth() const { return m_toolTipWidth; }
    const std::string& toolTipHeight() const { return m_toolTipHeight; }
    int colorCount() const { return m_colorCount; }
    int stitchCount() const { return m_stitchCount; }
    bool isInches() const { return m_isInches; }
    const std::shared_ptr<QORHoopIdentifier>& hoopId() const { return m_hoopId; }
    const std::string& speedText() const { return m_speedText; }
    const std::shared_ptr<QorPlatform::Graphics::Image>& playOrPauseIcon() const { return m_playOrPauseIcon; }
    const std::string& playOrPauseTooltip() const { return m_playOrPauseTooltip; }
    std::shared_ptr<DesignPlayerView> dpView() const { return m_dpView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> playButton() const { return m_playButton.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Slider> slider() const { return m_slider.lock(); }
    const std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>& design() const { return m_pDesign; }
    const std::shared_ptr<const QorSoftware::Qh4::RecreationParams::CEmbBeadParam>& allDecorations() const
    {
        return m_allDecorations;
    }
    const std::shared_ptr<QorSoftware::IDesignPlayerFrameGenerator>& frameGenerator() const { return m_dpfg; }
    // The slider's arrow-key step: n frames of the animation.
    double sliderIncrement() const { return m_sliderIncrement; }
    void setSliderIncrement(int frames);

    // For tests and benchmarks: waits until the frame requests made so far have been
    // carried out; their pictures reach the main thread's queue.
    void DrainFrameQueue();
    // Ticks scheduled and not yet fired, stale ones included.
    int ScheduledTickCount() const { return m_scheduledTicks; }
    // Requests carried out and skipped as overtaken.
    uint64_t FramesRendered() const { return m_framesRendered->load(); }
    uint64_t RequestsSkipped() const { return m_requestsSkipped->load(); }
    // The video maker started by the last hand-over (for log lines: it is reaped when it
    // ends), and its archive.
    std::optional<pid_t> LastVideoMakerProcess() const { return m_videoMaker; }
    const std::string& LastHandOverPath() const { return m_handOverPath; }

private:
    void drawNextFrameAsync();
    double timeForScrollPosition() const;
    double scrollIncrementForTimeDelta(double dt) const;
    void bumpSizes();
    void ScheduleTick(double nowMs);
    void RefreshSpeedText();
    void UpdateControls();
    void SetLastFrame(std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> frame);
    std::shared_ptr<QorPlatform::Graphics::Image> TextureImage();

    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> m_pDesign;
    std::shared_ptr<const QorSoftware::Qh4::RecreationParams::CEmbBeadParam> m_allDecorations;
    std::shared_ptr<QorSoftware::IDesignPlayerFrameGenerator> m_dpfg;
    QorSoftware::StitchAlgorithms::CircularBuffer<float, 20> m_circularBuffer;
    // Shared with the queue's work, which may outlive the controller by one item.
    std::shared_ptr<std::atomic<uint64_t>> m_frameGrabCounter = std::make_shared<std::atomic<uint64_t>>(0);
    std::shared_ptr<std::atomic<uint64_t>> m_framesRendered = std::make_shared<std::atomic<uint64_t>>(0);
    std::shared_ptr<std::atomic<uint64_t>> m_requestsSkipped = std::make_shared<std::atomic<uint64_t>>(0);
    std::shared_ptr<QorPlatform::Graphics::Image> m_textureImage;
    bool m_textureFetched = false;
    std::unique_ptr<QorPlatform::Foundation::SerialQueue> m_serialQueue;

    bool m_isPaused = true;
    float m_speed = 1;
    float m_sliderPosition = 1;
    float m_lastTimePoint = 0;
    std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> m_lastFrame;
    std::string m_designTitle;
    int m_designWidth = 0, m_designHeight = 0;
    std::string m_designWidthText, m_designHeightText, m_toolTipWidth, m_toolTipHeight;
    int m_colorCount = 0, m_stitchCount = 0;
    bool m_isInches = false;
    std::shared_ptr<QORHoopIdentifier> m_hoopId;
    std::string m_speedText = "1x";
    std::shared_ptr<QorPlatform::Graphics::Image> m_playOrPauseIcon;
    std::string m_playOrPauseTooltip;
    double m_sliderIncrement = 0;

    // Each play starts a new tick chain; a tick of an older chain ends without a successor.
    uint64_t m_tickGeneration = 0;
    int m_scheduledTicks = 0;
    std::optional<pid_t> m_videoMaker;
    std::string m_handOverPath;

    std::weak_ptr<DesignPlayerView> m_dpView;
    std::weak_ptr<QorPlatform::AppKit::Button> m_playButton;
    std::weak_ptr<QorPlatform::AppKit::Slider> m_slider;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_speedLabel, m_widthLabel, m_heightLabel, m_countsLabel;
};

void RegisterDesignPlayerLayouts();
