#include "source/DataLayer/AppObjects/POU/Parameters/parameter_trace.h"

namespace {

int32_t gModelTraceLevel = 0;

} // namespace

int32_t ModelTraceLevel() {
    return gModelTraceLevel;
}

void SetModelTraceLevel(int32_t level) {
    gModelTraceLevel = level;
}
