#include "runtime/system/files/pack_stream_objects.h"

#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/objects/object_operation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kNoObject = 0;
constexpr uint32_t kOctetStringPackSize = 1024;
// Largest payload an unpack asks the heap for: what fits beside the element header in 32 bits.
constexpr uint64_t kLargestPayload = UINT32_MAX - 64;
// Objects nest by recursion; a corrupt stream must not nest them until the stack runs out.
constexpr int32_t kMaxUnpackNesting = 2000;
int32_t gUnpackNesting = 0;

class NestingGuard {
public:
    NestingGuard() { ++gUnpackNesting; }
    ~NestingGuard() { --gUnpackNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

bool ProceedWithObject(int32_t operation, const uint32_t* status) {
    return *status == kPackOk && (operation == kOpPack || operation == kOpUnpack);
}

bool NeedObjectBytes(pByteSeq seq, uint64_t n, uint32_t* status) {
    if (n <= UINT32_MAX && PackStreamHasBytes(seq, static_cast<uint32_t>(n)))
        return true;
    *status = kPackTruncated;
    return false;
}

uint32_t PayloadSize(const void* elem) {
    return heap_detail::Header(elem)->size;
}

bool IsPlaceholder(const void* object) {
    return object != nullptr && object == UnpackPlaceholder();
}

// Raw bytes make elements only of the types no handler interprets: bytes from a stream must never become
// a list, a string or an object that a handler takes apart. Octet strings are raw by nature.
bool IsStructuredType(uint32_t type) {
    return type != vOctetString && ObjectOperationHasHandler(type);
}

// The code of a self-coded step. True with the type to create; false for no object (*ref nil) or a failure.
// With the placeholder in *ref the reference step has read the code already.
bool ReadCode(void** ref, pByteSeq seq, uint32_t* status, uint32_t* type) {
    if (IsPlaceholder(*ref)) {
        *type = ElemType(*ref);
        return true;
    }
    uint8_t code = 0;
    if (!NeedObjectBytes(seq, 1, status))
        return false;
    GetByte(seq, &code, status);
    if (*status != kPackOk)
        return false;
    if (code == kNoObject) {
        *ref = nullptr;
        return false;
    }
    *type = TypeOfPackCode(code);
    if (*type == vFree) {
        *status = kPackCorrupt;
        return false;
    }
    return true;
}

// Writes the element's pack code; false (and corrupt) for a type without one.
bool WriteCode(const void* object, pByteSeq seq, uint32_t* status) {
    const uint8_t code = PackCodeOfType(ElemType(object));
    if (code == kNoObject) {
        *status = kPackCorrupt;
        return false;
    }
    PutByte(seq, code, status);
    return *status == kPackOk;
}

void StringContents(pString* ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (operation == kOpPack) {
        PutUInt16(seq, (*ref)->maximum, status);
        PutPString(seq, *ref, status);
        return;
    }
    uint16_t maximum = 0;
    uint32_t length = 0;
    if (!NeedObjectBytes(seq, 2, status))
        return;
    GetUInt16(seq, &maximum, status);
    if (*status != kPackOk)
        return;
    if (!PackStreamFindZero(seq, &length)) {
        *status = kPackTruncated;
        return;
    }
    if (maximum > kStringMaxLength || length > maximum) {
        *status = kPackCorrupt;
        return;
    }
    pString s = __NewString(0, maximum);
    GetPString(seq, s, status);
    if (*status != kPackOk) {
        DeleteString(&s);
        return;
    }
    *ref = s;
}

void RawContents(void** ref, uint32_t type, uint32_t size, int32_t operation, pByteSeq seq,
                 uint32_t* status) {
    if (operation == kOpPack) {
        const uint32_t n = std::min(size, PayloadSize(*ref));
        PutUInt32(seq, n, status);
        PutBytes(seq, *ref, n, status);
        return;
    }
    uint32_t n = 0;
    if (!NeedObjectBytes(seq, 4, status))
        return;
    GetUInt32(seq, &n, status);
    if (*status != kPackOk || !NeedObjectBytes(seq, n, status))
        return;
    const uint32_t allocated = std::max(n, size);
    void* object = NewElem(0, allocated, 0, type);
    std::memset(object, 0, allocated);
    GetBytes(seq, object, n, status);
    if (*status != kPackOk) {
        FreeElem(&object);
        return;
    }
    *ref = object;
}

void WordArrayContents(void** ref, uint32_t type, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (operation == kOpPack) {
        const uint32_t count = PayloadSize(*ref) / 2;
        PutUInt32(seq, count, status);
        PutUInt16Array(seq, static_cast<const uint16_t*>(*ref), count, status);
        return;
    }
    uint32_t count = 0;
    if (!NeedObjectBytes(seq, 4, status))
        return;
    GetUInt32(seq, &count, status);
    if (*status != kPackOk || !NeedObjectBytes(seq, uint64_t{count} * 2, status))
        return;
    void* object = NewElem(0, count * 2, 0, type);
    GetUInt16Array(seq, static_cast<uint16_t*>(object), count, status);
    if (*status != kPackOk) {
        FreeElem(&object);
        return;
    }
    *ref = object;
}

} // namespace

void PackUnpackObjectRef(void** ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!ProceedWithObject(operation, status))
        return;
    if (operation == kOpPack) {
        if (*ref == nullptr) {
            PutByte(seq, kNoObject, status);
            return;
        }
        if (WriteCode(*ref, seq, status))
            ObjectOperation(ref, kOpPack, status, seq);
        return;
    }
    uint8_t code = 0;
    if (!NeedObjectBytes(seq, 1, status))
        return;
    GetByte(seq, &code, status);
    if (*status != kPackOk)
        return;
    *ref = nullptr;
    if (code == kNoObject)
        return;
    const uint32_t type = TypeOfPackCode(code);
    if (type == vFree || !ObjectOperationCanUnpack(type) || gUnpackNesting >= kMaxUnpackNesting) {
        *status = kPackCorrupt;
        return;
    }
    NestingGuard nesting;
    void* placeholder = UnpackPlaceholder();
    SetElemType(placeholder, type);
    *ref = placeholder;
    ObjectOperation(ref, kOpUnpack, status, seq);
    // A handler that created nothing leaves the placeholder, which must never stay in a graph.
    if (*ref == placeholder) {
        *ref = nullptr;
        if (*status == kPackOk)
            *status = kPackCorrupt;
    }
}

