#pragma once
// The window in which the user picks an embroidery font for lettering (previews by
// category, a search field, a letter-size filter, OK and Cancel), the gallery items it
// shows, and the button of the lettering panels that shows the chosen font and opens the
// window as a sheet.
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Predicate.h"
#include "SkeinhubUI1/Viewers/FontEnumerator.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QorMeasurementEditUnbinder;

namespace QorPlatform::AppKit {
class Stepper;
class SearchField;
}

inline constexpr const char* kQorEmbroideryFontsChanged = "QorEmbroideryFontsChanged";
// The bus names of the fonts-changed notification.
QorPlatform::Foundation::NotificationSignal QorEmbroideryFontsChangedSignal();

class QorFontViewerItemModel : public QorPlatform::Foundation::Object, public QorGalleryEnabledItem {
    QOR_OBJECT(QorFontViewerItemModel, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFontViewerItemModel>& c);

    std::string fontName, fontCategory, fontUUID;
    bool isUserFont = false;
    bool isEnabled = false;
    // Null when the picture did not load: the item shows its name alone.
    std::shared_ptr<QorPlatform::Graphics::Image> preview;
    float sizeLo = 3, sizeHi = 200;

    bool IsEnabled() const override { return isEnabled; }
};

// One predicate per word of the search text (split at blanks; surrounding white space
// and empty words ignored): the word in the name or the category, ignoring case and
// diacritics. The words are arguments, never format text.
std::vector<std::shared_ptr<QorPlatform::Foundation::Predicate>> QorFontViewerSearchPredicates(const std::string& search);
// Items whose letter-size range overlaps value +/- range (ends included, 0.01 mm slack).
std::shared_ptr<QorPlatform::Foundation::Predicate> QorFontViewerSizePredicate(float value, float range);
// Null without predicates, the one, or their conjunction.
std::shared_ptr<QorPlatform::Foundation::Predicate>
QorFontViewerConjunction(std::vector<std::shared_ptr<QorPlatform::Foundation::Predicate>> predicates);

// A gallery item of a picture above a name, which dims the picture of a disabled model;
// the subclass names its layout and reads the model.
class QorGalleryPictureCVI : public QorPlatform::AppKit::CollectionViewItem {
    QOR_OBJECT(QorGalleryPictureCVI, QorPlatform::AppKit::CollectionViewItem)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorGalleryPictureCVI>& c);
    using CollectionViewItem::CollectionViewItem;
    void LoadView() override;
    void ViewDidLoad() override;
    std::shared_ptr<QorPlatform::AppKit::ImageView> ImageView() const { return m_imageView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> NameField() const { return m_nameField.lock(); }
    // Shows the represented model (picture, name, opacity).
    void Refresh();

protected:
    virtual std::shared_ptr<QorPlatform::Graphics::Image> PictureOf(const QorGalleryItem& item) = 0;
    virtual std::string NameOf(const QorGalleryItem& item) = 0;

private:
    std::weak_ptr<QorPlatform::AppKit::ImageView> m_imageView;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_nameField;
    QorPlatform::Foundation::ObservationToken m_represented;
};

// A picture and name item of the given size for a layout name.
void BuildQorGalleryPictureItem(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::Size size);

class QorFontViewerCVI : public QorGalleryPictureCVI {
    QOR_OBJECT(QorFontViewerCVI, QorGalleryPictureCVI)
public:
    QorFontViewerCVI();

protected:
    std::shared_ptr<QorPlatform::Graphics::Image> PictureOf(const QorGalleryItem& item) override;
    std::string NameOf(const QorGalleryItem& item) override;
};

// The item's name; a disabled one is drawn in the disabled text colour.
class FontViewerItemTF : public QorPlatform::AppKit::TextField {
    QOR_OBJECT(FontViewerItemTF, QorPlatform::AppKit::TextField)
public:
    using TextField::TextField;
};

class QorFontViewer : public QorPlatform::AppKit::WindowController, public QorGalleryViewDel_gate {
    QOR_OBJECT(QorFontViewer, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFontViewer>& c);
    static constexpr int kMetricUnset = 69;
    explicit QorFontViewer(std::string selectedUUID = {});
    ~QorFontViewer() override;

