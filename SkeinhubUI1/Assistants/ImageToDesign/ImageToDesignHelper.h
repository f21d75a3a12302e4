#pragma once
// The model object with which the picture assistants turn the assistant picture into an
// embroidery: a working copy of the picture, its automatic palette (colour, sepia or
// monochrome), one thread of a chosen chart per palette colour, a preview in thread
// colours, and the quick-create (mode 1) or photo-stitch (mode 2) design.
#include "Graphics/ColorCount.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/MedianQuant.h"
#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"
#include "Qh4Values/EmbThread.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/PictureToAreas.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Manufacturer;
class ThreadCollections;
class ThreadItem;

namespace ShapeListObjects {
class CShapeList;
}
namespace QorSoftware {
class IDesign;
namespace Qh4 {
class IEmbSubDesign;
}
namespace Data {
class IThreadLookup;
}
} // namespace QorSoftware

// The chart matched against until the user picks another.
inline constexpr const char* kImageToDesignDefaultChart = "Robison-Anton Rayon 40";

// One palette colour and the thread that stands for it.
class I2DThreadItem : public QorPlatform::Foundation::Object {
    QOR_OBJECT(I2DThreadItem, QorPlatform::Foundation::Object)
public:
    using Color = QorPlatform::Graphics::Color;
    using Image = QorPlatform::Graphics::Image;
    static void Describe(QorPlatform::Foundation::ClassBuilder<I2DThreadItem>& c);
    // An item for the thread standing for `colour`; follows the thread's colour changes.
    static std::shared_ptr<I2DThreadItem> MakeWithThread(std::shared_ptr<ThreadItem> thread, Color colour);

    const std::shared_ptr<ThreadItem>& ti() const { return m_ti; }
    const Color& originalColor() const { return m_originalColor; }
    const std::shared_ptr<Image>& originalColorImage() const { return m_originalColorImage; }
    const std::shared_ptr<Image>& threadImage() const { return m_threadImage; }
    const std::string& title() const { return m_title; }
    // The swatch of the picture colour in a black frame.
    void createImage();

private:
    void initWithThread(std::shared_ptr<ThreadItem> thread, Color colour);

    std::shared_ptr<ThreadItem> m_ti;
    Color m_originalColor;
    std::shared_ptr<Image> m_originalColorImage;
    std::shared_ptr<Image> m_threadImage;
    std::string m_title;
    QorPlatform::Foundation::ObservationToken m_colourObservation;
};

class ImageToDesignHelper : public QorPlatform::Foundation::Object {
    QOR_OBJECT(ImageToDesignHelper, QorPlatform::Foundation::Object)
public:
    using Bitmap = QorSoftware::Graphics::CColourMap32bit;
    using ColorRange = QorSoftware::Graphics::ColorRange;
    using Color = QorPlatform::Graphics::Color;
    using Image = QorPlatform::Graphics::Image;
    using Size = QorPlatform::Foundation::Size;
    using CEmbThread = QorSoftware::Qh4::CEmbThread;
    using ColourData = QorSoftware::ColourData;
    using ThreadList = std::vector<std::shared_ptr<I2DThreadItem>>;

