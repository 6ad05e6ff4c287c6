/*
 * Connects the JSON of node templates to the drawable components and the marks that steer how they
 * are laid out and drawn. RegisterRenderComponents gives the registry one entry per component
 * type: Field binds a JSON name straight to a member, while Custom names a reader that checks the
 * value's type, converts it, and returns false without touching the component when it does not
 * fit. Colour and raycast flags go through the readers shared by the graphic types, the other
 * Custom names through readers here. Handler makes a method reachable by name.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Text.h"
#include "engine/render/Trail.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

// Matching is exact and case-sensitive: "Sliced" is taken, "sliced" is refused. The image is
// written to on a match alone, so a refused value leaves the earlier type in place.
bool ReadImageType(Image& image, const Json& j, TemplateContext&) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "Simple")
        image.imageType = ImageType::Simple;
    else if (s == "Sliced")
        image.imageType = ImageType::Sliced;
    else if (s == "Filled")
        image.imageType = ImageType::Filled;
    else
        return false;
    return true;
}

// Works like ReadImageType, with one method reachable under two names: "Radial" and "Radial360"
// both give FillMethod::Radial360, so templates may use either and both spellings must go on being
// accepted.
bool ReadFillMethod(Image& image, const Json& j, TemplateContext&) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "Horizontal")
        image.fillMethod = FillMethod::Horizontal;
    else if (s == "Vertical")
        image.fillMethod = FillMethod::Vertical;
    else if (s == "Radial360" || s == "Radial")
        image.fillMethod = FillMethod::Radial360;
    else
        return false;
    return true;
}

}  // namespace

// The strings here are what template files are written with. Renaming one cuts off the templates
// that use it, even when the C++ member keeps its name.
void RegisterRenderComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<Image>("Image")
        .Custom("atlas",
                [](Image& i, const Json& j, TemplateContext&) {
                    if (!j.is_string()) return false;
                    i.SetAtlasName(j.get<std::string>());
                    return true;
                })
        .Custom("sprite",
                [](Image& i, const Json& j, TemplateContext&) {
                    // Null is a valid value, unlike for "atlas": it sets an empty sprite name, so
                    // a template can say outright that the image has no sprite. Numbers, objects
                    // and the like are refused.
                    if (!j.is_string() && !j.is_null()) return false;
                    i.SetSpriteName(j.is_string() ? j.get<std::string>() : std::string());
                    return true;
                })
        .Custom("color", &ReadGraphicColor<Image>)
        .Custom("imageType", &ReadImageType)
        .Custom("fillMethod", &ReadFillMethod)
        .Custom("fillAmount",
                [](Image& i, const Json& j, TemplateContext&) {
                    // Whole numbers count as numbers too, so a template may write 1 as well as
                    // 0.5. The value goes through the setter rather than a bound field.
                    if (!j.is_number()) return false;
                    i.SetFillAmount(j.get<float>());
                    return true;
                })
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Custom("raycastTarget", &ReadRaycastTarget<Image>);

    registry.Register<Text>("Text")
        .Custom("text",
                [](Text& t, const Json& j, TemplateContext&) {
                    if (!j.is_string()) return false;
                    t.SetText(j.get<std::string>());
                    return true;
                })
        .Custom("key",
                [](Text& t, const Json& j, TemplateContext&) {
                    if (!j.is_string()) return false;
                    t.SetKeyDeferred(j.get<std::string>());
                    return true;
                })
        .Custom("fontSize",
                [](Text& t, const Json& j, TemplateContext&) {
                    if (!j.is_number()) return false;
                    float v = j.get<float>();
                    // Accepts sizes above 0 up to and including 1000: 0.5 and 1000 pass, 0, -3 and
                    // 1000.5 do not. Written as a negated range so that NaN, for which both
                    // comparisons are false, is refused as well.
                    if (!(v > 0 && v <= 1000)) return false;
                    t.fontSize = v;
                    return true;
                })
        .Custom("color", &ReadGraphicColor<Text>)
        .Custom("align",
                [](Text& t, const Json& j, TemplateContext&) {
                    // The type test has to come first: && then skips the conversion for a value
                    // that is not a string. The parser's own result decides whether the name is
                    // accepted.
                    return j.is_string() && ParseTextAlign(j.get<std::string>(), t.align);
                })
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold)
        .Field("shrinkToFit", &Text::shrinkToFit)
        .Custom("raycastTarget", &ReadRaycastTarget<Text>);

    // Has no fields: being on a node and enabled is enough. Renderer::DrawNode finds it by type
    // and clips the node's subtree to the node's own rectangle.
    registry.Register<RectMask>("RectMask");
    registry.Register<LayoutMark>("LayoutMark")
        .Field("overlaps", &LayoutMark::overlaps)
        .Field("overhangs", &LayoutMark::overhangs);
    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);

    // The effect's own numbers and flags are bound as plain fields, so nothing here checks that,
    // say, lifetimeMin is below lifetimeMax. "color" is declared on Graphic and therefore takes
    // the shared reader, separate from "startColor" and "endColor".
    registry.Register<ParticleEffect>("ParticleEffect")
        .Field("burstCount", &ParticleEffect::burstCount)
        .Field("rate", &ParticleEffect::rate)
        .Field("duration", &ParticleEffect::duration)
        .Field("loop", &ParticleEffect::loop)
        .Field("lifetimeMin", &ParticleEffect::lifetimeMin)
        .Field("lifetimeMax", &ParticleEffect::lifetimeMax)
        .Field("speedMin", &ParticleEffect::speedMin)
        .Field("speedMax", &ParticleEffect::speedMax)
        .Field("angle", &ParticleEffect::angle)
        .Field("spread", &ParticleEffect::spread)
        .Field("radius", &ParticleEffect::radius)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("drag", &ParticleEffect::drag)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSize", &ParticleEffect::endSize)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("endColor", &ParticleEffect::endColor)
        .Custom("color", &ReadGraphicColor<ParticleEffect>)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("destroyWhenDone", &ParticleEffect::destroyWhenDone)
        .Field("seed", &ParticleEffect::seed)
        .Field("atlas", &ParticleEffect::atlas)
        .Field("sprite", &ParticleEffect::sprite)
        .Handler("Play", &ParticleEffect::Play)
        .Handler("Stop", &ParticleEffect::Stop);

    registry.Register<Trail>("Trail")
        .Field("time", &Trail::time)
        .Field("startWidth", &Trail::startWidth)
        .Field("endWidth", &Trail::endWidth)
        .Field("startColor", &Trail::startColor)
        .Field("endColor", &Trail::endColor)
        .Field("minVertexDistance", &Trail::minVertexDistance)
        .Field("emitting", &Trail::emitting)
        .Custom("color", &ReadGraphicColor<Trail>);
}

}  // namespace engine