    void WindowDidLoad() override;
    void LoadFontsWithSelection(const std::optional<std::string>& uuid);
    void ApplyFilters();
    void HandleEmbroideryFontsChanged();
    void OnOKPressed();
    void OnCancelPressed();
    void CloseWithCode(long code);
    bool CanBeSelectedInQorGalleryView(QorGalleryView& gallery, const QorGalleryItem& item) override;
    void SetFilterPredicate(const std::shared_ptr<QorPlatform::Foundation::Predicate>& predicate);
    // The search field's and the size switch's action.
    void OnFilterChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::shared_ptr<QorGalleryView> GalleryView() const { return m_gallery.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> HelpButton() const { return m_help.lock(); }
    std::shared_ptr<QorPlatform::AppKit::SearchField> SearchField() const { return m_search.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> SizeSwitch() const { return m_sizeSwitch.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> TxSize() const { return m_txSize.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> TxSizeRange() const { return m_txSizeRange.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Stepper> StSize() const { return m_stSize.lock(); }

    const std::string& SearchString() const { return m_searchString; }
    void SetSearchString(std::string s) { QorPlatform::Foundation::SetObserved(*this, "searchString", m_searchString, std::move(s)); }
    bool SizeIsOn() const { return m_sizeIsOn; }
    void SetSizeIsOn(bool on);
    float SizeValue() const { return m_sizeValue; }
    void SetSizeValue(float v);
    float SizeRange() const { return m_sizeRange; }
    void SetSizeRange(float v);
    const std::shared_ptr<QorPlatform::Foundation::Predicate>& CollectionFilter() const { return m_collectionFilter; }
    void SetCollectionFilter(std::shared_ptr<QorPlatform::Foundation::Predicate> p) { m_collectionFilter = std::move(p); }
    int IsMetric() const { return m_isMetric; }
    void SetIsMetric(bool on) { m_isMetric = on ? 1 : 0; }
    const std::shared_ptr<QorFontViewerItemModel>& SelectedItem() const { return m_selectedItem; }
    const QorGallerySections& FontCollections() const { return m_fontCollections; }
    const std::shared_ptr<QorMeasurementEditUnbinder>& Unbinder() const { return m_unbinder; }

private:
    QorGallerySections m_fontCollections;
    std::string m_uuidToSelect;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::weak_ptr<QorGalleryView> m_gallery;
    std::weak_ptr<QorPlatform::AppKit::Button> m_help, m_sizeSwitch;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_txSize, m_txSizeRange;
    std::weak_ptr<QorPlatform::AppKit::Stepper> m_stSize, m_stSizeRange;
    std::weak_ptr<QorPlatform::AppKit::SearchField> m_search;
    std::string m_searchString;
    bool m_sizeIsOn = false;
    float m_sizeValue = 15, m_sizeRange = 5;
    std::shared_ptr<QorPlatform::Foundation::Predicate> m_collectionFilter;
    int m_isMetric = kMetricUnset;
    std::shared_ptr<QorFontViewerItemModel> m_selectedItem;
    QorPlatform::Foundation::DistributedObserverId m_observer = 0;
};

// Archived with its frame, font and unit setting.
class QorFontButton : public QorPlatform::AppKit::Button, public QorPlatform::Foundation::Coding {
    QOR_OBJECT(QorFontButton, QorPlatform::AppKit::Button)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFontButton>& c);
    explicit QorFontButton(QorPlatform::AppKit::Rect frame = {});
    explicit QorFontButton(QorPlatform::Foundation::KeyedUnarchiver& coder);
    ~QorFontButton() override;
    void EncodeWithCoder(QorPlatform::Foundation::KeyedArchiver& coder) const override;

    const std::string& FontUUID() const { return m_fontUUID; }
    void SetFontUUID(std::string uuid);
    const std::shared_ptr<QorFontInfo>& FontInfo() const { return m_fontInfo; }
    const std::optional<bool>& IsMetric() const { return m_isMetric; }
    void SetIsMetric(std::optional<bool> on) { m_isMetric = on; }
    using ViewerWillShow = std::function<void(QorFontButton&)>;
    void SetViewerWillShow(ViewerWillShow f) { m_viewerWillShow = std::move(f); }

    // The fonts changed on disk: a font still found replaces the known one.
    void BumpFontInfo();
    void UpdateFontData();
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    // The viewer of the open sheet, null when none.
    const std::shared_ptr<QorFontViewer>& Viewer() const { return m_viewer; }

private:
    std::string m_fontUUID;
    std::shared_ptr<QorFontInfo> m_fontInfo;
    std::optional<bool> m_isMetric;
    ViewerWillShow m_viewerWillShow;
    std::shared_ptr<QorFontViewer> m_viewer;
    QorPlatform::Foundation::DistributedObserverId m_observer = 0;

    void ObserveFontChanges();
};

// Registers the font viewer's layouts with the library's registry (once).
void RegisterQorFontViewerLayouts();
