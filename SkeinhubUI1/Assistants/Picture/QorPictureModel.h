#pragma once
// The picture a picture-based assistant works on: the original as chosen, its
// auto-levelled version, the rotated picture (made on the main queue 0.5 s after the
// last change) and the final picture cut out of the rotated one by a rectangle or by
// four perspective corners. Shared by the assistant's picture pages; main thread only.
#include "Fundamentals/Optional.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/Object.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}

// A colour with alpha in the top byte, then blue, green and red (0xAABBGGRR).
struct QorPictureModelABGR {
    uint32_t abgr_u32le = 0;
    // 0xFF000000 and above.
    bool IsFullyOpaque() const { return abgr_u32le >= 0xFF000000u; }
    friend bool operator==(const QorPictureModelABGR&, const QorPictureModelABGR&) = default;
};

// 0 square, 1 seven wide by five high, 2 five wide by seven high.
enum EQorPictureModelFixedProportion : int32_t {
    eQorPictureModelFixedProportion_1x1 = 0,
    eQorPictureModelFixedProportion_7x5 = 1,
    eQorPictureModelFixedProportion_5x7 = 2,
};

// Corners in the coordinates of imageSize, origin at the top left: top-left, top-right,
// bottom-right, bottom-left. widthHeightScale -1 ... 1: below 0 stretches the height,
// above 0 the width.
struct QorRotateCropPerspectiveInformation {
    std::array<QorPlatform::Foundation::Point, 4> pts{};
    QorPlatform::Foundation::Size imageSize;
    float widthHeightScale = 0;
};

struct RotateImageCounter {
    std::atomic<uint32_t> c{0};
};

// What the choose-picture page needs of the model.
class QorChoosePictureModelProtocol {
public:
    virtual ~QorChoosePictureModelProtocol() = default;
    virtual std::shared_ptr<QorPlatform::Graphics::Image> originalImage() = 0;
    virtual void setOriginalImage(std::shared_ptr<QorPlatform::Graphics::Image> image) = 0;
    virtual bool autolevels() const = 0;
    virtual void setAutolevels(bool on) = 0;
    virtual bool hideAutolevels() const = 0;
    virtual void setHideAutolevels(bool hide) = 0;
    virtual const std::string& defaultPath() const = 0;
    virtual void setDefaultPath(std::string path) = 0;
};

// What the rotate-and-crop page needs of the model.
class QorRotateCropPictureModelProtocol {
public:
    virtual ~QorRotateCropPictureModelProtocol() = default;
    virtual std::shared_ptr<QorPlatform::Graphics::Image> rotatedImage() = 0;
    virtual int32_t angleX10() const = 0;
    virtual void setAngleX10(int64_t angle) = 0;
    virtual QorPictureModelABGR backgroundColor() const = 0;
    virtual void setBackgroundColor(QorPictureModelABGR colour) = 0;
    virtual QorPlatform::Foundation::Rect cropRect() const = 0;
    virtual void setCropRect(QorPlatform::Foundation::Rect rect) = 0;
    virtual bool rectangularSelection() const = 0;
    virtual void setRectangularSelection(bool on) = 0;
    virtual QorSoftware::optional<EQorPictureModelFixedProportion> optFixedProportion() const = 0;
    virtual void setOptFixedProportion(QorSoftware::optional<EQorPictureModelFixedProportion> proportion) = 0;
    virtual const QorRotateCropPerspectiveInformation& perspectiveInfo() const = 0;
    virtual void setPerspectiveInfo(const QorRotateCropPerspectiveInformation& info) = 0;
};

// The model's delegate (held weakly) may implement "originalImageHasChanged" and
// "rotatedImageHasChanged" in its class table; only those it has are called.

// The sides a converted picture is brought within.
inline constexpr int32_t kQorPictureModelMinimumSide = 500;
inline constexpr int32_t kQorPictureModelMaximumSide = 1500;
// Seconds from the last change to the rotation.
inline constexpr double kQorPictureModelRotateDelay = 0.5;

