#pragma once
// The online value entry: the user asks for a new value of a variable while the editors work online.
// The current value is read from the controller, shown in the toolkit's value dialog of the variable's
// type with that type's range or format, and written back unless the user cancelled.

#include "runtime/base/cstring.h"
#include "runtime/system/objects/value_type.h"

#include <cstdint>

class ObjInst;

// One dialog: a number within its range, or a text (strings up to their length, durations and times
// in their formats).
struct ValueDialogRequest {
    int32_t typeCode = 0;
    bool numeric = false;
    double minimum = 0;
    double maximum = 0;
    double number = 0;
    int32_t maxLength = 0;
    CString format;
    CString text;
};

// What the entry needs of the online client and the legacy toolkit; registered by the online editors.
class IOnlineValueEntry {
public:
    virtual ~IOnlineValueEntry() = default;
    virtual bool ReadValue(void* handle, ObjInst* variable, TaggedValue& value) = 0;
    virtual void WriteValue(void* handle, ObjInst* variable, const TaggedValue& value) = 0;
    // False when the user cancelled.
    virtual bool RunValueDialog(ValueDialogRequest& request) = 0;
    virtual void ShowOkBox(const CString& text) = 0;
};
void SetOnlineValueEntry(IOnlineValueEntry* entry);

// Type codes 2 to 16 (not the task, reference and object codes 9 to 14).
void EnterVariableValue(void* handle, ObjInst* variable, int32_t typeCode);
