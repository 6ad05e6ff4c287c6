/*
 * Forwards the port's calls: counts and feedback go to HttpMan with no result callback, so the
 * caller learns nothing of their outcome, while form posts go to HttpManager and report to the
 * given result.
 */
#include "game/online/LevelServiceClient.h"

#include "game/online/HttpMan.h"
#include "game/online/HttpManager.h"

namespace vorbel {

void LevelServiceClient::AddChallengeLevelCount(int32_t levelId) {
    HttpMan::Instance().AddChallengeLevelCount(levelId);
}

void LevelServiceClient::AddLevelWinCount(int32_t levelId) {
    HttpMan::Instance().AddLevelWinCount(levelId);
}

void LevelServiceClient::FeedBackLevel(int32_t levelId, bool like) {
    HttpMan::Instance().FeedBackLevel(levelId, like);
}

void LevelServiceClient::PostForm(const std::string& url, const FormFields& fields, PostResult result) {
    HttpManager::Instance().DoPostO(url, fields, std::move(result));
}

LevelServiceClient& LevelServiceClient::Get() {
    static LevelServiceClient client;
    return client;
}

}  // namespace vorbel
