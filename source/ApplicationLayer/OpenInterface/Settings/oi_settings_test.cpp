#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_commands.h"

#include <gtest/gtest.h>
