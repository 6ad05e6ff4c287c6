#pragma once
// How the game reaches a service that a layer above (or the program) provides: each
// service is an abstract port in game/core/ports, and Service<Port> holds the one
// implementation in use. The program installs the implementations once at start-up;
// tests install fakes the same way (ScopedService). A port nobody installed answers
// through its NotAvailable() implementation, which says so honestly (false, none).
namespace vorbel {

template <class Port>
class Service {
public:
    // Resolves the implementation at each call, so a manager that is made again
    // (after an engine reset) is still the one reached.
    using Getter = Port& (*)();

    static Port& Get() {
        if (object_) return *object_;
        if (getter_) return getter_();
        return Port::NotAvailable();
    }
    static bool Installed() { return object_ || getter_; }

    // Not owned; null uninstalls.
    static void Install(Port* object) {
        object_ = object;
        getter_ = nullptr;
    }
    static void Install(Getter getter) {
        object_ = nullptr;
        getter_ = getter;
    }
    static void Uninstall() { Install(static_cast<Port*>(nullptr)); }

private:
    template <class>
    friend class ScopedService;
    static inline Port* object_ = nullptr;
    static inline Getter getter_ = nullptr;
};

// Installs an implementation (a test's fake) for one scope and puts back what was
// installed before.
template <class Port>
class ScopedService {
public:
    explicit ScopedService(Port& object) : object_(Service<Port>::object_), getter_(Service<Port>::getter_) {
        Service<Port>::Install(&object);
    }
    explicit ScopedService(typename Service<Port>::Getter getter)
        : object_(Service<Port>::object_), getter_(Service<Port>::getter_) {
        Service<Port>::Install(getter);
    }
    ~ScopedService() {
        Service<Port>::object_ = object_;
        Service<Port>::getter_ = getter_;
    }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Port* object_;
    typename Service<Port>::Getter getter_;
};

}  // namespace vorbel
