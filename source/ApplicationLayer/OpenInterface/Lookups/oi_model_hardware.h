#pragma once
// The open interface's hardware questions answered by the hardware configuration model, the project's
// hardware libraries and the controllers' access-variable tables.

// Registers the answers (at the open interface's module set-up).
void RegisterOIModelHardware();
