#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_writer_table.h"

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"

#include <array>

namespace TavSourceCodeStorage {

namespace {

std::array<ContainerWriterMaker, static_cast<size_t>(ContainerKind::Count)> gWriterMakers{};

} // namespace

void RegisterContainerWriter(ContainerKind kind, ContainerWriterMaker maker) {
    if (kind < ContainerKind::Count)
        gWriterMakers[static_cast<size_t>(kind)] = maker;
}

ContainerWriterMaker FindContainerWriter(ContainerKind kind) {
    return kind < ContainerKind::Count ? gWriterMakers[static_cast<size_t>(kind)] : nullptr;
}

} // namespace TavSourceCodeStorage
