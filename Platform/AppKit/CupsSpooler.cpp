/*
 * Turns a finished PDF and its print info into one job on a CUPS printer. SpoolThroughCups picks
 * the destination, merges its saved options with those from the print info, creates the job and
 * then sends the document, cancelling the job if sending fails. It reaches the library through the
 * CupsCalls interface, which LibCups implements with the default server connection. Errors travel
 * back as text: the library's reason is fetched right after the failing call and wrapped in a
 * sentence for the user.
 */
#include "Platform/AppKit/CupsSpooler.h"

#include "Platform/Foundation/Log.h"

#include <cups/cups.h>

#include <charconv>
#include <cmath>

namespace QorPlatform::AppKit {

namespace {

// The document goes to the server in pieces of this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

std::string LastCupsError()
{
    // The library may have no text or an empty one; callers put the result after a colon, so
    // something readable is supplied.
    const char* text = cupsLastErrorString();
    return text && *text ? text : "the print server gave no reason";
}

class LibCups final : public CupsCalls {
public:
    std::vector<PrinterDestination> Destinations() override
    {
        cups_dest_t* dests = nullptr;
        // The array belongs to the library's allocator and is released with cupsFreeDests below.
        // All strings are copied into the result before that.
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        std::vector<PrinterDestination> out;
        for (int i = 0; i < count; ++i) {
            PrinterDestination d;
            d.name = dests[i].name ? dests[i].name : "";
            d.instance = dests[i].instance ? dests[i].instance : "";
            d.isDefault = dests[i].is_default != 0;
            for (int j = 0; j < dests[i].num_options; ++j)
                if (dests[i].options[j].name && dests[i].options[j].value)
                    d.options[dests[i].options[j].name] = dests[i].options[j].value;
            if (!d.name.empty())
                out.push_back(std::move(d));
        }
        cupsFreeDests(count, dests);
        return out;
    }

    int CreateJob(const std::string& printer, const std::string& title, const CupsOptions& options,
                  std::string& error) override
    {
        int count = 0;
        cups_option_t* list = nullptr;
        // cupsAddOption may move the array and returns the new count, so both are carried from one
        // call to the next and given to cupsFreeOptions together.
        for (const auto& [name, value] : options)
            count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), title.c_str(), count, list);
        cupsFreeOptions(count, list);
        // The reason is read only on failure, and failure is reported to the caller as job 0.
        if (job <= 0)
            error = LastCupsError();
        return job > 0 ? job : 0;
    }

    // Starts the document, writes it in chunks and finishes it. The final argument 1 of
    // cupsStartDocument marks this as the last document of the job, so the server can begin
    // printing once it is complete.
    bool SendDocument(const std::string& printer, int job, const std::string& title, const std::vector<uint8_t>& pdf,
                      std::string& error) override
    {
        // Streamed from memory: no copy of the document is left in a temporary file.
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) !=
            HTTP_STATUS_CONTINUE) {
            error = LastCupsError();
            return false;
        }
        // The last piece is whatever remains: 150000 bytes go out as 65536, 65536 and 18928. An
        // empty PDF skips the loop.
        for (std::size_t at = 0; at < pdf.size(); at += kWriteChunk) {
            const std::size_t n = std::min(kWriteChunk, pdf.size() - at);
            if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(pdf.data() + at), n) !=
                HTTP_STATUS_CONTINUE) {
                // The reason is saved before cupsFinishDocument, which is a request of its own and
                // may replace the last error.
                error = LastCupsError();
                cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
                return false;
            }
        }
        // Status codes up to this one are the successful ones, including those with ignored
        // attributes or other remarks; larger values are errors.
        if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
            error = LastCupsError();
            return false;
        }
        return true;
    }

    void CancelJob(const std::string& printer, int job) override { cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0); }
};

