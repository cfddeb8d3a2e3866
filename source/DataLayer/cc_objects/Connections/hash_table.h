#pragma once
// The name-keyed hash table lives in the lower library, which the hardware interface's records share.
#include "source/DataLayer/cc_objects/Base/hash_table.h"
