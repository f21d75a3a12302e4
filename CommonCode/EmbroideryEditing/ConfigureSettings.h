#pragma once
// The process-wide editing preferences. The core knows the defaults; a program may
// install a subclass that reads and writes its stored preferences.
#include <cstdint>
#include <memory>

namespace QorSoftware::EmbroideryEditing {

class ConfigureSettings {
public:
    // How an area selection combines with the selection there is.
    enum ESelectionMode : int32_t { Replace = 0, Add = 1, Remove = 2 };

    virtual ~ConfigureSettings() = default;

    virtual ESelectionMode selectionMode() { return m_selectionMode; }
    virtual void setSelectionMode(ESelectionMode mode) { m_selectionMode = mode; }
    // True: a scale change regenerates the stitches of a new embroidery element.
    virtual bool resizeNotRescale() { return m_resizeNotRescale; }
    virtual void setResizeNotRescale(bool value) { m_resizeNotRescale = value; }
    // The thread chart handed to the stitch-file loader for imported designs.
    virtual int32_t importThread() { return m_importThread; }
    virtual void setImportThread(int32_t value) { m_importThread = value; }

    // Lengths shown in millimetres (true) or inches.
    virtual bool isMetric() { return m_metric; }
    virtual void setMetric(bool value) { m_metric = value; }

    // Installs the object every later get returns; a null pointer brings the defaults
    // back on the next get.
    static void set(std::shared_ptr<ConfigureSettings> settings);
    // The installed object, or one with the defaults made and installed now.
    static std::shared_ptr<ConfigureSettings> get();

private:
    int32_t m_importThread = 0;
    bool m_metric = true;
    bool m_resizeNotRescale = false;
    ESelectionMode m_selectionMode = Replace;
};

} // namespace QorSoftware::EmbroideryEditing
