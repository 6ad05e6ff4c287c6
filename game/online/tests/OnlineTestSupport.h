#pragma once
// An engine with an empty scene, frames stepped until a network completion has
// run, and a scriptable level service on a loopback port.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/tests/LoopbackServers.h"
#include "engine/tests/TestSupport.h"

namespace vorbel::testing {

class OnlineTest : public EngineTest {
protected:
    // Completions run inside Engine::Step, as in the game.
    template <class Done>
    bool StepUntil(Done done) {
        return engine::net::testing::PumpUntil(done, [] { engine::Engine::Get().Step(1.0f / 60.0f); });
    }
};

// Answers every POST with the reply set for its path (default: {"errno":0}) and
// keeps what it received.
class FakeLevelService {
public:
    struct Received {
        std::string path;
        std::string target;  // path and query as sent
        std::string checksum;
        std::string body;
        std::string contentType;
        std::string moderatorKey;
        bool hasModeratorKey = false;
    };
    struct Reply {
        int status = 200;
        std::string body = R"({"errno":0})";
    };

    FakeLevelService() {
        server_.routes().Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            Received r{req.path,
                       req.target,
                       req.get_param_value("checksum"),
                       req.body,
                       req.get_header_value("Content-Type"),
                       req.get_header_value("X-Moderator-Key"),
                       req.has_header("X-Moderator-Key")};
            received_.push_back(r);
            auto it = replies_.find(req.path);
            const Reply reply = it == replies_.end() ? Reply{} : it->second;
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        });
    }
    bool Start() { return server_.Start(); }
    std::string Address() const { return server_.Url(); }

    void SetReply(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    Received last() const {
        std::lock_guard lock(mutex_);
        return received_.empty() ? Received{} : received_.back();
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Received> received_;
    engine::net::testing::LocalHttpServer server_;
};

}  // namespace vorbel::testing
