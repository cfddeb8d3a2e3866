#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"
#include "source/DataLayer/AppObjects/POU/Base/vari_tab_line_message.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t kMsgSyntax = 1100;
constexpr int32_t kMsgTrailingText = 1117;
constexpr int32_t kMsgMissingInteger = 1134;
constexpr int32_t kMsgUnknownWord = 1321;
constexpr int32_t kMsgNameCut = 1451;
constexpr int32_t kMsgTextCut = 1455;
constexpr int32_t kMsgSignalCut = 1906;
constexpr int32_t kMsgSignalBackslash = 1907;
constexpr int32_t kMsgSignalEmpty = 1912;
constexpr int32_t kMaxDescription = 140;
constexpr int32_t kMaxSignalName = 64;
// The row message of a bad task names the fault with the model's INVALIDTASK text.
constexpr const char* kInvalidTaskText = "INVALIDTASK";

DeclarationColumnLayout gColumnLayout = nullptr;
ObjInst* gLastFoundMember = nullptr;

void BlankIdent(char* ident) {
    std::memset(ident, ' ', kIdentLength);
}

void* MakeDescription(const CString& text) {
    SuperStr description = nullptr;
    CStringToSuperString(text, &description);
    return description;
}

bool EqualNoCase(const CString& a, const char* b) {
    return a.CompareNoCase(b) == 0;
}

// A declared length: a number the member holds, at most 2147483647.
bool LengthFromDigits(const std::string& digits, int32_t& length) {
    if (digits.empty())
        return false;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > 2147483647)
            return false;
    }
    length = static_cast<int32_t>(value);
    return true;
}

} // namespace

void SetDeclarationColumnLayout(DeclarationColumnLayout layout) {
    NoteHookSlot("SetDeclarationColumnLayout", layout != nullptr);
    gColumnLayout = layout;
}

static int32_t ColumnOf(int32_t kind, const ObjType* pou, int32_t entry) {
    return gColumnLayout != nullptr ? gColumnLayout(kind, pou, entry) : entry;
}

bool CheckIdentifierColumn(const CString& text, int32_t row, int32_t column, char* ident,
                           MessageBucket* bucket) {
    BlankIdent(ident);
    ModelScan scan(ModelScannerKind::kMain, text);
    if (scan.Symbol() != model_symbol::kIdentifier) {
        AddVariTabLineMessage(bucket, kMsgSyntax, row, column, scan.TokenColumn());
        return false;
    }
    std::string name = scan.TokenText();
    if (name.size() > static_cast<size_t>(kIdentLength)) {
        AddVariTabLineMessage(bucket, kMsgNameCut, row, column, scan.TokenColumn(), "32");
        name.resize(kIdentLength);
    }
    TextToIdent(ident, name.c_str());
    scan.Next();
    if (!scan.AtEnd()) {
        AddVariTabLineMessage(bucket, kMsgTrailingText, row, column, scan.TokenColumn());
        return false;
    }
    return true;
}

bool CheckTypeColumn(const CString& text, const char* open, const char* close, int32_t row, int32_t column,
                     char* ident, bool& lengthGiven, int32_t& length, MessageBucket* bucket) {
    BlankIdent(ident);
    lengthGiven = false;
    length = -1;
    ModelScan scan(ModelScannerKind::kMain, text);
    if (scan.Symbol() != model_symbol::kIdentifier) {
        AddVariTabLineMessage(bucket, kMsgSyntax, row, column, scan.TokenColumn());
        return false;
    }
    std::string name = scan.TokenText();
    if (name.size() > static_cast<size_t>(kIdentLength)) {
        AddVariTabLineMessage(bucket, kMsgNameCut, row, column, scan.TokenColumn(), "32");
        name.resize(kIdentLength);
    }
    scan.Next();
    if (scan.Symbol() == model_symbol::kLeftBracket && std::strcmp(open, "[") == 0) {
        scan.Next();
        // A length is a positive number the member holds; anything else is no length at all.
        uint32_t value = 0;
        if (scan.Symbol() != model_symbol::kInteger || !scan.TokenUnsigned(&value) || value == 0 ||
            value > 2147483647u) {
            AddVariTabLineMessage(bucket, kMsgMissingInteger, row, column, scan.TokenColumn());
            return false;
        }
        scan.Next();
        if (scan.Symbol() != model_symbol::kRightBracket || std::strcmp(close, "]") != 0) {
            AddVariTabLineMessage(bucket, kMsgTrailingText, row, column, scan.TokenColumn());
            return false;
        }
        scan.Next();
        lengthGiven = true;
        length = static_cast<int32_t>(value);
    }
    if (!scan.AtEnd()) {
        AddVariTabLineMessage(bucket, kMsgTrailingText, row, column, scan.TokenColumn());
        lengthGiven = false;
        length = -1;
        return false;
    }
    TextToIdent(ident, name.c_str());
    return true;
}

