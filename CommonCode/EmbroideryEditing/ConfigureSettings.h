#pragma once
// The process-wide editing preferences. The core knows the defaults; a program may
// install a subclass that reads and writes its stored preferences.
#include "Fundamentals/NotificationCentre.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::Export {
struct ProcessingSettings;
}

namespace QorSoftware::EmbroideryEditing {

class ConfigureSettings;

// Sent to the change listeners before a value changes, then after it changed.
enum EConfigureSettingsChangeType : int32_t { ConfigureSettingsWillChange = 0, ConfigureSettingsDidChange = 1 };

using ConfigureSettingsNotifier = CNotificationCentre<void(ConfigureSettings*, EConfigureSettingsChangeType)>;

class ConfigureSettings {
public:
    // How an area selection combines with the selection there is.
    enum ESelectionMode : int32_t { Replace = 0, Add = 1, Remove = 2 };

    virtual ~ConfigureSettings() = default;

    // The export processing options of the user's preferences; the core has none and
    // leaves the settings as they are.
    virtual void LoadExportProcessingSettings(Export::ProcessingSettings&) {}

    virtual ESelectionMode selectionMode() { return m_selectionMode; }
    virtual void setSelectionMode(ESelectionMode mode)
    {
        Setter([&] { m_selectionMode = mode; });
    }
    // Lengths shown in millimetres (true) or inches.
    virtual bool isMetric() { return m_metric; }
    virtual void setIsMetric(bool value)
    {
        Setter([&] { m_metric = value; });
    }
    virtual bool getLastIndividualMode() { return m_lastIndividualMode; }
    virtual void setLastIndividualMode(bool value)
    {
        Setter([&] { m_lastIndividualMode = value; });
    }
    // True: a scale change regenerates the stitches of a new embroidery element.
    virtual bool resizeNotRescale() { return m_resizeNotRescale; }
    virtual void setResizeNotRescale(bool value)
    {
        Setter([&] { m_resizeNotRescale = value; });
    }
    // The thread chart handed to the stitch-file loader for imported designs.
    virtual int32_t importThread() { return m_importThread; }
    virtual void setImportThread(int32_t value)
    {
        Setter([&] { m_importThread = value; });
    }
    // Combining selected designs removes the stitches they cover.
    virtual bool removeOverlap() { return m_removeOverlap; }
    virtual void setRemoveOverlap(bool value)
    {
        Setter([&] { m_removeOverlap = value; });
    }

    // Appliqué lettering: the piece margin in 0.1 mm, and whether it and matching the
    // placement line replace what a font's appliqué pieces say.
    virtual int32_t appliquePieceMarginSize() { return m_appliquePieceMarginSize; }
    virtual void setAppliquePieceMarginSize(int32_t value)
    {
        Setter([&] { m_appliquePieceMarginSize = value; });
    }
    virtual bool appliqueOverridePieceMargin() { return m_appliqueOverridePieceMargin; }
    virtual void setAppliqueOverridePieceMargin(bool value)
    {
        Setter([&] { m_appliqueOverridePieceMargin = value; });
    }
    virtual bool appliqueOverrideMatchPlacementLine() { return m_appliqueOverrideMatchPlacementLine; }
    virtual void setAppliqueOverrideMatchPlacementLine(bool value)
    {
        Setter([&] { m_appliqueOverrideMatchPlacementLine = value; });
    }

    // Installs the object every later get returns; a null pointer brings the defaults
    // back on the next get.
    static void set(std::shared_ptr<ConfigureSettings> settings);
    // The installed object, or one with the defaults made and installed now.
    static std::shared_ptr<ConfigureSettings> get();
    // The listeners of every change, made on first use.
    static ConfigureSettingsNotifier* GetNotificationObject();

protected:
    // Tells the listeners before and after store runs; an equal value notifies too.
    template <class Store>
    void Setter(Store&& store)
    {
        ConfigureSettingsNotifier* notifier = GetNotificationObject();
        notifier->Notify(this, ConfigureSettingsWillChange);
        store();
        notifier->Notify(this, ConfigureSettingsDidChange);
    }

private:
    bool m_metric = true;
    int32_t m_importThread = 0;
    bool m_removeOverlap = false;
    bool m_resizeNotRescale = false;
    bool m_lastIndividualMode = false;
    int32_t m_appliquePieceMarginSize = 10;
    bool m_appliqueOverridePieceMargin = false;
    bool m_appliqueOverrideMatchPlacementLine = false;
    ESelectionMode m_selectionMode = Replace;
};

} // namespace QorSoftware::EmbroideryEditing
