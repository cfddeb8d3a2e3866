#pragma once
// The start-up dialog: the program's picture, shown while the program starts.

// true shows the dialog (the application object's construction, when no option is given); false closes
// it when it exists (the main body, once every module is initialised).
void StartupDialog(bool show);
