#include "source/DataLayer/cc_objects/Safety/scio_host_info.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/hw_address.h"
#include "source/DataLayer/cc_objects/Safety/f_parameters.h"

#include <cstring>

static_assert(sizeof(void*) != 4 || sizeof(HWSCIOHostInfo) == 56, "the host record's layout is fixed");

uint32_t HWSCIOHostInfoSize() {
    return 56;
}

void InitHWSCIOHostInfo(HWSCIOHostInfo* record) {
    record->fParameterBlob = nullptr;
    record->address = new CHWAddress();
    std::memset(record->hostIdentifier, 0, sizeof record->hostIdentifier);
    record->applicationSIL = 0;
    std::memset(record->words, 0, sizeof record->words);
}

HWSCIOHostInfo* NewHWSCIOHostInfo(HWFParameterBlob* blob) {
    auto* record = static_cast<HWSCIOHostInfo*>(NewElemQuiet(0, sizeof(HWSCIOHostInfo), 0, vHWSCIOHostInfo));
    if (record == nullptr)
        return nullptr;
    InitHWSCIOHostInfo(record);
    record->fParameterBlob = blob;
    return record;
}

HWSCIOHostInfo* CopyHWSCIOHostInfo(const HWSCIOHostInfo* record) {
    if (record == nullptr)
        return nullptr;
    HWFParameterBlob* blob = nullptr;
    if (record->fParameterBlob != nullptr) {
        blob = NewHWFParameterBlob(record->fParameterBlob->length);
        if (blob == nullptr)
            return nullptr;
        std::memcpy(blob->bytes, record->fParameterBlob->bytes, blob->length);
    }
    HWSCIOHostInfo* copy = NewHWSCIOHostInfo(blob);
    if (copy == nullptr) {
        DeleteHWFParameterBlob(&blob);
        return nullptr;
    }
    Assertion(copy->address != nullptr && record->address != nullptr, "CopyHWSCIOHostInfo: address missing");
    copy->address->Assign(*record->address);
    std::memcpy(copy->hostIdentifier, record->hostIdentifier, sizeof copy->hostIdentifier);
    copy->applicationSIL = record->applicationSIL;
    std::memcpy(copy->words, record->words, sizeof copy->words);
    return copy;
}

void DeleteHWSCIOHostInfo(HWSCIOHostInfo** record) {
    if (*record == nullptr)
        return;
    DeleteHWFParameterBlob(&(*record)->fParameterBlob);
    delete (*record)->address;
    (*record)->address = nullptr;
    FreeElem(record);
}
