/*
 * Loads clips and controllers from asset files and keeps those that parse in process-wide maps.
 * Both kinds go through LoadCached, which tries the map, then reads and parses the text and stores
 * the result. Loading a controller calls LoadClip for its states, so states that name the same
 * clip share it.
 */
#include "engine/animation/AnimationLibrary.h"

#include "engine/animation/AnimationJson.h"
#include "engine/core/Resources.h"

#include <map>

namespace engine {
namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// "Anim/Jump" and "Anim/Jump.json" name the same asset.
std::string CacheKey(const std::string& assetPath) {
    constexpr std::string_view suffix = ".json";
    return assetPath.ends_with(suffix) ? assetPath.substr(0, assetPath.size() - suffix.size())
                                       : assetPath;
}

template <class Asset, class ParseFn>
std::shared_ptr<const Asset> LoadCached(std::map<std::string, std::shared_ptr<const Asset>>& cache,
                                        const std::string& assetPath, std::string& error,
                                        ParseFn parse) {
    const std::string key = CacheKey(assetPath);
    // A hit returns without reading the file or touching error, so edits on disk go unseen until
    // ClearCache.
    if (const auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    // Reads by the path as given; the shortened key is only for the map.
    const auto text = Resources::LoadText(assetPath);
    if (!text) {
        error = assetPath + ": (file): cannot be read from the asset folder";
        return nullptr;
    }
    std::shared_ptr<const Asset> asset = parse(*text);
    if (asset != nullptr) {
        cache.emplace(key, asset);
    }
    return asset;
}

} // namespace

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(const std::string& assetPath,
                                                                std::string& error) {
    return LoadCached(TheCache().clips, assetPath, error, [&](const std::string& text) {
        return ParseAnimationClip(text, assetPath, error);
    });
}

std::shared_ptr<const AnimatorController>
AnimationLibrary::LoadController(const std::string& assetPath, std::string& error) {
    return LoadCached(TheCache().controllers, assetPath, error, [&](const std::string& text) {
        // Clips loaded before a controller fails stay cached.
        return ParseAnimatorController(text, assetPath, &AnimationLibrary::LoadClip, error);
    });
}

void AnimationLibrary::ClearCache() {
    // Drops only the cache's own references. Assets still held elsewhere live on, and a later load
    // makes a separate copy.
    TheCache().clips.clear();
    TheCache().controllers.clear();
}

} // namespace engine
