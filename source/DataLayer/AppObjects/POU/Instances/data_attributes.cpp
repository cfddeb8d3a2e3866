#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"

#include "runtime/base/pstring.h"
#include "runtime/system/objects/value_type.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <algorithm>
#include <iterator>
#include <strings.h>

namespace {

constexpr const char* kAccessLevelTexts[] = {
    "EnableModification", "AccessEnable", "Confirm", "Confirm and Access Enable", "Read Only", "NotSet",
};
constexpr const char* kForceLevelTexts[] = {"None", "Force"};
constexpr const char* kAuthenticationTexts[] = {"None", "Reauthenticate", "Double authenticate"};

void AddWord(CString& text, const char* word) {
    if (!text.IsEmpty())
        text += " ";
    text += word;
}

bool PrintsByRef(const DataInst* inst) {
    return inst->IsByReference() && !inst->IsInOutByReference();
}

} // namespace

// The I/O mark follows the type: an instance of an I/O type always carries it.
static void ApplyIOMarkRule(DataInst* inst) {
    if ((inst->GetAttributes() & kAttrIO) == 0 && IsIOType(inst->GetType()))
        inst->SetAttributes(inst->GetAttributes() | kAttrIO);
}

static bool SetAttributeBit(DataInst* inst, uint32_t bit, bool on) {
    inst->SetAttributes(on ? inst->GetAttributes() | bit : inst->GetAttributes() & ~bit);
    ApplyIOMarkRule(inst);
    return (inst->GetAttributes() & bit) != 0;
}

bool DataInst::SetHidden(bool on) {
    return SetAttributeBit(this, kAttrHidden, on);
}

bool DataInst::SetConstant(bool on) {
    return SetAttributeBit(this, kAttrConstant, on);
}

bool DataInst::SetState(bool on) {
    return SetAttributeBit(this, kAttrState, on);
}

bool DataInst::SetRetain(bool on) {
    return SetAttributeBit(this, kAttrRetain, on);
}

bool DataInst::SetNoSort(bool on) {
    return SetAttributeBit(this, kAttrNoSort, on);
}

bool DataInst::SetIOMark(bool on) {
    return SetAttributeBit(this, kAttrIO, on);
}

void DataInst::SetAttributeWord(uint32_t bits) {
    SetAttributes(bits);
    ApplyIOMarkRule(this);
}

bool DataInst::GetIOMark() {
    ApplyIOMarkRule(this);
    return (GetAttributes() & kAttrIO) != 0;
}

void DataInst::SetDeclarationKind(int32_t kind, const TaggedValue& value) {
    SetState(kind == 2);
    SetConstant(kind == 4);
    SetInitialValue(value);
    // A string's text is the string in apostrophes; every other value fits the short field.
    const bool holdsText =
        (value.ValType == kValString || value.ValType == kValDuration || value.ValType == kValTime) &&
        value.Value.s != nullptr;
    pStringHolder text(holdsText ? std::min<int32_t>(StringLength(value.Value.s) + 2, kStringMaxLength)
                                 : kBlankFieldSize);
    ValueToString(&value, text);
    CString valueText(StringTextPtr(text.Get()));
    if (valueText.IsEmpty() && value.ValType == kValDefault)
        valueText = "Default";
    SetValueText(valueText.IsEmpty() ? nullptr : valueText.GetString());
}

void GetAttributeText(const DataInst* inst, CString& text) {
    text = CString();
    if (inst == nullptr)
        return;
    const uint32_t bits = inst->GetAttributes();
    if (bits & kAttrConstant)
        AddWord(text, "constant");
    if (bits & kAttrState)
        AddWord(text, "state");
    if (bits & kAttrColdRetain)
        AddWord(text, "coldretain");
    else if (bits & kAttrRetain)
        AddWord(text, "retain");
    if ((bits & kAttrNoSort) && !inst->IsCommunicationVariable())
        AddWord(text, "nosort");
    if (bits & kAttrReadOnly)
        AddWord(text, "readonly");
    if (bits & kAttrNoUserAccess)
        AddWord(text, "nouseraccess");
    if (bits & kAttrHidden)
        AddWord(text, "hidden");
    if (bits & kAttrSignalIn)
        AddWord(text, "signalin");
    if (bits & kAttrSignalOut)
        AddWord(text, "signalout");
    if (PrintsByRef(inst))
        AddWord(text, "by_ref");
    if (bits & kAttrReverse)
        AddWord(text, "reverse");
    if (inst->GetDisplayValue())
        AddWord(text, "displayvalue");
}