    static constexpr int kQuickCreate = 1;
    static constexpr int kPhotoStitch = 2;
    static constexpr int kColourOptionColour = 1;
    static constexpr int kColourOptionSepia = 2;
    static constexpr int kColourOptionMonochrome = 3;
    static constexpr int kAutomaticColourCount = -1;
    static constexpr int32_t kPictureMinimumSide = 500;
    static constexpr int32_t kPictureMaximumSide = 1500;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ImageToDesignHelper>& c);
    // Mode 1 quick create, 2 photo stitch; option 1 colour, 2 sepia, 3 monochrome.
    explicit ImageToDesignHelper(int mode = kQuickCreate, int option = kColourOptionColour);
    ~ImageToDesignHelper() override;

    int mode() const { return m_mode; }

    // The picture and the design size.
    const std::shared_ptr<Image>& sourceImage() const { return m_sourceImage; }
    void setSourceImage(std::shared_ptr<Image> image);
    // The working picture itself, for tests and the models' previews.
    const Bitmap& sourceBitmap() const { return *m_pBitmapSource; }
    Size outputSize() const;
    void setOutputSize(Size millimetres);
    const std::optional<Color>& removeTransparetColor() const { return m_removeTransparetColor; }
    void setRemoveTransparetColor(std::optional<Color> colour) { m_removeTransparetColor = colour; }
    const std::shared_ptr<Image>& outputImage() const { return m_outputImage; }

    // Background.
    const Color& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color* colour);
    void setDefaultBackground();
    const ImageOptions::CBackgroundOptions& backgroundOptions() const { return m_BgOptions; }
    // The background options the last quick-create design was digitized with.
    const ImageOptions::CBackgroundOptions& lastDesignBackgroundOptions() const { return m_lastQuickDesignBackground; }

    // Options.
    int removeBackground() const { return m_removeBackground; }
    // 1 keeps the background, 2 removes it, 3 also inside areas: every picture made from
    // here on (previews and designs) digitizes with that choice.
    void setRemoveBackground(int value);
    int pictureOptionsBlackLines() const { return m_pictureOptionsBlackLines; }
    void setPictureOptionsBlackLines(int value);
    int pictureOptionsAreaSensitivity() const { return m_pictureOptionsAreaSensitivity; }
    void setPictureOptionsAreaSensitivity(int value);
    int colorOption() const { return m_colorOption; }
    void setColorOption(int value) { QorPlatform::Foundation::SetObserved(*this, "colorOption", m_colorOption, value); }
    int colorCount() const { return m_colorCount; }
    void setColorCount(int value) { QorPlatform::Foundation::SetObserved(*this, "colorCount", m_colorCount, value); }
    Size threadImageSize() const { return m_threadImageSize; }
    void setThreadImageSize(Size size) { m_threadImageSize = size; }
    bool designUnderlay() const { return m_designUnderlay; }
    void setDesignUnderlay(bool value) { QorPlatform::Foundation::SetObserved(*this, "designUnderlay", m_designUnderlay, value); }
    int preferredStitchType() const { return m_preferredStitchType; }
    void setPreferredStitchType(int value) { QorPlatform::Foundation::SetObserved(*this, "preferredStitchType", m_preferredStitchType, value); }
    int fabricType() const { return m_fabricType; }
    void setFabricType(int value) { QorPlatform::Foundation::SetObserved(*this, "fabricType", m_fabricType, value); }

    // The thread chart.
    const std::shared_ptr<Manufacturer>& defaultManufacturer() const { return m_defaultManufacturer; }
    void setDefaultManufacturer(std::shared_ptr<Manufacturer> manufacturer);
    void setDefaultManufacturerByName(const std::string& name);

    // Palette and threads.
    const ThreadList& threadList() const { return m_threadList; }
    void setThreadList(ThreadList list) { QorPlatform::Foundation::SetObserved(*this, "threadList", m_threadList, std::move(list)); }
    const ColorRange& colorRange() const { return m_ColorRange; }
    bool resetThreads();
    bool updateThreads();
    bool updateOutputImage();
    void addThreadWith(uint8_t red, uint8_t green, uint8_t blue);
    bool addThreadWith(uint8_t red, uint8_t green, uint8_t blue, ThreadList* array);
    void setColorsRange(const ColorRange& range) { m_ColorRange = range; }
    void createThreadList(bool useCurrentList);

    // Previews.
    std::unique_ptr<Bitmap> remapColorsFromBitmap(const Bitmap& bitmap, bool useCurrentList);
    std::unique_ptr<Bitmap> createQuickDesign(const Bitmap& bitmap, bool useCurrentList);
    std::unique_ptr<Bitmap> createQuickDesignRemappedImageWithSourceCm32(const Bitmap& bitmap,
                                                                         const std::vector<uint32_t>& colours,
                                                                         const std::vector<CEmbThread>& threads);
    void reduceColorFromBitmap(const Bitmap* bitmap, bool useCurrentList);

    // Palette finders.
    bool findColorRange(ColorRange& range, bool useCurrentList);
    bool findColorRangeDefault(ColorRange& range, bool useCurrentList);
    bool findColorRangeSepia(ColorRange& range, bool useCurrentList);
    bool findColorRangeMonochrome(ColorRange& range, bool useCurrentList);
    void findColorRangUsingCurrentList(ColorRange& range) const;
    // 1 inside the centred ellipse of semi-axes a third of each side, else 0; row by row.
    static std::vector<int> findFocalAreaFromWidth(int width, int height);

    // Engine inputs.
    void prepareThreadColorData(std::vector<std::pair<uint32_t, uint32_t>>& colours,
                                std::vector<ColourData>& threadDataAll, bool useCurrentList);
    QorSoftware::CITCParameters itcParameters(const Bitmap& bitmap) const;
    ImageOptions::CPictureOptions pictureOptions() const;
    // The output size in 0.1 mm, rounded, that the quick-create shapes are fitted into.
    QorSoftware::CommonTypes::SizeI hoopCorrectionSize() const;

    // Designs: empty in the wrong mode or without a picture.
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>
    createZadurUvoduzDesignWithOutputShapes(ShapeListObjects::CShapeList* shapes, bool sizeAndPositionCorrection);
    std::shared_ptr<QorSoftware::IDesign> createColorZizidUzavevDesign(unsigned density, bool enchanceDetail);
    std::shared_ptr<QorSoftware::IDesign> createLinearZizidUzavev(unsigned effect, const CEmbThread& threadColor,
                                                                  unsigned angle, unsigned scanDepth, int shadeRange,
                                                                  unsigned density, bool enchanceDetail);
    std::shared_ptr<QorSoftware::IDesign> createTileZizidUzavevDesign(unsigned tileType, double width,
                                                                      unsigned stitchType, unsigned density,
                                                                      unsigned stitchAngle);