void ParseTypeWithLength(const CString& text, char* ident, bool& lengthGiven, int32_t& length) {
    lengthGiven = false;
    length = -1;
    const int open = text.Find('[');
    if (open < 1) {
        TextToIdent(ident, text.GetString());
        return;
    }
    TextToIdent(ident, text.Left(open).GetString());
    // Only decimal digits up to "]" are a length; a sign, a blank or a number the member cannot hold
    // leaves the type without one.
    const std::string rest(text.Mid(open + 1).GetString());
    const size_t close = rest.find(']');
    if (close == std::string::npos)
        return;
    int32_t value = 0;
    if (!LengthFromDigits(rest.substr(0, close), value))
        return;
    lengthGiven = true;
    length = value;
}

bool CheckTypeColumnForGrid(const CString& text, char* ident, bool& lengthGiven, int32_t& length) {
    return CheckTypeColumn(text, "[", "]", -1, -1, ident, lengthGiven, length, nullptr);
}

bool CheckIdentifierText(const CString& text, char* ident, MessageBucket* bucket) {
    return CheckIdentifierColumn(text, -1, -1, ident, bucket);
}

bool CheckTextLength(CString& text, int32_t row, int32_t column, MessageBucket* bucket) {
    if (text.GetLength() <= kMaxDescription)
        return true;
    AddVariTabLineMessage(bucket, kMsgTextCut, row, column, kMaxDescription, "140");
    text = text.Left(kMaxDescription);
    return false;
}

bool CheckAttributeText(const CString& text, int32_t row, int32_t column, MessageBucket* bucket) {
    ModelScan scan(ModelScannerKind::kProperty, text);
    while (!scan.AtEnd()) {
        if (!ParseAttributeKeyword(scan, nullptr)) {
            AddVariTabLineMessage(bucket, kMsgUnknownWord, row, column, scan.TokenColumn());
            return false;
        }
    }
    return true;
}

bool CheckBatchText(const CString& text, int32_t row, int32_t column, MessageBucket* bucket) {
    ModelScan scan(ModelScannerKind::kProperty, text);
    for (; !scan.AtEnd(); scan.Next()) {
        if (scan.Symbol() != model_symbol::kBatch) {
            AddVariTabLineMessage(bucket, kMsgUnknownWord, row, column, scan.TokenColumn());
            return false;
        }
    }
    return true;
}

bool CheckDirectionText(const CString& text, bool moduleFlag, int32_t row, int32_t column,
                        MessageBucket* bucket) {
    ModelScan scan(ModelScannerKind::kProperty, text);
    if (!ParseParameterDirection(scan, nullptr, moduleFlag)) {
        AddVariTabLineMessage(bucket, kMsgUnknownWord, row, column, scan.TokenColumn());
        return false;
    }
    if (!scan.AtEnd()) {
        AddVariTabLineMessage(bucket, kMsgTrailingText, row, column, scan.TokenColumn());
        return false;
    }
    return true;
}

bool CheckParameterClassText(const CString& text, int32_t mode, int32_t row, int32_t column,
                             MessageBucket* bucket) {
    ModelScan scan(ModelScannerKind::kProperty, text);
    if (!ParseParameterClass(scan, nullptr, mode)) {
        AddVariTabLineMessage(bucket, kMsgUnknownWord, row, column, scan.TokenColumn());
        return false;
    }
    return true;
}

bool IsValidQualifiedName(const CString& text) {
    constexpr int kMaxName = 25;
    constexpr int kMaxQualifier = 32;
    if (text.IsEmpty())
        return true;
    const int dot = text.Find('.');
    const CString name = dot < 0 ? text : text.Mid(dot + 1);
    if (name.GetLength() > kMaxName || !IsValidIdentifierText(name.GetString()))
        return false;
    if (dot < 0)
        return true;
    const CString qualifier = text.Left(dot);
    return qualifier.GetLength() <= kMaxQualifier && IsValidIdentifierText(qualifier.GetString());
}

ObjInst* GetLastFoundMember() {
    return gLastFoundMember;
}

void ClearLastFoundMembers() {
    gLastFoundMember = nullptr;
}

