#pragma once
// Per-save settings that some writers need and the file cannot tell (PES version and
// hoop, JEF hoop and time, the label): typed key/value pairs, one map per type.
#include <map>
#include <memory>
#include <string>

namespace QorSoftware::StitchFormats {

class ISaveInformation {
public:
    virtual ~ISaveInformation() = default;
    virtual bool GetBoolParameter(const char* key, bool& value) const = 0;
    virtual bool GetIntParameter(const char* key, int& value) const = 0;
    virtual bool GetFloatParameter(const char* key, float& value) const = 0;
    virtual bool GetStringParameter(const char* key, std::string& value) const = 0;
    virtual void SetB(const char* key, bool value) = 0;
    virtual void SetI(const char* key, int value) = 0;
    virtual void SetF(const char* key, float value) = 0;
    virtual void SetS(const char* key, const std::string& value) = 0;
    // One line per pair: bools, then texts, then ints, then floats, each in key order.
    virtual std::string Dump(const char* prefix) const = 0;
};

class CustomSaveInformation final : public ISaveInformation {
public:
    explicit CustomSaveInformation(bool trace) : m_trace(trace) {}

    bool GetBoolParameter(const char* key, bool& value) const override { return GetParameter(m_bools, key, value); }
    bool GetIntParameter(const char* key, int& value) const override { return GetParameter(m_ints, key, value); }
    bool GetFloatParameter(const char* key, float& value) const override { return GetParameter(m_floats, key, value); }
    bool GetStringParameter(const char* key, std::string& value) const override
    {
        return GetParameter(m_strings, key, value);
    }
    void SetB(const char* key, bool value) override;
    void SetI(const char* key, int value) override;
    void SetF(const char* key, float value) override;
    void SetS(const char* key, const std::string& value) override;
    std::string Dump(const char* prefix) const override;

private:
    template <class T>
    static bool GetParameter(const std::map<std::string, T>& map, const char* key, T& value)
    {
        const auto it = map.find(key);
        if (it == map.end())
            return false;
        value = it->second;
        return true;
    }

    bool m_trace;
    std::map<std::string, std::string> m_strings;
    std::map<std::string, int> m_ints;
    std::map<std::string, float> m_floats;
    std::map<std::string, bool> m_bools;
};

std::unique_ptr<ISaveInformation> MakeSaveInformation(bool trace);

// Keys read by the writers of this module.
namespace SaveKeys {
inline constexpr const char* kFilename = "Filename";
inline constexpr const char* kJefHoopWidth = "JEFSaveHoopWidth";
inline constexpr const char* kJefHoopHeight = "JEFSaveHoopHeight";
inline constexpr const char* kJefMachineType = "JEFSaveMachineType";
inline constexpr const char* kJefHoopId = "JEFSaveHoopID";
inline constexpr const char* kJefRotate90 = "JEFSaveRotate90";
inline constexpr const char* kJefTime = "JEFSaveTime";
// VP3: the layout version (0 or 1) and the hoop side of each design, as decimal numbers
// separated by commas; without them a V0 file with no sides.
inline constexpr const char* kVp3Version = "VP3SaveVersion";
inline constexpr const char* kVp3HoopSides = "VP3SaveHoopSides";
} // namespace SaveKeys

} // namespace QorSoftware::StitchFormats