void GetGridAttributeText(const DataInst* inst, CString& text) {
    text = CString();
    if (inst == nullptr)
        return;
    const uint32_t bits = inst->GetAttributes();
    const bool signals = !inst->IsCommunicationVariable() && !inst->IsExternalVar();
    if (PrintsByRef(inst))
        AddWord(text, "by_ref");
    if (inst->GetDisplayValue())
        AddWord(text, "displayvalue");
    if (bits & kAttrHidden)
        AddWord(text, "hidden");
    if ((bits & kAttrNoSort) && !inst->IsCommunicationVariable())
        AddWord(text, "nosort");
    if (bits & kAttrNoUserAccess)
        AddWord(text, "nouseraccess");
    if (bits & kAttrReadOnly)
        AddWord(text, "readonly");
    if (bits & kAttrReverse)
        AddWord(text, "reverse");
    if ((bits & kAttrSignalIn) && signals)
        AddWord(text, "signalin");
    if ((bits & kAttrSignalOut) && signals)
        AddWord(text, "signalout");
    if (bits & kAttrState)
        AddWord(text, "state");
}

void GetRetainText(const DataInst* inst, CString& text) {
    const uint32_t bits = inst != nullptr ? inst->GetAttributes() : 0;
    if (bits & kAttrColdRetain)
        text = "coldretain";
    else if (bits & kAttrRetain)
        text = "retain";
    else if (bits & kAttrConstant)
        text = "constant";
    else
        text = CString();
}

void GetAuthenticationText(const DataInst* inst, CString& text) {
    text = AuthenticationLevelText(inst != nullptr ? inst->GetAuthenticationLevel() : 0);
}

void GetBatchAttributeText(const DataInst* inst, CString& text) {
    text = inst != nullptr && inst->GetBatchFlag() > 0 ? CString("batch") : CString();
}

int32_t AuthenticationLevelFromText(const CString& text) {
    for (size_t i = 0; i < std::size(kAuthenticationTexts); ++i)
        if (text == kAuthenticationTexts[i])
            return static_cast<int32_t>(i);
    return 0;
}

CString AuthenticationLevelText(int32_t level) {
    return level >= 0 && level < static_cast<int32_t>(std::size(kAuthenticationTexts))
               ? kAuthenticationTexts[level]
               : kAuthenticationTexts[0];
}

int32_t AccessLevelFromText(const CString& text) {
    for (size_t i = 0; i < std::size(kAccessLevelTexts); ++i)
        if (text == kAccessLevelTexts[i])
            return static_cast<int32_t>(i);
    return kAccessReadOnly;
}

CString AccessLevelText(int32_t level) {
    return level >= 0 && level < static_cast<int32_t>(std::size(kAccessLevelTexts))
               ? kAccessLevelTexts[level]
               : kAccessLevelTexts[kAccessReadOnly];
}

int32_t ForceLevelFromText(const CString& text) {
    return text == kForceLevelTexts[1] ? kForceForce : kForceNone;
}

CString ForceLevelText(int32_t level) {
    return kForceLevelTexts[level == kForceForce ? 1 : 0];
}

