#pragma once
// The project model's answers to the POU model's name resolution: look-ups from a unit, the
// project's units, the active program unit and its resolve counters.

// Registers them with the POU model; part of the project model's set-up.
void RegisterProjectResolveServices();