std::string Decimal(double v)
{
    // Rounds to the nearest whole number, so 595.28 becomes "595". to_chars writes no terminating
    // zero, hence the string built from the end pointer, and it ignores the locale, so no digit
    // grouping slips into an option.
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::lround(v));
    return std::string(buffer, r.ptr);
}

} // namespace

CupsCalls& SystemCups()
{
    static LibCups cups;
    return cups;
}

std::vector<PrinterDestination> AvailablePrinters(CupsCalls& cups) { return cups.Destinations(); }

std::optional<PrinterDestination> DefaultPrinter(CupsCalls& cups)
{
    // The destinations are a temporary list that lives as long as the loop, so the match can be
    // moved out of it.
    for (auto& d : cups.Destinations())
        if (d.isDefault)
            return std::move(d);
    return std::nullopt;
}

CupsOptions CupsJobOptions(const PrintInfo& info)
{
    CupsOptions options;
    options.emplace_back("copies", Decimal(double(info.Copies())));
    // Long edge for portrait pages, short edge for landscape ones: pages turn as a book.
    options.emplace_back("sides", !info.Duplex() ? "one-sided"
                                  : info.Orientation() == PaperOrientation::Portrait ? "two-sided-long-edge"
                                                                                      : "two-sided-short-edge");
    if (!info.PaperName().empty()) {
        options.emplace_back("media", info.PaperName());
    } else {
        // A size of its own, portrait, in points.
        const Size paper = info.Orientation() == PaperOrientation::Portrait
                               ? info.PaperSize()
                               : Size{info.PaperSize().height, info.PaperSize().width};
        // For landscape the two sides were swapped back above: a paper size of 842 by 595 is sent
        // as "Custom.595x842".
        options.emplace_back("media", "Custom." + Decimal(paper.width) + "x" + Decimal(paper.height));
    }
    return options;
}

bool SpoolThroughCups(const std::vector<uint8_t>& pdf, const PrintInfo& info, const std::string& title,
                      std::string& error, CupsCalls& cups)
{
    // The list must outlive chosen, which points into it.
    const auto destinations = cups.Destinations();
    const PrinterDestination* chosen = nullptr;
    for (const auto& d : destinations)
        if (info.PrinterName().empty() ? d.isDefault : d.FullName() == info.PrinterName())
            chosen = &d;
    if (!chosen) {
        // With no printer named, or no destinations at all, there is no useful name to put in the
        // message.
        if (destinations.empty() || info.PrinterName().empty())
            error = "No printer is available.";
        else
            error = "The printer “" + info.PrinterName() + "” is not available.";
        return false;
    }
    CupsOptions options(chosen->options.begin(), chosen->options.end());
    for (auto& option : CupsJobOptions(info)) {
        // The print info overrides the user's saved option of the same name, and other saved
        // options stay. A saved "sides" of "two-sided-long-edge" gives way to "one-sided" when
        // duplex is off.
        std::erase_if(options, [&](const auto& o) { return o.first == option.first; });
        options.push_back(std::move(option));
    }
    std::string reason;
    // The job goes to the plain printer name. An instance such as "office/draft" contributes only
    // its saved options, while messages show the full name.
    const int job = cups.CreateJob(chosen->name, title, options, reason);
    if (job == 0) {
        error = "The printer “" + chosen->FullName() + "” refused the job: " + reason;
        return false;
    }
    if (!cups.SendDocument(chosen->name, job, title, pdf, reason)) {
        // A job without its document would wait in the queue for ever.
        cups.CancelJob(chosen->name, job);
        error = "The document could not be sent to the printer “" + chosen->FullName() + "”: " + reason;
        return false;
    }
    Foundation::Log("Printing: job %d sent to %s", job, chosen->FullName().c_str());
    return true;
}

PrintSpooler CupsPrintSpooler()
{
    return [](const std::vector<uint8_t>& pdf, const PrintInfo& info, const std::string& title, std::string& error) {
        return SpoolThroughCups(pdf, info, title, error);
    };
}

} // namespace QorPlatform::AppKit
