// Throughput of the type documents both ways: structured data types written to documents and read
// back into fresh types, beside the XML parser alone on the same documents (validating and
// serialising), in one process; run by hand.
//   oi_type_document_benchmark [types]

#include "platform/xml/xml.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_schema_handler.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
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

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    InitHeap();
    InitStrings();
    InitSuperStrings();
    InitPOUModelObjects();
    InitXmlParserCheck();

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

    // The parser alone: the same documents loaded with validation, and serialised again.
    start = Clock::now();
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
    const double serialise = Rate(serialised, start);

    std::printf("%d data types, %.1f MB of documents%s\n", count,
                static_cast<double>(bytes) / (1024.0 * 1024.0), failed != 0 ? " (SOME FAILED)" : "");
    std::printf("model -> document   %8.1f MB/s  (%.2f x the parser's serialisation, %.1f MB/s)\n", write,
                write / serialise, serialise);
    std::printf("document -> model   %8.1f MB/s  (%.2f x the parser's validating load, %.1f MB/s)\n", read,
                read / parse, parse);
    return failed != 0 ? 1 : 0;
}
