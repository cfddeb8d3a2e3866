#pragma once
// The resources the program file carries (not the language texts, which live in the language
// resource library).

// Registers them with the resource registry; call once, before start-up.
void RegisterProgramResources();
