#pragma once
// What resolving names needs of the layers above the model: the project model's look-ups and its
// resolve counters on the active program unit, the compiler's current POU, the automation switch and
// the resolve problem dialog of the user interface. Each registers its part; until then the model
// finds nothing, counts nowhere and shows no dialog.

#include "runtime/base/cstring.h"
#include "runtime/system/objects/value_type.h"

#include <cstdint>

class MessageBase;
class ObjType;
class SourceCodeUnit;

class IModelResolveServices {
public:
    virtual ~IModelResolveServices() = default;
    // A type named with a qualifier as seen from the unit (SourceCodeUnit::ResolveQualifiedTypeRef).
    virtual ObjType* ResolveQualifiedTypeRef(SourceCodeUnit* unit, const char* qualifier, const char* name,
                                             int32_t idClass) = 0;
    // The first visible type of the name and kind from the unit, and whether a further visible one
    // of that name exists (FindObjType, FindNextObjTypeByName).
    virtual ObjType* FindObjType(SourceCodeUnit* unit, const char* name, int32_t idClass, bool* another) = 0;
    // A unit of the project by name, and a type of its own container.
    virtual SourceCodeUnit* FindProjectUnit(const char* name) = 0;
    virtual ObjType* FindObjTypeLocal(SourceCodeUnit* unit, const char* name, int32_t idClass) = 0;
    // The unit the compiler and the checks work on; setting one answers the previous one.
    virtual SourceCodeUnit* ActiveProgramUnit() = 0;
    virtual SourceCodeUnit* SetActiveProgramUnit(SourceCodeUnit* unit) = 0;
    // One more resolve warning or error on the active program unit.
    virtual void IncResolveWarningCount() = 0;
    virtual void IncResolveErrorCount() = 0;
    // A project constant by its dotted path: its type object and a copy of its value.
    virtual bool LookupProjectConstant(ObjType* scope, const char* path, ObjType** type, int32_t* valueKind,
                                       TaggedValue* value) = 0;
};
void SetModelResolveServices(IModelResolveServices* services);
IModelResolveServices* ModelResolveServices();

// The POU that the compiler is compiling, null when none.
using CompiledPOUSource = ObjType* (*)();
void SetCompiledPOUSource(CompiledPOUSource source);
ObjType* CompiledPOU();

// Whether the programming interface drives the program (then no dialog is shown).
using AutomationActiveQuery = bool (*)();
void SetAutomationActiveQuery(AutomationActiveQuery query);
bool IsAutomationActive();

// The resolve problem dialog of the legacy toolkit: runs modally and answers the button that closed
// it (1 to 6; 6 also for the close box). Item 5 is enabled only when told so.
struct ResolveDialogRequest {
    const char* description = nullptr; // "RESERRORBOX", "CHKERRORBOX", ...
    CString title;
    CString text;
    bool item5Enabled = false;
    ObjType* object = nullptr;
    bool doNotAskAgain = false; // set by the dialog
};
class IResolveProblemDialog {
public:
    virtual ~IResolveProblemDialog() = default;
    virtual int32_t Run(ResolveDialogRequest& request) = 0;
    // Button 2: brings up the object's window, zoomed to the part concerned.
    virtual void ShowObject(ObjType* object) = 0;
};
void SetResolveProblemDialog(IResolveProblemDialog* dialog);
IResolveProblemDialog* ResolveProblemDialog();

// A compiler message for a reference problem, added to the scope's messages (the compile outputs).
using ReferenceMessageMaker = MessageBase* (*)(int32_t code, ObjType* scope, const CString& objectText,
                                               const CString& typeText, const CString& context);
void SetReferenceMessageMaker(ReferenceMessageMaker maker);
ReferenceMessageMaker GetReferenceMessageMaker();
