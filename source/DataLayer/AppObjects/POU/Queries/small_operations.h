#pragma once
// Small operations on types and instances: the task of a POU instance from a text, renaming an instance
// or a type, adopting the type of one of two data instances, member references, and the SFC structure
// check of a type.

#include <cstdint>

class DataInst;
class ObjInst;
class ObjType;
class POUInst;
class SeqRootBase;

// Sets the task from "Name" or "Qualifier.Name"; a name beyond 25 characters is cut to 25. An empty
// text, or a bound type whose sub-kind is not 0, 1 or 2, leaves no task.
void SetWithTaskText(POUInst& instance, const char* text);
// A valid identifier of fewer than 33 characters that no sub-module of the holding type has yet (the
// present name in any letter case is always accepted). False, nothing changed, otherwise.
bool RenameChecked(ObjInst& instance, const char* name);
// Renames a type; with renameInstances each instance in a type not locked for editing takes the new
// type name and binds anew. Then the structure generation, a structural change and the rebuild of the
// object structures of the unit and its users. False for a name that is no valid identifier.
bool RenameType(ObjType& type, const char* name, bool renameInstances);
// The candidate whose type is the target's gives its type name and string length; for strings the
// longer declared length wins (40 when none is declared, the second on a tie). Nothing when neither
// candidate has the target's type.
void AdoptTypeFrom(DataInst& target, const DataInst& first, const DataInst& second);

// Where a member lies: the identifiers of its holder and of itself, and its 1-based position in its
// list (0 when it is in none).
struct MemberReference {
    char holder[32];
    char member[32];
    int32_t position = 0;
};
void FillMemberReference(MemberReference& reference, const ObjType& holder, const ObjInst& member);

// The compiler's structure check of one sequence; its result byte.
using SFCStructureCheck = uint8_t (*)(SeqRootBase& sequence);
void SetSFCStructureCheck(SFCStructureCheck check);
// Clears the type's SFC references and checks each sequence-list block in order; result is the last
// block's answer, unchanged without such a block. Nothing for null.
void CheckSFCStructures(ObjType* type, uint8_t* result);
