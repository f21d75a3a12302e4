#pragma once
// The small modal alerts every program shows the same way, and making a folder that
// may already be there.
#include "Platform/AppKit/Alert.h"

#include <optional>
#include <string>

// What a caller may change about an alert: its style (else each helper's own).
struct RunAlertPanelExtras {
    std::optional<QorPlatform::AppKit::AlertStyle> style;
};

// An empty informative text shows none.
__attribute__((visibility("default"))) void RunAlertPanel_Warning(const std::string& message,
                                                                  const std::string& informativeText = {},
                                                                  const RunAlertPanelExtras& extras = {});
__attribute__((visibility("default"))) void RunAlertPanel_Critical(const std::string& message,
                                                                   const std::string& informativeText = {},
                                                                   const RunAlertPanelExtras& extras = {});
__attribute__((visibility("default"))) void RunAlertPanel_Informational(const std::string& message,
                                                                        const std::string& informativeText = {},
                                                                        const RunAlertPanelExtras& extras = {});
// "OK" then "Cancel" in the program's language: 0 when OK was chosen, 1 otherwise.
__attribute__((visibility("default"))) int RunAlertPanelOKCancel(const std::string& message,
                                                                 const std::string& informativeText = {},
                                                                 const RunAlertPanelExtras& extras = {});

// Makes the folder and its missing parents. With checkIsFolder, the path only when it
// is a folder afterwards; without, the path whatever happened.
__attribute__((visibility("default"))) std::optional<std::string> CreateFolderIfNotExist(const std::string& path,
                                                                                        bool checkIsFolder);
