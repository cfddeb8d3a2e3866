#pragma once
// Module set-up of the project model: its services to the POU and type model, its object
// operations, its settings, the workspace unit and the project object.

void InitProjectModel();
