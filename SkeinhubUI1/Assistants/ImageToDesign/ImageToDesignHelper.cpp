/*
 * Turns a picture into a colour palette, a list of matching threads, a preview and in the end an
 * embroidery design. The setters store options; reduceColorFromBitmap then finds the palette,
 * matches threads and builds the preview by the quick design or the photo stitch route, as m_mode
 * tells. The coloured designs reuse that palette and the current threads, so a preview run has to
 * come first. m_ColorRange and m_threadList belong together index by index, and createThreadList
 * restores that pairing. Palette words hold red above green and blue, while background and thread
 * words hold red in the lowest byte.
 */
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"

#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"

#include "CanFileManager/ShapeList.h"
#include "Databases/ThreadLookup.h"
#include "Graphics/ColourReduction.h"
#include "Graphics/ColourWords.h"
#include "Graphics/ImageEnhance.h"
#include "Graphics/PlatformImageBridge.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "QuickDesign/ImageToStitches/DesignCreation.h"
#include "QuickDesign/ImageToStitches/QuickDesignPreferences.h"
#include "QuickDesign/UILogic/CorrectShapelist.h"
#include "StitchAlgorithms/JumpStitchRemover.h"
#include "StitchCreation/MCPSParam.h"
#include "StitchCreation/ZizidUzavev.h"
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Foundation = QorPlatform::Foundation;
namespace QGraphics = QorSoftware::Graphics;
using QorSoftware::CommonTypes::SizeI;

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
// Weight of the focal area in a photo's automatic palette; without a mask it does nothing.
constexpr int kQuickCreateFocalWeight = 1000;
constexpr int kPhotoStitchFocalWeight = 50;
constexpr int kMaximumFabricType = StitchParameters::CFabricStitchOptions::kFabricTypes - 1;
constexpr int kMaximumPreferredStitchType = int(StitchParameters::CFabricStitchOptions::kNumBiasValues) - 1;

struct Grey {
    uint8_t red, green, blue;
};
// Both fixed palettes run from dark to light and are used in that order, unlike the automatic
// ones, which SortBrightestFirst turns the other way.
constexpr Grey kSepiaPalette[] = {{39, 32, 30},    {58, 28, 8},     {78, 41, 10},   {143, 90, 49},
                                  {218, 169, 134}, {232, 202, 187}, {254, 250, 245}};
constexpr uint8_t kMonochromePalette[] = {0, 25, 51, 76, 102, 127, 153, 178, 203, 229, 255};

uint32_t ArgbWord(uint8_t red, uint8_t green, uint8_t blue, uint32_t alpha)
{
    return alpha << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}
uint8_t RedOf(uint32_t argb) { return uint8_t(argb >> 16); }
uint8_t GreenOf(uint32_t argb) { return uint8_t(argb >> 8); }
uint8_t BlueOf(uint32_t argb) { return uint8_t(argb); }

QorPlatform::Graphics::Color DeviceColour(uint8_t red, uint8_t green, uint8_t blue)
{
    return {red / 255.0, green / 255.0, blue / 255.0, 1.0};
}

uint32_t OpaqueArgbOf(const QorPlatform::Graphics::Color& colour)
{
    const QGraphics::RGBA c = QGraphics::NSColorToRGBA(&colour);
    return ArgbWord(c.red, c.green, c.blue, 0xFF);
}

// Orders by weighted brightness in thousandths: pure green (149685) comes before pure red (76245)
// and pure blue (29070). The sort is stable, so colours of equal brightness keep the order they
// came in and the same input gives the same palette.
void SortBrightestFirst(QGraphics::ColorRange& range)
{
    const auto brightness = [](uint32_t argb) {
        return 299 * RedOf(argb) + 587 * GreenOf(argb) + 114 * BlueOf(argb);
    };
    std::stable_sort(range.begin(), range.end(),
                     [&](const auto& a, const auto& b) { return brightness(a.first) > brightness(b.first); });
}

// The whole millimetres in tenths, as the digitizing parameters take them (123.9 gives
// 1230); 0 for a size that is no length.
int32_t WholeMillimetresInTenths(double millimetres)
{
    if (!std::isfinite(millimetres) || millimetres < 1)
        return 0;
    // The cap is the largest multiple of ten that fits, 2147483640, so even a huge size stays a
    // whole number of millimetres and the cast cannot overflow.
    return millimetres >= double(INT32_MAX / 10) ? INT32_MAX / 10 * 10 : int32_t(millimetres) * 10;
}

// Millimetres to tenths, truncated as the photo-stitch generators take them; 0 for a
// size that is no length.
int32_t TruncatedTenths(double millimetres)
{
    // A positive size below a tenth also ends as 0, for example 0.05 mm, and the photo-stitch
    // methods refuse a zero size.
    const double tenths = millimetres * 10;
    if (!std::isfinite(tenths) || tenths <= 0)
        return 0;
    return tenths >= double(INT32_MAX) ? INT32_MAX : int32_t(tenths);
}

