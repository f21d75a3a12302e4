#pragma once
// The pattern validator: holds the outline status the generator reports into and
// steps a pattern through every combination of density, width, length and
// mirroring, stopping at the first that fails to generate. The first validator
// made is the library's; only it clears the slot when it goes.
#include <list>

#include "Seamio/OutlinePatterns/SDS_OutlineStatus.h"
#include "Seamio/Services/Coordinate.h"

class ifcSDPattern;

class ifcSDPatternValidate {
public:
    ifcSDPatternValidate();
    ifcSDPatternValidate(const ifcSDPatternValidate&) = delete;
    ifcSDPatternValidate& operator=(const ifcSDPatternValidate&) = delete;
    virtual ~ifcSDPatternValidate();

    static ifcSDPatternValidate* Instance() { return theInstance; }
    static ifcSDPatternValidate* getTheInstance() { return theInstance; }
    static void setTheInstance(ifcSDPatternValidate* validator) { theInstance = validator; }

    virtual ifcSDOutlinePatternStatus* getIfcOutlinePatternStatus() = 0;
    virtual int getValidateCnt() const = 0;
    virtual int iterate(ifcSDPattern* pattern, std::list<Coordinate3D_T<int>>& points) = 0;
    virtual int iterateOutline(ifcSDPattern* pattern, std::list<Coordinate3D_T<int>>& left,
        std::list<Coordinate3D_T<int>>& right) = 0;
    virtual unsigned char scaleCheck(ifcSDPattern* pattern) = 0;
    virtual unsigned char validate(ifcSDPattern* pattern) = 0;

private:
    void cleanUpRelations();
    static ifcSDPatternValidate* theInstance;
};

class SDS_PatternValidate : public ifcSDPatternValidate {
public:
    static constexpr unsigned char kValidateNoPattern = 4;
    static constexpr unsigned char kScaleOutOfRange = 4;
    // Bound of one sweep, for a pattern whose steps never report a limit.
    static constexpr int kMaxStepsPerSweep = 100000;

    SDS_PatternValidate();
    ~SDS_PatternValidate() override;

    ifcSDOutlinePatternStatus* getIfcOutlinePatternStatus() override { return itsSDS_OutlineStatus; }
    SDS_OutlineStatus* getItsSDS_OutlineStatus() const { return itsSDS_OutlineStatus; }
    int getValidateCnt() const override { return m_validateCnt; }
    void clearStatus();
    int isStatusOk() const;
    unsigned char validate(ifcSDPattern* pattern) override;
    unsigned char tryAllSettings(ifcSDPattern* pattern);
    unsigned char scaleCheck(ifcSDPattern* pattern) override;
    int iterate(ifcSDPattern* pattern, std::list<Coordinate3D_T<int>>& points) override;
    int iterateOutline(ifcSDPattern* pattern, std::list<Coordinate3D_T<int>>& left,
        std::list<Coordinate3D_T<int>>& right) override;
    virtual void progress() {}
    virtual void progressEnd() {}

private:
    void initRelations() { itsSDS_OutlineStatus = new SDS_OutlineStatus(); }
    void deleteItsSDS_OutlineStatus()
    {
        delete itsSDS_OutlineStatus;
        itsSDS_OutlineStatus = nullptr;
    }
    // Steps while op changes something and every generation succeeds.
    template <class Op>
    void sweep(Op op, int& failed);
    void mirrorCycleA(ifcSDPattern* pattern, int& failed);
    void mirrorCycleB(ifcSDPattern* pattern, int& failed);

    int m_validateCnt = 0;
    SDS_OutlineStatus* itsSDS_OutlineStatus = nullptr;
};
