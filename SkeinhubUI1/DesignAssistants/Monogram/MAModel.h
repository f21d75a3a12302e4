#pragma once
// The model of the monogram assistant: every setting of one monogram, kept in step with
// a monogram description, the monogram regenerated (0.8 s after the last typed change,
// at once otherwise) with its statistics, size texts and preview picture, the settings
// remembered in the user's settings file and the finished sub-designs for the caller.
#include "Monogramming/Envelopes/Envelopes.h"
#include "Monogramming/Monogramming.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}
namespace QorPlatform::Graphics {
class Image;
}
namespace QorPlatform::AppKit {
class Menu;
}
class NSQorEmbThread;

class __attribute__((visibility("default"))) MAModel : public QorPlatform::Foundation::Object {
    QOR_OBJECT(MAModel, QorPlatform::Foundation::Object)
public:
    using Data = QorSoftware::Lettering::Monogramming::Data;
    using SubDesigns = QorSoftware::Lettering::Monogramming::SubDesigns;
    using MyObjectPtr = std::shared_ptr<ShapeListObjects::MyObject>;

    static constexpr const char* kUseUserSettingsKey = "MAUseUserMGAKey";
    static constexpr const char* kUserSettingsPathKey = "UserMonogramUserDefault";
    static constexpr const char* kSystemSettingsPathKey = "SysMonogramDefault";
    static constexpr const char* kDefaultFullFont = "f046c8fa32064a8aa4347c1631e0e18a";
    static constexpr const char* kDefaultSmallFont = "cac2e351d8924ad9834650a747ef7777";
    // Typed and stepped values wait this long for the last change (seconds).
    static constexpr double kPreviewDelay = 0.8;
    static constexpr uint32_t kDefaultWidthPercent = 100;

    static void Describe(QorPlatform::Foundation::ClassBuilder<MAModel>& c);

    // Unusable until init or initWithMonogramData: has run.
    MAModel();
    ~MAModel() override;
    // The saved or default settings, regenerated once.
    static std::shared_ptr<MAModel> init();
    // The description's settings (the settings files are not read), regenerated once.
    static std::shared_ptr<MAModel> initWithMonogramData(const Data& data);

    // Settings files.
    void loadDefaults();
    void setDefaults();
    // The built-in settings as a description, fonts unbound (the system's Default.emng).
    static Data defaultDescription(const QorSoftware::Lettering::Monogramming::EnvelopeData& envelopes);
    void saveUserData();
    bool saveMGA(const std::string& path);
    bool loadMGA(const std::string& path);
    bool initializeFromMonogramData(const Data& data);

    // Regeneration control.
    void lockUpdatePreview();
    void unlockUpdatePreview();
    bool canUpdatePreview() const { return m_lockCount == 0; }
    void updatePreviewWithDelay(bool delay);
    void updatePreview() { updatePreviewWithDelay(false); }
    void updatePreviewTimerFunc();
    bool hasPendingPreview() const;

    // Envelopes.
    std::vector<std::string> envelopeCategories() const;
    std::vector<std::string> envelopesByCategory(const std::string& category) const;
    void setEnvelope(const std::string& name, const std::string& category);
    const QorSoftware::Lettering::Monogramming::EnvelopeData& envelopeData() const { return *m_envelopes; }

    // Read-only properties.
    // The message of the last preview that a damaged font file ended; empty otherwise.
    static constexpr const char* kFontDamagedMessage = "The font file is damaged: its letters cannot be read.";
    const std::string& fontErrorMessage() const { return m_fontErrorMessage; }
    bool isMetric() const { return m_isMetric; }
    int64_t realSize() const { return m_realSize; }
    const std::shared_ptr<QorPlatform::Graphics::Image>& previewImage() const { return m_previewImage; }
    uint32_t stitchCount() const { return m_stitchCount; }
    uint32_t colorCount() const { return m_colorCount; }
    const std::string& designWidthStr() const { return m_designWidthStr; }
    const std::string& designHeightStr() const { return m_designHeightStr; }
    const std::string& designWidthTooltip() const { return m_designWidthTooltip; }
    const std::string& designHeightTooltip() const { return m_designHeightTooltip; }
    const std::string& envelopeCategory() const { return m_envelopeCategory; }
    const std::string& envelopeName() const { return m_envelopeName; }
    bool hasSecondLetter() const { return m_hasSecondLetter; }
    bool hasThirdLetter() const { return m_hasThirdLetter; }
    bool hasSmallLetters() const { return m_hasSmallLetters; }
    uint32_t smallLetterHeight() const { return m_smallLetterHeight; }

    // Settings.
    int32_t monogramType() const { return m_monogramType; }
    void setMonogramType(int32_t type);
    std::string firstLetter() const;
    std::string secondLetter() const;
    std::string thirdLetter() const;
    void setFirstLetter(const std::string& text) { setLetter(0, text); }
    void setSecondLetter(const std::string& text) { setLetter(1, text); }
    void setThirdLetter(const std::string& text) { setLetter(2, text); }
    // The letters text the engine gets: three characters, "?" for a missing letter.
    std::wstring lettersText() const;

    // False when the font cannot be opened: nothing changes.
    bool setFullFont(const std::string& uuid, bool isUserFont);
    bool setSmallFont(const std::string& uuid, bool isUserFont);
    std::string fullFontUUID() const;
    std::string smallFontUUID() const;
    uint32_t fullLetterHeight() const { return m_fullLetterHeight; }
    void setFullLetterHeight(uint32_t mm);
    uint32_t fullLetterWidthPercent() const { return m_fullLetterWidthPercent; }
    void setFullLetterWidthPercent(uint32_t percent);
    int32_t fullLetterSpacing1() const { return m_fullLetterSpacing1; }
    void setFullLetterSpacing1(int32_t mm);
    int32_t fullLetterSpacing2() const { return m_fullLetterSpacing2; }
    void setFullLetterSpacing2(int32_t mm);
    bool useAlternativeSmallStyle() const { return m_useAlternativeSmallStyle; }
    void setUseAlternativeSmallStyle(bool on);
    void setSmallLetterHeight(uint32_t mm);
    uint32_t smallLetterWidthPercent() const { return m_smallLetterWidthPercent; }
    void setSmallLetterWidthPercent(uint32_t percent);

