#pragma once
// Every edit of the model ends with a change report: the owning unit is marked changed and the
// changed type's stamps move, so that compilers and storage can tell which types changed since a
// given revision. Codes 1 and 3 carry a new change time, 2 and 4 only move the revision; 3 and 4 mark
// a change of the type's interface.

#include <cstdint>

class ObjType;
class SourceCodeUnit;

inline constexpr int32_t kChangeEdit = 1;
inline constexpr int32_t kChangeRevision = 2;
inline constexpr int32_t kChangeStructural = 3;
inline constexpr int32_t kChangeStructuralRevision = 4;

// Hears every change report with a code from 1 to 4, after the unit was marked and the stamps moved
// (the project explorer and the open editors update themselves from it).
class IChangeReportListener {
public:
    virtual ~IChangeReportListener() = default;
    // unit and type may be null.
    virtual void TypeChanged(SourceCodeUnit* unit, ObjType* type, int32_t code) = 0;
};
// A listener is registered once however often it is added; it may remove itself while it is told.
void AddChangeReportListener(IChangeReportListener* listener);
void RemoveChangeReportListener(IChangeReportListener* listener);

// Finds the unit through the single instances and reports to it.
void ReportChange(ObjType* type, int32_t code);
// The worker; the unit may be null. A code outside 1 to 4 does nothing.
void ReportChangeToUnit(SourceCodeUnit* unit, ObjType* type, int32_t code);
// The stamp part alone, for a type whose unit is marked elsewhere.
void MarkTypeChanged(ObjType* type, bool newTime, bool interfaceChange);
// Before an application compile: a pending revision and a structural report on every undefined
// placeholder, so that every type referring to one is seen as changed.
void InvalidateUndefinedPlaceholders();
