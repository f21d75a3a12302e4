/*
 * Keeps the assistant's settings as observable properties and passes them on to the controller
 * that does the design work. A typical setter stores the value through SetObserved, which tells
 * the bindings, and then calls the controller, converting units or text where needed. A new shape
 * or hoop goes through applyShapeSize to setWidth and setHeight, and bumpSizeInController sends
 * the result. Shape and theme images are made later on the main queue. The setters use the
 * controller without a check, so it has to be in place before init runs.
 */
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptParams.h"

#include "Fundamentals/TextEncodings.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"
#include "WordSculpt/ShapePreview.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

using QorPlatform::Foundation::KeyValueChange;
using QorPlatform::Foundation::SetObserved;
using QorPlatform::Foundation::Value;
namespace Graphics = QorPlatform::Graphics;
namespace WS = QorSoftware::WordSculpt;

// Half away from zero, as the controller takes its whole units.
int32_t RoundLength(double v)
{
    // A NaN or an infinity has no nearest whole number and becomes 0. Otherwise 2.5 gives 3 and
    // -2.5 gives -3.
    return std::isfinite(v) ? int32_t(std::lround(v)) : 0;
}

// A missing image becomes an empty value, so a binding sees nothing rather than a wrapper around
// null.
Value ImageAsValue(const std::shared_ptr<Graphics::Image>& image)
{
    return image ? Value(std::make_shared<QorPlatform::AppKit::ImageValue>(image)) : Value();
}

// The fonts' identifiers are 32 hexadecimal digits; anything else would choose no font.
bool IsFontUUID(const std::string& uuid)
{
    constexpr std::size_t kDigits = 32;
    // isxdigit is undefined for negative values, hence the cast to unsigned char. An identifier
    // written with hyphens has 36 characters and is refused.
    return uuid.size() == kDigits && std::all_of(uuid.begin(), uuid.end(), [](char c) { return std::isxdigit((unsigned char)c); });
}

// The position in the array is the stitch type number. The array and kStitchTypeCount have to grow
// together, since the count is what bounds the index.
constexpr const char* kStitchTypeKeys[] = {"isStitchType0", "isStitchType1", "isStitchType2", "isStitchType3",
                                           "isStitchType4"};
constexpr int kStitchTypeCount = 5;

constexpr uint32_t kEmptyThemeGrey = 0xC0C0C0;
constexpr int kEmptyThemeStrips = 5;
constexpr double kSwatchWidth = 90, kSwatchHeight = 22;

} // namespace

