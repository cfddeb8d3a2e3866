#pragma once
// The attributes that type and instance elements share beyond their header: the SIL level, version
// information, the reservation state, the simulation mark, the safety type and the bits of a POU
// type's flag word, written and read in one place.

#include "runtime/base/cstring.h"

#include <cstdint>

class OIComponent;
class ObjInst;
class ObjType;
class POUType;
class Reservable;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// "None", "ClientSIL3", "ServerSIL3" for 0, 1, 2 (the safe peer-to-peer kinds of control modules).
CString SILLevelText(int32_t level);

// Unless reduced: SILLevel ("NonSIL", "SIL2", "SIL3"; "NonSIL" for any other level), then
// RestrictedSIL for every type but root module and program types.
void WriteSILAttributes(XMLTextWriter& writer, const OIComponent& component, const ObjType& type);
// The program's build version, four numbers joined by ".".
CString OIBuildVersionText();
// With version information and not reduced: BuildVersion, the type's SaveDate (once the storage has
// given it one) and CodePage.
void WriteVersionInfoAttributes(XMLTextWriter& writer, const OIComponent& component,
                                const ObjType* type = nullptr);
// Not in source-code form: ReservationState of the owner ("NotReserved" also without one).
void WriteReservationState(XMLTextWriter& writer, const OIComponent& component, Reservable* owner);

// "SILLevel" without regard to case: NonSIL 0, SIL2 1, SIL3 2; another text leaves the level. Then,
// in the storage's form or copy mode and for neither a root module nor a program type,
// "RestrictedSIL" (absent: the schema's false).
void ReadSILLevel(const OIComponent& component, const platform::xml::Node& node, ObjType& type);
// With the scope's save dates: "SaveDate" (absent: zero; a text that does not parse leaves it).
void ReadSaveDate(const OIComponent& component, const platform::xml::Node& node, ObjType& type);
// Unless reduced, "ReservedByFunction" when the type is reserved by a function.
void WriteReservedByFunction(XMLTextWriter& writer, const OIComponent& component, const ObjType& type);
// "ReservedByFunction" as it stands; absent, the type is no longer reserved by a function.
void ReadReservedByFunction(const platform::xml::Node& node, ObjType& type);
// "SimulationMark": "1" or "true" set it, any other text clears it; absent, it stays.
void ReadSimulationMark(const platform::xml::Node& node, POUType& type);
// "SafetyType": "Force" 1, anything else (also absent) 0.
void ReadSafetyType(const platform::xml::Node& node, ObjInst& inst);
// "InstantiateAsAspectObject" (bit 1; absent: the fallback in the storage's form, else cleared), and
// in the storage's form or copy mode "CreateEventAspect", "CreateSimpleEventAspect" and
// "GetBatchObjectData" (bits 3, 4, 5; absent: unchanged). False, with nothing changed, when a value
// is no boolean.
bool ReadPOUFlagAttributes(const OIComponent& component, const platform::xml::Node& node, POUType& type,
                           bool aspectFallback);