// Nearest tenth. The three conversions differ on purpose of their users: 100.96 mm gives 1010
// here, 1009 from TruncatedTenths and 1000 from WholeMillimetresInTenths, so they cannot be
// swapped for one another.
int32_t RoundedTenths(double millimetres)
{
    const double tenths = std::round(millimetres * 10);
    if (!std::isfinite(tenths) || tenths <= 0)
        return 0;
    return tenths >= double(INT32_MAX) ? INT32_MAX : int32_t(tenths);
}

// Keeps 0 and 2 and turns any other value, such as -1 or 7, into the middle choice 1, so the
// picture options stay within 0 to 2.
int OneOfThree(int value) { return value == 0 || value == 2 ? value : 1; }

} // namespace

void ImageToDesignHelper::Describe(Foundation::ClassBuilder<ImageToDesignHelper>& c)
{
    // Observers get values made for them: the thread list as a fresh array of the same items, the
    // background as its four components, and for outputImage just whether there is an image, not
    // the image itself.
    c.Property("removeBackground", &ImageToDesignHelper::removeBackground, &ImageToDesignHelper::setRemoveBackground)
        .Property("pictureOptionsBlackLines", &ImageToDesignHelper::pictureOptionsBlackLines,
                  &ImageToDesignHelper::setPictureOptionsBlackLines)
        .Property("pictureOptionsAreaSensitivity", &ImageToDesignHelper::pictureOptionsAreaSensitivity,
                  &ImageToDesignHelper::setPictureOptionsAreaSensitivity)
        .Property("colorOption", &ImageToDesignHelper::colorOption, &ImageToDesignHelper::setColorOption)
        .Property("colorCount", &ImageToDesignHelper::colorCount, &ImageToDesignHelper::setColorCount)
        .Property("designUnderlay", &ImageToDesignHelper::designUnderlay, &ImageToDesignHelper::setDesignUnderlay)
        .Property("preferredStitchType", &ImageToDesignHelper::preferredStitchType,
                  &ImageToDesignHelper::setPreferredStitchType)
        .Property("fabricType", &ImageToDesignHelper::fabricType, &ImageToDesignHelper::setFabricType)
        .Property("threadList", [](const ImageToDesignHelper& h) {
            Foundation::ValueArray items;
            for (const auto& item : h.threadList())
                items.push_back(Foundation::Value(item));
            return Foundation::Value(std::move(items));
        })
        .Property("backgroundColor", [](const ImageToDesignHelper& h) {
            const Color& b = h.backgroundColor();
            return Foundation::Value(Foundation::ValueArray{b.red, b.green, b.blue, b.alpha});
        })
        .Property("outputImage", [](const ImageToDesignHelper& h) { return Foundation::Value(h.outputImage() != nullptr); });
}

ImageToDesignHelper::ImageToDesignHelper(int mode, int option)
    : m_mode(mode),
      m_threadCollections(Foundation::Make<ThreadCollections>()),
      m_pBitmapSource(std::make_unique<Bitmap>()),
      m_pBitmapPreview(std::make_unique<Bitmap>()),
      m_pMedianQ(std::make_unique<QGraphics::CICRMedianQuant>(QGraphics::eSample8x8)),
      m_colorOption(option)
{
    m_pMedianQ->skipTransparent = true;
    // This needs m_threadCollections, and it also runs createThreadList, which gives an empty list
    // while there is no palette yet.
    setDefaultManufacturerByName(kImageToDesignDefaultChart);
    setDefaultBackground();
}

ImageToDesignHelper::~ImageToDesignHelper() = default;

bool ImageToDesignHelper::HavePicture() const
{
    const SizeI s = m_pBitmapSource->GetSize();
    return s.width > 0 && s.height > 0;
}

void ImageToDesignHelper::setSourceImage(std::shared_ptr<Image> image)
{
    std::lock_guard lock(m_lock);
    m_sourceImage = std::move(image);
    Bitmap converted;
    // The picture is converted into a separate bitmap and swapped in on success. A null image or a
    // failed conversion empties the source instead, so HavePicture turns false rather than leaving
    // the previous picture in use.
    if (m_sourceImage &&
        QGraphics::NSImageToCM32LimitSize(*m_sourceImage, converted, kPictureMinimumSide, kPictureMaximumSide))
        m_pBitmapSource->swap(converted);
    else
        m_pBitmapSource->SetData(nullptr, 0, 0);
    // Done before the background is looked for, so that setDefaultBackground sees the pixels after
    // transparency has been replaced.
    if (m_removeTransparetColor) {
        const QGraphics::RGBA c = QGraphics::NSColorToRGBA(&*m_removeTransparetColor);
        m_pBitmapSource->RemoveTransparency(c.red, c.green, c.blue);
    }
    setDefaultBackground();
    const SizeI s = m_pBitmapSource->GetSize();
    // The pixel size stands in until setOutputSize gives millimetres. The field is written
    // directly because m_lock is already held here and setOutputSize takes it too.
    m_outputSize = Size{double(s.width), double(s.height)};
}

ImageToDesignHelper::Size ImageToDesignHelper::outputSize() const
{
    std::lock_guard lock(m_lock);
    return m_outputSize;
}

void ImageToDesignHelper::setOutputSize(Size millimetres)
{
    std::lock_guard lock(m_lock);
    m_outputSize = millimetres;
}

