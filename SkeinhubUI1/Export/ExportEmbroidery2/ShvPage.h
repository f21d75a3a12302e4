#pragma once
// The SHV page: where SHV designs go (an embroidery stick, a floppy-disk drive or a
// folder in place of a floppy), the mounted media, reformatting a stick after a question
// that names it, and reading a medium back (ShvReadBack.h).
#include "Platform/AppKit/TabView.h"
#include "Platform/Foundation/Value.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"

#include <memory>
#include <string>

namespace QorSoftware::ExportEmbroideryOSX {
class ShvReadThread;
}

inline constexpr const char* kQorExpEmb2SHVLayout = "QorExpEmb2_SHV";
inline constexpr const char* kQorEE2ShvOutputType = "QorEE2ShvOutputType";
inline constexpr const char* kQorEE2ShvSaveToFolder = "QorEE2ShvSaveToFolder";

class QorExpEmb2_SHV : public ExportEmbViewsBase, public QorPlatform::AppKit::TabViewDelegate {
    QOR_OBJECT(QorExpEmb2_SHV, ExportEmbViewsBase)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorExpEmb2_SHV>& c);
    QorExpEmb2_SHV();
    ~QorExpEmb2_SHV() override;
    bool IsSimpleFormatPage() const override { return false; }
    void ViewDidLoad() override;
    void ViewWillDisappear() override;
    void activateView() override;

    // Entries: mount path texts, or the one "None" dictionary.
    const QorPlatform::Foundation::ValueArray& floppies() const { return m_floppies; }
    const QorPlatform::Foundation::ValueArray& usbSticks() const { return m_usbSticks; }
    const QorPlatform::Foundation::Value& selectedFloppy() const { return m_selectedFloppy; }
    const QorPlatform::Foundation::Value& selectedUsbStick() const { return m_selectedUsbStick; }
    void setSelectedFloppy(const QorPlatform::Foundation::Value& v);
    void setSelectedUsbStick(const QorPlatform::Foundation::Value& v);
    std::optional<std::string> selectedFloppyAsStringOrNil() const;
    std::optional<std::string> selectedUsbStickAsStringOrNil() const;
    bool noFloppy() const { return m_noFloppy; }
    bool noUsbStick() const { return m_noUsbStick; }
    int64_t selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int64_t tab);
    int64_t floppyOption() const { return m_floppyOption; }
    void setFloppyOption(int64_t option);
    const std::string& shvFloppySaveToFolder() const { return m_folder; }
    void setShvFloppySaveToFolder(const std::string& folder);
    bool isNextButtonAvailable() const { return m_next; }
    bool isReadUSBStickAvailable() const { return m_readUsb; }
    bool isReadFloppyAvailable() const { return m_readFloppy; }
    // Reformatting needs a chosen stick.
    bool isFormatUsbAvailable() const { return m_readUsb; }

    void initUsbAndFloppyStuff();
    void applySettingsToShvOutputType();
    void bumpIsAvailableButtons();
    void bumpRemoveOverlapAvailability();
    void cleanupThread();

    void shvUsbReadStick(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void shvFloppyReadStick(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void shvChangeFloppySaveToFolder(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void formatUsb(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void flipDesignForFeltingDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;

    void DidSelectTabViewItem(QorPlatform::AppKit::TabView& tabs, QorPlatform::AppKit::TabViewItem& item) override;
    std::shared_ptr<QorPlatform::AppKit::TabView> usbFloppyTabView() const { return m_tabView.lock(); }
    // The reading thread of the last read; empty when none.
    const std::shared_ptr<QorSoftware::ExportEmbroideryOSX::ShvReadThread>& readThread() const { return m_thread; }

    // The question before a reformat, naming the stick: label, size and device.
    static std::string FormatQuestionForStick(const std::string& mountPath);

private:
    void fillList(QorPlatform::Foundation::ValueArray& list, bool& none, const char* listKey, const char* noneKey, int kind);
    void readStick(int type);

    QorPlatform::Foundation::ValueArray m_floppies, m_usbSticks;
    QorPlatform::Foundation::Value m_selectedFloppy, m_selectedUsbStick;
    bool m_noFloppy = false, m_noUsbStick = false;
    int64_t m_selectedTab = 0, m_floppyOption = 0;
    std::string m_folder;
    bool m_next = false, m_readUsb = false, m_readFloppy = false;
    std::weak_ptr<QorPlatform::AppKit::TabView> m_tabView;
    std::shared_ptr<QorSoftware::ExportEmbroideryOSX::ShvReadThread> m_thread;
};

namespace QorSoftware::ExportEmbroideryOSX {
// The SHV page into the dialog's table; later calls do nothing.
void RegisterShvFormatPage();
} // namespace QorSoftware::ExportEmbroideryOSX
