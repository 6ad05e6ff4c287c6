#pragma once
// Application-wide settings: resource and scene prefixes, ad intervals, storage keys,
// dialog event names and which level-server endpoint is used.
#include <cstdint>
#include <string>

namespace vorbel {

enum class ServerType : int32_t { Release = 0, Debug = 1, Local = 2, LocalProd = 3 };

struct AppConstant {
    // Only these three change at run time (the title catalogue's SelectApp).
    static inline std::string GamePrefix = "Vorbel/";
    static inline std::string ScenePrefix = "Vorbel_";
    static inline std::string CurrentGameName = "Vorbel";

    static constexpr int32_t DefaultAdsInterval = 50;  // seconds
    static constexpr int32_t LongAdsInterval = 70;     // seconds

    static inline const std::string VorbelPlayerKey = "vorbel_player_key";
    static inline const std::string AppPlayerKey = "app_player_key";

    static inline const std::string DialogPoped = "DialogPoped";
    static inline const std::string DialogClosed = "DialogClosed";
    static inline const std::string GameHide = "GameHide";
    static inline const std::string GameShow = "GameShow";
    static inline const std::string UpdateSkin = "UpdateSkin";

    // Deployment settings.
    static inline std::string FeedBackEmail = "feedback@vorbel.example.org";
    static inline std::string PackageName = "org.example.vorbel";
    static inline std::string CrossUrl = "https://vorbel.example.org/cross/config.json";

    static inline vorbel::ServerType ServerType = vorbel::ServerType::Release;
};

}  // namespace vorbel
