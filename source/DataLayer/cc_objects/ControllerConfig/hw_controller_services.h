#pragma once
// The hardware model's side of a controller in the project model: its configuration object, the
// objects released with it, and the hardware lists that follow its applications.

// Registered at the hardware model's module set-up; controllers made afterwards get configuration
// objects.
void RegisterHWControllerServices();
