#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"

#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/logs/system_variables.h"
#include "runtime/system/text/simple_name.h"
#include "source/DataLayer/AppObjects/POU/Base/firmware_functions.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <cstring>

namespace {

constexpr int32_t kChangeValueRange = 2000000000;
constexpr int32_t kMsPerDay = 86400000;
constexpr int32_t kDayRange = 6691;

const char* const kFirmwareNames[] = {
    "FirstPredefined",
    "Bool",
    "Int",
    "UInt",
    "DInt",
    "DWord",
    "Word",
    "Real",
    "String",
    "Time",
    "Duration",
    "ObjectType",
    "ArrayObjectType",
    "QueueObjectType",
    "GroupType",
    "AnyType",
    "LastPredefined",
};

struct SimpleRow {
    int32_t code;
    int32_t id;
    bool visible;
    int32_t changeTimeValue;
    const char* description;
};

// The elementary rows before the string-length settings, and the object rows after them.
constexpr SimpleRow kElementaryRows[] = {
    {1, 100001, true, 59851, "A boolean value."},
    {4, 100002, true, 845, "A 16 bit signed integer."},
    {6, 100003, true, 973472, "A 16 bit unsigned integer."},
    {5, 100004, true, 7954, "A 32 bit signed integer."},
    {3, 100005, true, 9367215, "A 32 bit signed double word."},
    {2, 100006, true, 980218, "A 16 bit signed word."},
    {7, 100007, true, 22520, "A 32 bit floating point value."},
    {8, 100008, true, 174934, "A number of characters."},
};
constexpr SimpleRow kObjectRows[] = {
    {12, 100011, false, 33724459, "A data type that can point to runtime objects."},
    {13, 100012, true, 2766564, "A data type used in the Array functions."},
    {14, 100013, true, 277, "A data type used in the Queue functions."},
};
constexpr SimpleRow kAnyRow = {20, 100015, false, 3576,
                               "A data type that can hold values of different types."};

struct StringLengthSetting {
    const char* name; // blank-padded to 20 characters
    int32_t deflt;
    int32_t minimum;
    int32_t maximum;
};
constexpr StringLengthSetting kStringLengthSettings[] = {
    {"StringLength        ", 40, 10, 140},
    {"IdentStringLength   ", 10, 10, 40},
    {"TagStringLength     ", 30, 10, 30},
    {"LineStringLength    ", 80, 10, 140},
};
const int32_t* gStringLengths[4] = {};

DataType* gBuiltInByCode[10] = {};

void SetDescriptionText(ObjType* type, const char* text) {
    SuperStr description = nullptr;
    CStringToSuperString(CString(text), &description);
    type->SetDescription(description);
}

void SetGuidOfCode(ObjType* type, int32_t code) {
    const CString text = TypeGuidTextOfCode(code);
    GUID guid{};
    if (!text.IsEmpty() && GuidFromString(text.GetString(), &guid))
        type->SetGUID(guid);
    else
        type->SetGUID(GUID{});
}

void NameIdentOfCode(int32_t code, char* ident) {
    CString name;
    TypeNameOfCode(code, name);
    TextToIdent(ident, name.GetString());
}

// A component of a built-in structure, bound to the type of that name in the container (the
// undefined placeholder when it has none).
void AddBuiltInComponent(StructType* type, const char* name, int32_t code, const TaggedValue& value,
                         TypeDefs* library) {
    CString typeName;
    TypeNameOfCode(code, typeName);
    StructComponent* component = type->AddComponent(name, typeName.GetString(), value, false);
    ObjType* bound =
        library != nullptr ? library->FindObjType(component->GetTypeNameIdent(), kIdClassData) : nullptr;
    if (bound == nullptr && code >= 1 && code <= 9)
        bound = gBuiltInByCode[code];
    if (bound != nullptr) {
        component->SetType(bound);
    } else {
        component->SetType(GetUndefinedPlaceholder(kIdClassData));
        component->ResetAllocation();
    }
}

// One of the time structures: two code-5 components.
StructType* MakeTimeStruct(int32_t code, const char* first, const char* second, TypeDefs* library) {
    char ident[kIdentLength];
    NameIdentOfCode(code, ident);
    auto* type = new StructType(ident);
    type->SetTypeCode(code);
    type->GetCompilerData()->instanceSize = static_cast<uint16_t>(SizeOfTypeCode(code));
    SetGuidOfCode(type, code);
    const TaggedValue none{kValUndefined, {}};
    AddBuiltInComponent(type, first, 5, none, library);
    AddBuiltInComponent(type, second, 5, none, library);
    return type;
}

void FinishRow(ObjType* type, int32_t id, bool visible, int32_t changeTimeValue, const char* description) {
    SetChangeTimesFromValue(type, changeTimeValue);
    type->SetVisible(visible);
    type->SetTypeId(id);
    if (description != nullptr)
        SetDescriptionText(type, description);
}

} // namespace