void UnpackObjectRef(void** ref, bool permanent, int32_t operation, pByteSeq, uint32_t* status) {
    if (operation != kOpUnpack || *status != kPackOk || !IsPlaceholder(*ref))
        return;
    const uint32_t type = ElemType(*ref);
    void* object = nullptr;
    if (permanent)
        NewElemOfTypeAlt(0, &object, type);
    else
        NewElemOfType(0, &object, type);
    // What a failed unpack leaves unread must read as empty references.
    std::memset(object, 0, PayloadSize(object));
    *ref = object;
    ObjectOperation(ref, kOpInitialise, status, nullptr);
}

void PackUnpackSizedObject(void** ref, bool permanent, uint32_t headerSize, uint32_t count,
                           uint32_t elementSize, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!ProceedWithObject(operation, status))
        return;
    if (operation == kOpPack) {
        PackUnpackCount(&count, operation, seq, status);
        return;
    }
    if (!IsPlaceholder(*ref))
        return;
    uint32_t n = 0;
    PackUnpackCount(&n, operation, seq, status);
    if (*status != kPackOk)
        return;
    // Every element packs at least one byte, so a count beyond the content is no count of this stream.
    if (!NeedObjectBytes(seq, n, status))
        return;
    const uint64_t bytes = headerSize + uint64_t{n} * elementSize;
    if (bytes > kLargestPayload) {
        *status = kPackCorrupt;
        return;
    }
    void* object = NewElem(0, static_cast<uint32_t>(bytes), permanent ? 1 : 0, ElemType(*ref));
    std::memset(object, 0, static_cast<size_t>(bytes));
    *static_cast<uint32_t*>(CountPlaceholder()) = n;
    *ref = object;
    ObjectOperation(ref, kOpInitialise, status, CountPlaceholder());
}

void PackUnpackString(pString* ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (operation == kOpDispose) {
        DeleteString(ref);
        return;
    }
    if (!ProceedWithObject(operation, status))
        return;
    if (operation == kOpPack) {
        if (*ref == nullptr)
            PutByte(seq, kNoObject, status);
        else if (WriteCode(*ref, seq, status))
            StringContents(ref, operation, seq, status);
        return;
    }
    void* object = *ref;
    uint32_t type = 0;
    const bool present = ReadCode(&object, seq, status, &type);
    *ref = nullptr;
    if (!present)
        return;
    if (type != vString) {
        *status = kPackCorrupt;
        return;
    }
    StringContents(ref, operation, seq, status);
}