void ImageToDesignHelper::setDefaultBackground()
{
    // White goes in first, so it remains the background if FindBackgroundColor leaves its argument
    // as it is.
    m_BgOptions.backgroundColour = 0xFFFFFFFFu;
    m_pBitmapSource->FindBackgroundColor(m_BgOptions.backgroundColour);
    // The word holds red in the lowest byte, then green, blue and alpha: 0xFF0000FF is opaque red,
    // not blue.
    const uint32_t w = m_BgOptions.backgroundColour;
    Foundation::KeyValueChange change(*this, "backgroundColor");
    m_backgroundColor = Color{(w & 0xFF) / 255.0, ((w >> 8) & 0xFF) / 255.0, ((w >> 16) & 0xFF) / 255.0,
                              ((w >> 24) & 0xFF) / 255.0};
}

void ImageToDesignHelper::setBackgroundColor(const Color* colour)
{
    // Null keeps the present background.
    if (!colour)
        return;
    Foundation::KeyValueChange change(*this, "backgroundColor");
    m_backgroundColor = *colour;
    const QGraphics::RGBA c = QGraphics::NSColorToRGBA(colour);
    // The engine's word is made opaque whatever alpha the colour has, while m_backgroundColor
    // keeps the alpha as given. Both must change together, since the property shows one and the
    // area search uses the other.
    m_BgOptions.backgroundColour = kOpaque | uint32_t(c.blue) << 16 | uint32_t(c.green) << 8 | c.red;
}

void ImageToDesignHelper::setRemoveBackground(int value)
{
    Foundation::SetObserved(*this, "removeBackground", m_removeBackground, value);
    // The choices 1 to 3 become modes 0 to 2. Any other value is stored and announced but leaves
    // the mode as it was; createQuickDesign applies the same rule again.
    if (value >= 1 && value <= 3)
        m_BgOptions.backgroundMode = value - 1;
}

void ImageToDesignHelper::setPictureOptionsBlackLines(int value)
{
    Foundation::SetObserved(*this, "pictureOptionsBlackLines", m_pictureOptionsBlackLines, value);
}

void ImageToDesignHelper::setPictureOptionsAreaSensitivity(int value)
{
    Foundation::SetObserved(*this, "pictureOptionsAreaSensitivity", m_pictureOptionsAreaSensitivity, value);
}

void ImageToDesignHelper::setDefaultManufacturer(std::shared_ptr<Manufacturer> manufacturer)
{
    m_defaultManufacturer = std::move(manufacturer);
    // Passing false looks each palette colour up again in the new chart, so threads picked by hand
    // are replaced.
    createThreadList(false);
}

void ImageToDesignHelper::setDefaultManufacturerByName(const std::string& name)
{
    // Separators in the list are passed over and the first match wins. A name that matches nothing
    // leaves the manufacturer and the threads unchanged.
    for (const auto& m : m_threadCollections->getManufacturerNames())
        if (m && !m->isSeparator() && m->description() == name) {
            setDefaultManufacturer(m);
            return;
        }
}

// --- threads ---

QorSoftware::Data::IThreadLookup* ImageToDesignHelper::ThreadLookup()
{
    // Opened once: each lookup reads its ranges from the database again.
    if (!m_threadLookupTried) {
        // Set before the attempt, so a lookup that could not be made is not tried again and later
        // calls get null at once.
        m_threadLookupTried = true;
        m_threadLookup = QorSoftware::Data::MakeThreadLookupForPlatform();
    }
    return m_threadLookup.get();
}

// Asks the chosen manufacturer's chart first, then the default chart, and falls back on the bare
// colour when neither answers or there is no lookup. Callers therefore get a thread in each case,
// which keeps the thread list as long as the palette.
QorSoftware::Qh4::CEmbThread ImageToDesignHelper::NearestThread(uint8_t red, uint8_t green, uint8_t blue)
{
    CEmbThread thread;
    if (auto* lookup = ThreadLookup()) {
        if (m_defaultManufacturer && lookup->GetNearestThread(red, green, blue, m_defaultManufacturer->description(), thread))
            return thread;
        if (lookup->GetNearestThread(red, green, blue, kImageToDesignDefaultChart, thread))
            return thread;
    }
    // No chart has a thread for it: the palette colour itself, unnamed, keeps its place.
    thread = CEmbThread();
    // Thread words hold red in the lowest byte, so red 255, green 128, blue 0 becomes 0x0080FF.
    thread.colours = {{uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16, 1}};
    return thread;
}

// Appends the nearest thread together with the palette colour it was found for. A null array is
// the one case that gives false.
bool ImageToDesignHelper::addThreadWith(uint8_t red, uint8_t green, uint8_t blue, ThreadList* array)
{
    if (!array)
        return false;
    const CEmbThread thread = NearestThread(red, green, blue);
    auto ti = ThreadItem::threadItemWithEmbThread(&thread, m_threadImageSize);
    array->push_back(I2DThreadItem::MakeWithThread(std::move(ti), DeviceColour(red, green, blue)));
    return true;
}