bool CheckInterfaceMemberName(ObjType* container, const CString& name, int32_t& messageText,
                              int32_t& resultCode) {
    constexpr int32_t kTextBadName = 20422;
    constexpr int32_t kTextNameUsed = 21085;
    constexpr int32_t kBadName = static_cast<int32_t>(0x80040BC5);
    constexpr int32_t kNameUsed = static_cast<int32_t>(0x80040BC8);
    ClearLastFoundMembers();
    ident member;
    if (!CheckIdentifierColumn(name, -1, -1, member, nullptr)) {
        messageText = kTextBadName;
        resultCode = kBadName;
        return false;
    }
    if (container != nullptr) {
        if (ObjInst* found = container->FindMember(member)) {
            gLastFoundMember = found;
            messageText = kTextNameUsed;
            resultCode = kNameUsed;
            return false;
        }
    }
    return true;
}

bool SetDataInstFromTexts(DataInst* inst, const char* typeIdent, const char* qualifierIdent,
                          const DeclarationRow& row, bool lengthGiven, int32_t length) {
    ApplyAttributeText(inst, row.attributes);
    if (inst->GetType() != nullptr && inst->GetSingleType() == nullptr)
        inst->SetType(nullptr);
    inst->SetTypeNameIdent(typeIdent);
    inst->SetTypeQualifierIdent(qualifierIdent);
    inst->SetReadPermission(row.readPermission);
    inst->SetWritePermission(row.writePermission);
    inst->SetAuthenticationLevel(AuthenticationLevelFromText(row.authentication));
    inst->SetBatchFlag(TextHasBatchWord(row.batch) ? 1 : 0);
    if (!row.initialValue.IsEmpty())
        inst->SetValueText(row.initialValue.GetString());
    inst->SetInitialValue(TaggedValue{kValUndefined, {}});
    if (!row.description.IsEmpty())
        inst->SetDescription(MakeDescription(row.description));
    inst->SetStringLength(lengthGiven ? length : -1);
    inst->SetAccessLevel(AccessLevelFromText(row.accessLevel));
    inst->SetForceLevel(ForceLevelFromText(row.force));
    return true;
}

