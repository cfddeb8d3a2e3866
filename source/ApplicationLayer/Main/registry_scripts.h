#pragma once
// The registry scripts the program carries (resources/registry/<number>.keys), built into the
// program; the list ends with a null text.

#include <cstdint>

struct RegistryScript {
    uint16_t id;
    const char* text;
};

extern const RegistryScript kRegistryScripts[];
