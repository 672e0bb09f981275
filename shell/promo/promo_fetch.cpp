/*
 * Fetches promotion documents and pictures, checking each address against the configured rule
 * before the HTTP client sees it. A document's request goes straight back to the caller. A picture
 * keeps its own request and moves through a small state machine: the bytes arrive, a thread-pool
 * job decodes them, and Poll turns the result into a texture and a material. Nothing but Poll
 * advances that state, so it has to be called until it returns true.
 */
#include "shell/promo/promo_fetch.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/graphics/asset.h"
#include "render/quads/background_material.h"
#include "shell/promo/promo_rules.h"

namespace Kestrava {
namespace {

constexpr long kConnectSeconds = 10;

// The modulus is kCacheBusterMax + 1 = 2147483647, so the result runs from 0 to 2147483646 and
// fits the signed return type. The stream is static: successive calls continue one sequence
// instead of restarting it.
std::int32_t CacheBusterNumber() {
    static engine::RandomStream stream("promotion");
    return static_cast<std::int32_t>(stream.NextU32() % (static_cast<std::uint32_t>(kCacheBusterMax) + 1));
}

engine::HttpRequest Fetch(std::string_view address, const PromotionConfiguration& configuration, std::size_t maxBytes,
                          long timeoutSeconds) {
    const PromoAddressVerdict verdict = CheckPromoAddress(address, configuration.addressRule);
    if (verdict != PromoAddressVerdict::Allowed) {
        engine::Log::Warning("promotion: " + std::string(address) + " is " + std::string(DescribeVerdict(verdict)) +
                             "; it is not fetched");
        return {};
    }
    engine::HttpOptions options;
    // Connecting may not outlast the whole request: a limit of 30 seconds leaves 10 for
    // connecting, a limit of 5 leaves 5.
    options.connectTimeoutSeconds = std::min(kConnectSeconds, timeoutSeconds);
    options.timeoutSeconds = timeoutSeconds;
    options.maxResponseBytes = maxBytes;
    options.maxRedirects = 0;
    return engine::HttpClient::shared().Get(WithCacheBuster(address, CacheBusterNumber()), options);
}

}  // namespace

engine::HttpRequest FetchPromoDocument(std::string_view address, const PromotionConfiguration& configuration) {
    return Fetch(address, configuration, configuration.limits.maxDocumentBytes, configuration.limits.documentSeconds);
}

PromoPicture::PromoPicture(std::string address, const PromotionConfiguration& configuration)
    : address_(std::move(address)), limits_(engine::ImageLimits::Outside()) {
    // The smaller byte limit is kept in limits_ because it bounds both the download and the later
    // decoding.
    limits_.maxBytes = std::min(limits_.maxBytes, configuration.limits.maxPictureBytes);
    // The picture's own address: the cache-buster would only defeat the HTTP cache of a picture that never
    // changes under its name.
    request_ = Fetch(address_, configuration, limits_.maxBytes, configuration.limits.pictureSeconds);
}

PromoPicture::~PromoPicture() {
    request_.Cancel();
    decoding_.Cancel();
    if (material_) engine::DestroyAsset(material_.get());
    if (texture_) engine::DestroyAsset(texture_.get());
}

void PromoPicture::Skip(const std::string& reason) {
    engine::Log::Warning("promotion: the picture " + address_ + " is skipped: " + reason);
    state_ = State::Skipped;
}

bool PromoPicture::Poll() {
    if (state_ == State::Fetching) {
        if (!request_.done()) return false;
        if (!request_.succeeded()) {
            Skip(request_.error());
            return true;
        }
        auto body = request_.bytes();
        // The job owns copies of the bytes and limits and shares the error string, so it refers to
        // neither the picture nor its request. That is why request_ can be reset right after.
        decoding_ = engine::ThreadPool::shared().Compute(
            [bytes = std::vector<std::uint8_t>(body.begin(), body.end()), limits = limits_, error = decodeError_]() {
                return engine::DecodeImage(bytes, limits, error.get());
            });
        request_ = {};
        state_ = State::Decoding;
    }
    // A separate test, not an else: a decoding started just above can already be picked up in the
    // same call.
    if (state_ == State::Decoding) {
        if (!decoding_.finished()) return false;
        std::optional<engine::Image>* image = decoding_.result();
        // A null pointer means the job left no result, an empty optional that the decoder gave no
        // image. Both end in Skipped.
        if (!image || !*image) {
            Skip(decodeError_->empty() ? std::string("it could not be decoded")
                                       : "it could not be decoded: " + *decodeError_);
            return true;
        }
        engine::Texture* texture = engine::Texture::Create(1, 1, address_);
        texture->SetImage(std::move(**image));
        texture_ = texture;
        material_ = VoTech::MakeTextureMaterial(*texture, "promotion picture");
        state_ = State::Ready;
    }
    return true;
}

}  // namespace Kestrava