namespace {

struct CheckedNames {
    ident name;
    ident qualifier;
    ident type;
    bool namesOk = true;
    bool typeOk = true;
    bool lengthGiven = false;
    int32_t length = -1;
};

CheckedNames CheckNames(int32_t kind, const ObjType* pou, const DeclarationRow& row, int32_t rowNumber,
                        bool check, MessageBucket* bucket) {
    CheckedNames names;
    if (!check) {
        TextToIdent(names.name, row.name.GetString());
        TextToIdent(names.qualifier, row.qualifier.GetString());
        ParseTypeWithLength(row.type, names.type, names.lengthGiven, names.length);
        return names;
    }
    const int32_t nameColumn = ColumnOf(kind, pou, kColName);
    const int32_t typeColumn = ColumnOf(kind, pou, kColType);
    names.namesOk = CheckIdentifierColumn(row.name, rowNumber, nameColumn, names.name, bucket);
    if (row.qualifier.IsEmpty())
        BlankIdent(names.qualifier);
    else
        names.namesOk =
            CheckIdentifierColumn(row.qualifier, rowNumber, typeColumn, names.qualifier, bucket) &&
            names.namesOk;
    names.typeOk = CheckTypeColumn(row.type, "[", "]", rowNumber, typeColumn, names.type, names.lengthGiven,
                                   names.length, bucket);
    return names;
}

// The attribute and batch columns; a text that failed its check is dropped.
void CheckOptionalColumns(int32_t kind, const ObjType* pou, DeclarationRow& row, int32_t rowNumber,
                          bool check, MessageBucket* bucket) {
    if (!check)
        return;
    if (!CheckAttributeText(row.attributes, rowNumber, ColumnOf(kind, pou, kColAttributes), bucket))
        row.attributes = CString();
    if (!CheckBatchText(row.batch, rowNumber, ColumnOf(kind, pou, kColBatch), bucket))
        row.batch = CString();
}

bool CreateParameter(int32_t kind, ObjType* pou, DeclarationRow& row, int32_t rowNumber, bool check,
                     MessageBucket* bucket, HeapObj** object) {
    CheckedNames names = CheckNames(kind, pou, row, rowNumber, check, bucket);
    CheckOptionalColumns(kind, pou, row, rowNumber, check, bucket);
    const bool moduleFlag = pou != nullptr && pou->IsModType();
    if (check &&
        !CheckDirectionText(row.direction, moduleFlag, rowNumber, ColumnOf(kind, pou, kColDirection), bucket))
        row.direction = CString();
    const int32_t mode = ParameterClassMode(row.direction, pou);
    if (check && !row.parameterClass.IsEmpty() &&
        !CheckParameterClassText(row.parameterClass, mode, rowNumber, ColumnOf(kind, pou, kColParameterClass),
                                 bucket))
        row.parameterClass = CString();
    if (check)
        CheckTextLength(row.description, rowNumber, ColumnOf(kind, pou, kColDescription), bucket);
    if (!names.namesOk)
        return false;
    auto* par = new Parameter(names.name);
    par->ResetAllocation();
    {
        ModelScan scan(ModelScannerKind::kProperty, row.direction);
        ParseParameterDirection(scan, par, moduleFlag);
    }
    {
        ModelScan scan(ModelScannerKind::kProperty, row.parameterClass);
        ParseParameterClass(scan, par, mode);
    }
    const bool filled =
        SetDataInstFromTexts(par, names.type, names.qualifier, row, names.lengthGiven, names.length);
    par->SetIOMark(true);
    *object = par;
    return filled;
}

bool CreateDataInstance(int32_t kind, ObjType* pou, DeclarationRow& row, int32_t rowNumber, bool check,
                        MessageBucket* bucket, HeapObj** object) {
    CheckedNames names = CheckNames(kind, pou, row, rowNumber, check, bucket);
    CheckOptionalColumns(kind, pou, row, rowNumber, check, bucket);
    if (check)
        CheckTextLength(row.description, rowNumber, ColumnOf(kind, pou, kColDescription), bucket);
    if (!names.namesOk)
        return false;
    DataInst* inst = nullptr;
    switch (kind) {
    case kDeclPlainParameter: {
        auto* par = new Parameter(names.name);
        par->SetDirection(kParNone);
        par->SetPassing(kPassModuleKind);
        inst = par;
        break;
    }
    case kDeclCommunicationVariable:
        inst = new CommunicationVariable(names.name);
        break;
    case kDeclStructComponent:
        inst = new StructComponent(names.name);
        break;
    default:
        inst = new UserDefVar(names.name);
        break;
    }
    inst->ResetAllocation();
    const bool filled =
        SetDataInstFromTexts(inst, names.type, names.qualifier, row, names.lengthGiven, names.length);
    if (kind == kDeclCommunicationVariable) {
        auto* comm = static_cast<CommunicationVariable*>(inst);
        comm->SetNoSort(true);
        comm->SetInitialValue(TaggedValue{kValUndefined, {}});
        comm->SetIPAddress(row.ipAddress);
        comm->SetISPValue(row.ispValue);
        const auto* pouType = dynamic_cast<const POUType*>(pou);
        if (!row.intervalTime.IsEmpty())
            comm->SetRemoteText(row.intervalTime);
        else
            comm->SetRemoteText(pouType != nullptr && (pouType->GetPOUFlags() & 0xFF) != 0 ? "0" : "auto");
        comm->SetDirection(EqualNoCase(row.direction, "out") ? 1 : 0);
        int32_t intervalClass = 2;
        if (EqualNoCase(row.intervalClass, "very slow"))
            intervalClass = 0;
        else if (EqualNoCase(row.intervalClass, "slow"))
            intervalClass = 1;
        else if (EqualNoCase(row.intervalClass, "fast"))
            intervalClass = 3;
        else if (EqualNoCase(row.intervalClass, "very fast"))
            intervalClass = 4;
        comm->SetIntervalTime(intervalClass);
        comm->SetPriority(EqualNoCase(row.priority, "high") ? 1 : 0);
        int32_t safety = 3;
        if (EqualNoCase(row.safetyLevel, "NonSIL"))
            safety = 0;
        else if (EqualNoCase(row.safetyLevel, "SIL2"))
            safety = 1;
        else if (EqualNoCase(row.safetyLevel, "SIL3"))
            safety = 2;
        comm->SetCommValue(2, safety);
    }
    *object = inst;
    return filled;
}

bool CreateSignal(DeclarationRow& row, int32_t rowNumber, bool check, MessageBucket* bucket,
                  HeapObj** object) {
    CString name = row.name;
    name.Trim();
    if (check) {
        if (name.GetLength() > kMaxSignalName) {
            AddVariTabLineMessage(bucket, kMsgSignalCut, rowNumber, kColName, kMaxSignalName, "64");
            name = name.Left(kMaxSignalName);
        }
        if (name.Find('\\') >= 0) {
            AddVariTabLineMessage(bucket, kMsgSignalBackslash, rowNumber, kColName, name.Find('\\'));
            return false;
        }
        if (name.IsEmpty()) {
            AddVariTabLineMessage(bucket, kMsgSignalEmpty, rowNumber, kColName, 0);
            return false;
        }
    }
    auto* signal = new Signal;
    signal->SetName(name);
    signal->SetMemberPath(row.signalText);
    signal->SetValue(EqualNoCase(row.direction, "out") ? 1 : 0);
    signal->SetText(row.intervalTime.IsEmpty() ? CString("auto") : row.intervalTime);
    if (!row.description.IsEmpty())
        signal->SetDescription(MakeDescription(row.description));
    *object = signal;
    return true;
}

bool CreatePOUInstance(int32_t kind, ObjType* pou, DeclarationRow& row, int32_t rowNumber, bool check,
                       MessageBucket* bucket, HeapObj** object) {
    CheckedNames names = CheckNames(kind, pou, row, rowNumber, check, bucket);
    bool allOk = names.namesOk && names.typeOk;
    if (kind != kDeclFBInstance && names.lengthGiven) {
        // Only function-block instances take a type length.
        AddVariTabLineMessage(bucket, kMsgTrailingText, rowNumber, ColumnOf(kind, pou, kColType), 0);
        allOk = false;
    }
    if (check && !IsValidQualifiedName(row.task)) {
        AddVariTabLineMessage(bucket, 0, rowNumber, ColumnOf(kind, pou, kColTask), 0, kInvalidTaskText);
        allOk = false;
    }
    if (check && !CheckTextLength(row.description, rowNumber, ColumnOf(kind, pou, kColDescription), bucket))
        allOk = false;
    if (!names.namesOk)
        return false;
    POUInst* inst = nullptr;
    if (kind == kDeclFBInstance)
        inst = new FBInst(names.name);
    else if (kind == kDeclCMInstance)
        inst = new CMInst(names.name);
    else
        inst = new DiagramInst(names.name);
    inst->SetTypeNameIdent(names.type);
    inst->SetTypeQualifierIdent(names.qualifier);
    inst->SetInstFlag(1, row.options[0]);
    inst->SetInstFlag(2, row.options[1]);
    inst->SetAccessLevel(AccessLevelFromText(row.accessLevel));
    inst->SetForceLevel(ForceLevelFromText(row.force));
    if (!row.description.IsEmpty())
        inst->SetDescription(MakeDescription(row.description));
    if (kind == kDeclCMInstance && !row.task.IsEmpty() && IsValidQualifiedName(row.task)) {
        const int dot = row.task.Find('.');
        ident qualifier;
        ident task;
        TextToIdent(qualifier, dot < 0 ? "" : row.task.Left(dot).GetString());
        TextToIdent(task, dot < 0 ? row.task.GetString() : row.task.Mid(dot + 1).GetString());
        inst->SetWithTask(qualifier, task);
    }
    *object = inst;
    return allOk;
}

} // namespace

