#pragma once
// Session-log lines of a component: "[component/sub-component] text" after the level's prefix.

#include <cstdint>

// Level 0 information, 1 warning, 2 error. The formatted text is cut at 512 characters.
void LogComponentMessage(int32_t level, const char* component, const char* subComponent, const char* format,
                         ...) __attribute__((format(printf, 4, 5)));
