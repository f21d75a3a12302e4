#pragma once
// The hoop list behind the export hoop picker and the PES and JEF pages' look-ups:
// machine rows each followed by its hoop rows, for Brother and Baby Lock (PES) or
// Janome and Daltro (JEF, only the hoops marked selectable for JEF export).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ExportEmbroidery2Settings;

enum class PesOrJef : int32_t { Pes = 0, Jef = 1 };

struct ExportHoopPickerWCHelperObject {
    std::string manufacturerGroupID, machineId, machineName;
    std::optional<std::string> pesMachineType, hoopId, hoopName;
    std::optional<uint16_t> hoopId_PesJef, fileVersion_PesJef;

    bool isHoopRow() const { return hoopId.has_value(); }
    // With verbose descriptions on, the PES/JEF details follow the name.
    std::string description() const;
    static void setVerboseDescription(bool on);
    static bool verboseDescription();
};

class ExportHoopPickerWCHelper {
public:
    using Row = ExportHoopPickerWCHelperObject;
    // Reads the user-interface catalogue; an empty list without one.
    ExportHoopPickerWCHelper(bool isMetric, PesOrJef kind);

    PesOrJef kind() const { return m_kind; }
    const std::vector<Row>& rows() const { return m_rows; }
    std::string MachineNameFromID(const std::string& machineId, const std::string& fallback) const;
    const Row* FindHoop(const std::string& hoopId) const;
    const Row* FindHoop(const std::string& hoopId, const std::string& machineId) const;
    const Row* DefaultHoop(std::optional<uint32_t> maxFileVersion, std::optional<std::string> machineId) const;
    // "Baby Lock" gives the Baby Lock machines, any other name Brother's, none all.
    std::vector<Row> Machines(const std::optional<std::string>& manufacturer) const;
    std::vector<Row> Hoops() const;

private:
    std::vector<Row> m_rows;
    PesOrJef m_kind;
};

// The options model's lists by units and kind. Naming the units builds the list again;
// a list handed out lives as long as any holder keeps it.
std::shared_ptr<const ExportHoopPickerWCHelper> GetHoopPickerHelper(ExportEmbroidery2Settings& options,
                                                                    std::optional<bool> isMetric, PesOrJef kind);
