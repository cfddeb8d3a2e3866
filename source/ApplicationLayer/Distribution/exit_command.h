#pragma once
// The exit command of the distribution: the one way the program ends in order.

// Takes the system offline, closes the graphics engine's windows and ends the program through the
// application shell's orderly exit. Does not return.
[[noreturn]] void ExitCommand();

// The application shell's orderly exit (shut-down of every module, then the process ends), which the
// shell registers at start-up. Without one, or should it return, the process ends through FatalExit
// with exit code 0.
using OrderlyExitProcedure = void (*)();
void SetOrderlyExitProcedure(OrderlyExitProcedure procedure);