bool CreateDeclaration(int32_t kind, ObjType* pou, DeclarationRow& row, int32_t rowNumber, bool check,
                       MessageBucket* bucket, HeapObj** object) {
    *object = nullptr;
    switch (kind) {
    case kDeclParameter:
        return CreateParameter(kind, pou, row, rowNumber, check, bucket, object);
    case kDeclVariable:
    case kDeclPlainParameter:
    case kDeclSecondVariable:
    case kDeclCommunicationVariable:
    case kDeclStructComponent:
        return CreateDataInstance(kind, pou, row, rowNumber, check, bucket, object);
    case kDeclSignal:
        return CreateSignal(row, rowNumber, check, bucket, object);
    case kDeclFBInstance:
    case kDeclCMInstance:
    case kDeclDiagramInstance:
        return CreatePOUInstance(kind, pou, row, rowNumber, check, bucket, object);
    default:
        return false;
    }
}

bool DeclarationFromTexts(int32_t kind, ObjType* pou, DeclarationRow row, int32_t rowNumber, bool check,
                          MessageBucket* bucket, HeapObj** object) {
    for (CString* text : {&row.name, &row.type, &row.attributes, &row.initialValue, &row.description,
                          &row.readPermission, &row.writePermission, &row.authentication, &row.batch,
                          &row.accessLevel, &row.force, &row.direction, &row.parameterClass, &row.task})
        text->Trim();
    const int dot = row.type.Find('.');
    if (dot >= 0) {
        row.qualifier = row.type.Left(dot);
        row.type = row.type.Mid(dot + 1);
    } else {
        row.qualifier = CString();
    }
    return CreateDeclaration(kind, pou, row, rowNumber, check, bucket, object);
}
