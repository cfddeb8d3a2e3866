#pragma once
// The member builder of one stored POU type being read: the reader of stored declarations hands it
// the attribute texts of each element; the builder makes the member with the declaration creators
// (which check the texts), links it into its list for that kind of member and sets what the creators
// do not. When the element list is complete the reader hands the lists to the type.

#include "runtime/base/cstring.h"
#include "runtime/base/super_str.h"

#include <array>
#include <cstdint>
#include <string>

class CMInst;
class CodeBlockType;
class DataInst;
class MessageBucket;
class ObjInst;
class ObjType;
class Parameter;
class POUInst;
class Signal;
class SourceCodeUnit;
class SeqRootBase;
struct DeclarationRow;

// The builder's lists by number.
enum MemberBuilderList : int32_t {
    kBuildVariables = 3,
    kBuildExternalVariables = 4,
    kBuildGlobalVariables = 5,
    kBuildCommunicationVariables = 6,
    kBuildPermissionParameters = 7,
    kBuildPortParameters = 8,
    kBuildStructComponents = 9,
    kBuildSignals = 10,
    kBuildPrograms = 11,
    kBuildCodeBlocks = 12,
    kBuildCMInstances = 13,
    kBuildFBInstances = 14,
};

// The reading options the reader passes and consults itself.
struct MemberBuilderOptions {
    uint32_t word = 0;
    bool flags[4] = {false, false, false, false}; // the fourth only when asked for and the first clear
    CString texts[3];
    bool importWithoutTasks = false;
};

// The POU editor's declaration entry: makes a variable or a parameter from a declaration row. The
// editor registers its own; until then the model's creators serve.
using DeclarationEntry = bool (*)(int32_t kind, ObjType* pou, DeclarationRow& row, MessageBucket* bucket,
                                  ObjInst** object);
void SetDeclarationEntry(DeclarationEntry entry);

// The control-module diagram editor sets a picture's two marks (visible, hidden).
using PictureVisibilitySetter = void (*)(CMInst* instance, bool visible, bool hidden);
void SetPictureVisibilitySetter(PictureVisibilitySetter setter);

// The texts of a control-module instance that a reader of stored or imported applications made
// (CMInst::SetFromStoredTexts). The picture text is a module drawing; with noRefresh the holding
// module type's picture is not drawn again (a reader that draws it once at the end).
struct StoredCMInstTexts {
    CString task;
    CString description;
    CString picture;
    bool noRefresh = false;
    CString visibility;
    CString guid;
    uint8_t options[2] = {0, 0};
    CString accessLevel;
    CString force;
};

// A module declared with its own single type from a row of the module editor: a new single module
// type and its instance, named uniquely within the POU, appended to its control-module instances.
// Null, with a message, for a bad task name.
CMInst* CreateSingleControlModule(ObjType* pou, const CString& task, const CString& description,
                                  MessageBucket* bucket);

class MemberBuilder {
public:
    MemberBuilder(ObjType* type, const MemberBuilderOptions& options, MessageBucket* bucket);
    ~MemberBuilder();
    MemberBuilder(const MemberBuilder&) = delete;
    MemberBuilder& operator=(const MemberBuilder&) = delete;

    DataInst* AddVariable(const DeclarationRow& row);
    DataInst* AddExternalVariable(const DeclarationRow& row);
    DataInst* AddGlobalVariable(const DeclarationRow& row);
    DataInst* AddCommunicationVariable(const DeclarationRow& row);
    // A direction text "in_out" passes the initial value as empty.
    Parameter* AddPortParameter(const DeclarationRow& row);
    Parameter* AddPermissionParameter(const DeclarationRow& row);
    DataInst* AddStructComponent(const DeclarationRow& row);
    Signal* AddSignal(const DeclarationRow& row);
    // The "Guid" text becomes the instance's GUID when it parses.
    POUInst* AddFBInstance(const DeclarationRow& row, const CString& guidText);
    POUInst* AddProgram(const DeclarationRow& row, const CString& guidText);
    // Also the task, the picture's visibility ("visible" or "invisible", exactly) and a new connection
    // list; the instance becomes the current one.
    CMInst* AddCMInstance(const DeclarationRow& row, const CString& guidText, const CString& visibility);
    // A control-module instance named by its single type's GUID: it shares the holder's single module
    // type of that GUID while that has at most one instance, else gets a new single type (which takes
    // the GUID when keepGuid is set and no such type exists). Null when the name check fails.
    CMInst* AddCMInstanceByTypeGuid(const CString& name, const CString& typeGuidText, bool keepGuid,
                                    bool checkName);
    // A code block by its stored element name; "SFCCodeBlock" only with the sequence flag.
    CodeBlockType* AddCodeBlock(const char* name, const char* element, SuperStr& text, std::u16string xml,
                                SeqRootBase*& sequence, bool sequenceFlag);

    // Replaces each of the builder's lists (in the order 7, 4, 5, 6, 3, 2, 8, 10, 11, 12, 9, 13, 14)
    // by a copy of the given one; null entries are skipped.
    void TakeListCopies(const std::array<const void*, 13>& lists);
    // Hands the lists to the type (their heads stay with the builder, empty).
    void HandListsToType();

    void* List(int32_t number) const;
    CMInst* CurrentCMInstance() const { return currentCMInstance_; }
    void* Connections() const { return connections_; }
    // The connection list under construction, for the connection readers (created by them).
    void** ConnectionsSlot() { return &connections_; }
    const MemberBuilderOptions& Options() const { return options_; }
    // Makes the instance the current one and starts its connection list anew.
    void SetCurrentCMInstance(CMInst* instance);

private:
    template <class T> T* Add(int32_t kind, int32_t list, const DeclarationRow& row, bool viaEntry);
    void Link(int32_t list, void* object);
    void SetGuid(POUInst* inst, const CString& guidText);

    ObjType* type_;
    CMInst* currentCMInstance_ = nullptr;
    std::array<void*, 15> lists_{}; // by list number; 0 to 2 unused
    void* connections_ = nullptr;
    MemberBuilderOptions options_;
    MessageBucket* bucket_;
};
