#pragma once
// What the hardware model answers the project model about a controller's configuration object, and
// the hardware unit an object of the hardware tree stands for.

namespace CC_Objects {
class IControllerConfig;
class IHWUnit;
} // namespace CC_Objects

// The hardware configuration leaves the configuration object and is deleted (its top unit with it).
void DeleteHWConfiguration(CC_Objects::IControllerConfig& config);

// A hardware unit itself, the top unit of a hardware configuration; null for anything else.
CC_Objects::IHWUnit* AsHWUnit(void* object);

// Registers the configuration object's parts with the project model: the task and access-variable
// records and the removal of the hardware configuration; the hardware units below the top unit, their
// types' channels and library versions, the controller's variable connections at a channel and a
// channel's range and inversion. The other questions about hardware units and types keep the project
// model's answers for an absent hardware model until they are answered here.
void RegisterControllerConfigServices();