// The drawing handler can run after this function has returned, so it captures its own copy of the
// colours and does not refer to the theme.
std::shared_ptr<Graphics::Image> MakeColorThemeImage(const WS::ColorTheme& theme)
{
    const bool empty = theme.colors.empty();
    std::vector<uint32_t> colours = empty ? std::vector<uint32_t>(kEmptyThemeStrips, kEmptyThemeGrey) : theme.colors;
    return Graphics::DrawingHandlerImageRep::ImageWithSize(
        {kSwatchWidth, kSwatchHeight}, false, [colours, empty](Graphics::RectF bounds) {
            auto context = Graphics::GraphicsContext::CurrentContext();
            if (!context)
                return false;
            auto inset = [](Graphics::RectF r, double dx, double dy) {
                return Graphics::RectF{r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
            };
            const auto over = Graphics::CompositingOperation::SourceOver;
            // The fills lie one on another: black inset by 1, white by 2 and the strips by 3,
            // which leaves a thin black frame and a white one. The strips' area is 84 by 16 out of
            // 90 by 22.
            context->FillRect(inset(bounds, 1, 1), {0, 0, 0, 1}, over);
            context->FillRect(inset(bounds, 2, 2), {1, 1, 1, 1}, over);
            const Graphics::RectF area = inset(bounds, 3, 3);
            const double n = double(colours.size());
            for (std::size_t k = 0; k < colours.size(); ++k) {
                // Both edges are computed from k instead of adding up widths, so neighbours share
                // an edge and rounding does not pile up. With five colours a strip is 84 / 5 =
                // 16.8 wide, and the second runs from 19.8 to 36.6.
                const double left = area.x + double(k) * area.width / n;
                const double right = area.x + double(k + 1) * area.width / n;
                const Graphics::RectF strip{left, area.y, right - left, area.height};
                // The lowest byte gives the first colour component and the third lowest the third,
                // so 0x0000FF becomes 1, 0, 0 at full alpha.
                const uint32_t c = colours[k];
                context->FillRect(inset(strip, 0.75, 0.25),
                                  {double(c & 0xFF) / 255.0, double((c >> 8) & 0xFF) / 255.0,
                                   double((c >> 16) & 0xFF) / 255.0, 1},
                                  over);
                // White crosses over the grey strips tell an empty theme from one whose colours
                // happen to be grey.
                if (empty) {
                    Graphics::BezierPath cross;
                    cross.MoveToPoint({strip.x, strip.y});
                    cross.LineToPoint({strip.x + strip.width, strip.y + strip.height});
                    cross.MoveToPoint({strip.x, strip.y + strip.height});
                    cross.LineToPoint({strip.x + strip.width, strip.y});
                    context->Stroke(cross, {1, 1, 1, 1});
                }
            }
            return true;
        });
}

void WordSculptParams::Describe(QorPlatform::Foundation::ClassBuilder<WordSculptParams>& c)
{
    // The bindings reach the model by these names, so they have to equal the keys passed to
    // SetObserved and the paths in the layout. Integers travel as int64_t and floats as double.
    // canSelectAFont, the images and the theme title have no setter here and are read-only to
    // bindings.
    c.Property("selectedShapeIndex", [](const WordSculptParams& m) { return int64_t(m.selectedShapeIndex()); },
               [](WordSculptParams& m, int64_t v) { m.setSelectedShapeIndex(int(v)); })
        .Property("mirror", &WordSculptParams::mirror, &WordSculptParams::setMirror)
        .Property("width", [](const WordSculptParams& m) { return double(m.width()); },
                  [](WordSculptParams& m, double v) { m.setWidth(float(v)); })
        .Property("height", [](const WordSculptParams& m) { return double(m.height()); },
                  [](WordSculptParams& m, double v) { m.setHeight(float(v)); })
        .Property("angle", [](const WordSculptParams& m) { return int64_t(m.angle()); },
                  [](WordSculptParams& m, int64_t v) { m.setAngle(int(v)); })
        .Property("stitchType", [](const WordSculptParams& m) { return int64_t(m.stitchType()); },
                  [](WordSculptParams& m, int64_t v) { m.setStitchType(int(v)); })
        .Property("isStitchType0", [](const WordSculptParams& m) { return m.isStitchType(0); },
                  [](WordSculptParams& m, bool on) { m.setIsStitchType(0, on); })
        .Property("isStitchType1", [](const WordSculptParams& m) { return m.isStitchType(1); },
                  [](WordSculptParams& m, bool on) { m.setIsStitchType(1, on); })
        .Property("isStitchType2", [](const WordSculptParams& m) { return m.isStitchType(2); },
                  [](WordSculptParams& m, bool on) { m.setIsStitchType(2, on); })
        .Property("isStitchType3", [](const WordSculptParams& m) { return m.isStitchType(3); },
                  [](WordSculptParams& m, bool on) { m.setIsStitchType(3, on); })
        .Property("isStitchType4", [](const WordSculptParams& m) { return m.isStitchType(4); },
                  [](WordSculptParams& m, bool on) { m.setIsStitchType(4, on); })
        .Property("isProportional", &WordSculptParams::isProportional, &WordSculptParams::setIsProportional)
        .Property("text", [](const WordSculptParams& m) { return m.text(); },
                  [](WordSculptParams& m, const std::string& v) { m.setText(v); })
        .Property("uppercaseOnly", &WordSculptParams::uppercaseOnly, &WordSculptParams::setUppercaseOnly)
        .Property("useWordsOnlyOnce", &WordSculptParams::useWordsOnlyOnce, &WordSculptParams::setUseWordsOnlyOnce)
        .Property("margin", [](const WordSculptParams& m) { return double(m.margin()); },
                  [](WordSculptParams& m, double v) { m.setMargin(float(v)); })
        .Property("fontSize", [](const WordSculptParams& m) { return double(m.fontSize()); },
                  [](WordSculptParams& m, double v) { m.setFontSize(float(v)); })
        .Property("fontUUID", [](const WordSculptParams& m) { return m.fontUUID(); },
                  [](WordSculptParams& m, const std::string& v) { m.setFontUUID(v); })
        .Property("fontsToUseIsSelectAFont", [](const WordSculptParams& m) { return int64_t(m.fontsToUseIsSelectAFont()); },
                  [](WordSculptParams& m, int64_t v) { m.setFontsToUseIsSelectAFont(int(v)); })
        .Property("canSelectAFont", &WordSculptParams::canSelectAFont)
        .Property("orientation", [](const WordSculptParams& m) { return int64_t(m.orientation()); },
                  [](WordSculptParams& m, int64_t v) { m.setOrientation(int(v)); })
        .Property("selectedColorThemeIndex",
                  [](const WordSculptParams& m) { return int64_t(m.selectedColorThemeIndex()); },
                  [](WordSculptParams& m, int64_t v) { m.setSelectedColorThemeIndex(int(v)); })
        .Property("imageForProportional", [](const WordSculptParams& m) { return ImageAsValue(m.imageForProportional()); })
        .Property("imageForShape", [](const WordSculptParams& m) { return ImageAsValue(m.imageForShape()); })
        .Property("imageForColorTheme", [](const WordSculptParams& m) { return ImageAsValue(m.imageForColorTheme()); })
        .Property("titleForColorTheme", [](const WordSculptParams& m) { return m.titleForColorTheme(); })
        .Action("optionsAction:", &WordSculptParams::optionsAction);
}

WordSculptParams::WordSculptParams() = default;
WordSculptParams::~WordSculptParams() = default;

std::shared_ptr<WordSculptParams> WordSculptParams::Make()
{
    return MakeWithController(WS::CreateWordSculptController());
}

std::shared_ptr<WordSculptParams> WordSculptParams::MakeWithController(std::unique_ptr<Controller> controller)
{
    // Construction has two steps: init queues work through shared_from_this, which needs a
    // shared_ptr to own the object already, so it cannot run in the constructor.
    auto model = std::make_shared<WordSculptParams>();
    model->m_controller = std::move(controller);
    model->init();
    return model;
}

void WordSculptParams::init()
{
    // Through the setters, so the controller receives every default.
    setSelectedShapeIndex(0);
    setMirror(false);
    // A width of 100 reaches the controller as 1000, while the margin of 1 and the font size of 12
    // set below go over unscaled.
    setWidth(100.0f);
    setHeight(100.0f);
    setAngle(0);
    // The setter skips an unchanged type, so the first one is sent here.
    m_controller->SetStitchType(WS::EStitchType(m_stitchType));
    setIsProportional(true);
    setText(kDefaultText);
    setUppercaseOnly(true);
    setUseWordsOnlyOnce(false);
    setMargin(1.0f);
    setFontSize(12.0f);
    // The controller names its own default font in UTF-16, and setFontUUID sends it back if it has
    // the expected form.
    setFontUUID(QorSoftware::Utf16ToUtf8(m_controller->GetRecommendedDefaultFontUUID()));
    // Zero means all fonts, so the font set just above is recorded but not yet the one in force.
    setFontsToUseIsSelectAFont(0);
    setOrientation(5);
    setSelectedColorThemeIndex(0);
}

// Queues work for the main thread and returns at once. The block holds the model weakly, so
// waiting work does not keep it alive and is skipped when it has gone. Work gets the model as its
// argument and should capture nothing by reference, as the caller's locals are gone by then.
template <class F> void WordSculptParams::AfterOnMain(F work)
{
    std::weak_ptr<WordSculptParams> weak = std::static_pointer_cast<WordSculptParams>(shared_from_this());
    QorPlatform::Foundation::DispatchAsyncMain([weak, work] {
        if (auto self = weak.lock())
            work(*self);
    });
}

void WordSculptParams::setSelectedShapeIndex(int index)
{
    // The old index is taken before SetObserved overwrites it; the tests below depend on it.
    const int old = m_selectedShapeIndex;
    SetObserved(*this, "selectedShapeIndex", m_selectedShapeIndex, index);
    const bool changed = old != index;
    // The missing image counts too, so an index that does not change still gets its first picture.
    if (changed || !m_imageForShape) {
        auto host = wordSculpt();
        // The life cycle is read now and captured, so the queued block goes by the state at the
        // time of the choice, not by a later one.
        const bool reset = host && host->lifeCycle() == 0;
        AfterOnMain([reset](WordSculptParams& self) {
            self.updateShapeIndexImage();
            if (reset) {
                self.setMirror(false);
                self.setAngle(0);
            }
        });
    }
    // An index below zero is outside the library as one beyond its end is.
    m_controller->SetShapeByIndex(index < 0 ? UINT32_MAX : uint32_t(index));
    // This asks the controller about its current shape, so it has to follow SetShapeByIndex.
    updateSizeOfRotatedShape();
    // Choosing the same shape again keeps the width and height the user has set; a different shape
    // replaces them.
    if (!changed)
        return;
    if (auto size = sizeOfRotatedSelectedShape())
        applyShapeSize(*size);
}

// Sets width and height from a shape's size in tenths of a millimetre: without a hoop, 1234 by 800
// becomes 123.4 by 80. With a hoop the size is first fitted into it.
void WordSculptParams::applyShapeSize(const SizeI& shape)
{
    SizeI fitted = shape;
    // A shape without area cannot be fitted; it keeps its size.
    if (m_hoopSize && shape.width > 0 && shape.height > 0 && m_hoopSize->width > 0 && m_hoopSize->height > 0) {
        const auto r = QorSoftware::Maths::FitRectInsideRect({0, 0, shape.width, shape.height},
                                                             {0, 0, m_hoopSize->width, m_hoopSize->height});
        // Only the extent of the fitted rectangle matters, so its edges are subtracted and its
        // position in the hoop is dropped.
        fitted = {r.right - r.left, r.bottom - r.top};
    }
    // With proportion on, setWidth already derives the height, and setHeight then derives the
    // width again from the same shape.
    setWidth(float(fitted.width * 0.1));
    setHeight(float(fitted.height * 0.1));
}

void WordSculptParams::updateSizeOfRotatedShape()
{
    // The flag asks for the rotated size as soon as the angle is not zero. Callers give the
    // controller the new shape or angle first, or the size would be that of the old one.
    setSizeOfRotatedSelectedShape(m_controller->GetSizeOfCurrentShape(m_angle != 0));
}

std::optional<WordSculptParams::SizeI> WordSculptParams::sizeOfRotatedSelectedShape() const
{
    // The size is read and written under this lock and returned as a copy, so a reader never sees
    // the width of one shape with the height of another.
    std::lock_guard guard(m_sizeLock);
    return m_sizeOfRotatedSelectedShape;
}

void WordSculptParams::setSizeOfRotatedSelectedShape(std::optional<SizeI> size)
{
    std::lock_guard guard(m_sizeLock);
    m_sizeOfRotatedSelectedShape = size;
}

void WordSculptParams::setMirror(bool on)
{
    SetObserved(*this, "mirror", m_mirror, on);
    m_controller->SetMirror(on);
}

// With proportion on, the height follows, rounded to a tenth: for a shape of 2000 by 1000, a width
// of 50 gives 1000 * 50 / 2000 * 10 = 250, so 25. The height is written straight to its field and
// not through setHeight, so the two setters do not call each other and the width given stays as it
// is.
void WordSculptParams::setWidth(float mm)
{
    SetObserved(*this, "width", m_width, mm);
    const auto shape = sizeOfRotatedSelectedShape();
    // A shape of no width or height gives no proportion; the other dimension stays.
    if (m_isProportional && shape && shape->width > 0 && shape->height > 0)
        SetObserved(*this, "height", m_height,
                    float(RoundLength(double(shape->height) * double(mm) / double(shape->width) * 10) * 0.1));
    // Both dimensions are sent, since the one not passed in may have changed as well.
    bumpSizeInController();
}

// The counterpart of setWidth: for the same shape of 2000 by 1000, a height of 25 gives 2000 * 25
// / 1000 * 10 = 500, so a width of 50.
void WordSculptParams::setHeight(float mm)
{
    SetObserved(*this, "height", m_height, mm);
    const auto shape = sizeOfRotatedSelectedShape();
    if (m_isProportional && shape && shape->width > 0 && shape->height > 0)
        SetObserved(*this, "width", m_width,
                    float(RoundLength(double(shape->width) * double(mm) / double(shape->height) * 10) * 0.1));
    bumpSizeInController();
}

void WordSculptParams::bumpSizeInController()
{
    // The controller takes whole tenths, so 12.34 is sent as 123 while the property keeps its
    // finer value.
    m_controller->SetWidth(RoundLength(double(m_width) * 10));
    m_controller->SetHeight(RoundLength(double(m_height) * 10));
}

void WordSculptParams::setAngle(int degrees)
{
    SetObserved(*this, "angle", m_angle, degrees);
    m_controller->SetAngle(degrees);
    // The rotated size changes the proportion used by later edits; width and height themselves
    // stay as they are here.
    updateSizeOfRotatedShape();
}

void WordSculptParams::setStitchType(int type)
{
    // An unchanged type returns before anything is sent or announced, which is why init sends the
    // first type itself.
    if (type == m_stitchType)
        return;
    m_controller->SetStitchType(WS::EStitchType(type));
    // The five flags are derived from the type, so their changes are announced around its
    // assignment: the will-change calls while the old type still stands, the did-change calls once
    // the new one is set. Without them the radio buttons bound to the flags would not follow.
    for (int k = 0; k < kStitchTypeCount; ++k)
        WillChangeValueForKey(kStitchTypeKeys[k]);
    SetObserved(*this, "stitchType", m_stitchType, type);
    for (int k = 0; k < kStitchTypeCount; ++k)
        DidChangeValueForKey(kStitchTypeKeys[k]);
}

void WordSculptParams::setIsStitchType(int type, bool on)
{
    if (type < 0 || type >= kStitchTypeCount)
        return;
    // A type is replaced by choosing another, never switched off. With type 2 chosen, switching
    // isStitchType2 off leaves the type at 2 and has the key announced again, so the button goes
    // back on.
    if (on)
        setStitchType(type);
    else
        rebumpKey(kStitchTypeKeys[type]);
}

void WordSculptParams::rebumpKey(const std::string& key)
{
    std::weak_ptr<WordSculptParams> weak = std::static_pointer_cast<WordSculptParams>(shared_from_this());
    // A single timer announces the key later, after the control that wrote it has finished its own
    // change. The KeyValueChange begins and ends with nothing altered between, which is enough to
    // make observers read the value again.
    QorPlatform::Foundation::Timer::Scheduled(kRebumpDelay, false, [weak, key](QorPlatform::Foundation::Timer&) {
        if (auto self = weak.lock())
            KeyValueChange change(*self, key);
    });
}

void WordSculptParams::setIsProportional(bool on)
{
    // Switching proportion on does not adjust the present size; the next setWidth or setHeight
    // applies it.
    SetObserved(*this, "isProportional", m_isProportional, on);
    SetObserved(*this, "imageForProportional", m_imageForProportional, QorHelpers::MakePadlockImage(on));
}

void WordSculptParams::setText(const std::string& text)
{
    SetObserved(*this, "text", m_text, text);
    // The property holds UTF-8 and the controller takes UTF-16.
    m_controller->SetText(QorSoftware::Utf8ToUtf16(text));
}

void WordSculptParams::setUppercaseOnly(bool on)
{
    SetObserved(*this, "uppercaseOnly", m_uppercaseOnly, on);
    m_controller->SetUpperCaseOnly(on);
}

void WordSculptParams::setUseWordsOnlyOnce(bool on)
{
    SetObserved(*this, "useWordsOnlyOnce", m_useWordsOnlyOnce, on);
    m_controller->SetUseWordsOnlyOnce(on);
}

void WordSculptParams::setMargin(float mm)
{
    SetObserved(*this, "margin", m_margin, mm);
    // Unlike the width, the margin is sent in whole units without scaling, so 1.4 goes over as 1
    // and 1.5 as 2. The property keeps the value as entered.
    m_controller->SetMargin(RoundLength(mm));
}

void WordSculptParams::setFontSize(float mm)
{
    SetObserved(*this, "fontSize", m_fontSize, mm);
    // Rounded like the margin: 12.5 is sent as 13.
    m_controller->SetFontSize(RoundLength(mm));
}

void WordSculptParams::setFontUUID(const std::string& uuid)
{
    SetObserved(*this, "fontUUID", m_fontUUID, uuid);
    // The property takes any text, but the controller keeps its previous font unless the
    // identifier is well formed.
    if (IsFontUUID(uuid))
        m_controller->SetOneFontUUID(uuid);
}

void WordSculptParams::setFontsToUseIsSelectAFont(int value)
{
    {
        // canSelectAFont has no setter of its own, so its change is announced around this write.
        // The block ends the announcement before the controller is called.
        KeyValueChange change(*this, "canSelectAFont");
        SetObserved(*this, "fontsToUseIsSelectAFont", m_fontsToUseIsSelectAFont, value);
    }
    // Zero means all fonts, and any other number means the one chosen font.
    m_controller->SetFontUsage(value == 0 ? WS::EFontsUsage::AllFonts : WS::EFontsUsage::OneFont);
}

void WordSculptParams::setOrientation(int orientation)
{
    SetObserved(*this, "orientation", m_orientation, orientation);
    m_controller->SetOrientation(QorSoftware::Lettering::WordSculptSettings::Orientation(orientation));
}

void WordSculptParams::setSelectedColorThemeIndex(int index)
{
    const int old = m_selectedColorThemeIndex;
    SetObserved(*this, "selectedColorThemeIndex", m_selectedColorThemeIndex, index);
    // The queued work reads the index when it runs, so after several quick changes the swatch is
    // that of the last one.
    if (old != index || !m_imageForColorTheme)
        AfterOnMain([](WordSculptParams& self) { self.updateColorThemeImage(); });
    m_controller->SetColorThemeByIndex(index < 0 ? UINT32_MAX : uint32_t(index));
}

void WordSculptParams::setHoopSize(std::optional<SizeI> size)
{
    // The hoop is kept for shapes chosen later too. Without one, the present width and height stay
    // and later shapes are applied unfitted.
    m_hoopSize = size;
    const auto shape = sizeOfRotatedSelectedShape();
    if (!m_hoopSize || !shape)
        return;
    m_controller->SetHoopSize(m_hoopSize->width, m_hoopSize->height);
    // The fit starts from the shape's own size, not from the present width and height, so a new
    // hoop replaces a size the user has entered.
    applyShapeSize(*shape);
}

void WordSculptParams::updateShapeIndexImage()
{
    const auto shapes = m_controller->GetShapes();
    std::shared_ptr<Graphics::Image> image;
    // The index is tested for a negative value before the conversion to an unsigned type. Outside
    // the list the image stays null, and the property is cleared.
    if (m_selectedShapeIndex >= 0 && std::size_t(m_selectedShapeIndex) < shapes.size())
        image = WS::MakeImageOfShape(shapes[std::size_t(m_selectedShapeIndex)], kShapeImageEdge, kShapeImageEdge);
    SetObserved(*this, "imageForShape", m_imageForShape, image);
}

void WordSculptParams::updateColorThemeImage()
{
    const auto themes = m_controller->GetColorThemes();
    // Outside the list the controller uses an empty theme; the swatch shows one too.
    WS::ColorTheme theme;
    if (m_selectedColorThemeIndex >= 0 && std::size_t(m_selectedColorThemeIndex) < themes.size())
        theme = themes[std::size_t(m_selectedColorThemeIndex)];
    SetObserved(*this, "imageForColorTheme", m_imageForColorTheme, MakeColorThemeImage(theme));
    SetObserved(*this, "titleForColorTheme", m_titleForColorTheme, theme.name.empty() ? std::string("???") : theme.name);
}

void WordSculptParams::setImageForShape(std::shared_ptr<Graphics::Image> image)
{
    // The gallery hands over the image it has already drawn. An update queued by
    // setSelectedShapeIndex may replace it afterwards with one made from the controller's list.
    SetObserved(*this, "imageForShape", m_imageForShape, std::move(image));
}

void WordSculptParams::setImageForColorTheme(std::shared_ptr<Graphics::Image> image)
{
    SetObserved(*this, "imageForColorTheme", m_imageForColorTheme, std::move(image));
}

void WordSculptParams::setTitleForColorTheme(const std::string& title)
{
    SetObserved(*this, "titleForColorTheme", m_titleForColorTheme, title);
}

// Opens a sheet on the stitch properties of the current type and stores the edited object when it
// ends. Without properties for that type no sheet appears.
void WordSculptParams::optionsAction(const std::shared_ptr<QorPlatform::Foundation::Object>&)
{
    // The type is captured for the end of the sheet, so the result goes to the type it was opened
    // for even if another has been chosen since.
    const WS::EStitchType type = m_controller->GetStitchType();
    const auto object = m_controller->GetStitchProperties(type);
    if (!object)
        return;
    auto edit = std::make_shared<QorCanObjectEditController>();
    auto host = wordSculpt();
    // Without a host the sheet gets a null window, a real size of 0 and non-metric units.
    edit->SetWindowForSheet(host ? host->hostWindow() : nullptr);
    edit->SetRealsize(host ? host->realsize() : 0);
    edit->SetIsMetric(host ? host->isMetric() : false);
    // The member keeps the edit controller alive while the sheet is open, as the local pointer
    // ends with this method. It is set before the sheet is shown because the end function looks
    // for it.
    m_editController = edit;
    std::weak_ptr<WordSculptParams> weak = std::static_pointer_cast<WordSculptParams>(shared_from_this());
    edit->ShowCanObjViewsWithDidEndFunction(
        [weak, type](long) {
            auto self = weak.lock();
            if (!self || !self->m_editController)
                return;
            // Moving the pointer out empties the member, so a second call would return at the test
            // above. The local copy keeps the controller alive until its result has been read.
            auto done = std::move(self->m_editController);
            self->m_controller->SetStitchProperties(type, done->ResultObject());
        },
        object.get());
}
