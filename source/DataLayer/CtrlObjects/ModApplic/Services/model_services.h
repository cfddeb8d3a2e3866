#pragma once
// The project model's answers to the POU and type model: the units that hold types and the
// init-value collections of single types. Registered at module set-up.

// Registers the unit services and the init-value services with the POU and type model.
void RegisterProjectModelServices();
// Puts the POU and type model's built-in answers back, for a model without a project behind it.
void UnregisterProjectModelServices();
