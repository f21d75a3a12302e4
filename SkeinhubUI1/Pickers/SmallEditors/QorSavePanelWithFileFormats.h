#pragma once
// A save panel with a format pop-up as its accessory: choosing a format restricts the
// panel to that format's endings. And its ready-made use, saving a picture as JPEG, PNG
// or TIFF from a sheet on a document window.
#include "Platform/AppKit/Controllers.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {
class PopUpButton;
class SavePanel;
class Window;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}

// Display names of formats, in order, each with its endings (without the dot).
class QorSavePanelExtensionsForExtensionName {
public:
    std::vector<std::string> names() const;
    // The endings of the format of exactly that name; a new, empty entry appended for a
    // name not listed yet.
    std::vector<std::string>& operator[](const std::string& name);
    // The first format, in order, with that ending in any case; none when none has it.
    std::optional<std::string> name_from_extension(const std::string& extension) const;

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> m_formats;
};

// The accessory view's controller: the pop-up of the formats over the panel it configures.
class QorSavePanelWithFileFormats : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(QorSavePanelWithFileFormats, QorPlatform::AppKit::ViewController)
public:
    static constexpr const char* kLayoutName = "QorSavePanelWithFileFormats";
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorSavePanelWithFileFormats>& c);
    QorSavePanelWithFileFormats();

    const QorSavePanelExtensionsForExtensionName& extensions() const { return m_extensions; }
    void setExtensions(QorSavePanelExtensionsForExtensionName list) { m_extensions = std::move(list); }
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> popupButton;
    std::weak_ptr<QorPlatform::AppKit::SavePanel> savePanel;

    void ViewDidLoad() override;
    // The pop-up's action: the chosen format's endings become the allowed types; a format
    // without endings leaves them.
    void formatDidChange(const std::shared_ptr<Object>& sender);

private:
    QorSavePanelExtensionsForExtensionName m_extensions;
};

class QorSavePanelProtocol {
public:
    virtual ~QorSavePanelProtocol() = default;
    virtual std::shared_ptr<QorPlatform::AppKit::SavePanel> savePanel() const = 0;
};

// Owns the panel and its accessory's controller (which refer to each other weakly).
class QorSavePanelWithFileFormatsObj : public QorPlatform::Foundation::Object, public QorSavePanelProtocol {
    QOR_OBJECT(QorSavePanelWithFileFormatsObj, QorPlatform::Foundation::Object)
public:
    // A new panel whose accessory lists the formats (loaded here).
    explicit QorSavePanelWithFileFormatsObj(const QorSavePanelExtensionsForExtensionName* extensions);
    std::shared_ptr<QorPlatform::AppKit::SavePanel> savePanel() const override { return m_savePanel; }
    const std::shared_ptr<QorSavePanelWithFileFormats>& accessory() const { return m_accessory; }

private:
    std::shared_ptr<QorPlatform::AppKit::SavePanel> m_savePanel;
    std::shared_ptr<QorSavePanelWithFileFormats> m_accessory;
};

std::shared_ptr<QorSavePanelWithFileFormatsObj> QorMakeSavePanelWithFileFormatsList(QorSavePanelExtensionsForExtensionName list);

// Asks for a file in a sheet on the window (a modal panel without one), opening in
// ~/Skeinhub/My Pictures/, and writes the picture's largest bitmap as JPEG, PNG or TIFF by
// the chosen ending. Returns at once; a failure is reported by an alert.
void QorSavePictureImageWithDocModalSavePanel(std::shared_ptr<QorPlatform::Graphics::Image> image,
                                              const std::shared_ptr<QorPlatform::AppKit::Window>& window);
