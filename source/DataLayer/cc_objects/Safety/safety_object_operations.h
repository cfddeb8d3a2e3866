#pragma once
// The generic object operations of the safety-I/O records: the F-parameter block and the host record
// are initialised, packed into the compiled configuration and unpacked from it, and deleted.

#include <cstdint>

void HWFParameterBlobObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument);
void HWSCIOHostInfoObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument);

// Module start: the record sizes and both handlers.
void InitSafetyObjectOperations();
