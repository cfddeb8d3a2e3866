#include "source/DataLayer/cc_objects/Safety/safety_object_operations.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/hw_address.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/files/pack_stream_objects.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/cc_objects/Safety/f_parameters.h"
#include "source/DataLayer/cc_objects/Safety/scio_host_info.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int32_t kSafetyRecordDelete = 21;
// Streams from this format on carry the application's SIL.
constexpr uint32_t kFirstFormatWithSIL = 7471;
constexpr uint32_t kBlobHeaderSize = offsetof(HWFParameterBlob, bytes);
// Length byte and 32 characters; the terminator stays.
constexpr uint8_t kLongestHostIdentifier = 32;

bool PacksContents(int32_t operation, const uint32_t* status) {
    return (operation == kOpPack || operation == kOpUnpack) && *status == kPackOk;
}

void PackBlobContents(void** ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    const uint32_t length = operation == kOpPack ? static_cast<HWFParameterBlob*>(*ref)->length : 0;
    PackUnpackSizedObject(ref, false, kBlobHeaderSize, length, 1, operation, seq, status);
    if (*status != kPackOk || *ref == nullptr || *ref == UnpackPlaceholder())
        return;
    auto* blob = static_cast<HWFParameterBlob*>(*ref);
    for (uint32_t i = 0; i < blob->length && *status == kPackOk; ++i)
        PackUnpackByte(&blob->bytes[i], operation, seq, status);
}

// Only a block, or none, may stand where the record's block goes.
void CheckBlobCode(pByteSeq seq, uint32_t* status) {
    uint8_t code = 0;
    if (!PackStreamPeek(seq, &code, 1))
        *status = kPackTruncated;
    else if (code != 0 && code != PackCodeOfType(vHWFParameterBlob))
        *status = kPackCorrupt;
}

void PackHostContents(HWSCIOHostInfo* record, int32_t operation, pByteSeq seq, uint32_t* status) {
    if (operation == kOpUnpack)
        CheckBlobCode(seq, status);
    PackUnpackObjectRef(reinterpret_cast<void**>(&record->fParameterBlob), operation, seq, status);
    record->address->Pack(operation, &seq, status);
    if (operation == kOpUnpack && *status == kPackOk) {
        // The identifier's buffer takes 32 characters; a longer one is no record of ours.
        uint8_t length = 0;
        if (!PackStreamPeek(seq, &length, 1))
            *status = kPackTruncated;
        else if (length > kLongestHostIdentifier)
            *status = kPackCorrupt;
    }
    PackUnpackShortString(record->hostIdentifier, operation, seq, status);
    if (*status == kPackOk && GetByteSeqVersion(seq) >= kFirstFormatWithSIL)
        PackUnpackByte(&record->applicationSIL, operation, seq, status);
    for (uint16_t& word : record->words)
        PackUnpackWord(&word, operation, seq, status);
}

} // namespace

void HWFParameterBlobObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (operation == kOpInitialise) {
        const uint32_t length = argument != nullptr ? *static_cast<const uint32_t*>(argument) : 0;
        auto* blob = static_cast<HWFParameterBlob*>(*ref);
        if (length > 0xFFFF) {
            *status = kPackCorrupt;
            blob->length = 0;
            return;
        }
        blob->length = static_cast<uint16_t>(length);
        std::memset(blob->bytes, 0, length);
        return;
    }
    if (operation == kSafetyRecordDelete || operation == kOpDispose) {
        auto* blob = static_cast<HWFParameterBlob*>(*ref);
        DeleteHWFParameterBlob(&blob);
        *ref = nullptr;
        return;
    }
    if (PacksContents(operation, status))
        PackBlobContents(ref, operation, static_cast<pByteSeq>(argument), status);
}

void HWSCIOHostInfoObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (operation == kOpInitialise) {
        InitHWSCIOHostInfo(static_cast<HWSCIOHostInfo*>(*ref));
        return;
    }
    // Disposing takes the same path as deleting: the record goes with its block and address.
    if (operation == kSafetyRecordDelete || operation == kOpDispose) {
        auto* record = static_cast<HWSCIOHostInfo*>(*ref);
        DeleteHWSCIOHostInfo(&record);
        *ref = nullptr;
        return;
    }
    if (!PacksContents(operation, status))
        return;
    auto seq = static_cast<pByteSeq>(argument);
    UnpackObjectRef(ref, false, operation, seq, status);
    if (*status != kPackOk || *ref == nullptr || *ref == UnpackPlaceholder())
        return;
    PackHostContents(static_cast<HWSCIOHostInfo*>(*ref), operation, seq, status);
}

void InitSafetyObjectOperations() {
    ElementSizeTable[vHWSCIOHostInfo] = sizeof(HWSCIOHostInfo);
    ElementSizeTable[vHWFParameterBlob] = kBlobHeaderSize;
    SetObjectOperationHandler(vHWFParameterBlob, HWFParameterBlobObjectOperation);
    SetObjectOperationHandler(vHWSCIOHostInfo, HWSCIOHostInfoObjectOperation);
}
