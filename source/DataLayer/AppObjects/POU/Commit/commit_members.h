#pragma once
// Committing edited member lists: the POU editor and the readers that rebuild a type build the new
// members in an edit buffer and hand the whole buffer over at once. The buffer's lists and the type's
// are exchanged, so that afterwards the buffer holds the type's former elements, in their former
// order; deleting or keeping them is the caller's business.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>
#include <vector>

class ObjType;

struct EditedMembers {
    ObjType* type = nullptr;
    // One typed-heap list each (null for an empty one).
    void* parameters = nullptr;
    void* externalVariables = nullptr;
    void* globalVariables = nullptr;
    void* communicationVariables = nullptr;
    void* variables = nullptr;
    void* projGenVars = nullptr;
    void* extensibleParameters = nullptr;
    void* signals = nullptr;
    void* fbInsts = nullptr;
    void* cmInsts = nullptr;
    void* diagramInsts = nullptr;
    void* components = nullptr;
    void* codeBlocks = nullptr;
    // The control-module and diagram instance lists are not exchanged.
    bool keepModules = false;
    // Only the module instance lists are handled.
    bool membersOnly = false;
    // No identity carried over and no single types exchanged.
    bool keepIdentity = false;
    // Compare the bound-type GUIDs of the new control-module instances with the old ones.
    bool guidDiff = false;
    std::vector<GUID> onlyInNew;
    std::vector<GUID> onlyInOld;
    // The edited description (committing a whole type).
    CString description;
};

// Exchanges the buffer's lists with the type's; modulesForDiagramsOnly keeps the module instance
// lists of types other than diagram types.
void CommitEditedMembers(EditedMembers& buffer, bool modulesForDiagramsOnly);
// Deletes every element the buffer's lists hold and frees their heads.
void DeleteEditedMembers(EditedMembers& buffer);
