#pragma once
// The member lists of types: which list is which, and the list steps shared by every type class.

#include <cstdint>

// The lists a type may hold its members in. The order is the index into a type's list heads.
enum class MemberList : int32_t {
    Programs,
    CMInsts,
    DiagramInsts,
    FBInsts,
    Parameters,
    ExternalVariables,
    GlobalVariables,
    CommunicationVariables,
    Variables,
    SysGenVars,
    ExtensibleParameters,
    Signals,
    ProjGenVars,
};
inline constexpr int32_t kMemberListCount = 13;

inline constexpr uint32_t ListBit(MemberList list) {
    return 1u << static_cast<int32_t>(list);
}

// Links an unlinked element at the end of *list (created on demand).
void AppendToList(void** list, void* element);
// Links an unlinked element at the front of *list (created on demand).
void PrependToList(void** list, void* element);
// Moves every element of *from to the end of *list in one relinking, or hands the head over when
// *list is missing; an empty *from is freed. *from is null afterwards.
void MoveListInto(void** list, void** from);
