#pragma once
// The typed heap's settings. The heap lies below the system-variable store, so the system layer
// defines them on its behalf at module initialisation.

// Defines "HeapAlarmLimit" (integer, 95, 5..100). It is kept for the setup file and the settings
// dialog; nothing acts on its value.
void InitHeapSettings();
