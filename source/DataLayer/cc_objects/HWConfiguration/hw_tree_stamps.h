#pragma once
// The change stamps of a controller's compiled hardware tree: visitors that give every unit one stamp,
// merge the units' stamps, check that they all agree, or print them; and the configuration record's
// stamps as the distribution reads them. The hardware interface dumps them to "HWConfigurationTS.txt".

#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_unit_visitor.h"

#include <cstdint>
#include <iosfwd>

struct HWConfigurationRecord;

// Which of a unit's two stamps a visitor works on.
enum HWTreeStampKind : int32_t {
    kHWDescriptionStamp = 0,
    kHWSettingsStamp = 1,
};

inline constexpr char kHWConfigurationStampFile[] = "HWConfigurationTS.txt";

class HWTreeTSSetVisitor : public IHWUnitVisitor {
public:
    HWTreeTSSetVisitor(int32_t kind, const ChangeStamp& stamp) : m_Stamp(stamp), m_Kind(kind) {}
    HWVisitResult& Visit(HWVisitResult& result, HWUnitRecord* unit, void* context) override;

private:
    ChangeStamp m_Stamp;
    int32_t m_Kind;
};

class HWTreeTSSumVisitor : public IHWUnitVisitor {
public:
    explicit HWTreeTSSumVisitor(int32_t kind) : m_Kind(kind) {}
    HWVisitResult& Visit(HWVisitResult& result, HWUnitRecord* unit, void* context) override;
    const ChangeStamp& GetStamp() const { return m_Stamp; }

private:
    ChangeStamp m_Stamp;
    int32_t m_Kind;
};

// Every unit must carry the same stamp: a difference is an assertion failure.
class HWTreeTSCoexVisitor : public IHWUnitVisitor {
public:
    explicit HWTreeTSCoexVisitor(int32_t kind) : m_Kind(kind) {}
    HWVisitResult& Visit(HWVisitResult& result, HWUnitRecord* unit, void* context) override;
    const ChangeStamp& GetStamp() const { return m_Stamp; }

private:
    ChangeStamp m_Stamp;
    int32_t m_Kind;
};

class HWTreePrintVisitor : public IHWUnitVisitor {
public:
    HWTreePrintVisitor(int32_t kind, std::ostream& out) : m_Kind(kind), m_Out(out) {}
    HWVisitResult& Visit(HWVisitResult& result, HWUnitRecord* unit, void* context) override;

private:
    int32_t m_Kind;
    std::ostream& m_Out;
};

ChangeStamp GetHWDescriptionStampSum(HWConfigurationRecord* configuration);
ChangeStamp GetHWSettingsStampSum(HWConfigurationRecord* configuration);
ChangeStamp GetHWDescriptionStampCoex(HWConfigurationRecord* configuration);
ChangeStamp GetHWSettingsStampCoex(HWConfigurationRecord* configuration);
ChangeStamp* GetHWConfigurationStamp(HWConfigurationRecord* configuration);
ChangeStamp* GetHWVarConnectionsStamp(HWConfigurationRecord* configuration);

HWVisitResult PrintHWTree(HWUnitRecord* unit, int32_t kind, std::ostream& out);
void PrintHWDescriptionStamps(HWConfigurationRecord* configuration, std::ostream& out);
void PrintHWSettingsStamps(HWConfigurationRecord* configuration, std::ostream& out);
// The text of the stamp dump: both kinds under their headings.
void WriteHWConfigurationStamps(HWConfigurationRecord* configuration, std::ostream& out);
