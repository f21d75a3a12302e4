#pragma once
// The window in which the user picks an embroidery font, one of its characters and a
// letter height, and inserts that character into the current document. The characters
// are offered capitals first, then small letters, digits, the common marks and the rest;
// the last choice is kept in the user defaults.
#include "Platform/AppKit/Controllers.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class ComboBox;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
class QorFontButton;
class QorFontInfo;
class QorMeasurementEditUnbinder;

// The order the characters are offered in: a strict less-than on two character codes.
bool LetteringCharacterLess(uint32_t a, uint32_t b);

class InsertLetteringWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(InsertLetteringWC, QorPlatform::AppKit::WindowController)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    static constexpr const char* kLayoutName = "InsertLetteringWC";
    static constexpr const char* kSettingsKey = "LetteringSheetSettings";
    static constexpr const char* kDefaultFontUUID = "87fcf88a16e94902945462743526bc26";
    static constexpr const char* kInsertSelector = "insertLetteringFromSheet:";
    static constexpr float kMinHeightMm = 3, kMaxHeightMm = 200;
    // Codes above this are the font's private glyphs.
    static constexpr uint32_t kLastOfferedCode = 0xEFFF;
    static constexpr uint32_t kFirstOfferedCode = 33, kCircumflex = 94;

    static void Describe(QorPlatform::Foundation::ClassBuilder<InsertLetteringWC>& c);
    // Registers the stored default.
    static void initialize();
    InsertLetteringWC();
    ~InsertLetteringWC() override;
    // The notices it listens to; made once the controller is shared.
    void StartObserving();

    void WindowDidLoad() override;
    void initializeFontsAndControlsWithValidation(bool validate);
    void fontChanged(const ObjectPtr& sender);
    bool updateCurrentFont();
    void setupSizeAndLetters();
    std::string fullPathOfFontNS() const;
    void updateIsDocumentValid();
    void clickOK(const ObjectPtr& sender);
    void clickInsert(const ObjectPtr& sender);
    void clickCancel(const ObjectPtr& sender);
    void loadSettings();
    void saveSettings();

    std::string letters() const;
    void setLetters(std::string text);
    float height() const { return m_height; }
    void setHeight(float mm) { QorPlatform::Foundation::SetObserved(*this, "height", m_height, mm); }
    float minHeight() const { return m_minHeight; }
    float maxHeight() const { return m_maxHeight; }
    std::string fontUUID() const;
    void setFontUUID(std::string uuid);
    const std::shared_ptr<QorFontInfo>& currentFont() const { return m_currentFont; }
    bool isDocumentValid() const { return m_isDocumentValid; }
    bool isCharacterValid() const;
    // Insert is offered with a document, a valid character and a receiver of the request.
    bool canInsert() const;
    bool isMetric() const;
    const std::vector<uint32_t>& availableCharacters() const { return m_available; }

    std::weak_ptr<QorPlatform::AppKit::ComboBox> lettersCombo;
    std::weak_ptr<QorPlatform::AppKit::TextField> heightTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> heightST;
    std::weak_ptr<QorFontButton> qorFontButton;

private:
    bool CommitEditing();
    std::string ComboText() const;
    void AnnounceCharacterValid();
    void SetHeightLimits(float minMm, float maxMm);

    mutable std::mutex m_lock;
    std::string m_letters = "A", m_fontUUID = kDefaultFontUUID;
    float m_height = 20, m_minHeight = 10, m_maxHeight = 100;
    bool m_isDocumentValid = false;
    std::shared_ptr<QorFontInfo> m_currentFont;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::vector<uint32_t> m_available;
    std::vector<QorPlatform::Foundation::NotificationCenter::Token> m_observers;
};

void RegisterInsertLetteringLayouts();