class QorPictureModel : public QorPlatform::Foundation::Object,
                        public QorChoosePictureModelProtocol,
                        public QorRotateCropPictureModelProtocol {
    QOR_OBJECT(QorPictureModel, QorPlatform::Foundation::Object)
public:
    using NSImage = QorPlatform::Graphics::Image;
    using Bitmap = QorSoftware::Graphics::CColourMap32bit;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorPictureModel>& c);
    QorPictureModel();
    ~QorPictureModel() override;

    // The choose-picture side.
    std::shared_ptr<NSImage> originalImage() override;
    void setOriginalImage(std::shared_ptr<NSImage> image) override;
    bool autolevels() const override { return m_autolevels; }
    void setAutolevels(bool on) override;
    bool hideAutolevels() const override { return m_hideAutolevels; }
    void setHideAutolevels(bool hide) override;
    const std::string& defaultPath() const override { return m_defaultPath; }
    void setDefaultPath(std::string path) override;

    // The rotate-and-crop side.
    std::shared_ptr<NSImage> rotatedImage() override;
    int32_t angleX10() const override { return m_angleX10; }
    // Any value: brought into 0 ... 3599 (-10 gives 3590, 3610 gives 10).
    void setAngleX10(int64_t angle) override;
    QorPictureModelABGR backgroundColor() const override;
    // Stored only: backgroundColor is always derived.
    void setBackgroundColor(QorPictureModelABGR colour) override;
    QorPlatform::Foundation::Rect cropRect() const override { return m_cropRect; }
    void setCropRect(QorPlatform::Foundation::Rect rect) override;
    bool rectangularSelection() const override { return m_rectangularSelection; }
    void setRectangularSelection(bool on) override;
    QorSoftware::optional<EQorPictureModelFixedProportion> optFixedProportion() const override
    {
        return m_optFixedProportion;
    }
    void setOptFixedProportion(QorSoftware::optional<EQorPictureModelFixedProportion> proportion) override;
    const QorRotateCropPerspectiveInformation& perspectiveInfo() const override { return m_perspectiveInfo; }
    void setPerspectiveInfo(const QorRotateCropPerspectiveInformation& info) override;

    bool forceBackgroundColorToWhiteIfTransparent() const { return m_forceBackgroundColorToWhiteIfTransparent; }
    void setForceBackgroundColorToWhiteIfTransparent(bool on);
    int32_t perspectiveScale() const { return m_perspectiveScale; }
    void setPerspectiveScale(int32_t percent);
    uint32_t transparencyBehaviourInRotateCopy() const { return m_transparencyBehaviourInRotateCopy; }
    void setTransparencyBehaviourInRotateCopy(uint32_t behaviour);
    std::shared_ptr<QorPlatform::Foundation::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<QorPlatform::Foundation::Object>& delegate);

    QorPictureModelABGR backgroundColorWithAutoLevelAdjustment() const;
    void reloadOriginalBitmap();

    void rotateImageAfterDelay();
    void rotateImageAfterDelayImpl(uint32_t request);
    void rotateImageImpl(uint32_t request);

    // The rectangular cut-out of the rotated picture; nil without one.
    std::shared_ptr<NSImage>
    makeCroppedImageWithWidthHeightScale(QorSoftware::optional<float> widthHeightScale,
                                         QorSoftware::optional<EQorPictureModelFixedProportion> fixedProportion);
    // The perspective cut-out of the rotated picture; nil when it cannot be converted.
    std::shared_ptr<NSImage> _perspectiveImage();
    std::shared_ptr<NSImage> croppedOrPerspectiveImage();

    // "angleX10" goes back to 0 on the main queue; other keys are ignored.
    void SetNilValueForKey(const std::string& key) override;

    // The number of the last rotation request, and of the last one carried out.
    uint32_t RotateRequestCount() const { return m_rotateImageCounter.c.load(); }
    uint32_t RotateDoneCount() const { return m_rotateImageActual.c.load(); }

private:
    // Calls one of the delegate's optional notices.
    void TellDelegate(const char* selector);
    // The rotated picture within the size limits, converted once for every cut-out of
    // the same rotated picture; null when it cannot be converted.
    const Bitmap* LimitedRotatedBitmap(const std::shared_ptr<NSImage>& rotated);

    RotateImageCounter m_rotateImageActual;
    std::shared_ptr<NSImage> m_rotatedImage;
    RotateImageCounter m_rotateImageCounter;
    std::shared_ptr<NSImage> m_originalImage, m_originalImageWithAutolevels;
    std::unique_ptr<Bitmap> m_pOriginalBitmap, m_pOriginalBitmapWithAutolevels;
    QorPictureModelABGR m_OriginalBgColor{0xFFFFFFFFu}, m_OriginalBgColorWithAutolevels{0xFFFFFFFFu};

    bool m_autolevels = true;
    bool m_hideAutolevels = false;
    bool m_rectangularSelection = true;
    bool m_forceBackgroundColorToWhiteIfTransparent = false;
    int32_t m_angleX10 = 0;
    int32_t m_perspectiveScale = 100;
    QorPictureModelABGR m_backgroundColor;
    uint32_t m_transparencyBehaviourInRotateCopy = 0;
    std::weak_ptr<QorPlatform::Foundation::Object> m_delegate;
    std::string m_defaultPath;
    QorSoftware::optional<EQorPictureModelFixedProportion> m_optFixedProportion;
    QorPlatform::Foundation::Rect m_cropRect;
    QorRotateCropPerspectiveInformation m_perspectiveInfo;

    std::shared_ptr<NSImage> m_limitedFrom;
    std::unique_ptr<Bitmap> m_limitedRotated;
    // The same premultiplied, made on the first perspective cut-out: the transform then
    // reads its four neighbours as they are instead of premultiplying them each time.
    std::unique_ptr<Bitmap> m_limitedRotatedPremultiplied;

    std::recursive_mutex m_lock;
    // While a rotation announces its change, reads of rotatedImage give the stored
    // picture rather than starting another rotation.
    bool m_inRotation = false;
};

// The transformers the picture pages' layouts name; call once at start-up.
void RegisterQorPictureModelTransformers();
