// Throughput of the type documents: structured data types and function-block types (parameters,
// variables, an instance, Structured Text) written to documents and read back into fresh types, each
// beside the XML parser alone on the same documents (validating and serialising), in one process; run
// by hand.
//   oi_type_document_benchmark [types]

#include "platform/xml/xml.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Rate(size_t bytes, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds;
}

const char* Ident(const std::string& text) {
    static char id[kIdentLength];
    TextToIdent(id, text.c_str());
    return id;
}

StructType* MakeType(int index) {
    auto* type = new StructType(Ident("Recipe" + std::to_string(index)));
    static const char* const kinds[] = {"real", "dint", "bool", "string", "time", "int", "real", "dword"};
    for (int c = 0; c < 8; ++c) {
        auto* component = new StructComponent(Ident("Value" + std::to_string(c)));
        component->SetTypeNameIdent(Ident(kinds[c]));
        component->SetValueText(c % 2 == 0 ? "0" : "");
        SuperStr text = nullptr;
        CStringToSuperString(CString("Set point <limit> & tolerance"), &text);
        component->SetDescription(text);
        type->AppendComponent(component);
    }
    return type;
}

SuperStr Text(const char* text) {
    SuperStr result = nullptr;
    CStringToSuperString(CString(text), &result);
    return result;
}

// Four parameters, four variables, an instance of the previous type and a block of Structured Text.
FBType* MakeBlockType(int index, FBType* previous) {
    auto* type = new FBType(Ident("Loop" + std::to_string(index)));
    static const char* const kinds[] = {"real", "dint", "bool", "time"};
    for (int p = 0; p < 4; ++p) {
        auto* parameter = new Parameter(Ident("In" + std::to_string(p)));
        parameter->SetTypeNameIdent(Ident(kinds[p]));
        parameter->SetDirection(p % 2);
        parameter->SetDescription(Text("Input <scaled> & limited"));
        type->AppendParameter(parameter);
        auto* variable = new UserDefVar(Ident("State" + std::to_string(p)));
        variable->SetTypeNameIdent(Ident(kinds[p]));
        variable->SetValueText(p % 2 == 0 ? "0" : "");
        type->AppendVariable(variable);
    }
    if (previous != nullptr) {
        auto* inner = new FBInst(Ident("Inner"));
        inner->SetType(previous);
        inner->SetTypeNameIdent(previous->OwnIdent());
        type->AppendFBInst(inner);
    }
    type->AppendCodeBlock(
        new StructuredTextType(Ident("Main"), Text("IF In2 THEN\r\n  State0 := In0 * 2.0;\r\nEND_IF;")));
    type->SetDescription(Text("A control loop"));
    return type;
}

// The parser alone on the documents: loaded with validation (MB/s), then serialised (MB/s).
std::pair<double, double> ParserRates(const std::vector<std::string>& documents, size_t bytes, int& failed) {
    auto start = Clock::now();
    std::vector<std::unique_ptr<platform::xml::Document>> parsed;
    for (const std::string& text : documents) {
        auto document = std::make_unique<platform::xml::Document>();
        document->SetSchemas(XMLSchemaHandler::Instance().GetSchemaCache());
        document->SetValidateOnParse(true);
        if (!document->LoadXml(text))
            ++failed;
        parsed.push_back(std::move(document));
    }
    const double parse = Rate(bytes, start);
    start = Clock::now();
    size_t serialised = 0;
    for (const auto& document : parsed)
        serialised += document->DocumentElement().Xml().size();
    return {parse, Rate(serialised, start)};
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    InitHeap();
    InitStrings();
    InitSuperStrings();
    InitPOUModelObjects();
    InitXmlParserCheck();
    RegisterScannersWithModel();

    OpenIF scope(false);
    OIComponent component(&scope);
    TypeDefs container(nullptr);
    std::vector<std::unique_ptr<StructType>> types;
    for (int i = 0; i < count; ++i)
        types.emplace_back(MakeType(i));

    auto start = Clock::now();
    std::vector<std::string> documents;
    size_t bytes = 0;
    for (const auto& type : types) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        WriteDataType(writer, component, *type, true);
        documents.push_back(writer.GetText());
        bytes += documents.back().size();
    }
    const double write = Rate(bytes, start);

    start = Clock::now();
    int failed = 0;
    for (size_t i = 0; i < documents.size(); ++i) {
        auto fresh = std::make_unique<StructType>(Ident("Recipe" + std::to_string(i)));
        OIComponent reader(&scope);
        if (FAILED(ReadDataTypeDocument(reader, CString(documents[i].c_str()), *fresh, container)))
            ++failed;
    }
    const double read = Rate(bytes, start);

    const auto [parse, serialise] = ParserRates(documents, bytes, failed);

    std::vector<std::unique_ptr<FBType>> blocks;
    for (int i = 0; i < count; ++i)
        blocks.emplace_back(MakeBlockType(i, i > 0 ? blocks.back().get() : nullptr));
    start = Clock::now();
    std::vector<std::string> blockDocuments;
    size_t blockBytes = 0;
    for (const auto& type : blocks) {
        XMLTextWriter writer;
        writer.SetIndent(true);
        WriteFunctionBlockType(writer, component, *type, true, CString(), -1);
        blockDocuments.push_back(writer.GetText());
        blockBytes += blockDocuments.back().size();
    }
    const double blockWrite = Rate(blockBytes, start);

    start = Clock::now();
    for (size_t i = 0; i < blockDocuments.size(); ++i) {
        auto fresh = std::make_unique<FBType>(Ident("Loop" + std::to_string(i)));
        OIComponent reader(&scope);
        MessageBucket bucket;
        if (FAILED(ReadFunctionBlockTypeDocument(reader, *fresh, CString(blockDocuments[i].c_str()), bucket)))
            ++failed;
    }
    const double blockRead = Rate(blockBytes, start);
    const auto [blockParse, blockSerialise] = ParserRates(blockDocuments, blockBytes, failed);
    // Instances name the previous type: the holders go first.
    while (!blocks.empty())
        blocks.pop_back();

    std::printf("%d data types, %.1f MB of documents%s\n", count,
                static_cast<double>(bytes) / (1024.0 * 1024.0), failed != 0 ? " (SOME FAILED)" : "");
    std::printf("model -> document   %8.1f MB/s  (%.2f x the parser's serialisation, %.1f MB/s)\n", write,
                write / serialise, serialise);
    std::printf("document -> model   %8.1f MB/s  (%.2f x the parser's validating load, %.1f MB/s)\n", read,
                read / parse, parse);
    std::printf("%d function-block types, %.1f MB of documents\n", count,
                static_cast<double>(blockBytes) / (1024.0 * 1024.0));
    std::printf("model -> document   %8.1f MB/s  (%.2f x the parser's serialisation, %.1f MB/s)\n",
                blockWrite, blockWrite / blockSerialise, blockSerialise);
    std::printf("document -> model   %8.1f MB/s  (%.2f x the parser's validating load, %.1f MB/s)\n",
                blockRead, blockRead / blockParse, blockParse);
    return failed != 0 ? 1 : 0;
}
