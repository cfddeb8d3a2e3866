#pragma once
// Instance references: a graphical object of a module picture that stands for another module instance
// keeps one. Before anything is done through it, the reference makes its unit the active program unit
// and, online, the instance's handle the current online instance handle; both are restored afterwards.

#include <cstdint>

class ObjInst;
class SourceCodeUnit;

// A typed-heap element of its own element type: four 32-bit words.
struct InstanceRef {
    SourceCodeUnit* unit;
    ObjInst* instance;
    uint16_t handle;
    uint16_t unused;
    // 0: the drawing transformation includes the instance's own placement; non-zero: it does not.
    int32_t frameMode;
};
static_assert(sizeof(void*) != 4 || sizeof(InstanceRef) == 16, "four words of the 32-bit program");

// A new reference element, initialised.
InstanceRef* NewInstanceRef(SourceCodeUnit* unit, ObjInst* instance, uint16_t handle, int32_t frameMode);
void InitInstanceRef(InstanceRef& reference, SourceCodeUnit* unit, ObjInst* instance, uint16_t handle,
                     int32_t frameMode);
// Online, the reference's handle (less the instance's base handle) becomes the current online
// instance handle; the unit becomes the active application or the active program unit.
void ActivateInstanceRef(const InstanceRef& reference);

// The element type's object handler: 27 copies (frame mode 0, the copy in the result word); 1, 2, 37
// and 158 reach the instance only while the graphics engine forwards picture operations; 21 frees the
// reference itself; every other code runs on the referenced instance inside the reference's context.
void InstanceRefOperation(InstanceRef* reference, int32_t code, void* argument, uint32_t* result);
void RegisterInstanceRefOperation();

struct InstanceRefExtent {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0; // degrees
    double translateX = 0;
    double translateY = 0;
    double scaledWidth = 0;
    double scaledHeight = 0;
};
// The extent of the referenced instance's picture in the reference's context; the root module instance
// always draws in a frame at (-0.5, -0.2) of 2.0 by 1.4. False when the picture code gives none.
bool GetInstanceRefExtent(const InstanceRef& reference, InstanceRefExtent& extent);

// An affine transformation of the plane: x' = a x + c y + e, y' = b x + d y + f. Each operation is
// applied to the coordinates before the transformation so far, as the graphics state does.
struct PictureTransformation {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    void Scale(double sx, double sy);
    void Translate(double tx, double ty);
    void Rotate(double degrees);
    void Apply(double x, double y, double& outX, double& outY) const;
};
// The transformation that fits the referenced picture into a box one unit wide and aspect units high;
// with frame mode 0 the instance's own placement is taken out. False when there is no extent.
bool GetInstanceRefTransformation(const InstanceRef& reference, double aspect,
                                  PictureTransformation& transformation);