bool ParseAttributeKeyword(ModelScan& scan, DataInst* inst) {
    using namespace model_symbol;
    const int32_t symbol = scan.Symbol();
    auto setBit = [inst](uint32_t bits) {
        if (inst != nullptr)
            inst->SetAttributeWord(inst->GetAttributes() | bits);
    };
    switch (symbol) {
    case kEnd:
        return true;
    case kHidden:
        setBit(kAttrHidden);
        break;
    case kRetain:
        if (inst != nullptr)
            inst->SetRetain(true);
        break;
    case kColdRetain:
        setBit(kAttrRetain | kAttrColdRetain);
        break;
    case kNoSort:
        if (inst != nullptr)
            inst->SetNoSort(true);
        break;
    case kByRef:
        if (inst != nullptr && inst->IsParameter())
            static_cast<Parameter*>(inst)->SetPassing(kPassByReference);
        break;
    case kSignalIn:
        setBit(kAttrSignalIn);
        break;
    case kSignalOut:
        setBit(kAttrSignalOut);
        break;
    case kReverse:
        setBit(kAttrReverse);
        break;
    case kDisplayValue:
        if (inst != nullptr) {
            inst->SetDisplayValue(true);
            inst->SetAttributeWord(inst->GetAttributes());
        }
        break;
    case kReadOnly:
        setBit(kAttrReadOnly);
        break;
    case kNoUserAccess:
        setBit(kAttrNoUserAccess);
        break;
    case kConstant:
        if (inst != nullptr)
            inst->SetConstant(true);
        break;
    case kState:
        if (inst != nullptr)
            inst->SetState(true);
        break;
    default:
        return false;
    }
    scan.Next();
    return true;
}

bool ParseParameterDirection(ModelScan& scan, Parameter* par, bool moduleFlag) {
    using namespace model_symbol;
    int32_t direction = kParIn;
    bool variant = false;
    switch (scan.Symbol()) {
    case kEnd:
    case kIn:
        break;
    case kOut:
        direction = kParOut;
        break;
    case kInOut:
        direction = kParInOut;
        break;
    case kInOutVariant:
        if (!moduleFlag)
            return false;
        direction = kParInOut;
        variant = true;
        break;
    default:
        return false;
    }
    if (!scan.AtEnd())
        scan.Next();
    if (par != nullptr) {
        par->SetDirection(direction);
        par->SetVariant(variant);
        if (moduleFlag)
            par->SetPassing(kPassModuleKind);
        else
            par->SetPassing(direction == kParInOut ? kPassByReference : kPassValueKind);
    }
    return true;
}

bool ParseParameterClass(ModelScan& scan, Parameter* par, int32_t mode) {
    using namespace model_symbol;
    int32_t base = 0;
    int32_t alternatives[2] = {2, 4};
    if (scan.Symbol() == kClassSecond) {
        base = 1;
        alternatives[0] = 3;
        alternatives[1] = 5;
    } else if (scan.Symbol() != kClassFirst && scan.Symbol() != kEnd) {
        return false;
    }
    if (!scan.AtEnd())
        scan.Next();
    int32_t result = base;
    if (mode != 0) {
        if (scan.Symbol() == kClassSecondFirst) {
            result = alternatives[0];
            scan.Next();
        } else if (scan.Symbol() == kClassSecondSecond && mode == 2) {
            result = alternatives[1];
            scan.Next();
        }
    }
    if (par != nullptr)
        par->SetParameterClass(result);
    return scan.AtEnd();
}

int32_t ParameterClassMode(const CString& directionText, const ObjType* pouType) {
    if (pouType == nullptr)
        return 0;
    const bool inOut = strcasecmp(directionText.GetString(), "In_Out") == 0;
    if (pouType->IsCMType()) {
        if (strcasecmp(directionText.GetString(), "Unspecified") == 0)
            return 2;
        return inOut ? 1 : 0;
    }
    if (pouType->IsDiagramType())
        return inOut ? 1 : 0;
    if (pouType->IsFBType())
        return inOut ? 2 : 0;
    return 0;
}

void ApplyAttributeText(DataInst* inst, const CString& text) {
    ModelScan scan(ModelScannerKind::kProperty, text);
    while (!scan.AtEnd())
        if (!ParseAttributeKeyword(scan, inst))
            scan.Next(); // an unchecked word is passed over
}

bool TextHasBatchWord(const CString& text) {
    ModelScan scan(ModelScannerKind::kProperty, text);
    for (; !scan.AtEnd(); scan.Next())
        if (scan.Symbol() == model_symbol::kBatch)
            return true;
    return false;
}