void PackUnpackTaggedString(pString* ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    PackUnpackString(ref, operation, seq, status);
    if (!ProceedWithObject(operation, status) || *ref == nullptr)
        return;
    uint8_t tag[2] = {0, 0};
    if (operation == kOpPack) {
        const uint16_t value = GetStringTag(*ref);
        tag[0] = static_cast<uint8_t>(value);
        tag[1] = static_cast<uint8_t>(value >> 8);
        PutBytes(seq, tag, sizeof tag, status);
        return;
    }
    if (!NeedObjectBytes(seq, sizeof tag, status))
        return;
    GetBytes(seq, tag, sizeof tag, status);
    if (*status != kPackOk)
        return;
    const int32_t value = tag[0] | tag[1] << 8;
    // The tag sits after the NUL; a string without those two bytes of room is copied to one that has them.
    if ((*ref)->length + 2 > (*ref)->maximum) {
        pString tagged = DuplicateStringTagged(*ref, value);
        DeleteString(ref);
        *ref = tagged;
    } else {
        SetStringTag(*ref, value);
    }
}

void PackUnpackRawObject(void** ref, uint32_t size, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!ProceedWithObject(operation, status))
        return;
    if (operation == kOpPack) {
        if (*ref == nullptr)
            PutByte(seq, kNoObject, status);
        else if (WriteCode(*ref, seq, status))
            RawContents(ref, ElemType(*ref), size, operation, seq, status);
        return;
    }
    uint32_t type = 0;
    const bool present = ReadCode(ref, seq, status, &type);
    const bool fromPlaceholder = present && IsPlaceholder(*ref);
    if (!present)
        return;
    if (!fromPlaceholder && IsStructuredType(type)) {
        *status = kPackCorrupt;
        return;
    }
    RawContents(ref, type, size, operation, seq, status);
}

void PackUnpackWordArray(void** ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (!ProceedWithObject(operation, status))
        return;
    if (operation == kOpPack) {
        if (*ref == nullptr)
            PutByte(seq, kNoObject, status);
        else if (WriteCode(*ref, seq, status))
            WordArrayContents(ref, ElemType(*ref), operation, seq, status);
        return;
    }
    uint32_t type = 0;
    const bool present = ReadCode(ref, seq, status, &type);
    if (!present)
        return;
    if (!IsPlaceholder(*ref) && IsStructuredType(type)) {
        *status = kPackCorrupt;
        return;
    }
    WordArrayContents(ref, type, operation, seq, status);
}

void ListObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (!ProceedWithObject(operation, status))
        return;
    auto seq = static_cast<pByteSeq>(argument);
    if (operation == kOpPack) {
        for (void* member = First(*ref); member != nullptr && *status == kPackOk; member = SuccElem(member)) {
            void* packed = member;
            ObjectOperationEx(&packed, kOpPack, status, seq);
        }
        void* end = nullptr;
        PackUnpackObjectRef(&end, kOpPack, seq, status);
        return;
    }
    if (IsPlaceholder(*ref))
        __NewList(0, ref);
    while (*status == kPackOk) {
        void* member = nullptr;
        ObjectOperationEx(&member, kOpUnpack, status, seq);
        if (member == nullptr)
            break;
        // A list head or a linked element cannot become a member; only a corrupt stream yields one.
        if (IsListHead(member)) {
            DisposeList(&member);
            *status = kPackCorrupt;
            break;
        }
        if (InList(member)) {
            *status = kPackCorrupt;
            break;
        }
        Into(member, *ref);
    }
}

void StringObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (operation == kOpDispose) {
        auto s = static_cast<pString>(*ref);
        DeleteString(&s);
        *ref = nullptr;
        return;
    }
    if (!ProceedWithObject(operation, status))
        return;
    auto s = static_cast<pString>(*ref);
    if (operation == kOpUnpack) {
        s = nullptr;
        StringContents(&s, operation, static_cast<pByteSeq>(argument), status);
        if (s != nullptr)
            *ref = s;
        return;
    }
    StringContents(&s, operation, static_cast<pByteSeq>(argument), status);
}

void OctetStringObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (ProceedWithObject(operation, status))
        RawContents(ref, vOctetString, kOctetStringPackSize, operation, static_cast<pByteSeq>(argument),
                    status);
}