void ImageToDesignHelper::addThreadWith(uint8_t red, uint8_t green, uint8_t blue)
{
    // The list and the palette each grow by one so that their indexes still agree. m_colorCount is
    // left alone here; updateOutputImage brings it up to the length of the list.
    Foundation::KeyValueChange change(*this, "threadList");
    if (addThreadWith(red, green, blue, &m_threadList))
        m_ColorRange.emplace_back(ArgbWord(red, green, blue, 0xFF), 1u);
}

void ImageToDesignHelper::createThreadList(bool useCurrentList)
{
    // Built apart from m_threadList, because the loop still reads the old list and observers
    // should see one finished change.
    ThreadList list;
    list.reserve(m_ColorRange.size());
    for (size_t i = 0; i < m_ColorRange.size(); ++i) {
        const uint32_t c = m_ColorRange[i].first;
        // With useCurrentList the thread at the same index is kept and given the new palette
        // colour. Places beyond the old list are looked up: with five colours and three threads,
        // the first three keep theirs and the last two get the nearest thread.
        if (useCurrentList && i < m_threadList.size() && m_threadList[i])
            list.push_back(I2DThreadItem::MakeWithThread(m_threadList[i]->ti(),
                                                         DeviceColour(RedOf(c), GreenOf(c), BlueOf(c))));
        else
            addThreadWith(RedOf(c), GreenOf(c), BlueOf(c), &list);
    }
    Foundation::SetObserved(*this, "threadList", m_threadList, std::move(list));
}

// --- palettes ---

std::vector<int> ImageToDesignHelper::findFocalAreaFromWidth(int width, int height)
{
    // An empty mask makes findColorRangeDefault pass a null pointer.
    if (width <= 0 || height <= 0)
        return {};
    std::vector<int> mask(size_t(width) * size_t(height));
    const double w = width, h = height;
    // Worked in doubles, since the product of the squares leaves 32 bits early: 1000 by 1000
    // pixels already gives 1e12.
    const double limit = w * w * h * h;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x - w / 2, dy = y - h / 2;
            // This is the ellipse equation multiplied out to avoid divisions, with half axes of a
            // third of the width and of the height. In a picture of 300 by 150 the middle row is
            // marked from x = 50 to x = 250, both ends included. The mask is stored row by row.
            mask[size_t(y) * size_t(width) + size_t(x)] = limit >= 9 * h * h * dx * dx + 9 * w * w * dy * dy ? 1 : 0;
        }
    return mask;
}

// Appends the palette colours the threads stand for, not the threads' own colours, so changing a
// thread does not change how the picture is divided. It takes at most m_colorCount entries, none
// for a negative count, and leaves clearing the range to the caller.
void ImageToDesignHelper::findColorRangUsingCurrentList(ColorRange& range) const
{
    const size_t n = std::min(m_threadList.size(), size_t(std::max(m_colorCount, 0)));
    for (size_t i = 0; i < n; ++i)
        range.emplace_back(OpaqueArgbOf(m_threadList[i]->originalColor()), 1u);
}

bool ImageToDesignHelper::findColorRange(ColorRange& range, bool useCurrentList)
{
    switch (m_colorOption) {
    case kColourOptionColour:
        return findColorRangeDefault(range, useCurrentList);
    case kColourOptionSepia:
        return findColorRangeSepia(range, useCurrentList);
    case kColourOptionMonochrome:
        return findColorRangeMonochrome(range, useCurrentList);
    default:
        // An unknown option empties the palette, and the false result makes reduceColorFromBitmap
        // show the blank image.
        range.clear();
        return false;
    }
}

// With the automatic count the engine decides how many colours there are; otherwise the palette
// comes from the current threads or from the quantizer at the given count. An empty palette gives
// false.
bool ImageToDesignHelper::findColorRangeDefault(ColorRange& range, bool useCurrentList)
{
    m_pMedianQ->skipTransparent = true;
    if (m_colorCount == kAutomaticColourCount) {
        const SizeI s = m_pBitmapSource->GetSize();
        std::vector<int> mask;
        // The mask that favours the middle of the picture is made for photo stitch alone; quick
        // design passes none.
        if (m_mode == kPhotoStitch)
            mask = findFocalAreaFromWidth(s.width, s.height);
        int count = 0, levels = 0;
        const bool ok = QGraphics::FillAutoColourRange(
            m_pBitmapSource.get(), mask.empty() ? nullptr : mask.data(),
            m_mode == kQuickCreate ? kQuickCreateFocalWeight : kPhotoStitchFocalWeight, m_pMedianQ.get(), count, levels,
            range);
        SortBrightestFirst(range);
        // The number found replaces the automatic marker, so the next run works with a fixed count
        // until resetThreads sets the marker again.
        setColorCount(int(range.size()));
        return ok && !range.empty();
    }
    range.clear();
    if (useCurrentList)
        findColorRangUsingCurrentList(range);
    else if (m_colorCount > 0) {
        // No bitmap is passed here: the answer rests on what the quantizer already holds, and the
        // automatic branch above is where it is handed over together with the picture.
        m_pMedianQ->GetAutoColorRange(range, (unsigned long)m_colorCount, false);
        SortBrightestFirst(range);
    }
    return !range.empty();
}

