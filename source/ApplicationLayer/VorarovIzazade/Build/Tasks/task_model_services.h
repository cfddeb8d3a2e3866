#pragma once
// The task model as the open interface asks for it.

// Registers the controllers' task model with the open interface (module set-up).
void RegisterTaskModelWithOpenInterface();
