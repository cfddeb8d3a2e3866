#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"

#include <array>

namespace TavSourceCodeStorage {

namespace {

std::array<ContainerReaderMaker, static_cast<size_t>(ContainerKind::Count)> gReaderMakers{};
std::array<ContainerReaderMaker, static_cast<size_t>(ContainerKind::Count)> gRefresherMakers{};
std::array<ProjectReaderMaker, static_cast<size_t>(ProjectReaderKind::Count)> gProjectReaderMakers{};

} // namespace

void RegisterContainerReader(ContainerKind kind, ContainerReaderMaker maker) {
    if (kind < ContainerKind::Count)
        gReaderMakers[static_cast<size_t>(kind)] = maker;
}

ContainerReaderMaker FindContainerReader(ContainerKind kind) {
    return kind < ContainerKind::Count ? gReaderMakers[static_cast<size_t>(kind)] : nullptr;
}

void RegisterContainerRefresher(ContainerKind kind, ContainerReaderMaker maker) {
    if (kind < ContainerKind::Count)
        gRefresherMakers[static_cast<size_t>(kind)] = maker;
}

ContainerReaderMaker FindContainerRefresher(ContainerKind kind) {
    return kind < ContainerKind::Count ? gRefresherMakers[static_cast<size_t>(kind)] : nullptr;
}

void RegisterProjectReader(ProjectReaderKind kind, ProjectReaderMaker maker) {
    if (kind < ProjectReaderKind::Count)
        gProjectReaderMakers[static_cast<size_t>(kind)] = maker;
}

ProjectReaderMaker FindProjectReader(ProjectReaderKind kind) {
    return kind < ProjectReaderKind::Count ? gProjectReaderMakers[static_cast<size_t>(kind)] : nullptr;
}

} // namespace TavSourceCodeStorage
