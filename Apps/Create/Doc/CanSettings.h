#pragma once
// The object default settings: one template object per object type, from which a new
// object takes its stitch properties. The program's set is built once (the built-in
// templates, then the user's saved ones) and stored in the user defaults as the bytes
// of a VOD container.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace QorPlatform::Foundation {
class UserDefaults;
}

namespace QorSoftware::Create {

inline constexpr const char* kCreateVodSettingsKey = "createVodSettings";

struct CanSettingsEnum {
    ShapeListObjects::ObjectTypes type;
    std::shared_ptr<ShapeListObjects::MyObject> object;
};

class ICanSettings {
public:
    virtual ~ICanSettings() = default;
    virtual std::shared_ptr<ShapeListObjects::MyObject> GetObject(ShapeListObjects::ObjectTypes type) const = 0;
    // In ascending type order.
    virtual std::vector<CanSettingsEnum> GetObjects() const = 0;
    // Without a type, the key rule's; a null object is ignored.
    virtual void SetObject(std::shared_ptr<ShapeListObjects::MyObject> object,
                           std::optional<ShapeListObjects::ObjectTypes> type = std::nullopt) = 0;
    // Clones of every template.
    virtual std::unique_ptr<ICanSettings> Copy() const = 0;
};

class DefaultCanSettings : public ICanSettings {
public:
    std::shared_ptr<ShapeListObjects::MyObject> GetObject(ShapeListObjects::ObjectTypes type) const override;
    std::vector<CanSettingsEnum> GetObjects() const override;
    void SetObject(std::shared_ptr<ShapeListObjects::MyObject> object,
                   std::optional<ShapeListObjects::ObjectTypes> type = std::nullopt) override;
    std::unique_ptr<ICanSettings> Copy() const override;

private:
    std::map<ShapeListObjects::ObjectTypes, std::shared_ptr<ShapeListObjects::MyObject>> m_objects;
};

std::unique_ptr<ICanSettings> MakeDefaultCanSettings();
std::shared_ptr<ICanSettings> MakeDefaultShCanSettings();

// An area is keyed 30, any other object by its effective type (speciality fills 21-25
// by sub-type, wrappers by what they wrap).
ShapeListObjects::ObjectTypes CanSettingsKeyOf(const ShapeListObjects::MyObject& object);

class CreateCanSettings {
public:
    // The program's set, built at the first call (under a lock).
    static std::shared_ptr<ICanSettings>& canSettings();
    static void storeInUserDefaults();
    // Tests: the next canSettings() builds the set again.
    static void ResetForTesting();
};

// The object takes the template's properties of the type (else of its key); nothing
// without a template.
void ApplySettings(const std::shared_ptr<ICanSettings>& settings, ShapeListObjects::MyObject* object,
                   std::optional<ShapeListObjects::ObjectTypes> type = std::nullopt);
std::shared_ptr<ShapeListObjects::MyObject> AccessSetting(const std::shared_ptr<ICanSettings>& settings,
                                                          ShapeListObjects::ObjectTypes type);
// The stored form; nothing for a null or empty set.
std::optional<std::vector<uint8_t>> WriteSettings(const std::shared_ptr<ICanSettings>& settings);
// Overlays the readable templates of the data; unreadable data changes nothing.
void ReadSettings(const std::vector<uint8_t>& data, const std::shared_ptr<ICanSettings>& settings);
void SetupSomeDefaults(const std::shared_ptr<ICanSettings>& settings);
void ReadUserDefaults(const std::shared_ptr<ICanSettings>& settings);
// The registered default: empty data.
void RegisterCanSettingsDefault(QorPlatform::Foundation::UserDefaults& defaults);

} // namespace QorSoftware::Create
