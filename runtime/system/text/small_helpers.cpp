#include "runtime/system/text/small_helpers.h"

#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/string_edit.h"
#include "runtime/system/objects/object_operation.h"

#include <cstring>

namespace {

ConfigFileReader* gConfigReader = nullptr;
IdentificationRecord gIdentification{};
ProductDisplayNameSource gProductName = nullptr;
pString gProductNameBuffer = nullptr;

bool IsLineEnd(int c) {
    return c == '\n' || c == '\r';
}

bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}

} // namespace

void SetConfigFileReader(ConfigFileReader* reader) {
    NoteHookSlot("SetConfigFileReader", reader != nullptr);
    gConfigReader = reader;
}

ConfigFileReader* GetConfigFileReader() {
    return gConfigReader;
}

IdentificationRecord& GetIdentificationRecord() {
    return gIdentification;
}

void InitIdentification() {
    IdentificationRecord& record = gIdentification;
    std::memcpy(record.vendor, "Orvane  ", sizeof record.vendor);
    std::memset(record.texts, ' ', sizeof record.texts);
    record.value64 = 0;
    record.value32 = 0;
    record.value16 = 0;
    record.value32b = 0;
    SetObjectOperationHandler(vIdent, IdentObjectOperation);
}

void ReadConfigIdentifier(char* id) {
    std::memset(id, ' ', kIdentLength);
    FILE* stream = gConfigReader != nullptr ? gConfigReader->ConfigFileStream() : nullptr;
    if (stream == nullptr)
        return;
    int c;
    do
        c = std::getc(stream);
    while (IsBlank(c) || IsLineEnd(c));
    if (c == EOF)
        return;
    const bool quoted = c == '\'';
    for (int32_t n = 0; n < kIdentLength;) {
        id[n++] = static_cast<char>(c);
        if (quoted && n > 1 && c == '\'')
            return;
        c = std::getc(stream);
        if (c == EOF)
            return;
        if (IsLineEnd(c)) {
            // The line belongs to the reader's line handling.
            std::ungetc(c, stream);
            return;
        }
        if (!quoted && IsBlank(c))
            return;
    }
}

void IdentObjectOperation(void** ref, int32_t operation, uint32_t* result, void* flag) {
    if (ref == nullptr || *ref == nullptr)
        return;
    switch (operation) {
    case kIdentOpFree:
        FreeElem(ref);
        break;
    case kIdentOpCopy:
        if (result != nullptr)
            *result = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NewIdent(static_cast<char*>(*ref))));
        break;
    case kIdentOpClearFlag:
        if (flag != nullptr)
            *static_cast<uint8_t*>(flag) = 0;
        break;
    default:
        break;
    }
}

void SetProductDisplayNameSource(ProductDisplayNameSource source) {
    NoteHookSlot("SetProductDisplayNameSource", source != nullptr);
    gProductName = source;
}

pString InitProductNameString() {
    DeleteString(&gProductNameBuffer);
    gProductNameBuffer = __NewString(0, kProductNameMaximum);
    return gProductNameBuffer;
}

pString GetProductNameString() {
    if (gProductNameBuffer == nullptr)
        InitProductNameString();
    ClearString(gProductNameBuffer);
    if (const char* name = gProductName != nullptr ? gProductName() : nullptr)
        AddTextToStr(gProductNameBuffer, name);
    return gProductNameBuffer;
}
