#include "source/DataLayer/AppObjects/POU/Base/reservable.h"

Reservable::~Reservable() = default;
