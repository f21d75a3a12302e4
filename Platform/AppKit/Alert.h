#pragma once
// Alerts and the open and save panels, each run modally or as a sheet; the backend
// answers them.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

enum class AlertStyle { Warning, Informational, Critical };

class Alert : public Object {
    QOR_OBJECT(Alert, Object)
public:
    Alert();
    AlertStyle Style() const { return m_style; }
    void SetStyle(AlertStyle s) { m_style = s; }
    const std::string& MessageText() const { return m_message; }
    void SetMessageText(std::string t) { m_message = std::move(t); }
    const std::string& InformativeText() const { return m_informative; }
    void SetInformativeText(std::string t) { m_informative = std::move(t); }
    // Buttons answer 1000, 1001, 1002 ... in the order added.
    void AddButton(std::string title) { m_buttons.push_back(std::move(title)); }
    const std::vector<std::string>& Buttons() const { return m_buttons; }
    void SetAccessoryView(std::shared_ptr<View> v) { m_accessory = std::move(v); }
    const std::shared_ptr<View>& AccessoryView() const { return m_accessory; }
    bool ShowsSuppressionButton() const { return m_showsSuppression; }
    void SetShowsSuppressionButton(bool on) { m_showsSuppression = on; }
    bool SuppressionChecked() const { return m_suppressed; }
    void SetSuppressionChecked(bool on) { m_suppressed = on; }
    std::shared_ptr<Window> GetWindow() const { return m_window; }

    long RunModal();
    void BeginSheetModal(const std::shared_ptr<Window>& parent, std::function<void(long)> completion);

    // Fills the window with the icon, texts, buttons from the right (the first answers
    // Return, one titled "Cancel" Escape), the accessory view and the suppression check
    // box, drawn by the theme; run before the alert shows.
    void Layout();
    // The button answering `code` (1000, 1001 ...), null when there is none.
    std::shared_ptr<Control> ButtonForCode(long code) const;
    // A button's click: ends the sheet or the modal run with its code.
    void ButtonPressed(const std::shared_ptr<Object>& sender);
    static void Describe(ClassBuilder<Alert>& c);

private:
    std::vector<std::shared_ptr<Control>> m_buttonViews;
    std::shared_ptr<Control> m_suppressionView;
    AlertStyle m_style = AlertStyle::Warning;
    std::string m_message, m_informative;
    std::vector<std::string> m_buttons;
    std::shared_ptr<View> m_accessory;
    bool m_showsSuppression = false, m_suppressed = false;
    std::shared_ptr<Window> m_window;
    ModalRequest m_request;
};

class SavePanel : public Object {
    QOR_OBJECT(SavePanel, Object)
public:
    SavePanel();
    const std::string& DirectoryURL() const { return m_directory; }
    void SetDirectoryURL(std::string url) { m_directory = std::move(url); }
    const std::string& NameFieldStringValue() const { return m_name; }
    void SetNameFieldStringValue(std::string n) { m_name = std::move(n); }
    const std::vector<std::string>& AllowedFileTypes() const { return m_types; }
    void SetAllowedFileTypes(std::vector<std::string> t) { m_types = std::move(t); }
    // Whether a name with an ending outside the allowed types is taken as it is.
    bool AllowsOtherFileTypes() const { return m_allowsOtherTypes; }
    void SetAllowsOtherFileTypes(bool on) { m_allowsOtherTypes = on; }
    void SetAccessoryView(std::shared_ptr<View> v) { m_accessory = std::move(v); }
    const std::shared_ptr<View>& AccessoryView() const { return m_accessory; }
    const std::string& Message() const { return m_message; }
    void SetMessage(std::string m) { m_message = std::move(m); }
    // The title of the button that confirms; empty: the backend's own.
    const std::string& Prompt() const { return m_prompt; }
    void SetPrompt(std::string p) { m_prompt = std::move(p); }
    bool CanCreateDirectories() const { return m_createDirectories; }
    void SetCanCreateDirectories(bool on) { m_createDirectories = on; }
    // The chosen file (a save panel's first URL).
    std::string URL() const { return m_urls.empty() ? std::string() : m_urls.front(); }
    const std::vector<std::string>& URLs() const { return m_urls; }
    // What the backend's answer chose.
    void SetURLs(std::vector<std::string> urls) { m_urls = std::move(urls); }
    std::shared_ptr<Window> GetWindow() const { return m_window; }

    // 1 (OK) or 0 (cancel).
    long RunModal();
    void BeginSheetModal(const std::shared_ptr<Window>& parent, std::function<void(long)> completion);

protected:
    ModalRequest m_request;

private:
    std::string m_directory, m_name, m_message, m_prompt;
    std::vector<std::string> m_types, m_urls;
    std::shared_ptr<View> m_accessory;
    std::shared_ptr<Window> m_window;
    bool m_createDirectories = true;
    bool m_allowsOtherTypes = false;
};

class OpenPanel : public SavePanel {
    QOR_OBJECT(OpenPanel, SavePanel)
public:
    OpenPanel() { m_request.kind = ModalRequest::Kind::OpenPanel; }
    bool AllowsMultipleSelection() const { return m_multiple; }
    void SetAllowsMultipleSelection(bool on) { m_multiple = on; }
    bool CanChooseFiles() const { return m_files; }
    void SetCanChooseFiles(bool on) { m_files = on; }
    bool CanChooseDirectories() const { return m_directories; }
    void SetCanChooseDirectories(bool on) { m_directories = on; }

private:
    bool m_multiple = false, m_files = true, m_directories = false;
};

} // namespace QorPlatform::AppKit
