#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_edit.h"

#include <cmath>
#include <cstring>
#include <iterator>

TaggedValue UndefinedTaggedValue = {};
uint32_t UndefinedWord = 0;

namespace {

constexpr const char* kDataTypeNames[] = {
    "UndefType",      "BoolType",        "WordType",        "DWordType",     "IntType",      "DIntType",
    "UIntType",       "RealType",        "StringType",      "TaskType",      "MemType",      "GroupRefType",
    "ObjectType",     "ArrayObjectType", "QueueObjectType", "DurationType",  "TimeType",     "ExternType",
    "DefaultType",    "ErrorType",       "AnyType",         "MemoryLocType", "MoveByteType", "ParamSizeType",
    "MemCellPtrType", "POUInstRefType",  "AnyBitType",      "AnyIntType",    "AnyRealType",  "AnyNumType",
    "AmbiguousType",
};
static_assert(std::size(kDataTypeNames) == kValAmbiguous + 1, "one name per data-type number");

// The smallest positive single-precision denormal: Real values closer than this are equal.
constexpr double kRealTolerance = 1.401298464324817e-45;

// A value that still refers to the shared empty string owns nothing: that string is never freed.
void DeleteOwnedPayload(TaggedValue* value) {
    if (!IsStringLikeTag(value->ValType))
        return;
    if (value->Value.s == EmptyPString)
        value->Value.s = nullptr;
    else
        DeleteString(&value->Value.s);
}

} // namespace

uint32_t DataTypeFromName(CString name, bool& found) {
    for (uint32_t i = 0; i < std::size(kDataTypeNames); ++i) {
        if (std::strcmp(name.GetString(), kDataTypeNames[i]) == 0) {
            found = true;
            return i;
        }
    }
    found = false;
    return kValAmbiguous;
}

bool IsStringLikeTag(uint32_t tag) {
    return tag == kValString || tag == kValDuration || tag == kValTime;
}

void CopyTaggedValue(const TaggedValue* source, TaggedValue* destination) {
    *destination = *source;
    if (IsStringLikeTag(source->ValType) && source->Value.s != nullptr)
        destination->Value.s = DuplicateString(0, source->Value.s);
}

void ClearTaggedValue(TaggedValue* value) {
    DeleteOwnedPayload(value);
    *value = UndefinedTaggedValue;
}

void FreeTaggedValuePayload(TaggedValue* value) {
    DeleteOwnedPayload(value);
}

bool TaggedValuesEqual(const TaggedValue* a, const TaggedValue* b) {
    if (a->ValType != b->ValType || a->ValType > kValTime)
        return false;
    switch (a->ValType) {
    case kValUndefined:
        return true;
    case kValBool:
        return a->Value.b == b->Value.b;
    case kValWord:
    case kValDWord:
    case kValInt:
    case kValDInt:
    case kValUInt:
        return a->Value.u == b->Value.u;
    case kValReal:
        return std::fabs(static_cast<double>(a->Value.r) - static_cast<double>(b->Value.r)) < kRealTolerance;
    case kValString:
    case kValDuration:
    case kValTime:
        if (a->Value.s == nullptr || b->Value.s == nullptr)
            return a->Value.s == b->Value.s;
        return StringsEqual(a->Value.s, b->Value.s, true);
    default:
        return false;
    }
}

bool TaggedValueTypesEqual(const TaggedValue* a, const TaggedValue* b) {
    return a->ValType == b->ValType;
}

void InitTaggedValue(uint32_t tag, TaggedValue* value) {
    value->ValType = tag;
    switch (tag) {
    case kValUndefined:
        *value = UndefinedTaggedValue;
        break;
    case kValBool:
        value->Value.b = 0;
        break;
    case kValWord:
    case kValDWord:
    case kValInt:
    case kValDInt:
    case kValUInt:
    case kValReal:
    case kValMemoryRef:
    case kValGroupRef:
    case kValObject:
    case kValArrayObject:
    case kValQueueObject:
    case kValExternalSource:
    case kValAnyType:
    case kValMemoryLoc:
    case kValParamSize:
    case kValMemCellPtr:
    case 31:
    case 32:
        value->Value.u = 0;
        break;
    case kValString:
    case kValDuration:
    case kValTime:
        value->Value.s = EmptyPString;
        break;
    default:
        break;
    }
}

void MakeIntegerTaggedValue(uint32_t tag, int32_t integer, TaggedValue* value) {
    value->ValType = tag;
    value->Value.i = tag >= kValWord && tag <= kValUInt ? integer : 0;
}

uint32_t TaggedValuePayloadSize(const TaggedValue* value) {
    if (!IsStringLikeTag(value->ValType) || value->Value.s == nullptr)
        return 0;
    return ElemMemSize(value->Value.s);
}

int32_t DataTypeClass(uint32_t type) {
    switch (type) {
    case kValUndefined:
        return 0;
    case kValDuration:
    case kValTime:
        return 2;
    case kValAnyType:
        return 3;
    default:
        return 1;
    }
}

bool AreCompatibleObjectTypes(uint32_t a, uint32_t b) {
    auto isContainer = [](uint32_t t) { return t == kValArrayObject || t == kValQueueObject; };
    return (a == kValObject && isContainer(b)) || (b == kValObject && isContainer(a));
}

void InitTaggedValueModule() {
    UndefinedTaggedValue = {};
    UndefinedTaggedValue.ValType = kValUndefined;
    UndefinedTaggedValue.Value.u = 0;
    UndefinedWord = 0xFFFFFFFFu;
}
