#include "source/DataLayer/AppObjects/POU/Base/model_text_writer.h"

namespace {

IModelTextWriter* gModelTextWriter = nullptr;

} // namespace

void SetModelTextWriter(IModelTextWriter* writer) {
    gModelTextWriter = writer;
}

IModelTextWriter* GetModelTextWriter() {
    return gModelTextWriter;
}
