#pragma once
// The super-design gallery shared by the digitizer and the embroidery editor: a
// collection pop-up, a search field, shape thumbnails grouped by design, the styles of
// the selected design, its letter size and the stitch objects of the selected shape.
// Subclasses supply what Apply does, the help page and the stitch-type editing.
#include "CanFileManager/ShapeList.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"
#include "SkeinhubUI1/Viewers/SuperDesignEnumerator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class PopUpButton;
class SearchField;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}
class QorMeasurementEditUnbinder;

// One thumbnail: a shape of a design in one style.
class SuperDesignItemModel : public QorPlatform::Foundation::Object {
    QOR_OBJECT(SuperDesignItemModel, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<SuperDesignItemModel>& c);
    // Shapes of one design, 0 to 8.
    static constexpr long kShapesPerDesign = 9;

    std::shared_ptr<QorSuperDesignInfo> info;
    long shapeIndex = 0;
    std::string category;

    uint32_t styleIndex() const { return m_styleIndex; }
    // Announces "image" and "name" and drops the cached picture.
    void setStyleIndex(uint32_t style);
    std::string name() const;
    // Null without a design or for a shape outside 0 to 8.
    std::shared_ptr<QorPlatform::Graphics::Image> image();
    // The default letter size in millimetres; 0 without a design.
    uint32_t defaultSize() const;
    // The glyph of the shape in the style: the letters A to I for style 0, J to R for 1...
    uint32_t glyph() const { return uint32_t(65 + shapeIndex + kShapesPerDesign * m_styleIndex); }
    std::string descriptionAsDict() const;

private:
    bool ValidShape() const { return shapeIndex >= 0 && shapeIndex < kShapesPerDesign; }
    uint32_t m_styleIndex = 0;
    std::shared_ptr<QorPlatform::Graphics::Image> m_img;
    bool m_imgMade = false;
};

class SuperDesignCVI : public QorPlatform::AppKit::CollectionViewItem {
    QOR_OBJECT(SuperDesignCVI, QorPlatform::AppKit::CollectionViewItem)
public:
    static constexpr const char* kLayoutName = "SuperDesignCVI";
    static void Describe(QorPlatform::Foundation::ClassBuilder<SuperDesignCVI>& c);
    SuperDesignCVI() : CollectionViewItem(kLayoutName) {}
    void LoadView() override;
    void ViewDidLoad() override;
    std::weak_ptr<QorPlatform::AppKit::ImageView> m_imageView;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_nameField;

private:
    void ShowItem();
    QorPlatform::Foundation::ObservationToken m_represented, m_itemImage;
};

class QorSuperDesignViewController : public QorPlatform::AppKit::ViewController, public QorGalleryViewDel_gate {
    QOR_OBJECT(QorSuperDesignViewController, QorPlatform::AppKit::ViewController)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using ItemPtr = std::shared_ptr<SuperDesignItemModel>;
    using Infos = QorSuperDesignEnumerator::Infos;

    static constexpr const char* kLayoutName = "SuperDesignViewController";
    static constexpr const char* kAllCollections = "All";
    static constexpr const char* kSearchResults = "Search Results";
    static constexpr float kMinLetterSizeMm = 5, kMaxLetterSizeMm = 200;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorSuperDesignViewController>& c);
    QorSuperDesignViewController();
    ~QorSuperDesignViewController() override;
    void ViewDidLoad() override;

    // Hooks of the subclasses.
    virtual bool wantsSpecialEmbCtrls() const { return true; }
    virtual void applyChangesWithSuperDesign(const ItemPtr&) {}
    virtual void stitchTypeButton(const ObjectPtr&) {}
    virtual void help(const ObjectPtr&) {}
    // Fills the shape list with the glyph's stitch objects; its minimum letter size, or
    // -1 when the font cannot be opened or gives none.
    virtual int getMinLetterSize(const std::string& fontPath, ShapeListObjects::CShapeList& shapeList, uint32_t glyph);

    // Properties
    unsigned width() const { return m_width; }
    void setWidth(unsigned v) { QorPlatform::Foundation::SetObserved(*this, "width", m_width, v); }
    unsigned height() const { return m_height; }
    void setHeight(unsigned v) { QorPlatform::Foundation::SetObserved(*this, "height", m_height, v); }
    int lettersSize() const { return m_lettersSize; }
    void setLettersSize(int mm);
    bool applyButtonEnabled() const { return m_applyButtonEnabled; }
    void setApplyButtonEnabled(bool on) { QorPlatform::Foundation::SetObserved(*this, "applyButtonEnabled", m_applyButtonEnabled, on); }
    bool isMetric() const { return m_isMetric; }
    void setIsMetric(bool metric);
    unsigned selectedStyleIndex() const { return m_selectedStyleIndex; }
    const std::string& searchString() const { return m_searchString; }
    void setSearchString(std::string s) { QorPlatform::Foundation::SetObserved(*this, "searchString", m_searchString, std::move(s)); }
    const ShapeListObjects::CShapeList& getInternalShapeList() const { return m_shapelist; }
    const std::string& lastSetName() const { return m_lastSetName; }
    const std::shared_ptr<QorSuperDesignEnumerator>& superDesignEnumerator() const { return m_enumerator; }

    // Steps
    void getCollections();
    void fillSuperDesigns(const std::shared_ptr<QorSuperDesignCategoryInfo>& collection);
    void setupSuperDesignsGallery(const Infos& designs, bool singleSectionOnly);
    void setupStylesDropDown();
    void getShapeListAndMinLetterSize();
    // The selected thumbnail, or null.
    ItemPtr selectedItem() const;

    // Actions
    void collectionChanged(const ObjectPtr& sender);
    void onSearchStringChanged(const ObjectPtr& sender);
    void onShapeChanged(const ObjectPtr& sender);
    void onStyleChanged(const ObjectPtr& sender);
    void applyChanges(const ObjectPtr& sender);

    bool CanBeSelectedInQorGalleryView(QorGalleryView&, const QorGalleryItem&) override { return true; }

    // Outlets
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> collectionSelector, stitchType, ctrlStyles;
    std::weak_ptr<QorPlatform::AppKit::TextField> letterSizeTF, letterSize2TF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> letterSizeST, letterSize2ST;
    std::weak_ptr<QorGalleryView> ctrlSuperDesignsGallery;
    std::weak_ptr<QorPlatform::AppKit::SearchField> searchField;

private:
    void setSelectedStyleIndex(unsigned style);
    void bindLetterSize();

    unsigned m_width = 100, m_height = 100, m_selectedStyleIndex = 0, m_styleIndex = 0;
    int m_lettersSize = 20;
    bool m_applyButtonEnabled = false, m_isMetric = false;
    std::string m_searchString, m_lastSetName;
    std::shared_ptr<QorSuperDesignInfo> m_lastDesign;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::shared_ptr<QorSuperDesignEnumerator> m_enumerator;
    ShapeListObjects::CShapeList m_shapelist;
};
