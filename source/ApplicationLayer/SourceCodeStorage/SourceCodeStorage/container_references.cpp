#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/container_references.h"

#include "runtime/base/ident.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_xml_translator.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/document_values.h"

namespace TavSourceCodeStorage {

void WriteConnectedLibraryList(XMLTextWriter& writer, const UnitReferenceList& libraries) {
    writer.StartElement("ConnectedLibraries");
    for (const FOUProperties& library : libraries) {
        writer.StartElement("ConnectedLibrary");
        writer.AddAttribute("Name", library.Name.str());
        WriteVersionAttributes(writer, library.Version);
        writer.AddAttribute("Guid", GuidTextOrEmpty(library.Guid).str());
        writer.AddAttribute("FilePath", library.FilePath.str());
        writer.EndElement();
    }
    writer.EndElement();
}

bool ReadConnectedLibraryList(const XMLNode& element, UnitReferenceList& libraries) {
    if (!element)
        return false;
    libraries.clear();
    bool complete = true;
    for (const XMLNode& child : ElementChildren(element))
        complete = ReadUnitReference(child, libraries.emplace_back()) && complete;
    return complete;
}

void WriteTypeReferenceList(XMLTextWriter& writer, SourceBlockList list,
                            const TypeReferenceList& references) {
    writer.StartElement(SourceBlockListElement(list));
    for (const TypeReference& reference : references) {
        writer.StartElement(SourceBlockRefElement(list));
        CString name;
        IdentToCString(reference.Name, name);
        name.TrimRight();
        writer.AddAttribute("Name", (name + "." + SourceBlockExtension(list)).str());
        writer.AddAttributeGuid("Guid", reference.Guid);
        writer.EndElement();
    }
    writer.EndElement();
}

bool ReadTypeReferenceList(const XMLNode& element, TypeReferenceList& references) {
    if (!element)
        return false;
    references.clear();
    bool complete = true;
    for (const XMLNode& child : ElementChildren(element)) {
        TypeReference& reference = references.emplace_back();
        CString name;
        complete = ReadTextAttribute(child, "Name", name) && complete;
        const int dot = name.ReverseFind('.');
        if (dot >= 0)
            name = name.Left(dot);
        CStringToIdent(name, reference.Name);
        complete = ReadGuidAttribute(child, "Guid", reference.Guid) && complete;
    }
    return complete;
}

} // namespace TavSourceCodeStorage
