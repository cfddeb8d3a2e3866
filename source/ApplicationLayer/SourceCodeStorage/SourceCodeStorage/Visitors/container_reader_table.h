#pragma once
// The readers of the container documents, by kind of unit. Each container's module registers its
// reader at start-up; the read visitor takes them from here, so that a kind whose reader is not
// registered is left with the empty unit the project reader made.

#include <memory>

class FileOrganizationUnit;

namespace TavSourceCodeStorage {

class FOUReader;

enum class ContainerKind { Library, HWLibrary, Application, Controller, Count };

using ContainerReaderMaker = std::unique_ptr<FOUReader> (*)(FileOrganizationUnit* unit);

// Null takes the kind's reader away again.
void RegisterContainerReader(ContainerKind kind, ContainerReaderMaker maker);
// Null when none is registered.
ContainerReaderMaker FindContainerReader(ContainerKind kind);

} // namespace TavSourceCodeStorage
