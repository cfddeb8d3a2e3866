#pragma once
// The firmware function table of the PC-side runtime, as the model reads it to make the system
// function types: the runtime registers its table at its module set-up. Until then there is none.

#include <cstdint>
#include <vector>

struct FirmwareFunctionParameter {
    const char* name = nullptr; // null: the parameter is named by its type
    int32_t typeCode = 0;
    int32_t kind = 0; // 0 in, 1 out, 2 in_out
    bool byReference = false;
};

struct FirmwareFunctionEntry {
    bool valid = false;
    const char* name = nullptr;
    int32_t id = 0;
    const char* libraryName = nullptr; // 32 characters, blank-padded
    int32_t resultTypeCode = 0;
    uint8_t flagBytes[2] = {0, 0};
    bool external = false;
    bool visible[2] = {true, true};
    int32_t furtherValues[2] = {0, 0};
    std::vector<FirmwareFunctionParameter> parameters;
};

class IFirmwareFunctionTable {
public:
    virtual ~IFirmwareFunctionTable() = default;
    virtual int32_t Count() const = 0;
    virtual FirmwareFunctionEntry Entry(int32_t index) const = 0;
    // The firmware type number the download files give a function of that id.
    virtual int32_t FirmwareTypeNumber(int32_t id) const = 0;
};
void SetFirmwareFunctionTable(const IFirmwareFunctionTable* table);
const IFirmwareFunctionTable* GetFirmwareFunctionTable();
