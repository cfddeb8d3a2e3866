#pragma once
// The root of the hardware model's interfaces. Every class of the model whose name begins with "CCO_"
// implements the interface of this namespace whose name has "I" in its place; callers outside the model
// hold and call the interfaces only, whose operations keep a fixed order.

namespace CC_Objects {

class IUnknown {
public:
    virtual ~IUnknown() = default;
};

} // namespace CC_Objects
