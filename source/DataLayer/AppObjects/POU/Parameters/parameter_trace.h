#pragma once
// The model's trace level: a maintenance switch whose values turn on single diagnostic lines of the
// model in the session log (67 the silent checks, 81910 the unmatched parameter connections).

#include <cstdint>

int32_t ModelTraceLevel();
void SetModelTraceLevel(int32_t level);