namespace {

// Shared by sepia and monochrome, with colourAt giving the colour word for an index. It reports
// true even if the current list supplies nothing; the preview builders then find no colours and
// return null.
template <class Each>
bool FixedPalette(ImageToDesignHelper& helper, QGraphics::ColorRange& range, bool useCurrentList, size_t count, Each colourAt)
{
    range.clear();
    // Without the current list, or with the automatic count, the whole palette is taken and a
    // smaller count asked for earlier is overwritten, with 7 for sepia or 11 for monochrome.
    if (useCurrentList && helper.colorCount() != ImageToDesignHelper::kAutomaticColourCount) {
        helper.findColorRangUsingCurrentList(range);
        return true;
    }
    for (size_t i = 0; i < count; ++i)
        range.emplace_back(colourAt(i), 1u);
    helper.setColorCount(int(range.size()));
    return true;
}

} // namespace

bool ImageToDesignHelper::findColorRangeSepia(ColorRange& range, bool useCurrentList)
{
    return FixedPalette(*this, range, useCurrentList, std::size(kSepiaPalette), [](size_t i) {
        // The fixed palettes carry alpha 0, while colours taken from the current list or added by
        // hand carry 255.
        return ArgbWord(kSepiaPalette[i].red, kSepiaPalette[i].green, kSepiaPalette[i].blue, 0);
    });
}

bool ImageToDesignHelper::findColorRangeMonochrome(ColorRange& range, bool useCurrentList)
{
    return FixedPalette(*this, range, useCurrentList, std::size(kMonochromePalette), [](size_t i) {
        return ArgbWord(kMonochromePalette[i], kMonochromePalette[i], kMonochromePalette[i], 0);
    });
}

// --- previews ---

void ImageToDesignHelper::SetOutputImageFrom(const Bitmap* preview)
{
    // A null or empty preview still gives an image of one by one point, so observers of
    // outputImage receive an object rather than null.
    auto image = std::make_shared<Image>(QorPlatform::Graphics::SizeF{1, 1});
    if (preview && preview->GetSize().width > 0 && preview->GetSize().height > 0)
        QGraphics::NSImageFromCM32(*image, *preview, QGraphics::eNSImageColorspace_CalibratedRGB, QGraphics::eNSImageNotFlipped);
    Foundation::SetObserved(*this, "outputImage", m_outputImage, std::move(image));
}

// The one path by which the palette, the threads and the preview are renewed. useCurrentList is
// handed down to both the palette search and the thread list, so the two agree on whether the
// present threads are kept.
void ImageToDesignHelper::reduceColorFromBitmap(const Bitmap* bitmap, bool useCurrentList)
{
    if (!bitmap)
        return;
    // This writes straight into m_ColorRange, so after a failure the old palette is gone, while
    // the thread list stays as it was.
    if (!findColorRange(m_ColorRange, useCurrentList)) {
        SetOutputImageFrom(nullptr);
        return;
    }
    // The old preview is freed before the new one is built, so the bitmap passed in must not be
    // m_pBitmapPreview.
    m_pBitmapPreview.reset();
    m_pBitmapPreview = m_mode == kPhotoStitch ? remapColorsFromBitmap(*bitmap, useCurrentList)
                                              : createQuickDesign(*bitmap, useCurrentList);
    SetOutputImageFrom(m_pBitmapPreview.get());
}

std::unique_ptr<ImageToDesignHelper::Bitmap> ImageToDesignHelper::remapColorsFromBitmap(const Bitmap& bitmap,
                                                                                        bool useCurrentList)
{
    // Comes first because the code below pairs threads with palette colours by index. It also
    // means that making a photo-stitch preview replaces m_threadList.
    createThreadList(useCurrentList);
    // The smallest of the three lengths, so no index below runs past the palette or the thread
    // list, and a count of zero ends without a preview.
    const size_t count = std::min({size_t(std::max(m_colorCount, 0)), m_ColorRange.size(), m_threadList.size()});
    if (count == 0)
        return nullptr;
    ColorRange pairs;
    ColorRange palette(m_ColorRange.begin(), m_ColorRange.begin() + std::ptrdiff_t(count));
    for (size_t i = 0; i < count; ++i) {
        const CEmbThread thread = m_threadList[i]->ti()->embThread();
        // A thread without any colour is shown as opaque black.
        const uint32_t word = thread.colours.empty() ? 0 : thread.colours.front().rgb;
        pairs.emplace_back(m_ColorRange[i].first, word | kOpaque);
    }
    // Two passes: the picture is first dithered to its own palette colours, and then each of those
    // is exchanged for its thread's colour. Dithering directly to the thread colours would spread
    // the dots differently each time a thread is changed.
    auto remapped = QGraphics::RemapToColourRangeErrorDiffusion(&bitmap, palette, nullptr);
    if (!remapped)
        return nullptr;
    return QGraphics::RemapToNewPalette(*remapped, true, pairs, false);
}

