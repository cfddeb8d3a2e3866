#pragma once
// Simulation clones of hardware types for the hardware interface and the hardware configuration
// model: a clone answers from the type it was made from, and its caller owns it.

class IHWTypeInfo;

class IHWDSimulation {
public:
    virtual ~IHWDSimulation() = default;

    // A new clone owned by the caller; nil for nil.
    virtual IHWTypeInfo* CreateSimulationTypeInfo(IHWTypeInfo* typeInfo) = 0;
    // Deletes the clone, if any, and sets the pointer to nil.
    virtual void ReleaseSimulationTypeInfo(IHWTypeInfo*& typeInfo) = 0;
};

class CHWDSimulation : public IHWDSimulation {
public:
    static IHWDSimulation* GetInstance();
    ~CHWDSimulation() override = default;

    IHWTypeInfo* CreateSimulationTypeInfo(IHWTypeInfo* typeInfo) override;
    void ReleaseSimulationTypeInfo(IHWTypeInfo*& typeInfo) override;

private:
    CHWDSimulation() = default;
};
