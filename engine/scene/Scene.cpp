/*
 * Keeps one active scene and one persistent scene and swaps the active one by name. LoadScene and
 * LoadSceneAsync only record a request; ProcessPending later acts on it, while LoadSceneNow goes
 * straight to Build. Build tears down the old scene before it fills the new one from a registered
 * builder or a template. A root is owned by its scene and points back to it through scene_, so
 * both sides must change together when a root moves.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Template.h"

namespace engine {

Scene::~Scene() {
    DestroyAll();
}

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    raw->parent_ = nullptr;
    raw->scene_ = this;
    roots_.push_back(std::move(node));
    raw->MarkWorldDirty();
    raw->RefreshLive();
    return raw;
}

// Hands over ownership but leaves scene_ set on the node, so the caller has to clear or replace
// it. Null means the node is not a root here.
std::unique_ptr<Node> Scene::TakeRoot(Node* node) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [node](auto& r) { return r.get() == node; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    roots_.erase(it);
    return out;
}

Node* Scene::FindNode(std::string_view name) const {
    for (auto& r : roots_)
        if (Node* n = r->FindDeep(name)) return n;
    return nullptr;
}

void Scene::DestroyAll() {
    while (!roots_.empty()) {
        // Kept only to compare addresses below, as the node may be deleted by then.
        Node* last = roots_.back().get();
        Node::DestroyImmediate(last);
        if (!roots_.empty() && roots_.back().get() == last) roots_.pop_back();  // safety: never loop forever
    }
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
    Clear();
}

void SceneManager::Clear() {
    if (active_) {
        active_->DestroyAll();
        active_.reset();
    }
    if (persistent_) persistent_->DestroyAll();
    pending_.clear();
    pendingAsync_.reset();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::Has(const std::string& name) const {
    return builders_.count(name) || TemplateLibrary::Get().Exists("Scenes/" + name);
}

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    const std::string folder = TemplateLibrary::Get().prefix() + "Scenes";
    for (const std::string& root : Paths::AssetRoots()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root + "/" + folder, ec))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // unique drops only adjacent repeats, so the sort must come first. A name repeats when it has
    // both a builder and a template, or lies under several asset roots.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The last call before ProcessPending wins.
void SceneManager::LoadScene(const std::string& name) {
    pending_ = name;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    pendingAsync_ = std::make_shared<SceneLoad>();
    pendingAsync_->name = name;
    return pendingAsync_;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    return Build(name);
}

bool SceneManager::Build(const std::string& name) {
    // Checked before any teardown, so an unknown name leaves the current scene running.
    if (!Has(name)) {
        Log::Error("no scene named " + name);
        return false;
    }
    if (active_) {
        // Runs while the old scene still has its nodes.
        if (onSceneUnloading) onSceneUnloading(active_->name());
        active_->DestroyAll();
        active_.reset();
    }
    Engine::Get().FlushDestroyed();
    // Set before the builder runs, so nodes it creates as roots of the active scene land in the
    // new one.
    active_ = std::make_unique<Scene>(name);
    if (auto it = builders_.find(name); it != builders_.end()) {
        it->second(*active_);
    } else if (const Template* t = TemplateLibrary::Get().Load("Scenes/" + name)) {
        if (auto root = t->Build()) active_->AddRoot(std::move(root));
    }
    if (onSceneLoaded) onSceneLoaded(name);
    return true;
}

// Moves the whole tree: a child passed here takes its root along. A detached tree has no scene to
// be taken from and is left as it is.
void SceneManager::DontDestroyOnLoad(Node* node) {
    if (!node) return;
    Node* root = node->root();
    if (root->scene_ == persistent_.get()) return;
    std::unique_ptr<Node> owned = root->scene_ ? root->scene_->TakeRoot(root) : nullptr;
    if (!owned) return;
    root->scene_ = nullptr;
    persistent_->AddRoot(std::move(owned));
}

Node* SceneManager::FindNode(std::string_view name) const {
    if (active_)
        if (Node* n = active_->FindNode(name)) return n;
    return persistent_->FindNode(name);
}

// An async load needs at least two calls: the first moves progress from 0 to 0.9, a later one
// builds and sets 1.0. If a named request is pending as well, it is built second and ends up
// active.
void SceneManager::ProcessPending() {
    if (pendingAsync_) {
        auto load = pendingAsync_;
        if (load->progress < 0.9f) {
            load->progress = 0.9f;  // "ready": the next frame activates unless held back
        } else if (load->allowSceneActivation) {
            // Cleared before Build so that a load requested by a builder or callback during it is
            // kept.
            pendingAsync_.reset();
            Build(load->name);
            load->progress = 1.0f;
            load->isDone = true;
        }
    }
    if (!pending_.empty()) {
        std::string name = std::move(pending_);
        pending_.clear();
        Build(name);
    }
}

}  // namespace engine
