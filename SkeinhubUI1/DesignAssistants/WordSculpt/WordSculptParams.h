#pragma once
// The model of the word sculpt assistant, bound by the key path prefix
// "wordSculptParams.": owns the engine's word sculpt controller and forwards every
// parameter the user sets on the assistant's pages to it, keeps the pictures and title
// of the chosen shape and colour theme, and the size of the chosen shape that
// proportional sizing and hoop fitting need. Main thread only.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Foundation/Object.h"
#include "WordSculpt/ColorTheme.h"
#include "WordSculpt/WordSculptController.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {
class Window;
}
namespace QorPlatform::Graphics {
class Image;
}
class QorCanObjectEditController;

// What the model reads of the assistant that uses it.
class IWordSculptParamsHost {
public:
    virtual ~IWordSculptParamsHost() = default;
    virtual std::shared_ptr<QorPlatform::AppKit::Window> hostWindow() const = 0;
    virtual int32_t realsize() const = 0;
    virtual bool isMetric() const = 0;
    virtual int lifeCycle() const = 0;
};

// The swatch of a colour theme, 90 x 22 points; an empty theme shows five grey strips
// crossed by two white lines.
std::shared_ptr<QorPlatform::Graphics::Image> MakeColorThemeImage(const QorSoftware::WordSculpt::ColorTheme& theme);

class __attribute__((visibility("default"))) WordSculptParams : public QorPlatform::Foundation::Object {
    QOR_OBJECT(WordSculptParams, QorPlatform::Foundation::Object)
public:
    using Controller = QorSoftware::WordSculpt::IWordSculptController;
    using SizeI = QorSoftware::CommonTypes::SizeI;

    static constexpr const char* kDefaultText = "one, two, three";
    static constexpr int kShapeImageEdge = 40;
    static constexpr double kRebumpDelay = 0.01;

    static void Describe(QorPlatform::Foundation::ClassBuilder<WordSculptParams>& c);
    WordSculptParams();
    ~WordSculptParams() override;
    // Makes the engine's controller and applies the defaults through the setters.
    static std::shared_ptr<WordSculptParams> Make();
    // The same over a given controller (tests watch the calls it receives).
    static std::shared_ptr<WordSculptParams> MakeWithController(std::unique_ptr<Controller> controller);

    Controller* getWordSculptController() const { return m_controller.get(); }
    std::shared_ptr<IWordSculptParamsHost> wordSculpt() const { return m_wordSculpt.lock(); }
    void setWordSculpt(const std::weak_ptr<IWordSculptParamsHost>& host) { m_wordSculpt = host; }

    int selectedShapeIndex() const { return m_selectedShapeIndex; }
    void setSelectedShapeIndex(int index);
    bool mirror() const { return m_mirror; }
    void setMirror(bool on);
    float width() const { return m_width; }
    void setWidth(float mm);
    float height() const { return m_height; }
    void setHeight(float mm);
    int angle() const { return m_angle; }
    void setAngle(int degrees);
    int stitchType() const { return m_stitchType; }
    void setStitchType(int type);
    bool isStitchType(int type) const { return m_stitchType == type; }
    void setIsStitchType(int type, bool on);
    bool isProportional() const { return m_isProportional; }
    void setIsProportional(bool on);
    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    bool uppercaseOnly() const { return m_uppercaseOnly; }
    void setUppercaseOnly(bool on);
    bool useWordsOnlyOnce() const { return m_useWordsOnlyOnce; }
    void setUseWordsOnlyOnce(bool on);
    float margin() const { return m_margin; }
    void setMargin(float mm);
    float fontSize() const { return m_fontSize; }
    void setFontSize(float mm);
    const std::string& fontUUID() const { return m_fontUUID; }
    void setFontUUID(const std::string& uuid);
    int fontsToUseIsSelectAFont() const { return m_fontsToUseIsSelectAFont; }
    void setFontsToUseIsSelectAFont(int value);
    bool canSelectAFont() const { return m_fontsToUseIsSelectAFont != 0; }
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation);
    int selectedColorThemeIndex() const { return m_selectedColorThemeIndex; }
    void setSelectedColorThemeIndex(int index);

    std::shared_ptr<QorPlatform::Graphics::Image> imageForProportional() const { return m_imageForProportional; }
    std::shared_ptr<QorPlatform::Graphics::Image> imageForShape() const { return m_imageForShape; }
    std::shared_ptr<QorPlatform::Graphics::Image> imageForColorTheme() const { return m_imageForColorTheme; }
    const std::string& titleForColorTheme() const { return m_titleForColorTheme; }
    // A gallery choice hands over the picture and title it showed.
    void setImageForShape(std::shared_ptr<QorPlatform::Graphics::Image> image);
    void setImageForColorTheme(std::shared_ptr<QorPlatform::Graphics::Image> image);
    void setTitleForColorTheme(const std::string& title);

    std::optional<SizeI> hoopSize() const { return m_hoopSize; }
    void setHoopSize(std::optional<SizeI> size);
    std::optional<SizeI> sizeOfRotatedSelectedShape() const;
    void setSizeOfRotatedSelectedShape(std::optional<SizeI> size);

    void updateShapeIndexImage();
    void updateColorThemeImage();
    void bumpSizeInController();
    // Announces a change of the key 10 ms later, so a control reads its unchanged value again.
    void rebumpKey(const std::string& key);
    void optionsAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

private:
    void init();
    void updateSizeOfRotatedShape();
    // Sets width and height from the shape fitted into the hoop (or as it is without one).
    void applyShapeSize(const SizeI& shape);
    template <class F> void AfterOnMain(F work);

    std::unique_ptr<Controller> m_controller;
    std::weak_ptr<IWordSculptParamsHost> m_wordSculpt;
    std::shared_ptr<QorCanObjectEditController> m_editController;

    int m_selectedShapeIndex = 0;
    bool m_mirror = false;
    float m_width = 100.0f;
    float m_height = 100.0f;
    int m_angle = 0;
    int m_stitchType = 1;
    bool m_isProportional = true;
    std::string m_text = kDefaultText;
    bool m_uppercaseOnly = true;
    bool m_useWordsOnlyOnce = false;
    float m_margin = 1.0f;
    float m_fontSize = 12.0f;
    std::string m_fontUUID;
    int m_fontsToUseIsSelectAFont = 0;
    int m_orientation = 5;
    int m_selectedColorThemeIndex = 0;

    std::shared_ptr<QorPlatform::Graphics::Image> m_imageForProportional;
    std::shared_ptr<QorPlatform::Graphics::Image> m_imageForShape;
    std::shared_ptr<QorPlatform::Graphics::Image> m_imageForColorTheme;
    std::string m_titleForColorTheme;
    std::optional<SizeI> m_hoopSize;
    mutable std::mutex m_sizeLock;
    std::optional<SizeI> m_sizeOfRotatedSelectedShape;
};
