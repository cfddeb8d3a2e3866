#pragma once
// Committing an edited POU type: the open interface's object translation reads the new members into
// an edit buffer and hands it over here. The buffer's content goes into the type, and everything that
// depends on the members is brought up to date: instance bindings, the member index, the picture,
// the compiled state with its messages, the description, the change report and the recursive-type
// placeholders. The work runs with the type's own unit as the active program unit.

struct EditedMembers;
class MessageBucket;

struct CommitTypeOptions {
    // Handed to the compile; when set, the level-0 messages are dropped from the bucket afterwards.
    bool messageFlag = false;
    // No rebinding, no member index rebuilt, no recursive-type pass.
    bool skipBinding = false;
    bool skipCompile = false;
    // The control-module picture stays marked for rebuilding instead of being rebuilt now.
    bool keepPicture = false;
};

// Afterwards the buffer holds the type's former members; keeping or deleting them is the caller's
// business.
void CommitEditedType(EditedMembers& buffer, const CommitTypeOptions& options, MessageBucket& bucket);
