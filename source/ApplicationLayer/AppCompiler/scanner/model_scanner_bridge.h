#pragma once
// Hands the IEC scanners and their identifier check to the POU model, which reads declaration texts
// with them but may not link to the compiler.

// Creates the scanners when needed; part of the compiler's set-up.
void RegisterScannersWithModel();
