#pragma once
// What the object settings sheets share: the map of settings objects the document fills
// before the sheet shows and reads after it ends, the property views made for them (one
// record per type, written back on OK), the options handed to those views, and the
// window refit that puts a view over its placeholder.
#include "CanFileManager/MyObject.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace QorPlatform::AppKit {
class Button;
class LayoutContext;
class View;
class Window;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Create {
class ICanSettings;
}

namespace DezudizovSettingsPanel {

// Object type number to the settings object the sheet edits.
class ObjType2ShMyObj {
public:
    using Map = std::map<int32_t, std::shared_ptr<ShapeListObjects::MyObject>>;
    // The entry of the type, made empty when missing.
    std::shared_ptr<ShapeListObjects::MyObject>& access(int32_t type) { return m_map[type]; }
    // The object of the type, null when there is none (no entry made).
    std::shared_ptr<ShapeListObjects::MyObject> find(int32_t type) const
    {
        const auto it = m_map.find(type);
        return it == m_map.end() ? nullptr : it->second;
    }
    bool contains(int32_t type) const { return m_map.count(type) != 0; }
    std::size_t size() const { return m_map.size(); }
    const Map& entries() const { return m_map; }
    Map& entries() { return m_map; }

private:
    Map m_map;
};

// The property view made for one type; owns the view data it came with.
struct Views {
    Views() = default;
    Views(const Views&) = delete;
    Views& operator=(const Views&) = delete;
    ~Views() { FreeCanObjViewsData(data); }
    // Frees the earlier data before taking the new.
    void Replace(CanObjViewsData* newData, std::shared_ptr<QorPlatform::AppKit::ViewController> controller);

    CanObjViewsData* data = nullptr;
    std::shared_ptr<QorPlatform::AppKit::ViewController> viewController;
    int32_t type = 0;
};

// Grows the window by the view's size over the placeholder's, keeping its origin, and
// puts the view where the placeholder's top-left corner is. Missing views count as empty.
void ResizeWindowForView(const std::shared_ptr<QorPlatform::AppKit::Window>& window,
                         const std::shared_ptr<QorPlatform::AppKit::View>& placeholder,
                         const std::shared_ptr<QorPlatform::AppKit::View>& view);

// A push button of a sheet's layout whose action goes to the layout's owner.
std::shared_ptr<QorPlatform::AppKit::Button> SheetButton(QorPlatform::AppKit::LayoutContext& ctx,
                                                         QorPlatform::AppKit::View& in,
                                                         QorPlatform::Foundation::Rect frame, const char* title,
                                                         const char* action);
// The help page goes to the program's delegate; nothing for a null identifier.
void ShowHelpWithIdentifier(const char* identifier);

} // namespace DezudizovSettingsPanel

class SettingsPanelBase : public QorPlatform::AppKit::WindowController, public CanObjViewsDelegate {
    QOR_OBJECT(SettingsPanelBase, QorPlatform::AppKit::WindowController)
public:
    using Object = QorPlatform::Foundation::Object;
    using ObjectPtr = std::shared_ptr<Object>;
    static constexpr int32_t kDefaultRealsize = 260;

    static void Describe(QorPlatform::Foundation::ClassBuilder<SettingsPanelBase>& c);
    explicit SettingsPanelBase(std::string nibName);
    ~SettingsPanelBase() override;

    // The type's property view controller made fresh from the stored object; null when the
    // map holds no object of the type (an empty entry is left).
    std::shared_ptr<QorPlatform::AppKit::ViewController> viewControllerForObjectName(int32_t type);
    std::shared_ptr<QorPlatform::AppKit::View> viewForObjectName(int32_t type);
    // Every view made during the sheet writes into its type's object, in type order.
    void setObjectsFromViews();
    void cleanupViews();

    // Each type the defaults hold gets a clone of its default; other entries stay.
    static void storeSettingsFromPanel(SettingsPanelBase* panel, DezudizovSettingsPanel::ObjType2ShMyObj& map,
                                       const int32_t* types, std::size_t typesCount,
                                       const std::shared_ptr<QorSoftware::Create::ICanSettings>& canSettings);

    const DezudizovSettingsPanel::ObjType2ShMyObj& getSettingsMap() const { return m_maps->settings; }
    DezudizovSettingsPanel::ObjType2ShMyObj& getSettingsMapM() { return m_maps->settings; }
    // The view record of a type; null when none was made.
    const DezudizovSettingsPanel::Views* viewRecord(int32_t type) const;

    bool isMetric() const { return m_isMetric; }
    void setIsMetric(bool on) { QorPlatform::Foundation::SetObserved(*this, "isMetric", m_isMetric, on); }
    int32_t realsize() const { return m_realsize; }
    void setRealsize(int32_t v) { m_realsize = v; }
    std::optional<bool> showConvertToSatinArea() const { return m_showConvertToSatinArea; }
    void setShowConvertToSatinArea(std::optional<bool> v) { m_showConvertToSatinArea = v; }
    const std::shared_ptr<const ShapeListObjects::MyObject>& objectForConvertToSatinArea() const { return m_convertObject; }
    void setObjectForConvertToSatinArea(std::shared_ptr<const ShapeListObjects::MyObject> object)
    {
        m_convertObject = std::move(object);
    }

    // The property views' conversions are the document's; the pane has none of its own.
    void ClickConvertToSingleStitch(const ObjectPtr&) override {}
    void ClickConvertToJumpStitch(const ObjectPtr&) override {}

protected:
    // The window takes first responder so that a field being edited commits; false when it refuses.
    bool CommitEditing();
    void EndSheetWith(long code);

private:
    struct Maps {
        DezudizovSettingsPanel::ObjType2ShMyObj settings;
        std::map<int32_t, std::unique_ptr<DezudizovSettingsPanel::Views>> views;
    };
    std::unique_ptr<Maps> m_maps;
    bool m_isMetric = true;
    int32_t m_realsize = kDefaultRealsize;
    std::optional<bool> m_showConvertToSatinArea;
    std::shared_ptr<const ShapeListObjects::MyObject> m_convertObject;
};
