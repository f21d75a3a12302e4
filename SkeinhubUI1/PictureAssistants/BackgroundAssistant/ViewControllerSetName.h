#pragma once
// The background assistant's last page for a new background: its name and the category
// folder (of the user's own tree of the kind) it is filed in; a new category can be
// made below the selected one.
#include "SkeinhubUI1/Assistants/PageContainer/AssistantPageController.h"

#include "Platform/AppKit/OutlineView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class NewBackgroundCategoryVC;
class QorBackgroundBrowserModel;
class QorViewPhoto;
namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) ViewControllerSetName : public AssistantPageController,
                                                                     public QorPlatform::AppKit::OutlineViewDataSource {
    QOR_OBJECT(ViewControllerSetName, AssistantPageController)
public:
    using Image = QorPlatform::Graphics::Image;
    using Object = QorPlatform::Foundation::Object;
    using Value = QorPlatform::Foundation::Value;
    static constexpr const char* kNibName = "ViewControllerSetName";
    static constexpr const char* kDefaultName = "Background1";

    static void Describe(QorPlatform::Foundation::ClassBuilder<ViewControllerSetName>& c);
    // Makes the user's essential background folders.
    static std::shared_ptr<ViewControllerSetName> init(const std::shared_ptr<QorPlatform::AppKit::WindowController>& controller);
    ViewControllerSetName();
    ~ViewControllerSetName() override;
    void ViewDidLoad() override;
    void activated() override;

    void checkPath();
    // Ignored for none. Pictures carry no name of their own here: the owner may pass one
    // (empty: "Background1").
    void setNewImage(const std::shared_ptr<Image>& image, const std::string& ownName = {});
    void showImages();
    void expandDeepTree();
    void expandDeepTree(const std::shared_ptr<Object>& item);
    // The folder at the relative path below the user's background root, made with its
    // parents; none when it cannot be made or would lie outside the root.
    static std::optional<std::string> makeCategoryIfNotExist(const std::string& relativePath);
    void onMakeNewCategory(const std::shared_ptr<Object>& sender);
    // The selected category's folder (made when missing), or none.
    std::optional<std::string> getSelectedCategoryPath();
    // The relative path of the selected category, or none.
    std::optional<std::string> selectedRelativePath() const;

    // Outline data source.
    uint64_t NumberOfChildrenOfItem(QorPlatform::AppKit::OutlineView&, const Value& item) override;
    Value ChildOfItem(QorPlatform::AppKit::OutlineView&, uint64_t index, const Value& item) override;
    bool IsItemExpandable(QorPlatform::AppKit::OutlineView&, const Value& item) override;
    Value ObjectValueFor(QorPlatform::AppKit::OutlineView&, QorPlatform::AppKit::TableColumn& column, const Value& item) override;

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::shared_ptr<Image>& imageInput() const { return m_imageInput; }
    void setImageInput(std::shared_ptr<Image> image) { m_imageInput = std::move(image); }
    uint32_t backgroundType() const { return m_backgroundType; }
    // A new kind shows the user's own folder of that kind selected.
    void setBackgroundType(uint32_t type);
    std::shared_ptr<QorPlatform::AppKit::OutlineView> treeView() const { return m_treeView.lock(); }
    const std::shared_ptr<QorBackgroundBrowserModel>& folderTree() const { return m_folderTree; }
    // The new-category dialog while its sheet is shown.
    const std::shared_ptr<NewBackgroundCategoryVC>& categoryDialog() const { return m_categoryDialog; }

    std::weak_ptr<QorViewPhoto> mPhotoView;

private:
    void ShowTree(const std::string& selectedFolder, int32_t browserType);

    std::string m_name = " ";
    std::shared_ptr<Image> m_imageInput;
    uint32_t m_backgroundType = 0;
    std::weak_ptr<QorPlatform::AppKit::OutlineView> m_treeView;
    std::shared_ptr<QorBackgroundBrowserModel> m_folderTree;
    std::shared_ptr<NewBackgroundCategoryVC> m_categoryDialog;
};
