#pragma once
// The objects a controller's configuration holds for the build and the linker, as the project model
// makes and releases them.

// Registers their creation and release with the project model, and their release with the controller
// configuration object (module set-up).
void RegisterControllerObjectsWithProjectModel();
