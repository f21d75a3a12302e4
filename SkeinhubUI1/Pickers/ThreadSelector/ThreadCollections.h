#pragma once
// The interface's read-only view of the thread-colour database: the ranges of the system
// and user databases, the user's chosen ranges, and the threads of one range, as the
// entries that lists, tables and menus show.
#include "Databases/ThreadDBTypes.h"
#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Object.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}
namespace QorSoftware::Data {
class CThreadColourDB;
}

// The entry that range menus show as a dividing line.
inline constexpr const char* kThreadRangeSeparatorText = "@--qor--man--sep--@@";
inline constexpr double kThreadItemImageWidth = 60;
inline constexpr double kThreadItemImageHeight = 15;
inline constexpr double kThreadItemListImageHeight = 12;

// Text as a list shows it: ill-formed UTF-8 bytes become U+FFFD, NUL bytes are dropped.
std::string ThreadDisplayText(const std::string& text);

// One thread range, named by "whichDB;manufacturerID;0;display name".
class Manufacturer : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Manufacturer, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<Manufacturer>& c);
    Manufacturer() = default;
    explicit Manufacturer(std::string str, int displayOrder = 0);
    // The entry string of a range, and of the separator.
    static std::string EntryString(int32_t whichDB, int32_t manufacturerID, const std::string& name);
    static std::string SeparatorEntryString();

    const std::string& str() const { return m_str; }
    void setStr(std::string str);
    int displayOrder() const { return m_displayOrder; }
    void setDisplayOrder(int order) { m_displayOrder = order; }
    // -1, -1 and an empty name for a string that is no entry.
    int32_t whichDB() const { return m_whichDB; }
    int32_t manufacturerID() const { return m_manufacturerID; }
    const std::string& description() const { return m_name; }
    const std::string& manufacturerName() const { return m_name; }
    bool isSeparator() const { return m_name == kThreadRangeSeparatorText; }

    bool isEqual(const QorPlatform::Foundation::Value& other) const;
    // Negative when the receiver orders first: the smaller display order, then user
    // ranges before system ones, then the separator, then names without regard to case.
    int compareCaselessFavouringMyThreads(const Manufacturer& other) const;

private:
    std::string m_str, m_name;
    int m_displayOrder = 0;
    int32_t m_whichDB = -1, m_manufacturerID = -1;
};

// Case-insensitive with embedded numbers by value ("9" before "10"): negative, 0, positive.
int threadSerialNumberCompare(const std::string& a, const std::string& b);

// One listed thread.
class ThreadItem : public QorPlatform::Foundation::Object {
    QOR_OBJECT(ThreadItem, QorPlatform::Foundation::Object)
public:
    using CEmbThread = QorSoftware::Qh4::CEmbThread;
    static void Describe(QorPlatform::Foundation::ClassBuilder<ThreadItem>& c);
    ThreadItem();
    static std::shared_ptr<ThreadItem> threadItemWithEmbThread(const CEmbThread* thread, QorPlatform::Foundation::Size size);

    CEmbThread embThread() const;
    // Observers of "colourData" hear of every new thread.
    void setEmbThread(const CEmbThread& thread);
    // The first colour 0x00BBGGRR, -1 for a thread without colours.
    int64_t colourData() const;
    QorPlatform::Foundation::Size imageSize() const;
    void setImageSize(QorPlatform::Foundation::Size size);
    const std::shared_ptr<QorPlatform::Foundation::Object>& extraProperties() const { return m_extra; }

    std::string serialNumber() const;
    std::string name() const { return serialNumber(); }
    std::string manufacturer() const;
    std::string nickname() const;
    // Manufacturer, U+2028, serial number, a space, the name.
    std::string tooltip() const;
    // The thread's realistic picture at the image size; an empty 1 x 1 image when none.
    std::shared_ptr<QorPlatform::Graphics::Image> image() const;
    // The first colour over the whole picture, inset by half a point.
    std::shared_ptr<QorPlatform::Graphics::Image> image2d() const;
    // Colour sort key: four saturation bands, three brightness bands, then hue; made
    // once on the first request.
    double imageValue();
    // 0 for the same code and manufacturer text, else the colour distance of the first
    // colours plus a little, so that the same thread beats one of merely equal colour.
    double distanceTo(const CEmbThread& wanted, uint32_t wantedColour) const;
    // The picture as a table's image cell shows it.
    QorPlatform::Foundation::Value imageObject() const;

private:
    mutable std::mutex m_lock; // the thread and the size are copied in and out whole
    CEmbThread m_thread;
    QorPlatform::Foundation::Size m_size{kThreadItemImageWidth, kThreadItemImageHeight};
    std::shared_ptr<QorPlatform::Foundation::Object> m_extra;
    std::optional<double> m_sortKey;
};

class ThreadCollections : public QorPlatform::Foundation::Object {
    QOR_OBJECT(ThreadCollections, QorPlatform::Foundation::Object)
public:
    using ManufacturerList = std::vector<std::shared_ptr<Manufacturer>>;
    // Opens the database read-only; one that cannot be opened leaves the lists empty.
    ThreadCollections();
    ~ThreadCollections() override;

    // All ranges and the separator entry, sorted.
    ManufacturerList getManufacturerNames() const;
    // The user's chosen ranges with their display order, sorted.
    ManufacturerList getManufacturerNamesMyThreadRanges() const;
    // The threads of the range in the database's order (none for null).
    void loadUpManufacturer(const std::shared_ptr<Manufacturer>& manufacturer);
    const std::vector<std::shared_ptr<ThreadItem>>& getThreads() const { return m_threads; }
    const std::vector<std::string>& manufacturers() const { return m_manufacturers; }
    bool isDatabaseOpen() const { return m_threadDB != nullptr; }

private:
    std::vector<std::string> m_manufacturers;
    std::vector<std::shared_ptr<ThreadItem>> m_threads;
    std::vector<QorSoftware::Data::ThreadDBTypes::MyThreadRange> m_myThreadRanges;
    std::vector<QorSoftware::Data::ThreadDBTypes::Manufacturer> m_manufacturerRecords;
    std::unique_ptr<QorSoftware::Data::CThreadColourDB> m_threadDB;
};
