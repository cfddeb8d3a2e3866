#include "source/DataLayer/AppObjects/POU/Base/model_text_writer.h"



#include "platform/os/hook_ledger.h"

namespace {

IModelTextWriter* gModelTextWriter = nullptr;

} // namespace

void SetModelTextWriter(IModelTextWriter* writer) {
    NoteHookSlot("SetModelTextWriter", writer != nullptr);
    gModelTextWriter = writer;
}

IModelTextWriter* GetModelTextWriter() {
    return gModelTextWriter;
}
