#pragma once
// The flag of a failed system operation (an analysis or a system reservation of the distribution):
// while an automation call is active the failure is recorded here instead of shown, so that the call
// can report it to its client.

// Recorded only while an automation call is active; true when it was recorded (the caller then shows
// nothing).
bool RecordSystemOperationError();
void ClearSystemOperationError();
bool HasSystemOperationError();
