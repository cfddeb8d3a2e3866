#include "runtime/base/hw_types.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/pstring.h"
#include "runtime/base/string_convert.h"

namespace {

struct KindRow {
    const char* kindName;
    const char* typeName;
    uint32_t typeId; // 0: none
    uint32_t index;
    bool output;
    uint32_t sizeCode; // 0: none
};

constexpr KindRow kRows[] = {
    {"Bool_In", "BoolIO", 200007, 0, false, 4},   {"Bool_Out", "BoolIO", 200007, 0, true, 4},
    {"Int_In", "DintIO", 200008, 1, false, 4},    {"Int_Out", "DintIO", 200008, 1, true, 4},
    {"Real_In", "RealIO", 200009, 2, false, 9},   {"Real_Out", "RealIO", 200009, 2, true, 9},
    {"Status", "HwStatus", 200011, 3, false, 7},  {"Task", "task", 0, 0, false, 0},
    {"Dword_In", "DwordIO", 200010, 4, false, 4}, {"Dword_Out", "DwordIO", 200010, 4, true, 4},
};
constexpr KindRow kUndefined{"Undef", "undef", 0, 0, false, 0};
constexpr int32_t kRowCount = sizeof kRows / sizeof kRows[0];

const KindRow& Row(int32_t code) {
    return code >= 0 && code < kRowCount ? kRows[code] : kUndefined;
}

// The kinds that carry channel data: every row but the task.
bool HasData(int32_t code) {
    return Row(code).typeId != 0;
}

} // namespace

uint32_t HWDataTypeId(int32_t code) {
    if (!HasData(code)) {
        Assertion(false, "Undefined hardware datatype !");
        return 200000;
    }
    return Row(code).typeId;
}

uint32_t HWDataTypeIndex(int32_t code) {
    if (!HasData(code)) {
        Assert(false);
        return 0;
    }
    return Row(code).index;
}

uint32_t HWDataTypeSizeCode(int32_t code) {
    if (!HasData(code)) {
        Assertion(false, "A new datatype has been declared, define it in code!");
        return 0;
    }
    return Row(code).sizeCode;
}

void HWChannelKindName(int32_t code, CountedString* name) {
    TextToString(Row(code).kindName, name);
}

void HWDataTypeName(int32_t code, CountedString* name) {
    TextToString(Row(code).typeName, name);
}

bool HWIsOutput(int32_t code) {
    return Row(code).output;
}
