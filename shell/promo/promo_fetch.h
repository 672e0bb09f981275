// Downloads of the promotion through the engine's HTTP client: a document (text) or a picture (decoded on the
// thread pool into a texture and a material). Only an address the rule allows is fetched, redirects are not
// followed (one could lead off the allowed hosts), and the answer may not exceed its limit. Every request
// carries a cache-buster drawn from the promotion's own random stream, so the game's other draws never move.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "engine/platform/http.h"
#include "engine/platform/thread_pool.h"
#include "shell/promo/promo_configuration.h"

namespace Kestrava {

// A GET of the document with a cache-buster; a refused address gives a request that is done with an error.
engine::HttpRequest FetchPromoDocument(std::string_view address, const PromotionConfiguration& configuration);

// One downloaded picture. It is fetched when made and advanced by Poll, once per frame, by whoever waits for
// it; a picture that fails to arrive, is too big or cannot be decoded is skipped with a logged warning.
class PromoPicture {
public:
    enum class State { Fetching, Decoding, Ready, Skipped };

    PromoPicture(std::string address, const PromotionConfiguration& configuration);
    ~PromoPicture();
    PromoPicture(const PromoPicture&) = delete;
    PromoPicture& operator=(const PromoPicture&) = delete;

    // Moves the load on; true once it is Ready or Skipped.
    bool Poll();
    State state() const { return state_; }
    bool loading() const { return state_ == State::Fetching || state_ == State::Decoding; }
    // The picture's material and texture once Ready; null otherwise.
    engine::Material* material() const { return material_.get(); }
    engine::Texture* texture() const { return texture_.get(); }
    const std::string& address() const { return address_; }

private:
    void Skip(const std::string& reason);

    std::string address_;
    engine::ImageLimits limits_;
    State state_ = State::Fetching;
    engine::HttpRequest request_;
    engine::WorkResult<std::optional<engine::Image>> decoding_;
    std::shared_ptr<std::string> decodeError_ = std::make_shared<std::string>();
    engine::Ref<engine::Texture> texture_;
    engine::Ref<engine::Material> material_;
};

}  // namespace Kestrava
