#pragma once
// What the compile, build and download steps work out for a type, kept beside the type in a
// companion object of a class tree parallel to the types. The model creates a companion on first use,
// caches it in the type and deletes it with the type; it writes only the defaults. Companions are
// ordinary objects, not heap elements.

#include <cstdint>
#include <set>
#include <vector>

class POUType;

class ObjTypeCompilerData {
public:
    virtual ~ObjTypeCompilerData() = default;

    uint16_t instanceSize = 0; // 32-bit words of one instance's data
    uint8_t errorFlag = 0;
    uint8_t warningFlag = 0;
    uint8_t flag = 0;
    uint32_t compileStamps[2] = {0, 0}; // type change count at the last compile
    uint32_t copiedValue = 0;
    uint32_t interfaceSignature = 0;

protected:
    ObjTypeCompilerData() = default;
};

class DataTypeCompilerData : public ObjTypeCompilerData {};
class SimpleTypeCompilerData : public DataTypeCompilerData {};

class StructTypeCompilerData : public DataTypeCompilerData {
public:
    void* layoutHandle = nullptr; // the structure's layout in the PC-side runtime
    uint8_t layoutFlag = 0;
    uint32_t value = 0;
    uint8_t flag2 = 0;
};

class POUTypeCompilerData : public ObjTypeCompilerData {
public:
    explicit POUTypeCompilerData(POUType*) {}
    ~POUTypeCompilerData() override;

    virtual uint16_t GetRootWord() const { return 0; }
    virtual void SetRootWord(uint16_t) {}
    virtual uint16_t GetPOUWord() const { return pouWord; }
    virtual uint16_t SetPOUWord(uint16_t word) { return pouWord = word; }
    virtual void* FirstCodeItem() const;
    virtual void* LastCodeItem() const;

    // Drops what the compiled code left: the runtime definition, the code items, the POU word.
    void ReleaseCompiledCode();

    uint32_t compileValue = 0;
    uint8_t layoutFlag = 0;
    uint16_t pouWord = 0;
    uint16_t subtreeSize = 0;
    uint16_t typeNumber = 0;
    void* runtimeDefinition = nullptr; // counted reference held by the PC-side runtime
    uint16_t runtimeNumber = 0;
    void* codeItems = nullptr; // heap list, created on the first append
    uint16_t codeItemCount = 0;
    uint8_t codeItemFlag = 0;
    uint32_t values[5] = {0, 0, 0, 0, 0};
    uint16_t retainAssociation = 0xFFFF;
    uint8_t retainFlags[2] = {0, 0};
    std::set<int32_t> numbers;
};

class FBTypeCompilerData : public POUTypeCompilerData {
public:
    using POUTypeCompilerData::POUTypeCompilerData;
};
class ProgTypeCompilerData : public FBTypeCompilerData {
public:
    using FBTypeCompilerData::FBTypeCompilerData;
};
class SingleProgTypeCompilerData : public ProgTypeCompilerData {
public:
    using ProgTypeCompilerData::ProgTypeCompilerData;
};
class ModTypeCompilerData : public POUTypeCompilerData {
public:
    using POUTypeCompilerData::POUTypeCompilerData;
};
class SingleModTypeCompilerData : public ModTypeCompilerData {
public:
    using ModTypeCompilerData::ModTypeCompilerData;
};
class ReusableModTypeCompilerData : public ModTypeCompilerData {
public:
    using ModTypeCompilerData::ModTypeCompilerData;
};

class RootModTypeCompilerData : public SingleModTypeCompilerData {
public:
    using SingleModTypeCompilerData::SingleModTypeCompilerData;
    uint16_t GetRootWord() const override { return rootWord; }
    void SetRootWord(uint16_t word) override { rootWord = word; }

    uint16_t rootWord = 0;
    // The download step's records, each with a 16-bit key and entries that carry a flag byte.
    struct RootTableEntry {
        uint8_t flag = 0;
        uint32_t value = 0;
    };
    struct RootTableRecord {
        uint16_t key = 0;
        std::vector<RootTableEntry> entries;
    };
    std::vector<RootTableRecord> rootTable;
};
