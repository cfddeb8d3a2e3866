#pragma once
// The writers of the library and hardware-library documents, by kind of unit. The container's module
// registers its writer at start-up; the write visitor refuses to write a kind without one, so that
// nothing is reported stored that was not.

#include <memory>

class FileOrganizationUnit;

namespace TavSourceCodeStorage {

class FOUWriter;
enum class ContainerKind;

// omitLists: the container's unit lists are left to the central storage's listing.
using ContainerWriterMaker = std::unique_ptr<FOUWriter> (*)(FileOrganizationUnit* unit, bool omitLists);

// Null takes the kind's writer away again.
void RegisterContainerWriter(ContainerKind kind, ContainerWriterMaker maker);
// Null when none is registered.
ContainerWriterMaker FindContainerWriter(ContainerKind kind);

} // namespace TavSourceCodeStorage
