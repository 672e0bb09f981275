// The default texture loader: engine resources, the HTTP client and the thread pool.
#include "render/textures/texture_loader.h"

#include <optional>
#include <utility>

#include "engine/core/resources.h"
#include "engine/graphics/image.h"
#include "engine/platform/http.h"
#include "engine/platform/thread_pool.h"

namespace VoTech {
namespace {

// Loads textures through requests that the caller polls: once done() is true, error() tells
// whether it worked and TakeTexture() hands over the result. Packaged and streaming images are
// decoded on the thread pool into a Decoded, which holds either an image or an error, while web
// images are decoded when taken. Textures are created in TakeTexture, not in the worker jobs.
struct Decoded {
    std::optional<engine::Image> image;
    std::string error;
};

// Decoding (and file reading) on a worker; the texture is made on the main thread when taken.
class WorkerRequest final : public VoTextureRequest {
public:
    WorkerRequest(engine::WorkResult<Decoded> work, std::string name)
        : work_(std::move(work)), name_(std::move(name)) {}
    // For failures known before any work starts. The message must not be empty, because a
    // non-empty failure_ is what makes the request count as done.
    explicit WorkerRequest(std::string failure) : failure_(std::move(failure)) {}

    bool done() const override { return !failure_.empty() || work_.finished(); }
    std::string error() const override {
        if (!failure_.empty()) return failure_;
        // An empty error while the work is running does not mean success; ask done() first.
        if (!work_.finished()) return {};
        // Work that ended without a result or a message is reported as cancelled, so the caller
        // still gets a non-empty error.
        if (!work_.succeeded()) return work_.error().empty() ? std::string("the load was cancelled") : work_.error();
        const Decoded* d = work_.result();
        return d->image ? std::string() : d->error;
    }
    engine::Texture* TakeTexture() override {
        Decoded* d = work_.result();
        if (!d || !d->image) return nullptr;
        // The 1 by 1 size is a placeholder that SetImage replaces with the decoded picture.
        engine::Texture* t = engine::Texture::Create(1, 1, name_);
        t->SetImage(std::move(*d->image));
        // The image can be taken once; a second call finds none and returns null.
        d->image.reset();
        return t;
    }
    void Cancel() override { work_.Cancel(); }

private:
    engine::WorkResult<Decoded> work_;
    std::string name_;
    std::string failure_;
};

// Wraps an HTTP download. Decoding happens in TakeTexture on the calling thread, so a large
// picture costs its time there.
class WebRequest final : public VoTextureRequest {
public:
    explicit WebRequest(engine::HttpRequest request) : request_(std::move(request)) {}
    bool done() const override { return request_.done(); }
    std::string error() const override { return request_.done() ? request_.error() : std::string(); }
    engine::Texture* TakeTexture() override {
        auto bytes = request_.bytes();
        return engine::TextureFromOutsideBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), request_.url());
    }
    void Cancel() override { request_.Cancel(); }

private:
    engine::HttpRequest request_;
};

class DefaultLoader final : public VoTextureLoader {
public:
    // The manager's own copy, never the engine's shared one (engine::LoadTexture): the manager destroys its
    // textures when they are released, and others may still draw the shared one.
    engine::Texture* LoadResource(std::string_view path) override { return engine::ReadTextureCopy(path); }

    std::unique_ptr<VoTextureRequest> LoadResourceAsync(std::string_view path) override {
        // The bytes are read on the calling thread and moved into the job, which then owns all it
        // needs; just the decoding runs on a worker.
        auto bytes = engine::Resources::LoadBytes(path, {".png", ".jpg", ".jpeg"});
        if (!bytes) return std::make_unique<WorkerRequest>("texture not found: " + std::string(path));
        auto work = engine::ThreadPool::shared().Compute([bytes = std::move(*bytes)]() {
            Decoded d;
            d.image = engine::DecodeImage(bytes, engine::ImageLimits::Content(), &d.error);
            return d;
        });
        return std::make_unique<WorkerRequest>(std::move(work), std::string(path));
    }

    std::unique_ptr<VoTextureRequest> FetchWeb(const std::string& address) override {
        engine::HttpOptions options;
        // The limit for outside images is given to the download itself, not left to the decoder
        // alone.
        options.maxResponseBytes = engine::ImageLimits::Outside().maxBytes;
        return std::make_unique<WebRequest>(engine::HttpClient::shared().Get(address, options));
    }

    std::unique_ptr<VoTextureRequest> ReadStreamingAsset(const std::string& address) override {
        constexpr std::string_view scheme = "file://";
        std::string file = address.starts_with(scheme) ? address.substr(scheme.size()) : address;
        // The path is captured by value because the job can outlive this call.
        auto work = engine::ThreadPool::shared().Compute([file]() {
            Decoded d;
            d.image = engine::ReadImageFile(file, engine::ImageLimits::Content(), &d.error);
            return d;
        });
        return std::make_unique<WorkerRequest>(std::move(work), address);
    }

    // Destroying outright fits textures that belong to one owner, as the loads above produce.
    void UnloadResource(engine::Texture* texture) override { engine::DestroyAsset(texture); }
};

}  // namespace

std::unique_ptr<VoTextureLoader> VoTextureLoader::CreateDefault() { return std::make_unique<DefaultLoader>(); }

}  // namespace VoTech