const char* FirmwareTypeName(int32_t id) {
    if (id < kFirstBuiltInTypeId || id > kLastBuiltInTypeId)
        return "";
    return kFirmwareNames[id - kFirstBuiltInTypeId];
}

int32_t SizeOfTypeCode(int32_t code) {
    switch (code) {
    case 0:
        return 0;
    case 15:
    case 16:
        return 2;
    case 20:
        return 3;
    default:
        return 1;
    }
}

void TypeNameOfCode(int32_t code, CString& text) {
    const CountedString* name = GetSimpleName(code);
    text = CString(StringTextPtr(name), StringLength(name));
}

CString TypeGuidTextOfCode(int32_t code) {
    if (code < 0 || code > 32)
        return CString();
    const CountedString* guid = GetAlternativeName(code);
    return CString(StringTextPtr(guid), StringLength(guid));
}

void SetChangeTimesFromValue(ObjType* type, int32_t value) {
    const int32_t folded = value % kChangeValueRange;
    const int32_t days = (folded / kMsPerDay) % kDayRange;
    const int32_t milliseconds = folded % kMsPerDay;
    for (ChangeStamp* stamp : {&type->GetDeclarationStamp(), &type->GetInterfaceStamp()}) {
        stamp->m_ChangeTime.Date = days;
        stamp->m_ChangeTime.Time = milliseconds;
    }
}

DataType* CreateBuiltInSimpleType(int32_t code, int32_t id, bool visible, int32_t changeTimeValue,
                                  TypeDefs& library, const char* description) {
    char ident[kIdentLength];
    NameIdentOfCode(code, ident);
    auto* type = new SimpleType(ident);
    SetChangeTimesFromValue(type, changeTimeValue);
    type->GetCompilerData()->instanceSize = static_cast<uint16_t>(SizeOfTypeCode(code));
    type->SetTypeCode(code);
    SetGuidOfCode(type, code);
    type->SetVisible(visible);
    type->SetTypeId(id);
    SetDescriptionText(type, description);
    library.InsertDataType(type);
    if (code <= 9 && code >= 0)
        gBuiltInByCode[code] = type;
    type->SetLoadState(1);
    return type;
}

void CreateBuiltInTimeTypes(TypeDefs& library) {
    StructType* duration = MakeTimeStruct(15, "Days", "MilliSeconds", &library);
    FinishRow(duration, kTypeIdDuration, true, 836745283, "Time contains the duration of time.");
    library.InsertDataType(duration);
    StructType* time = MakeTimeStruct(16, "DateComp", "TimeComp", &library);
    FinishRow(time, kTypeIdTime, true, 734895664,
              "A data type used in time functions. The date_and_time contains the calendar time.");
    library.InsertDataType(time);
}

void CreateBuiltInTypes(TypeDefs& library) {
    for (const SimpleRow& row : kElementaryRows)
        CreateBuiltInSimpleType(row.code, row.id, row.visible, row.changeTimeValue, library, row.description);
    for (size_t i = 0; i < 4; ++i) {
        const StringLengthSetting& s = kStringLengthSettings[i];
        gStringLengths[i] = DefineSysVarInt(s.name, s.deflt, s.minimum, s.maximum);
    }
    for (const SimpleRow& row : kObjectRows)
        CreateBuiltInSimpleType(row.code, row.id, row.visible, row.changeTimeValue, library, row.description);
    CreateBuiltInTimeTypes(library);
    CreateBuiltInSimpleType(kAnyRow.code, kAnyRow.id, kAnyRow.visible, kAnyRow.changeTimeValue, library,
                            kAnyRow.description);

    char ident[kIdentLength];
    TextToIdent(ident, "GroupData");
    auto* group = new StructType(ident);
    group->GetCompilerData()->instanceSize = 3;
    GUID guid{};
    GuidFromString("e6389c19-be01-4c68-b592-2117b07fd777", &guid);
    group->SetGUID(guid);
    FinishRow(group, kTypeIdGroup, false, 109099, nullptr);
    group->SetStructFlag(false);
    TaggedValue on{kValBool, {}};
    on.Value.u = 1;
    TaggedValue off{kValBool, {}};
    AddBuiltInComponent(group, "Executing", 1, on, &library);
    AddBuiltInComponent(group, "GroupObject", 12, TaggedValue{kValUndefined, {}}, &library);
    AddBuiltInComponent(group, "WarmStarting", 1, off, &library);
    library.InsertDataType(group);
}

