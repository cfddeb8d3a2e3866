#include "source/DataLayer/CtrlObjects/ModApplic/Services/system_operation_error.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"

#include <atomic>

namespace {

// The distribution evaluates on its own thread.
std::atomic<bool> gSystemOperationError{false};

} // namespace

bool RecordSystemOperationError() {
    if (!IsAutomationCallActive())
        return false;
    gSystemOperationError = true;
    return true;
}

void ClearSystemOperationError() {
    gSystemOperationError = false;
}

bool HasSystemOperationError() {
    return gSystemOperationError;
}