std::unique_ptr<ImageToDesignHelper::Bitmap> ImageToDesignHelper::createQuickDesign(const Bitmap& bitmap,
                                                                                    bool useCurrentList)
{
    QuickDesignCreation::ColourPairs pairs;
    std::vector<ColourData> threads;
    QorSoftware::CITCParameters parameters = itcParameters(bitmap);
    // This fills both lists and renews m_threadList. It has to run before the test for empty lists
    // and before the areas are made from them.
    prepareThreadColorData(pairs, threads, useCurrentList);
    // Brings the mode in line with the stored choice, by the same mapping as the setter.
    if (m_removeBackground >= 1 && m_removeBackground <= 3)
        m_BgOptions.backgroundMode = m_removeBackground - 1;
    const ImageOptions::CPictureOptions options = pictureOptions();
    if (pairs.empty() || threads.empty())
        return nullptr;
    QorSoftware::ImageAreaList areas;
    if (!QuickDesignCreation::ConvertImageToAreas(bitmap, options, m_BgOptions, pairs, threads, parameters, areas))
        return nullptr;
    return QuickDesignCreation::CreateRemappedPreviewImage(bitmap.GetSize(), threads, areas);
}

std::unique_ptr<ImageToDesignHelper::Bitmap>
ImageToDesignHelper::createQuickDesignRemappedImageWithSourceCm32(const Bitmap& bitmap, const std::vector<uint32_t>& colours,
                                                                 const std::vector<CEmbThread>& threads)
{
    if (colours.empty() || threads.empty())
        return nullptr;
    // Works from the colours and threads given and leaves m_ColorRange and m_threadList untouched.
    // The colours are passed on as they come, so they must already have red and blue in the order
    // prepareThreadColorData produces.
    QuickDesignCreation::ColourPairs pairs;
    for (size_t i = 0; i < colours.size(); ++i)
        pairs.emplace_back(colours[i], uint32_t(i + 1));
    std::vector<ColourData> records;
    for (const CEmbThread& t : threads)
        records.push_back(QorSoftware::Qh4::ConvertEmbThreadToColourData(t));
    // A copy, so that replacing the options for a transparent picture does not lose the background
    // chosen by the user.
    ImageOptions::CBackgroundOptions background = m_BgOptions;
    if (bitmap.HasTransparency())
        background = ImageOptions::CBackgroundOptions{0, 2};
    QorSoftware::ImageAreaList areas;
    if (!QuickDesignCreation::ConvertImageToAreas(bitmap, pictureOptions(), background, pairs, records,
                                                  itcParameters(bitmap), areas))
        return nullptr;
    return QuickDesignCreation::CreateRemappedPreviewImage(bitmap.GetSize(), records, areas);
}

// --- engine inputs ---

void ImageToDesignHelper::prepareThreadColorData(std::vector<std::pair<uint32_t, uint32_t>>& colours,
                                                 std::vector<ColourData>& threadDataAll, bool useCurrentList)
{
    // The engine wants red and blue exchanged and a number counted from 1: the second palette
    // colour gets number 2 and belongs to threadDataAll[1]. Both lists are appended to, so callers
    // hand in empty ones.
    for (size_t i = 0; i < m_ColorRange.size(); ++i)
        colours.emplace_back(QGraphics::SwapRedBlue(m_ColorRange[i].first), uint32_t(i + 1));
    createThreadList(useCurrentList);
    // A missing item gives a blank record instead of being left out, as a gap would shift the
    // threads after it to the wrong colours.
    for (const auto& item : m_threadList)
        threadDataAll.push_back(QorSoftware::Qh4::ConvertEmbThreadToColourData(
            item && item->ti() ? item->ti()->embThread() : CEmbThread()));
}

QorSoftware::CITCParameters ImageToDesignHelper::itcParameters(const Bitmap& bitmap) const
{
    QorSoftware::CITCParameters p;
    const Size out = outputSize();
    // Whole millimetres, so 99.9 mm is digitized as 990 tenths, while the scale below uses the
    // exact size.
    p.designWidth = uint32_t(WholeMillimetresInTenths(out.width));
    p.designHeight = uint32_t(WholeMillimetresInTenths(out.height));
    const SizeI s = bitmap.GetSize();
    if (s.width > 0 && s.height > 0 && std::isfinite(out.width) && std::isfinite(out.height)) {
        // Compares the two proportions without dividing and takes the side that limits the fit. A
        // picture of 400 by 200 pixels in 100 by 100 mm goes by width (40000 against 20000), at
        // 0.25 mm per pixel, and comes out 50 mm high. With an empty bitmap or a size that is not
        // finite, the defaults stay.
        p.sizeByWidth = out.height * s.width >= out.width * s.height;
        p.mmPerPixel = p.sizeByWidth ? out.width / s.width : out.height / s.height;
    }
    StitchParameters::CFabricStitchOptions fabric;
    // Fabric and stitch type are clamped to the ranges the options class declares, so an
    // out-of-range setting uses the nearest valid one.
    fabric.fabricType = std::clamp(m_fabricType, 0, kMaximumFabricType);
    fabric.preferredStitchType = std::clamp(m_preferredStitchType, 0, kMaximumPreferredStitchType);
    fabric.designUnderlay = m_designUnderlay;
    fabric.SetupParameters(p);
    return p;
}

ImageOptions::CPictureOptions ImageToDesignHelper::pictureOptions() const
{
    return ImageOptions::CPictureOptions{OneOfThree(m_pictureOptionsBlackLines),
                                         OneOfThree(m_pictureOptionsAreaSensitivity)};
}

// --- designs ---

