// Template bindings of the physics components.
#include <string>

#include "engine/physics/Physics2D.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

// The match is exact and case-sensitive. A non-string or unknown name returns false before any
// setter runs, leaving the body type as it was.
bool ReadBodyType(Rigidbody2D& rb, const Json& j, TemplateContext&) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "Dynamic")
        rb.SetBodyType(BodyType::Dynamic);
    else if (s == "Kinematic")
        rb.SetBodyType(BodyType::Kinematic);
    else if (s == "Static")
        rb.SetBodyType(BodyType::Static);
    else
        return false;
    return true;
}

// Reads a float and hands it to a setter, for fields kept behind one.
template <void (Rigidbody2D::*Set)(float)>
bool ReadFloat(Rigidbody2D& rb, const Json& j, TemplateContext& ctx) {
    float v = 0;
    // The setter runs only after a successful read, so a value that cannot be read leaves the
    // current setting alone.
    if (!FieldCodec<float>::Read(j, v, ctx)) return false;
    (rb.*Set)(v);
    return true;
}

// Taking the setter as a template argument makes each instantiation a plain function, whose
// address can be passed to Custom without carrying any state.
template <void (Rigidbody2D::*Set)(bool)>
bool ReadBool(Rigidbody2D& rb, const Json& j, TemplateContext& ctx) {
    bool v = false;
    if (!FieldCodec<bool>::Read(j, v, ctx)) return false;
    (rb.*Set)(v);
    return true;
}

bool ReadMass(Rigidbody2D& rb, const Json& j, TemplateContext& ctx) {
    float v = 0;
    // Mass has its own reader for this range check: zero and negative values are refused before
    // they reach SetMass.
    if (!FieldCodec<float>::Read(j, v, ctx) || v <= 0) return false;
    rb.SetMass(v);
    return true;
}

// Returns the builder so that the caller can chain the shape's own fields after the common ones.
template <class T>
ComponentTypeBuilder<T> RegisterCollider(const std::string& name) {
    ComponentTypeBuilder<T> b = ComponentRegistry::Get().Register<T>(name);
    // The common fields live in the base; the builder wants members of T itself.
    b.Field("isTrigger", static_cast<bool T::*>(&T::isTrigger))
        .Field("offset", static_cast<Vec2 T::*>(&T::offset))
        .Field("friction", static_cast<float T::*>(&T::friction))
        .Field("bounciness", static_cast<float T::*>(&T::bounciness))
        .Field("density", static_cast<float T::*>(&T::density));
    return b;
}

}  // namespace

void RegisterPhysicsComponents() {
    // Settings kept behind setters go through Custom, so a template value takes the same path as a
    // call from code. The two drags are plain members that PhysicsWorld reads before each step, so
    // Field is enough.
    ComponentRegistry::Get()
        .Register<Rigidbody2D>("Rigidbody2D")
        .Custom("bodyType", &ReadBodyType)
        .Custom("gravityScale", &ReadFloat<&Rigidbody2D::SetGravityScale>)
        .Custom("mass", &ReadMass)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Custom("freezeRotation", &ReadBool<&Rigidbody2D::SetFreezeRotation>)
        .Custom("continuous", &ReadBool<&Rigidbody2D::SetContinuous>)
        .Custom("simulated", &ReadBool<&Rigidbody2D::SetSimulated>);
    // Binds size as a member rather than through SetSize, so the Refresh in that setter is not
    // part of this path.
    RegisterCollider<BoxCollider2D>("BoxCollider2D")
        .Field("size", &BoxCollider2D::size)
        .Field("autoSize", &BoxCollider2D::autoSize);
    RegisterCollider<CircleCollider2D>("CircleCollider2D").Field("radius", &CircleCollider2D::radius);
    RegisterCollider<PolygonCollider2D>("PolygonCollider2D").Field("points", &PolygonCollider2D::points);
}

}  // namespace engine
