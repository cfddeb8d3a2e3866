#include "source/DataLayer/cc_objects/HWConfiguration/hw_tree_stamps.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_configuration_record.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_unit_record.h"

#include <cstdio>
#include <ostream>

namespace {

ChangeStamp* StampOfKind(HWUnitRecord* unit, int32_t kind) {
    if (kind == kHWDescriptionStamp)
        return &unit->hwDescriptionStamp;
    if (kind == kHWSettingsStamp)
        return &unit->hwSettingsStamp;
    return nullptr;
}

void AssertUnitRecord(const HWUnitRecord* unit) {
    Assertion(unit != nullptr, "NULL");
    Assertion(ElemType(unit) == vHWUnit, "!vHWUnit");
}

HWConfigurationRecord* CheckedConfiguration(HWConfigurationRecord* configuration) {
    Assertion(configuration != nullptr, "NULL");
    Assertion(ElemType(configuration) == vHWConfiguration, "!vHWConfiguration");
    return configuration;
}

HWVisitResult& GoOn(HWVisitResult& result) {
    result = HWVisitResult();
    return result;
}

ChangeStamp StampSum(HWConfigurationRecord* configuration, int32_t kind) {
    HWTreeTSSumVisitor visitor(kind);
    HWIVisitHWTree(CheckedConfiguration(configuration)->topUnit, visitor, nullptr);
    return visitor.GetStamp();
}

ChangeStamp StampCoex(HWConfigurationRecord* configuration, int32_t kind) {
    HWTreeTSCoexVisitor visitor(kind);
    HWIVisitHWTree(CheckedConfiguration(configuration)->topUnit, visitor, nullptr);
    return visitor.GetStamp();
}

void PrintStamps(HWConfigurationRecord* configuration, int32_t kind, std::ostream& out) {
    if (configuration != nullptr && configuration->topUnit != nullptr)
        PrintHWTree(configuration->topUnit, kind, out);
}

} // namespace

HWVisitResult& HWTreeTSSetVisitor::Visit(HWVisitResult& result, HWUnitRecord* unit, void*) {
    if (ChangeStamp* stamp = StampOfKind(unit, m_Kind))
        *stamp = m_Stamp;
    return GoOn(result);
}

HWVisitResult& HWTreeTSSumVisitor::Visit(HWVisitResult& result, HWUnitRecord* unit, void*) {
    AssertUnitRecord(unit);
    if (const ChangeStamp* stamp = StampOfKind(unit, m_Kind))
        m_Stamp.Merge(*stamp);
    return GoOn(result);
}

HWVisitResult& HWTreeTSCoexVisitor::Visit(HWVisitResult& result, HWUnitRecord* unit, void*) {
    AssertUnitRecord(unit);
    if (const ChangeStamp* stamp = StampOfKind(unit, m_Kind)) {
        Assertion(m_Stamp == ChangeStamp() || m_Stamp == *stamp,
                  "The units of the hardware tree differ in their stamps");
        m_Stamp = *stamp;
    }
    return GoOn(result);
}

HWVisitResult& HWTreePrintVisitor::Visit(HWVisitResult& result, HWUnitRecord* unit, void*) {
    if (ChangeStamp* stamp = StampOfKind(unit, m_Kind)) {
        const ChangeStamp::ChangeTime time = stamp->GetChangeTime();
        *stamp = ChangeStamp(time.Date, time.Time, stamp->IsValid());
        CHWAddress address;
        HWIGetUnitAddress(unit, address);
        char line[128];
        std::snprintf(line, sizeof line, "HWUnit %-20s: %d\n", address.ToString().c_str(), stamp->DateCode());
        m_Out << line;
    }
    return GoOn(result);
}

ChangeStamp GetHWDescriptionStampSum(HWConfigurationRecord* configuration) {
    return StampSum(configuration, kHWDescriptionStamp);
}

ChangeStamp GetHWSettingsStampSum(HWConfigurationRecord* configuration) {
    return StampSum(configuration, kHWSettingsStamp);
}

ChangeStamp GetHWDescriptionStampCoex(HWConfigurationRecord* configuration) {
    return StampCoex(configuration, kHWDescriptionStamp);
}

ChangeStamp GetHWSettingsStampCoex(HWConfigurationRecord* configuration) {
    return StampCoex(configuration, kHWSettingsStamp);
}

ChangeStamp* GetHWConfigurationStamp(HWConfigurationRecord* configuration) {
    return &CheckedConfiguration(configuration)->configurationStamp;
}

ChangeStamp* GetHWVarConnectionsStamp(HWConfigurationRecord* configuration) {
    return &CheckedConfiguration(configuration)->varConnectionsStamp;
}

HWVisitResult PrintHWTree(HWUnitRecord* unit, int32_t kind, std::ostream& out) {
    HWTreePrintVisitor visitor(kind, out);
    return HWIVisitHWTree(unit, visitor, nullptr);
}

void PrintHWDescriptionStamps(HWConfigurationRecord* configuration, std::ostream& out) {
    PrintStamps(configuration, kHWDescriptionStamp, out);
}

void PrintHWSettingsStamps(HWConfigurationRecord* configuration, std::ostream& out) {
    PrintStamps(configuration, kHWSettingsStamp, out);
}

void WriteHWConfigurationStamps(HWConfigurationRecord* configuration, std::ostream& out) {
    out << "HWDescriptionTS\n";
    PrintHWDescriptionStamps(configuration, out);
    out << "HWSettingsTS\n";
    PrintHWSettingsStamps(configuration, out);
}
