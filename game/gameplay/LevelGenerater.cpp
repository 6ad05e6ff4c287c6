/*
 * Turns a list of level elements into scene nodes under one parent. The text form parses its
 * content and hands the elements to the list form, which first looks up a config and a template
 * for each placed element, then builds the start player, then the elements. ApplyParamToElement
 * runs for each built element before it is attached, since it decides the node to attach to. The
 * generator type selects the extras: markers in the editor, motion, spin and gravity in play, none
 * for lists. The catalogue lookup is the one piece of shared state.
 */
#include "game/gameplay/LevelGenerater.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/data/ConfigMan.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/ElementComponent.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/level/LevelContentJson.h"

namespace vorbel {

using engine::Node;

namespace {

constexpr const char* kStartPlayer = "Prefabs/LevelItems/StartPlayer";
constexpr const char* kElementPrefix = "Prefabs/LevelItems/";

const ElementConfig* DefaultCatalogue(int32_t id) {
    return ConfigMan::Instance().GetElementConfig(id);
}

// Built on first use and shared by all generators, so SetCatalogue affects each later build.
LevelGenerater::CatalogueLookup& Catalogue() {
    static LevelGenerater::CatalogueLookup lookup = DefaultCatalogue;
    return lookup;
}

void MakeKinematic(Node* n) {
    if (auto* rb = n->GetComponent<engine::Rigidbody2D>()) rb->SetBodyType(engine::BodyType::Kinematic);
}

}  // namespace

// An empty function brings the default back, so the stored lookup can be called without a check.
void LevelGenerater::SetCatalogue(CatalogueLookup lookup) {
    Catalogue() = lookup ? std::move(lookup) : DefaultCatalogue;
}

// Returns a node in every case, so a caller can't tell a rejected level by null; the list form's
// result and the start player are dropped here.
std::unique_ptr<Node> LevelGenerater::GetLevel(std::string_view content, LevelGeneratorType generatorType) {
    auto level = std::make_unique<Node>("Level");
    level->SetSizeDelta({0, 0});
    std::string why;
    auto data = ParseLevelContent(content, &why);
    // The texts are compared with ParseLevelContent's reasons word for word; a reason reworded
    // there falls to the last branch.
    if (!data) {
        // Name the generator's own cases the way its list form does.
        if (why == "elements: null")
            engine::Log::Error("LevelGenerater elementDatas is null");
        else if (why == "elements: fewer than 2 entries")
            engine::Log::Error("LevelGenerater elementDatas Count is <= 1");
        else
            engine::Log::Error("LevelGenerater content rejected: " + why);
        return level;
    }
    Node* player = nullptr;
    GetLevel(&data->elements, level.get(), generatorType, player);
    return level;
}

std::optional<std::vector<Node*>> LevelGenerater::GetLevel(const std::vector<ElementData>* elementDatas,
                                                           Node* parent, LevelGeneratorType generatorType,
                                                           Node*& player) {
    // Cleared first so that an early return leaves no stale node with the caller.
    player = nullptr;
    if (!elementDatas) {
        engine::Log::Error("LevelGenerater elementDatas is null");
        return std::nullopt;
    }
    if (elementDatas->size() <= 1) {
        engine::Log::Error("LevelGenerater elementDatas Count is <= 1");
        return std::nullopt;
    }
    if (!parent) {
        engine::Log::Error("LevelGenerater parent is null");
        return std::nullopt;
    }
    auto& lib = engine::TemplateLibrary::Get();
    // Check every entry before building anything, so hostile content builds nothing.
    std::vector<std::pair<const ElementConfig*, const engine::Template*>> resolved;
    resolved.reserve(elementDatas->size());
    for (size_t i = 1; i < elementDatas->size(); ++i) {
        const ElementData& e = (*elementDatas)[i];
        const ElementConfig* config = Catalogue()(e.id);
        if (!config) {
            engine::Log::Error("LevelGenerater unknown element id " + std::to_string(e.id));
            return std::nullopt;
        }
        const engine::Template* t =
            config->prefab.empty() ? nullptr : lib.Load(kElementPrefix + config->prefab);
        if (!t) {
            engine::Log::Error("LevelGenerater no template for element id " + std::to_string(e.id));
            return std::nullopt;
        }
        resolved.emplace_back(config, t);
    }
    const engine::Template* startT = lib.Load(kStartPlayer);
    if (!startT) {
        engine::Log::Error("LevelGenerater no template " + std::string(kStartPlayer));
        return std::nullopt;
    }

    const ElementData& start = (*elementDatas)[kStartPlayerIndex];
    Node* ball = startT->Instantiate(parent);
    if (!ball) return std::nullopt;
    ball->SetLocalRotation(0);
    ball->SetLocalPosition({start.pos[0], start.pos[1], 0});
    ball->SetLocalScale({start.scale[0], start.scale[1], 1});
    player = ball;

    std::vector<Node*> result;
    result.reserve(resolved.size());
    for (size_t i = 1; i < elementDatas->size(); ++i) {
        const ElementData& e = (*elementDatas)[i];
        // resolved has no slot for entry 0, so the indexes shift by one: entry 3 uses resolved[2].
        const auto& [config, t] = resolved[i - 1];
        std::unique_ptr<Node> element = t->Build();
        if (!element) continue;
        element->SetLocalRotation(0);
        // A size in the content counts only for configs marked sliced; other elements keep the
        // size from their template.
        if (e.size && config->sliced) element->SetSize({(*e.size)[0], (*e.size)[1]});
        // The starting state for all generator types. ApplyParamToElement later makes balloons
        // dynamic in play, so this must come first.
        MakeKinematic(element.get());
        if (generatorType == LevelGeneratorType::Editor) {
            // Every element carries its parameters, even all zeros, so editing starts
            // from exactly what the content says.
            auto* marker = element->AddComponent<ElementComponent>();
            marker->config = *config;
            marker->gravity = e.gravity;
            marker->param = std::make_shared<const ElementParam>(
                ElementParam{e.rotationSpeed, e.moveDirection, e.moveDistance, e.moveSpeed});
            ElementComponent::StopImageTouches(element.get());
        }
        Node* attachTo = ApplyParamToElement(element.get(), parent, e, generatorType);
        // Ownership passes to the new parent; from here on only the raw pointer placed is usable.
        Node* placed = attachTo->AddChild(std::move(element));
        // A carrier sits at the parent's origin, unrotated and at scale 1, so these local values
        // give the same place with or without one.
        placed->SetLocalPosition({e.pos[0], e.pos[1], 0});
        placed->SetLocalScale({e.scale[0], e.scale[1], 1});
        placed->SetLocalRotation(e.rotation);
        result.push_back(placed);
    }
    if (!parent->GetComponent<VorbelLevelComponent>()) parent->AddComponent<VorbelLevelComponent>();
    return result;
}

Node* LevelGenerater::ApplyParamToElement(Node* element, Node* parent, const ElementData& data,
                                          LevelGeneratorType generatorType) {
    if (generatorType != LevelGeneratorType::Playable) return parent;
    // In play, balloons alone become dynamic. With gravity off the scale is 0, so they don't fall
    // but forces can still move them.
    if (auto* rb = element->GetComponent<engine::Rigidbody2D>(); rb && element->GetComponent<Balloon>()) {
        rb->SetBodyType(engine::BodyType::Dynamic);
        rb->SetGravityScale(data.gravity ? 1.0f : 0.0f);
    }
    Node* attach = parent;
    if (data.moveDistance > 0) {
        // The carrier takes the motion so that the element keeps its own position and rotation
        // under it.
        Node* carrier = Node::Create("parent", parent);
        carrier->SetLocalPosition({0, 0, 0});
        carrier->SetLocalRotation(0);
        carrier->SetLocalScale(1.0f);
        auto* mover = carrier->AddComponent<EnemyMove>();
        // The sign of speed holds the direction, while maxOffset stays positive: Left with speed 2
        // and distance 50 gives speed (-2, 0) and maxOffset (50, 0).
        float s = data.moveSpeed;
        float d = data.moveDistance;
        switch (data.moveDirection) {
            case Direction::Left:
                mover->speed = {-s, 0};
                mover->maxOffset = {d, 0};
                break;
            case Direction::Right:
                mover->speed = {s, 0};
                mover->maxOffset = {d, 0};
                break;
            case Direction::Up:
                mover->speed = {0, s};
                mover->maxOffset = {0, d};
                break;
            case Direction::Down:
                mover->speed = {0, -s};
                mover->maxOffset = {0, d};
                break;
            default:
                break;
        }
        attach = carrier;
    }
    // Added to the element, not the carrier, so spin and travel combine without turning the path.
    if (data.rotationSpeed > 0) element->AddComponent<EnemyRotation>()->rotationSpeed = data.rotationSpeed;
    return attach;
}

}  // namespace vorbel