std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>
ImageToDesignHelper::createZadurUvoduzDesignWithOutputShapes(ShapeListObjects::CShapeList* shapes,
                                                             bool sizeAndPositionCorrection)
{
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> result;
    // The early returns give null and leave the caller's shape list as it was; once work starts,
    // that list is cleared and filled anew.
    if (m_mode != kQuickCreate || !HavePicture())
        return result;
    const Size out = outputSize();
    const SizeI hoopSize = hoopCorrectionSize();
    if (WholeMillimetresInTenths(out.width) == 0 || WholeMillimetresInTenths(out.height) == 0)
        return result;
    ShapeListObjects::CShapeList local;
    // The engine needs a list in any case, so a local one is used when the caller wants no shapes.
    ShapeListObjects::CShapeList& list = shapes ? *shapes : local;
    const StitchParameters::TiesAndTrims ties{true, 10};
    QuickDesignCreation::Transform transform{1.0f, 0};
    const StitchParameters::CQuickDesignPreferences preferences;
    // Asked before ResizeImageForQuickDesign works on the source bitmap, so the choice of
    // background rests on the picture as it was.
    const bool transparent = m_pBitmapSource->HasTransparency();
    ImageOptions::CBackgroundOptions background = m_BgOptions;
    QuickDesignCreation::ColourPairs pairs;
    std::vector<ColourData> threads;
    // Passing true keeps the threads the user has picked.
    prepareThreadColorData(pairs, threads, true);
    const ImageOptions::CPictureOptions options = pictureOptions();
    QorSoftware::CITCParameters parameters = itcParameters(*m_pBitmapSource);
    auto design = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    Bitmap preview;
    QuickDesignCreation::ResizeImageForQuickDesign(*m_pBitmapSource, false);
    if (transparent)
        background = ImageOptions::CBackgroundOptions{0, 2};
    // Keeps the options really used, which differ from m_BgOptions when the picture has
    // transparency.
    m_lastQuickDesignBackground = background;
    list.clear();
    const auto made = QuickDesignCreation::MakeQuickDesign(*m_pBitmapSource, options, background, pairs, threads,
                                                           parameters, ties, &preferences, transform, &list, &preview,
                                                           design.get());
    if (made.ok) {
        QorSoftware::StitchAlgorithms::HideIrrelevantLongStitches(*design);
        result = design;
    }
    // Runs after MakeQuickDesign because it needs the shapes and the transform filled in there. A
    // local list is about to be dropped and needs no correction.
    if (shapes && sizeAndPositionCorrection)
        QorSoftware::QuickDesign::CorrectShapelistForHoopSize(
            *shapes, hoopSize, *m_pBitmapSource, transform);
    return result;
}

SizeI ImageToDesignHelper::hoopCorrectionSize() const
{
    const Size out = outputSize();
    return SizeI{RoundedTenths(out.width), RoundedTenths(out.height)};
}

SizeI ImageToDesignHelper::PhotoStitchSize() const
{
    const Size out = outputSize();
    return SizeI{TruncatedTenths(out.width), TruncatedTenths(out.height)};
}

std::shared_ptr<QorSoftware::IDesign> ImageToDesignHelper::createColorZizidUzavevDesign(unsigned density,
                                                                                      bool enchanceDetail)
{
    // Photo-stitch designs need the right mode, a picture and at least a tenth of a millimetre
    // each way; otherwise the result is null.
    const SizeI size = PhotoStitchSize();
    if (m_mode != kPhotoStitch || !HavePicture() || size.width == 0 || size.height == 0)
        return nullptr;
    auto design = std::make_shared<QorSoftware::CSimpleDesign>();
    QuickDesignCreation::ColourPairs pairs;
    std::vector<ColourData> threads;
    // The thread records are what the generator stitches with, and the preview made next shows the
    // picture in the colours of those same threads. Both calls keep the current threads, so they
    // agree.
    prepareThreadColorData(pairs, threads, true);
    auto preview = remapColorsFromBitmap(*m_pBitmapSource, true);
    if (!preview || threads.empty())
        return nullptr;
    // Applied to the remapped copy, so the source picture stays unsharpened for later runs.
    if (enchanceDetail)
        QGraphics::CImageEnhance::ApplyEdgeEnhance1(preview.get());
    if (!QorSoftware::StitchCreation::ZizidUzavevColour(design.get(), true, int(density) + 3, 10, 40, preview.get(),
                                                        size, true, threads.data(), int(threads.size()), nullptr,
                                                        nullptr))
        return nullptr;
    QorSoftware::StitchAlgorithms::HideIrrelevantLongStitches(*design);
    return design;
}

