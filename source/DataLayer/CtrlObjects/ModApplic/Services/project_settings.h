#pragma once
// The settings of the project model that its own operations read.

// "ReadOnlyIfNotReserved" (default on): a unit may be changed only while the user holds its
// reservation.
bool ReadOnlyIfNotReserved();

// Module set-up: registers the settings with their defaults.
void DefineProjectModelSettings();
