#pragma once
// Module set-up of the project model: its services to the POU and type model, its object
// operations, its settings and texts, the workspace unit, the project object and the system library.

#include <cstdint>

void InitProjectModel();
// Phase 3 deletes the system library and the project.
void ShutdownProjectModel(int32_t phase);
