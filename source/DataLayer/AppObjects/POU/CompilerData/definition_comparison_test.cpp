#include "source/DataLayer/AppObjects/POU/CompilerData/definition_comparison.h"

#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/func_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unistd.h>

namespace {

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

class FakeDefinitions final : public IRuntimeDefinitionAccess, public IDefinitionFileReader {
public:
    FakeDefinitions() {
        SetRuntimeDefinitionAccess(this);
        SetDefinitionFileReader(this);
        char folder[] = "/tmp/tavrin_acof_XXXXXX";
        acof = mkdtemp(folder);
    }
    ~FakeDefinitions() override {
        SetRuntimeDefinitionAccess(nullptr);
        SetDefinitionFileReader(nullptr);
        remove((acof + "/Def.cadi").c_str());
        rmdir(acof.c_str());
    }
    DefinitionFigures GetFigures(const void*) override { return figures; }
    CString GetFileName(const void*) override { return "Def.cadi"; }
    CString GetAcofDirectory() override { return acof; }
    void ReadUInt16Fields(const CString&, int32_t record, const int32_t* fields, int32_t count,
                          uint16_t* values) override {
        ++reads;
        if (damaged || record != 1003 || count != 8 || fields[0] != 1400 || fields[7] != 1407)
            throw std::runtime_error("damaged definition file");
        for (int32_t i = 0; i < count; ++i)
            values[i] = file[i];
    }
    void PlaceFile() {
        FILE* stream = fopen((acof + "/Def.cadi").c_str(), "w");
        fclose(stream);
    }

    DefinitionFigures figures;
    uint16_t file[8] = {};
    bool damaged = false;
    int reads = 0;
    std::string acof;
};

class DefinitionComparison : public ::testing::Test {
protected:
    DefinitionComparison() : word_(Make<SimpleType>("w")), pair_(Make<SimpleType>("p")) {
        word_->GetCompilerData()->instanceSize = 1;
        pair_->GetCompilerData()->instanceSize = 2;
    }
    template <class Element> Element* Member(ObjType* type, bool used = true) {
        auto* element = new Element(Id("m"));
        element->SetType(type);
        if constexpr (std::is_base_of_v<SysGenVar, Element>)
            element->SetUsed(used);
        return element;
    }
    // Two parameter words, one external, three variable words, a used and an unused project variable.
    template <class Type> Ptr<Type> Filled(const char* name) {
        auto type = Make<Type>(name);
        type->AppendParameter(Member<Parameter>(pair_.get()));
        type->AppendExternalVariable(Member<UserDefVar>(word_.get()));
        type->AppendVariable(Member<UserDefVar>(pair_.get()));
        type->AppendVariable(Member<UserDefVar>(word_.get()));
        type->AppendProjGenVar(Member<ProjGenVar>(word_.get(), true));
        type->AppendProjGenVar(Member<ProjGenVar>(pair_.get(), false));
        return type;
    }

    Ptr<SimpleType> word_;
    Ptr<SimpleType> pair_;
    FakeDefinitions definitions;
};

TEST_F(DefinitionComparison, TheFiguresDependOnTheKindOfType) {
    const auto fb = Filled<FBType>("F");
    const auto module = Filled<ReusableModType>("M");
    const auto function = Filled<FuncType>("Fn");
    const auto single = Filled<SingleProgType>("P");
    // interface words, local words
    const DefinitionFigures f = ComputeDefinitionFigures(*fb);
    EXPECT_EQ(f.interfaceWords, 1u);
    EXPECT_EQ(f.localWords, 2u + 3u + 1u);
    const DefinitionFigures m = ComputeDefinitionFigures(*module);
    EXPECT_EQ(m.interfaceWords, 2u + 1u);
    EXPECT_EQ(m.localWords, 3u + 1u);
    // A function keeps no external variables or variables; its parameters count nowhere.
    const DefinitionFigures n = ComputeDefinitionFigures(*function);
    EXPECT_EQ(function->CountParameters(), 1);
    EXPECT_EQ(n.interfaceWords, 0u);
    EXPECT_EQ(n.localWords, 1u);
    const auto empty = Make<SingleProgType>("E");
    EXPECT_EQ(ComputeDefinitionFigures(*empty).interfaceWords, 2u);
    EXPECT_EQ(ComputeDefinitionFigures(*single).interfaceWords, 2u + 1u);
    EXPECT_EQ(SumStorageWords(nullptr), 0u);
}

TEST_F(DefinitionComparison, EveryFigureMustEqualTheDefinitions) {
    auto type = Filled<FBType>("F");
    auto* data = static_cast<POUTypeCompilerData*>(type->GetCompilerData());
    data->typeNumber = 9;
    data->subtreeSize = 4;
    int dummy = 0;
    EXPECT_FALSE(ComparePOUWithDefinition(nullptr, &dummy));
    EXPECT_FALSE(ComparePOUWithDefinition(type.get(), nullptr));
    definitions.figures = {1, 6, 0, 9, 4, 0};
    EXPECT_TRUE(ComparePOUWithDefinition(type.get(), &dummy));
    for (uint32_t DefinitionFigures::*field :
         {&DefinitionFigures::interfaceWords, &DefinitionFigures::localWords,
          &DefinitionFigures::subInstanceCount, &DefinitionFigures::runningNumber,
          &DefinitionFigures::subtreeSize, &DefinitionFigures::extensibleParameterWords}) {
        DefinitionFigures changed = {1, 6, 0, 9, 4, 0};
        changed.*field += 1;
        definitions.figures = changed;
        EXPECT_FALSE(ComparePOUWithDefinition(type.get(), &dummy));
    }
    EXPECT_EQ(definitions.reads, 0); // a type below SIL3 never reads a file
}

TEST_F(DefinitionComparison, ASil3TypeAlsoAgreesWithItsDefinitionFile) {
    auto type = Filled<FBType>("F");
    type->SetSILLevel(2);
    static_cast<POUTypeCompilerData*>(type->GetCompilerData())->typeNumber = 9;
    definitions.figures = {1, 6, 0, 9, 0, 0};
    int dummy = 0;
    EXPECT_TRUE(ComparePOUWithDefinition(type.get(), &dummy)); // no file: the figures decide
    EXPECT_EQ(definitions.reads, 0);

    definitions.PlaceFile();
    const uint16_t agreeing[8] = {1, 3, 0, 2, 1, 0, 0, 9}; // the local words spread over four fields
    std::copy(agreeing, agreeing + 8, definitions.file);
    EXPECT_TRUE(ComparePOUWithDefinition(type.get(), &dummy));
    definitions.file[5] = 1; // another sub-instance count
    EXPECT_FALSE(ComparePOUWithDefinition(type.get(), &dummy));
    definitions.file[5] = 0;
    definitions.damaged = true;
    EXPECT_FALSE(ComparePOUWithDefinition(type.get(), &dummy));
    SetDefinitionFileReader(nullptr);
    EXPECT_FALSE(ComparePOUWithDefinition(type.get(), &dummy));
}

} // namespace
