#pragma once
// The project model's answers to the object operations, instance paths and editing locks of the POU
// and type model: active units, root modules, units by name, protection, reservation and the
// project's state. Registered at module set-up.

void RegisterModelUnitContext();
