#pragma once
// The settings of the project model that its own operations read.

#include <cstdint>

// "ReadOnlyIfNotReserved" (default on): a unit may be changed only while the user holds its
// reservation.
bool ReadOnlyIfNotReserved();
// "EnableSelectiveOnline" (default on): only the controllers selected for online, and their
// applications, take part in online operations.
bool EnableSelectiveOnline();
// "OpenIFReadOnlyIfNotReserved" (default off): the open interface's form of the reservation rule.
bool OpenIFReadOnlyIfNotReserved();
// "MigrateInSeparateTransactions" (default on), "EnableReservation", "LogFOUOpError" (default on).
bool MigrateInSeparateTransactions();
bool EnableReservation();
bool LogFOUOpError();
// Trace levels of the open interface and of the source-code storage; 0 after start-up whatever the
// setup file says.
int32_t OpenIFDebugPrintout();

// Module set-up, in two steps at their places in the module's order: the folder lists, then the
// version and trace settings; DefineProjectModelSettings registers the rest.
void DefineProjectModelFolderSettings();
void DefineProjectModelTraceSettings();
void DefineProjectModelSettings();
void DefineProjectModelLogSetting();
