#pragma once
// Print jobs for the desktop's printers through libcups: the destinations the user can
// print to, the default one, and a finished PDF submitted as one job with the print
// info's copies, sides and paper. The calls into libcups sit behind CupsCalls so that
// tests replace them; without a print server there are simply no destinations.
#include "Platform/AppKit/PrintOperation.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {

struct PrinterDestination {
    std::string name;
    std::string instance; // empty for the printer itself
    bool isDefault = false;
    // The user's saved options of this destination (lpoptions); a job starts from them.
    std::map<std::string, std::string> options;
    // "name" or "name/instance", as print panels and PrintInfo::PrinterName() give it.
    std::string FullName() const { return instance.empty() ? name : name + "/" + instance; }
};

using CupsOptions = std::vector<std::pair<std::string, std::string>>;

class CupsCalls {
public:
    virtual ~CupsCalls() = default;
    virtual std::vector<PrinterDestination> Destinations() = 0;
    // The new job's id, or 0 with the server's reason.
    virtual int CreateJob(const std::string& printer, const std::string& title, const CupsOptions& options,
                          std::string& error) = 0;
    // The whole document of the job; false with the server's reason.
    virtual bool SendDocument(const std::string& printer, int job, const std::string& title,
                              const std::vector<uint8_t>& pdf, std::string& error) = 0;
    virtual void CancelJob(const std::string& printer, int job) = 0;
};

// The real library, talking to the server the user's CUPS settings name.
CupsCalls& SystemCups();

std::vector<PrinterDestination> AvailablePrinters(CupsCalls& cups = SystemCups());
std::optional<PrinterDestination> DefaultPrinter(CupsCalls& cups = SystemCups());

// What a job for this print info asks of the printer, after the destination's own
// options. The PDF already holds only the pages of the chosen range, so no page range
// is sent (the printer would cut a second time).
CupsOptions CupsJobOptions(const PrintInfo& info);

// Submits the PDF to the print info's printer, or the default one when it names none.
// False with a message for the user.
bool SpoolThroughCups(const std::vector<uint8_t>& pdf, const PrintInfo& info, const std::string& title,
                      std::string& error, CupsCalls& cups = SystemCups());

// The spooler the desktop programs install (SetPrintSpooler).
PrintSpooler CupsPrintSpooler();

} // namespace QorPlatform::AppKit
