#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"

#include <array>

namespace TavSourceCodeStorage {

namespace {

std::array<ContainerReaderMaker, static_cast<size_t>(ContainerKind::Count)> gReaderMakers{};

} // namespace

void RegisterContainerReader(ContainerKind kind, ContainerReaderMaker maker) {
    if (kind < ContainerKind::Count)
        gReaderMakers[static_cast<size_t>(kind)] = maker;
}

ContainerReaderMaker FindContainerReader(ContainerKind kind) {
    return kind < ContainerKind::Count ? gReaderMakers[static_cast<size_t>(kind)] : nullptr;
}

} // namespace TavSourceCodeStorage
