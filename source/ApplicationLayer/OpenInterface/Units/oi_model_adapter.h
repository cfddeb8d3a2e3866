#pragma once
// The project model as the open interface meets it: the loaded project, its units, their protection
// and reservation parts and the look-ups of applications, controllers and types, answered from the
// real model.

class OIProjectModel;

// The one adapter over the real project model.
OIProjectModel& ProjectModelForOpenInterface();
// Registers it with the open interface (start-up).
void RegisterOIProjectModel();