std::shared_ptr<QorSoftware::IDesign>
ImageToDesignHelper::createLinearZizidUzavev(unsigned effect, const CEmbThread& threadColor, unsigned angle,
                                             unsigned scanDepth, int shadeRange, unsigned density, bool enchanceDetail)
{
    // The one design here made from a single thread given by the caller, so neither the palette
    // nor the thread list is read or changed.
    const SizeI size = PhotoStitchSize();
    if (m_mode != kPhotoStitch || !HavePicture() || size.width == 0 || size.height == 0)
        return nullptr;
    auto design = std::make_shared<QorSoftware::CSimpleDesign>();
    // Cloned because the gamma correction changes the pixels in place.
    auto bitmap = m_pBitmapSource->Clone();
    // The exponent is 1 at shade range 0 and moves more steeply on the negative side: 50 gives 0.7
    // and -50 gives 2.
    QGraphics::CImageEnhance::ApplyGammaCorrection(bitmap.get(), 1 + shadeRange * (shadeRange >= 0 ? -0.006 : -0.02));
    const ColourData colour = QorSoftware::Qh4::ConvertEmbThreadToColourData(threadColor);
    bool ok = false;
    if (effect == 1) {
        // This parameter block serves just to convert the scan depth for the linear generator,
        // which takes plain arguments.
        QorSoftware::StitchCreation::MCPSParam depth;
        depth.scanDepth = int(scanDepth);
        ok = QorSoftware::StitchCreation::ZizidUzavevMonoLinear(design.get(), bitmap.get(), float(angle), size, false,
                                                                &colour, int(density) + 2,
                                                                depth.GetMonochromeScanDepth(), enchanceDetail, nullptr);
    } else {
        // The block holds plain pointers to the design, the bitmap and the colour, which all live
        // in this method until the call is over.
        QorSoftware::StitchCreation::MCPSParam p;
        p.design = design.get();
        p.picture = bitmap.get();
        // The effects are counted from 1 by the caller and from 0 in the enumeration, so effect 2
        // becomes 1. Effect 1 has been dealt with above.
        p.effect = QorSoftware::StitchCreation::MCPSParam::Effect(int(effect) - 1);
        p.angle = float(angle);
        p.designSize = size;
        p.threadColour = &colour;
        p.scanDepth = int(scanDepth);
        p.enhanceDetail = enchanceDetail;
        p.elliptical = false;
        p.linearPixelSize = int(density) + 2;
        p.density = int(density);
        ok = QorSoftware::StitchCreation::CreateMonoZiziduzavevRest(p);
    }
    if (!ok)
        return nullptr;
    QorSoftware::StitchAlgorithms::HideIrrelevantLongStitches(*design);
    return design;
}

std::shared_ptr<QorSoftware::IDesign> ImageToDesignHelper::createTileZizidUzavevDesign(unsigned tileType, double width,
                                                                                     unsigned stitchType,
                                                                                     unsigned density,
                                                                                     unsigned stitchAngle)
{
    using QorSoftware::StitchCreation::TPSParam;
    const SizeI size = PhotoStitchSize();
    // A tile narrower than a tenth of a millimetre truncates to 0 and is refused below.
    const int32_t tileSize = TruncatedTenths(width);
    if (m_mode != kPhotoStitch || !HavePicture() || size.width == 0 || size.height == 0 || tileSize == 0)
        return nullptr;
    auto design = std::make_shared<QorSoftware::CSimpleDesign>();
    auto preview = remapColorsFromBitmap(*m_pBitmapSource, true);
    QuickDesignCreation::ColourPairs pairs;
    std::vector<ColourData> threads;
    prepareThreadColorData(pairs, threads, true);
    if (!preview || threads.empty())
        return nullptr;
    // Unlisted numbers fall back to a default instead of failing: tile types other than 2 and 3
    // give diamonds, stitch types other than 1 give fill, and angles other than 2 give straight.
    const auto tile = tileType == 2 ? TPSParam::Square : tileType == 3 ? TPSParam::Hexagon : TPSParam::Diamond;
    const auto stitch = stitchType == 1 ? TPSParam::Satin : TPSParam::Fill;
    const auto slant = stitchAngle == 2 ? TPSParam::Diagonal : TPSParam::Straight;
    QorSoftware::StitchCreation::Block block;
    // The threads and the colour range have equal length and order here, because
    // prepareThreadColorData has just rebuilt the list from m_ColorRange.
    block.palette = threads;
    block.colourRange = m_ColorRange;
    block.autoColourCount = int(threads.size());
    if (!QorSoftware::StitchCreation::ZizidUzavevTile(design.get(), preview.get(), size, tile, tileSize, stitch,
                                                      int(density), int(density), slant, block, nullptr))
        return nullptr;
    QorSoftware::StitchAlgorithms::HideIrrelevantLongStitches(*design);
    return design;
}

// --- model operations ---

bool ImageToDesignHelper::resetThreads()
{
    // Set before the reduction, because findColorRangeDefault counts the colours anew just when it
    // meets this marker. The background is found again too, so a chosen one is given up.
    setColorCount(kAutomaticColourCount);
    setDefaultBackground();
    reduceColorFromBitmap(m_pBitmapSource.get(), false);
    return true;
}

bool ImageToDesignHelper::updateThreads()
{
    // Keeps the colour count and the background but finds palette and threads afresh, dropping
    // threads picked by hand.
    reduceColorFromBitmap(m_pBitmapSource.get(), false);
    return true;
}

bool ImageToDesignHelper::updateOutputImage()
{
    // The count has to follow the list first, as the palette takes no more than m_colorCount of
    // its entries: after a sixth thread was added to five, the old count would leave it out.
    setColorCount(int(m_threadList.size()));
    reduceColorFromBitmap(m_pBitmapSource.get(), true);
    return true;
}
