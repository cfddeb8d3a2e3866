#pragma once
// Module initialisation and shut-down: every module's routines, called in one fixed order.

#include <cstdint>
#include <string_view>
#include <vector>

// Once during start-up, after the session-log banner: each module's initialisation routine, once, in
// order. A routine that meets a fatal condition ends the process itself.
void InitAllModules();

// Once at the orderly exit, with phase 3: each module's shut-down routine, in order, given the phase.
// Phases 0 and 1 are the reset phases some modules also handle.
void ShutdownAllModules(int32_t phase);

// The routines of both in the order they are called, by the names the order table gives them (a step
// the table does not list on its own carries its module's routine name).
std::vector<std::string_view> InitOrderNames();
std::vector<std::string_view> ShutdownOrderNames();
