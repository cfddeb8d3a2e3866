#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/user_context.h"

namespace {
uint32_t gPermissionBits = 0xFFFFFFFFu;
} // namespace

uint32_t UserPermissionBits() {
    return gPermissionBits;
}

void SetUserPermissionBits(uint32_t bits) {
    gPermissionBits = bits;
}
