#include "app/DriveLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "app/DriveTree.h"
#include "engine/core/Engine.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"

namespace vorbel::app {
namespace {

constexpr float kSlack = 1;         // pixels of antialiasing and rounding
constexpr float kMinTouch = 43.5f;  // 44 px, less rounding
constexpr float kOpaque = 0.9f;
constexpr float kPanelShare = 0.25f;  // a dialog's panel covers at least this share of the canvas
constexpr float kLabelPadding = 8;  // pixels between a button's label and its sides     // an image at least
                                    // this opaque hides what is under it

using engine::Node;
using engine::Rect;

bool Within(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Meets(const Rect& a, const Rect& b) {
    const Rect i = Intersection(a, b);
    return i.width > kSlack && i.height > kSlack;
}

std::string Px(const Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ldx%ld at %ld,%ld", std::lround(r.width), std::lround(r.height),
                  std::lround(r.x), std::lround(r.y));
    return buf;
}

const engine::Image* DrawnImage(const Node* node) {
    auto* image = node->GetComponent<engine::Image>();
    return image && image->isActiveAndEnabled() && image->sprite() && image->color.a > 0.01f ? image
                                                                                             : nullptr;
}

// Whether anything in the subtree draws (a button may be a bare touch area).
bool Draws(const Node* node) {
    if (!node->activeSelf()) return false;
    if (DrawnImage(node) || ShownText(node)) return true;
    for (const auto& child : node->children())
        if (Draws(child.get())) return true;
    return false;
}

struct Item {
    Node* node = nullptr;
    size_t order = 0;  // drawing order
    bool text = false;
    Rect box;  // screen pixels: the ink of a text, the rectangle of a button
    bool overlaps = false, overhangs = false;
    std::string name;
};

class Check {
public:
    Check() {
        const engine::Camera& cam = engine::Engine::Get().camera();
        canvas_ = {0, 0, static_cast<float>(cam.screenWidth), static_cast<float>(cam.screenHeight)};
        nodes_ = ActiveNodes(true);
        for (size_t i = 0; i < nodes_.size(); ++i) order_[nodes_[i]] = i;
        for (Node* n : nodes_) {
            auto* image = n->GetComponent<engine::Image>();
            if (!image || !image->isActiveAndEnabled() || image->color.a < 0.2f) continue;
            if (Within(canvas_, ScreenRect(n))) backdrops_.push_back(order_[n]);
            if (image->sprite() && image->color.a >= kOpaque && image->imageType != engine::ImageType::Filled)
                covers_.push_back(n);
        }
    }

    std::vector<std::string> Run() {
        for (Node* n : nodes_) Consider(n);
        for (size_t i = 0; i < items_.size(); ++i)
            for (size_t j = i + 1; j < items_.size(); ++j) Pair(items_[i], items_[j]);
        return std::move(found_);
    }

private:
    void Consider(Node* node) {
        Item item;
        item.node = node;
        item.order = order_[node];
        if (ShownText(node)) {
            auto* text = node->GetComponent<engine::Text>();
            const Rect ink = text->InkRect();
            if (ink.width <= 0) return;
            item.text = true;
            item.box = ScreenBox(node, ink);
            item.name = "text " + NodePath(node) + " \"" + text->text() + "\"";
        } else if (auto* button = node->GetComponent<engine::Button>();
                   button && button->isActiveAndEnabled() && Draws(node)) {
            item.box = ScreenRect(node);
            item.name = "button " + NodePath(node);
        } else {
            return;
        }
        if (item.box.width < kSlack || item.box.height < kSlack) return;  // scaled to nothing
        bool scrolled = false;
        Rect clip = canvas_;
        const Node* mask = nullptr;
        for (const Node* a = node; a; a = a->parent()) {
            if (auto* mark = a->GetComponent<engine::LayoutMark>(); mark && mark->isActiveAndEnabled()) {
                item.overlaps |= mark->overlaps;
                item.overhangs |= mark->overhangs;
            }
            if (a != node && a->GetComponent<engine::ScrollList>()) scrolled = true;
            if (auto* m = a->GetComponent<engine::RectMask>(); m && m->isActiveAndEnabled()) {
                clip = Intersection(clip, ScreenRect(a));
                if (!mask) mask = a;
            }
        }
        // Moved out of sight by a mask or a paged view, or hidden under an opaque image.
        if (!Meets(item.box, clip) || Covered(item, item.box, nullptr)) return;
        const bool cut = !Within(item.box, clip);
        if (cut && scrolled) return;  // a row a list has scrolled half out of its view
        if (!Within(item.box, canvas_))
            Found(item.name + " (" + Px(item.box) + ") lies partly outside the canvas");
        else if (cut && mask)
            Found(item.name + " (" + Px(item.box) + ") is cut by the mask of " + NodePath(mask));
        if (!item.overlaps)
            if (const Node* over = PartlyOver(item))
                Found(item.name + " (" + Px(item.box) + ") is partly covered by the image " + NodePath(over) +
                      " (" + Px(ScreenRect(over)) + ")");
        if (const Node* panel = item.overhangs ? nullptr : Panel(node);
            panel && !Within(item.box, ScreenRect(panel))) {
            Found(item.name + " (" + Px(item.box) + ") reaches past its panel " + NodePath(panel) + " (" +
                  Px(ScreenRect(panel)) + ")");
        } else if (panel && item.text && panel->GetComponent<engine::Selectable>()) {
            // A label that touches the sides of its button reads as cut.
            const Rect b = ScreenRect(panel);
            if (item.box.xMin() < b.xMin() + kLabelPadding || item.box.xMax() > b.xMax() - kLabelPadding)
                Found(item.name + " (" + Px(item.box) + ") comes within " +
                      std::to_string(int(kLabelPadding)) + " px of the sides of its button " +
                      NodePath(panel) + " (" + Px(b) + ")");
        }
        if (item.text) {
            const Rect box = ScreenRect(node);
            if (!Within(item.box, box))
                Found(item.name + " does not fit its rectangle: its ink is " + Px(item.box) + ", the box " +
                      Px(box));
        } else if (item.box.width < kMinTouch || item.box.height < kMinTouch) {
            Found(item.name + " has a touch area of " + Px(item.box) + ", under 44x44");
        }
        items_.push_back(std::move(item));
    }

