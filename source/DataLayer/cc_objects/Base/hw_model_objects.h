#pragma once
// Module initialisation of the hardware model's heap records: the object-operation handlers of type
// identifiers, hardware attributes and signal acknowledge groups, through which they are packed and
// unpacked inside the compiled configuration.

void InitHWModelObjects();
