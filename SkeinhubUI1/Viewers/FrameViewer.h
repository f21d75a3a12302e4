#pragma once
// The picker of decorative frames and flourishes: resource items of the kind "frame" or
// "flourish", each an embroidery font whose glyphs A to I hold nine shapes. A choice is
// the item's UUID and a shape index 0 to 8. The gallery, the sheet around it and the
// button that shows the chosen shape.
#include "Fundamentals/QorResources/QorResourceItem.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// 1: frames, 2: flourishes; anything else selects nothing.
enum : long { kQorFrameTypeFrames = 1, kQorFrameTypeFlourishes = 2 };
inline constexpr uint32_t kQorFrameShapeCount = 9;
inline constexpr QorPlatform::AppKit::Size kQorFrameItemSize{78, 74};

// The glyph of a shape: A (65) to I (73); nothing outside 0 to 8.
std::optional<uint32_t> QorFrameGlyphCode(long shapeIndex);
// The resource kind of a frame type (Any, meaning none, for another type).
QorSoftware::QorResources::KnownTypes QorFrameResourceKind(long frameType);
// The folder of a frame type (flourishes ignore the subfolder); nothing for another
// type or an unset root.
std::optional<std::string> QorFrameFolder(long frameType, const std::string& subfolder);
// The picture of a shape of a font file; null for a file that does not open, an index
// outside 0 to 8 or a glyph without a stored picture.
std::shared_ptr<QorPlatform::Graphics::Image> QorFrameShapeImage(const std::wstring& fontPath, long shapeIndex);

class QorFrameViewerItemModel : public QorPlatform::Foundation::Object, public QorGalleryEnabledItem {
    QOR_OBJECT(QorFrameViewerItemModel, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFrameViewerItemModel>& c);
    long shapeIndex = 0;
    std::string name, category;
    bool enabled = false;
    std::string uuid;
    std::wstring path;

    bool IsEnabled() const override { return enabled; }
    // Loaded on first request and kept; null (asked again next time) when it does not load.
    std::shared_ptr<QorPlatform::Graphics::Image> Image();
    void SetImage(std::shared_ptr<QorPlatform::Graphics::Image> image) { m_image = std::move(image); }

private:
    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
};

class QorFrameViewerCVI : public QorGalleryPictureCVI {
    QOR_OBJECT(QorFrameViewerCVI, QorGalleryPictureCVI)
public:
    QorFrameViewerCVI();

protected:
    std::shared_ptr<QorPlatform::Graphics::Image> PictureOf(const QorGalleryItem& item) override;
    std::string NameOf(const QorGalleryItem& item) override;
};

class QorFrameGalleryView : public QorGalleryView {
    QOR_OBJECT(QorFrameGalleryView, QorGalleryView)
public:
    explicit QorFrameGalleryView(QorPlatform::AppKit::Rect frame = {});
    void AwakeFromLayout() override;

    long FrameType() const { return m_frameType; }
    const std::string& FrameSubfolder() const { return m_subfolder; }
    void SetFrameType(long type) { SetFrameTypeAndSubfolder(type, m_subfolder); }
    void SetFrameSubfolder(std::string subfolder) { SetFrameTypeAndSubfolder(m_frameType, std::move(subfolder)); }
    void SetFrameTypeAndSubfolder(long type, std::string subfolder);
    void ReloadFramesContent();
    bool CanItemBeSelected(const QorGalleryItem& item) override;

private:
    long m_frameType = 0;
    std::string m_subfolder;
};

class QorFrameViewer : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(QorFrameViewer, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFrameViewer>& c);
    QorFrameViewer(long frameType, std::string subfolder);
    void LoadView() override;
    void ViewDidLoad() override;

    std::shared_ptr<QorFrameGalleryView> CtrlFrames() const { return m_frames.lock(); }
    const std::string& SelectedUUID() const { return m_selectedUUID; }
    void SetSelectedUUID(std::string uuid);
    unsigned long SelectedShapeIndex() const { return m_selectedShapeIndex; }
    void SetSelectedShapeIndex(unsigned long index);
    void OnShapeChanged();
    void ClickOK();
    void ClickCancel();

private:
    void MatchSelection();
    void EndWith(long code);

    long m_frameType;
    std::string m_subfolder, m_selectedUUID;
    unsigned long m_selectedShapeIndex = 0;
    std::weak_ptr<QorFrameGalleryView> m_frames;
};

class QorFrameButton : public QorPlatform::AppKit::Button {
    QOR_OBJECT(QorFrameButton, QorPlatform::AppKit::Button)
public:
    using Button::Button;
    long FrameType() const { return m_frameType; }
    const std::string& FrameSubfolder() const { return m_subfolder; }
    const std::string& FrameUUID() const { return m_uuid; }
    unsigned long ShapeIndex() const { return m_shapeIndex; }
    void SetFrameTypeAndSubfolder(long type, std::string subfolder);
    // Resets the index to 0.
    void SetFrameUUID(std::string uuid);
    void SetShapeIndex(unsigned long index);
    void SetFrameTypeSubfolderUUIDShapeIndex(long type, std::string subfolder, std::string uuid, unsigned long index);
    void UpdateFrameData();
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    const std::shared_ptr<QorFrameViewer>& Viewer() const { return m_viewer; }

private:
    std::optional<std::string> FindFirstUUID(const std::string& folder) const;

    long m_frameType = 0;
    std::string m_subfolder, m_uuid;
    unsigned long m_shapeIndex = 0;
    std::shared_ptr<QorFrameViewer> m_viewer;
};

void RegisterQorFrameViewerLayouts();
