#pragma once
// Module set-up of the object XML translation and its process-wide switch "Optimize Refresh".

#include <cstdint>

struct TimeValue;

// Proves that the XML parser works and registers the open-interface schema; without a working parser
// it tells the user and start-up goes on without the schema.
void InitXmlParserCheck();

// The switch "Optimize Refresh": the project explorer skips its periodic refresh while it is on. The
// time stamp is taken at every change.
bool IsOptimizeRefresh();
void SetOptimizeRefresh(bool on);
const TimeValue* GetOptimizeRefreshTime();