    bool useBorder() const { return m_useBorder; }
    void setUseBorder(bool on);
    uint32_t borderStitchType() const { return m_borderStitchType; }
    void setBorderStitchType(uint32_t type);
    uint32_t borderMargin() const { return m_borderMargin; }
    void setBorderMargin(uint32_t mm);
    bool borderRoundedCorners() const { return m_borderRoundedCorners; }
    void setBorderRoundedCorners(bool on);
    bool borderForIndividualLetter() const { return m_borderForIndividualLetter; }
    void setBorderForIndividualLetter(bool on);
    const std::shared_ptr<NSQorEmbThread>& borderColor() const { return m_borderColor; }
    void setBorderColor(const std::shared_ptr<NSQorEmbThread>& thread);
    bool borderAddApplique() const { return m_borderAddApplique; }
    void setBorderAddApplique(bool on);
    const QorSoftware::AppliqueSelection& borderApplique() const { return m_borderApplique; }
    void setBorderApplique(const QorSoftware::AppliqueSelection& applique);
    const QorSoftware::AppliqueOptions& borderAppliqueOptions() const { return m_borderAppliqueOptions; }
    void setBorderAppliqueOptions(const QorSoftware::AppliqueOptions& options);
    std::unique_ptr<ShapeListObjects::MyObject> borderStitchProperties() const;
    void setBorderStitchProperties(const ShapeListObjects::MyObject* object);

    // Thread colours and stitch properties of the fonts.
    const std::vector<QorSoftware::Qh4::CEmbThread>& fullFontColors() const;
    const std::vector<QorSoftware::Qh4::CEmbThread>& smallFontColors() const;
    void setFullFontColor(const QorSoftware::Qh4::CEmbThread& thread, int64_t index);
    void setSmallFontColor(const QorSoftware::Qh4::CEmbThread& thread, int64_t index);
    size_t fullFontPropertiesCount() const;
    size_t smallFontPropertiesCount() const;
    MyObjectPtr fullFontPropertyAtIndex(int64_t index) const;
    MyObjectPtr smallFontPropertyAtIndex(int64_t index) const;
    void setFullFontProperty(const MyObjectPtr& object, int64_t index);
    void setSmallFontProperty(const MyObjectPtr& object, int64_t index);
    std::shared_ptr<QorPlatform::AppKit::Menu> fullFontPropertyMenu() const;
    std::shared_ptr<QorPlatform::AppKit::Menu> smallFontPropertyMenu() const;

    // Copies of the sub-designs (border, small letters, full letters), regenerated first;
    // the first full letter carries the settings text.
    SubDesigns monogramDesigns();
    const Data& monogramData() const { return m_data; }
    // The sub-designs of the last regeneration.
    const SubDesigns& currentDesigns() const { return m_designs; }
    uint64_t regenerationCount() const { return m_regenerations; }

    // A cleared width field goes back to 100 % after the current event.
    void SetNilValueForKey(const std::string& key) override;

private:
    void setUp();
    void setLetter(size_t position, const std::string& text);
    void setFontColor(bool full, const QorSoftware::Qh4::CEmbThread& thread, int64_t index);
    MyObjectPtr fontPropertyAtIndex(bool full, int64_t index) const;
    void setFontProperty(bool full, const MyObjectPtr& object, int64_t index);
    QorSoftware::Lettering::Monogramming::Font& font(bool full);
    const QorSoftware::Lettering::Monogramming::Font& font(bool full) const;
    // Each property of the description, announced.
    void takeOverProperties();

    mutable std::recursive_mutex m_mutex;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_refreshPreviewTimer;
    int m_lockCount = 0;
    Data m_data;
    std::shared_ptr<QorSoftware::Lettering::Monogramming::EnvelopeData> m_envelopes;
    SubDesigns m_designs;
    uint64_t m_regenerations = 0;

    bool m_isMetric = true;
    int64_t m_realSize = 0;
    std::shared_ptr<QorPlatform::Graphics::Image> m_previewImage;
    std::string m_fontErrorMessage;
    uint32_t m_stitchCount = 0, m_colorCount = 0;
    std::string m_designWidthStr, m_designHeightStr, m_designWidthTooltip, m_designHeightTooltip;
    std::string m_envelopeCategory, m_envelopeName;
    bool m_hasSecondLetter = false, m_hasThirdLetter = false, m_hasSmallLetters = false;
    int32_t m_monogramType = 0;
    std::wstring m_letters[3];
    uint32_t m_fullLetterHeight = 0, m_fullLetterWidthPercent = 0;
    int32_t m_fullLetterSpacing1 = 0, m_fullLetterSpacing2 = 0;
    bool m_useAlternativeSmallStyle = false;
    uint32_t m_smallLetterHeight = 0, m_smallLetterWidthPercent = 0;
    bool m_useBorder = false;
    uint32_t m_borderStitchType = 0, m_borderMargin = 0;
    bool m_borderRoundedCorners = false, m_borderForIndividualLetter = false;
    std::shared_ptr<NSQorEmbThread> m_borderColor;
    bool m_borderAddApplique = false;
    QorSoftware::AppliqueSelection m_borderApplique;
    QorSoftware::AppliqueOptions m_borderAppliqueOptions;
};