DataType* GetBuiltInTypeByCode(int32_t code) {
    return code >= 0 && code <= 9 ? gBuiltInByCode[code] : nullptr;
}

void ClearBuiltInTypeTable() {
    for (DataType*& type : gBuiltInByCode)
        type = nullptr;
}

DataType* CreateFreeBuiltInType(int32_t code) {
    DataType* type = nullptr;
    if (code >= 1 && code <= 8) {
        char ident[kIdentLength];
        NameIdentOfCode(code, ident);
        auto* simple = new SimpleType(ident);
        simple->SetTypeCode(code);
        simple->GetCompilerData()->instanceSize = static_cast<uint16_t>(SizeOfTypeCode(code));
        SetGuidOfCode(simple, code);
        type = simple;
    } else if (code == 15 || code == 16) {
        type = MakeTimeStruct(code, "Comp0", "Comp1", nullptr);
    }
    return type;
}

int32_t SystemFunctionChangeTimeValue(int32_t id, const char* ident) {
    int32_t v = id;
    for (int i = 0; i < kIdentLength; ++i)
        v = (v * static_cast<int32_t>(static_cast<int8_t>(ident[i]))) % 2000000;
    return v;
}

ObjType* CreateSystemFunctionTypes(TypeDefs& unit, const char* libraryName) {
    const IFirmwareFunctionTable* table = GetFirmwareFunctionTable();
    if (table == nullptr)
        return nullptr;
    ObjType* last = nullptr;
    for (int32_t index = 0; index < table->Count(); ++index) {
        const FirmwareFunctionEntry entry = table->Entry(index);
        if (!entry.valid || entry.name == nullptr || entry.libraryName == nullptr)
            continue;
        char entryLibrary[kIdentLength];
        TextToIdent(entryLibrary, entry.libraryName);
        if (!CompareIdent32(entryLibrary, libraryName, false))
            continue;
        void* parameters = nullptr;
        for (const FirmwareFunctionParameter& p : entry.parameters) {
            CString typeName;
            TypeNameOfCode(p.typeCode == 0 ? 20 : p.typeCode, typeName);
            char ident[kIdentLength];
            TextToIdent(ident, p.name != nullptr ? p.name : typeName.GetString());
            auto* parameter = new Parameter(ident);
            TypeNameOfCode(p.typeCode, typeName);
            TextToIdent(ident, typeName.GetString());
            parameter->SetTypeNameIdent(ident);
            if (DataType* bound = GetBuiltInTypeByCode(p.typeCode))
                parameter->SetType(bound);
            switch (p.kind) {
            case 0:
                parameter->SetDirection(kParIn);
                parameter->SetPassing(p.byReference ? kPassByReference : kPassValueKind);
                break;
            case 1:
                parameter->SetDirection(kParOut);
                parameter->SetPassing(kPassByReference);
                break;
            default:
                parameter->SetDirection(kParInOut);
                parameter->SetPassing(kPassByReference);
                break;
            }
            parameter->SetAttributes(kAttrIO);
            if (parameters == nullptr)
                __NewList(0, &parameters);
            Into(parameter, parameters);
        }
        char name[kIdentLength];
        TextToIdent(name, entry.name);
        FuncType* function = entry.external ? new ExFuncType(name) : new FuncType(name);
        unit.InsertFuncType(function);
        SetChangeTimesFromValue(function, SystemFunctionChangeTimeValue(entry.id, name));
        function->SetVisible(entry.visible[0]);
        function->SetShown(entry.visible[1]);
        function->SetFuncByte(0, entry.flagBytes[0]);
        function->SetFuncByte(1, entry.flagBytes[1]);
        function->SetNameCopy(name);
        function->SetResultTypeCode(entry.resultTypeCode);
        function->SetTypeId(entry.id);
        function->SetFirmwareTypeNumber(table->FirmwareTypeNumber(entry.id));
        function->SetPOUValue(0, entry.furtherValues[0]);
        function->SetPOUValue(1, entry.furtherValues[1]);
        function->AdoptParameterList(&parameters);
        DisposeList(&parameters);
        last = function;
    }
    return last;
}

ObjType* CreateSystemFunctionTypesByText(TypeDefs& unit, const CString& libraryName) {
    char ident[kIdentLength];
    CStringToIdent(libraryName, ident);
    return CreateSystemFunctionTypes(unit, ident);
}

void GetStringLengthSettings(int32_t values[4]) {
    for (size_t i = 0; i < 4; ++i)
        values[i] = gStringLengths[i] != nullptr ? *gStringLengths[i] : kStringLengthSettings[i].deflt;
}
