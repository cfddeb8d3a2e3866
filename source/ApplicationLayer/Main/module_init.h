#pragma once
// Module initialisation and shut-down: every module's routines, called in one fixed order.

#include <cstdint>

// Once during start-up, after the session-log banner: each module's initialisation routine, once, in
// order. A routine that meets a fatal condition ends the process itself.
void InitAllModules();

// Once at the orderly exit, with phase 3: each module's shut-down routine, in order, given the phase.
// Phases 0 and 1 are the reset phases some modules also handle.
void ShutdownAllModules(int32_t phase);
