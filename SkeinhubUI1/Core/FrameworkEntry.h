#pragma once
// Where every program enters the shared user-interface library, and the small shared
// alerts.
#include "Fundamentals/SettingsProvider/ISettingsProvider.h"

#include <string>

// Hands the program's settings provider to the library, which keeps a clone of it, so
// engine code inside the library resolves paths as the program does. Call it at
// start-up, before the main loop. A null provider changes nothing.
__attribute__((visibility("default"))) void
InitSettingsProvider_QorUIFramework(const QorSoftware::SettingsProvider::ISettingsProvider* provider);

// The titles of the standard alert buttons in the running program's language: its
// translation of "OK" and "Cancel", or those texts themselves.
__attribute__((visibility("default"))) std::string RunAlertOKButtonTitle();
__attribute__((visibility("default"))) std::string RunAlertCancelButtonTitle();

// Internal to the library: a modal alert for a code path not built yet, naming the
// function and, on a line of its own, the detail when there is one.
void QorFwShowNotImplOnFn1(const char* functionName, const std::string& detail);
