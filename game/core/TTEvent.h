#pragma once
// Event bus records: the event, its payload kinds and the listener callback.
#include <any>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

namespace vorbel {

// Marker base of every payload.
class ITTEventData {
public:
    virtual ~ITTEventData() = default;
};

class TTSimpleEventData : public ITTEventData {
public:
    explicit TTSimpleEventData(int v) : intVal(v) {}
    explicit TTSimpleEventData(float v) : floatVal(v) {}
    explicit TTSimpleEventData(std::string v) : strVal(std::move(v)) {}
    std::any objVal;
    int intVal = 0;
    float floatVal = 0;
    std::string strVal;
};

// Payload of "UpdateDiamonds": the balance after the change and the change itself.
class DiamondsUpdate : public ITTEventData {
public:
    DiamondsUpdate(int diamonds_, int delta_) : diamonds(diamonds_), delta(delta_) {}
    int diamonds = 0;
    int delta = 0;
};

struct TTEvent {
    explicit TTEvent(std::string type) : eventType(std::move(type)) {}
    std::string eventType;
    ITTEventData* data = nullptr;  // absent for most events; lives for the dispatch
};

// A callback bound to its owner object. Two selectors are the same when they name the
// same operation on the same owner, so a listener can build its selector again to
// unregister.
class TTListenerSelector {
public:
    TTListenerSelector() = default;

    template <class O>
    TTListenerSelector(O* owner, void (O::*method)(TTEvent&))
        : owner_(owner), ownerType_(&typeid(O)), fn_([owner, method](TTEvent& e) { (owner->*method)(e); }) {
        static_assert(sizeof(method) <= sizeof(methodBytes_));
        std::memcpy(methodBytes_, &method, sizeof(method));
        methodSize_ = sizeof(method);
    }

    // A free function or lambda with an explicit identity (owner plus a key).
    TTListenerSelector(const void* owner, const void* key, std::function<void(TTEvent&)> fn)
        : owner_(owner), ownerType_(&typeid(void)), fn_(std::move(fn)) {
        std::memcpy(methodBytes_, &key, sizeof(key));
        methodSize_ = sizeof(key);
    }

    void operator()(TTEvent& e) const {
        if (fn_) fn_(e);
    }
    const void* owner() const { return owner_; }
    bool operator==(const TTListenerSelector& o) const {
        return owner_ == o.owner_ && ownerType_ && o.ownerType_ && *ownerType_ == *o.ownerType_ &&
               methodSize_ == o.methodSize_ && std::memcmp(methodBytes_, o.methodBytes_, methodSize_) == 0;
    }

private:
    const void* owner_ = nullptr;
    const std::type_info* ownerType_ = nullptr;
    unsigned char methodBytes_[2 * sizeof(void*)] = {};
    size_t methodSize_ = 0;
    std::function<void(TTEvent&)> fn_;
};

struct TTPairOfListenerAndSelector {
    const void* listener = nullptr;
    TTListenerSelector selector;
};

}  // namespace vorbel
