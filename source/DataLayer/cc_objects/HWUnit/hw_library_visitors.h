#pragma once
// The visitors that bind the units of a tree to the types of a hardware library: units of the undefined
// type to the types of a library, and units of a library's types to the types of the library's
// replacement. The unit lists belong to the caller, which reads them afterwards.

#include "source/DataLayer/cc_objects/HWConfiguration/ihw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/hw_unit_visitors.h"

class CString;
class HWLibraryUnit;

namespace CC_Objects {

class ConnectToHWTypeVisitor : public CCO_HWUnitVisitor {
public:
    ConnectToHWTypeVisitor(HWLibraryUnit* library, HWUnitList* connected, HWUnitList* unconnected)
        : m_pLibrary(library), m_pConnected(connected), m_pUnconnected(unconnected) {}
    bool Visit(IHWUnit* unit) override;

private:
    HWLibraryUnit* m_pLibrary;
    HWUnitList* m_pConnected;
    HWUnitList* m_pUnconnected;
};

class ReplaceHWTypeVisitor : public CCO_HWUnitVisitor {
public:
    ReplaceHWTypeVisitor(HWLibraryUnit* oldLibrary, HWLibraryUnit* newLibrary, HWUnitList* rebound,
                         HWUnitList* notFound, HWUnitList* newlyBound)
        : m_pOldLibrary(oldLibrary), m_pNewLibrary(newLibrary), m_pRebound(rebound), m_pNotFound(notFound),
          m_pNewlyBound(newlyBound) {}
    bool Visit(IHWUnit* unit) override;

private:
    // Below the basic library's rack type two module types swapped their identifiers between library
    // versions; the unit follows its library's numbering.
    void AdjustBasicLibraryKey(IHWUnit* unit, CString& key);

    HWLibraryUnit* m_pOldLibrary;
    HWLibraryUnit* m_pNewLibrary;
    HWUnitList* m_pRebound;
    HWUnitList* m_pNotFound;
    HWUnitList* m_pNewlyBound;
};

// The integer type identifier of the unit's type, 0 for a unit without type or with a GUID identifier.
uint32_t TypeNumberOf(IHWTypeInfo* type);
// major.minor.build compared in turn.
bool VersionIsBelow(int32_t major, int32_t minor, int32_t build, int32_t otherMajor, int32_t otherMinor,
                    int32_t otherBuild);

} // namespace CC_Objects
