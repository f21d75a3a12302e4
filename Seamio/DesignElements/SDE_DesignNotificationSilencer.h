#pragma once
// Holds a design's notifications back for its own lifetime, then sends what was
// collected at once. Silencers of one design nest.
class SDE_Design;

class SDE_DesignNotificationSilencer {
public:
    explicit SDE_DesignNotificationSilencer(SDE_Design* design);
    ~SDE_DesignNotificationSilencer();
    SDE_DesignNotificationSilencer(const SDE_DesignNotificationSilencer&) = delete;
    SDE_DesignNotificationSilencer& operator=(const SDE_DesignNotificationSilencer&) = delete;

private:
    SDE_Design* itsSDE_Design;
};