    void Pair(const Item& a, const Item& b) {
        if (a.overlaps || b.overlaps) return;
        const Item& text = a.text ? a : b;
        const Item& other = a.text ? b : a;
        if (!other.text && text.node->IsChildOf(other.node)) return;  // the button's own label
        if (!a.text && !b.text) {
            // Two controls under one finger; behind a dialog's backdrop they are out of play.
            if (a.node->IsChildOf(b.node) || b.node->IsChildOf(a.node)) return;
            if (Backdrop(std::min(a.order, b.order), std::max(a.order, b.order))) return;
        }
        const Rect meet = Intersection(a.box, b.box);
        if (meet.width <= kSlack || meet.height <= kSlack) return;
        if (Within(a.box, b.box) || Within(b.box, a.box)) return;
        const Item& below = a.order < b.order ? a : b;
        const Item& above = a.order < b.order ? b : a;
        if (Covered(below, meet, &above)) return;  // an opaque image between them hides the lower one
        Found(a.name + " (" + Px(a.box) + ") overlaps " + b.name + " (" + Px(b.box) + ")");
    }

    // The nearest framed image (a sliced sprite, or the picture of a control) the node sits in.
    const Node* Panel(const Node* node) const {
        for (const Node* a = node->parent(); a; a = a->parent())
            if (const engine::Image* image = DrawnImage(a);
                image &&
                (image->imageType == engine::ImageType::Sliced || a->GetComponent<engine::Selectable>()))
                return a;
        return nullptr;
    }

    // Whether a dialog's backdrop (an image over the whole canvas) is drawn between the two.
    bool Backdrop(size_t from, size_t to) const {
        for (size_t at : backdrops_)
            if (at > from && at < to) return true;
        return false;
    }

    // An opaque image drawn over part of the item, not one of its own.
    const Node* PartlyOver(const Item& item) const {
        for (Node* c : covers_) {
            if (order_.at(c) <= item.order || c->IsChildOf(item.node)) continue;
            if (auto* mark = c->GetComponentInParent<engine::LayoutMark>(); mark && mark->overlaps) continue;
            const Rect over = ScreenRect(c);
            // Behind a dialog's backdrop a button is out of play and the dialog's panel may
            // cover anything; only a text under one of the dialog's smaller pieces counts.
            if (Backdrop(item.order, order_.at(c)) &&
                (!item.text || over.width * over.height > kPanelShare * canvas_.width * canvas_.height))
                continue;
            if (Meets(item.box, over)) return c;
        }
        return nullptr;
    }

    // Whether an opaque image drawn after the item (and below `above`, when given) hides
    // the region of it.
    bool Covered(const Item& item, const Rect& region, const Item* above) const {
        for (Node* c : covers_) {
            const size_t at = order_.at(c);
            if (at <= item.order || c->IsChildOf(item.node)) continue;
            if (above && at >= above->order) continue;
            if (Within(region, ScreenRect(c))) return true;
        }
        return false;
    }

    void Found(std::string what) { found_.push_back(std::move(what)); }

    Rect canvas_;
    std::vector<Node*> nodes_;
    std::unordered_map<const Node*, size_t> order_;
    std::vector<Node*> covers_;
    std::vector<size_t> backdrops_;
    std::vector<Item> items_;
    std::vector<std::string> found_;
};

}  // namespace

std::vector<std::string> LayoutFindings() {
    return Check().Run();
}

}  // namespace vorbel::app