private:
    // The thread chosen for a palette colour: the nearest of the chosen chart, else of
    // the default chart, else an unnamed thread of the colour itself.
    CEmbThread NearestThread(uint8_t red, uint8_t green, uint8_t blue);
    QorSoftware::Data::IThreadLookup* ThreadLookup();
    void SetOutputImageFrom(const Bitmap* preview);
    QorSoftware::CommonTypes::SizeI PhotoStitchSize() const;
    bool HavePicture() const;

    int m_mode = kQuickCreate;
    std::shared_ptr<ThreadCollections> m_threadCollections;
    std::unique_ptr<Bitmap> m_pBitmapSource;
    std::unique_ptr<Bitmap> m_pBitmapPreview;
    std::unique_ptr<QorSoftware::Graphics::CICRMedianQuant> m_pMedianQ;
    ColorRange m_ColorRange;
    ImageOptions::CBackgroundOptions m_BgOptions;
    ImageOptions::CBackgroundOptions m_lastQuickDesignBackground;
    std::unique_ptr<QorSoftware::Data::IThreadLookup> m_threadLookup;
    bool m_threadLookupTried = false;
    mutable std::recursive_mutex m_lock;

    std::shared_ptr<Image> m_sourceImage;
    Size m_outputSize{0, 0};
    std::optional<Color> m_removeTransparetColor;
    std::shared_ptr<Image> m_outputImage;
    int m_removeBackground = 1;
    Color m_backgroundColor{1, 1, 1, 1};
    int m_pictureOptionsBlackLines = 1;
    int m_pictureOptionsAreaSensitivity = 1;
    int m_colorOption = kColourOptionColour;
    std::shared_ptr<Manufacturer> m_defaultManufacturer;
    int m_colorCount = kAutomaticColourCount;
    ThreadList m_threadList;
    Size m_threadImageSize{64, 12};
    bool m_designUnderlay = false;
    int m_preferredStitchType = 0;
    int m_fabricType = 1;
};
