#pragma once
// The companions of instances (see the type companions): where an instance was placed in its holder.

#include <cstdint>
#include <vector>

class ObjInstCompilerData {
public:
    virtual ~ObjInstCompilerData() = default;

protected:
    ObjInstCompilerData() = default;
};

class DataInstCompilerData : public ObjInstCompilerData {
public:
    // The data offset in its low 16 bits; -1 (two words of 0xFFFF) while not placed.
    int32_t placement = -1;
};
class VariableCompilerData : public DataInstCompilerData {};
class UserDefVarCompilerData : public VariableCompilerData {};
class SysGenVarCompilerData : public VariableCompilerData {};
class ParameterCompilerData : public VariableCompilerData {};
class StructComponentCompilerData : public VariableCompilerData {};

class POUInstCompilerData : public ObjInstCompilerData {
public:
    uint8_t flag = 0;
    // The POU offset in its low 16 bits: 0xFFFF while not assigned.
    int32_t placement = -1;
    uint32_t value = 0;
    uint16_t word = 0;
};
class FBInstCompilerData : public POUInstCompilerData {
public:
    ~FBInstCompilerData() override;
    uint32_t value2 = 0;
    std::vector<void*> records; // the POU compiler's records of the instance, owned
};
class ProgInstCompilerData : public FBInstCompilerData {};
class ModInstCompilerData : public POUInstCompilerData {
public:
    uint32_t values[2] = {0, 0};
};
