#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block_services.h"



#include "platform/os/hook_ledger.h"

#include <cstring>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Without a compiler: a text has code when something other than white space and (* comments *) is
// left.
class NoCompiler final : public ICodeBlockCompilerServices {
public:
    CodeBlockCompiler* CreateCompiler(CodeBlockType&) override { return nullptr; }
    void OpenStatementCheckContext() override {}
    void CloseStatementCheckContext() override {}
    int32_t FirstCodeSymbol(int32_t, const CString& text) override {
        const char* p = text.GetString();
        while (*p != '\0') {
            if (IsBlank(*p)) {
                ++p;
            } else if (p[0] == '(' && p[1] == '*') {
                const char* end = std::strstr(p + 2, "*)");
                if (end == nullptr)
                    return kSymbolEndOfText;
                p = end + 2;
            } else {
                return kAnySymbol;
            }
        }
        return kSymbolEndOfText;
    }
    void DeleteStatementList(void*& code) override { code = nullptr; }
    void DeleteExpression(void*& code) override { code = nullptr; }
    ObjInst* CreateAttributesVariable(StructuredTextType&) override { return nullptr; }
    int32_t ExtendStructuredText(void*&, POUType*, ObjInst*) override { return 0; }

private:
    static constexpr int32_t kAnySymbol = 5;
};

class NoCodeGraphics final : public ICodeGraphicsRegistry {
public:
    void ReleaseStatementList(const void*) override {}
};

class NoSearchData final : public ICodeSearchData {
public:
    void WalkStatements(POUType*, void*) override {}
    void WalkExpression(POUType*, void*) override {}
    void WalkSequence(POUType*, SequenceListType&) override {}
    void AddDiagram(POUType*, void*) override {}
};

NoCompiler gNoCompiler;
NoCodeGraphics gNoGraphics;
NoSearchData gNoSearchData;

ICodeBlockCompilerServices* gCompiler = &gNoCompiler;
ICodeGraphicsRegistry* gGraphics = &gNoGraphics;
ICodeSearchData* gSearchData = &gNoSearchData;

} // namespace

void SetCodeBlockCompilerServices(ICodeBlockCompilerServices* services) {
    NoteHookSlot("SetCodeBlockCompilerServices", services != nullptr);
    gCompiler = services != nullptr ? services : &gNoCompiler;
}

ICodeBlockCompilerServices& CodeBlockCompilerServices() {
    return *gCompiler;
}

void SetCodeGraphicsRegistry(ICodeGraphicsRegistry* registry) {
    NoteHookSlot("SetCodeGraphicsRegistry", registry != nullptr);
    gGraphics = registry != nullptr ? registry : &gNoGraphics;
}

ICodeGraphicsRegistry& CodeGraphicsRegistry() {
    return *gGraphics;
}

void SetCodeSearchData(ICodeSearchData* searchData) {
    NoteHookSlot("SetCodeSearchData", searchData != nullptr);
    gSearchData = searchData != nullptr ? searchData : &gNoSearchData;
}

ICodeSearchData& CodeSearchData() {
    return *gSearchData;
}
