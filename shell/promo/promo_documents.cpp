// Reading the promotion documents defensively: they come from a server, and anyone on the way may have
// written them.
#include "shell/promo/promo_documents.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/platform/json.h"

namespace Kestrava {
namespace {

using engine::Json;

// How deep the value nests: 0 for a scalar, 1 for an object or array of scalars.
std::size_t Depth(const Json& value) {
    // Walks the value with its own list of pending nodes instead of recursion, so deep nesting in
    // a document cannot exhaust the call stack. Each entry carries the number of containers around
    // its node. For {"banners": [{"urls": ["a"]}]} the object gives 1, the list 2, the banner 3
    // and its links 4; the text inside adds nothing.
    std::size_t deepest = 0;
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        // A copy, not a reference: pop_back and the emplace_back calls below would leave a
        // reference dangling.
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const Json& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

std::optional<Json> ReadDocument(std::string_view text, const PromoLimits& limits, std::string_view what) {
    // The length is tested before parsing, so an overlong text costs no parsing work. A text of
    // exactly the limit is still read.
    if (text.size() > limits.maxDocumentBytes) {
        engine::Log::Warning(std::string(what) + " is longer than " + std::to_string(limits.maxDocumentBytes) +
                             " bytes; it is not read");
        return std::nullopt;
    }
    std::string error;
    std::optional<Json> document = engine::ReadJsonUnordered(text, &error);
    if (!document) {
        engine::Log::Warning(std::string(what) + " is not JSON: " + error);
        return std::nullopt;
    }
    // Nesting can be measured only on the parsed value. Past this point the depth is bounded for
    // the code that reads the document.
    if (Depth(*document) > limits.maxDepth) {
        engine::Log::Warning(std::string(what) + " nests deeper than " + std::to_string(limits.maxDepth) +
                             " levels; it is not read");
        return std::nullopt;
    }
    return document;
}

// The document when its top level is an object (null does not count).
std::optional<Json> ReadObject(std::string_view text, const PromoLimits& limits, std::string_view what) {
    std::optional<Json> document = ReadDocument(text, limits, what);
    // A failed ReadDocument has logged its own reason, so only a parsed value of another kind is
    // reported here.
    if (document && !document->is_object()) {
        engine::Log::Warning(std::string(what) + " is not an object");
        return std::nullopt;
    }
    return document;
}

// Reads the keys of one object, warning about each value of the wrong kind, which then reads as missing.
class Reader {
public:
    // Keeps references to the object and the limits, so both must outlive the reader; the
    // description is its own copy. Callers make sure that the value is an object first.
    Reader(const Json& object, std::string what, const PromoLimits& limits)
        : object_(object), what_(std::move(what)), limits_(limits) {}

    // A missing key is silent and a mistyped one is logged, yet both return nothing, so the
    // caller's value_or supplies the same default. The comma in the return statement logs first
    // and then yields the empty result; the other getters do the same.
    std::optional<std::int32_t> Int(std::string_view key) const {
        const Json* value = Find(key);
        if (!value) return std::nullopt;
        if (auto number = engine::JsonInt32(*value)) return number;
        return Mistyped(key, "a whole number"), std::nullopt;
    }
    // Only the kind is checked, not the range: a negative size comes through and is left to
    // WebBannerManifest::valid().
    std::optional<float> Number(std::string_view key) const {
        const Json* value = Find(key);
        if (!value) return std::nullopt;
        if (auto number = engine::JsonNumber(*value)) return static_cast<float>(*number);
        return Mistyped(key, "a number"), std::nullopt;
    }
    std::optional<bool> Bool(std::string_view key) const {
        const Json* value = Find(key);
        if (!value) return std::nullopt;
        if (value->is_boolean()) return value->get<bool>();
        return Mistyped(key, "true or false"), std::nullopt;
    }
    std::optional<std::string> Text(std::string_view key) const {
        const Json* value = Find(key);
        return value ? TextOf(*value, key) : std::nullopt;
    }
    // An address the rule allows, else nothing (a refused one is logged).
    std::optional<std::string> Address(std::string_view key, const PromoAddressRule& rule) const {
        std::optional<std::string> text = Text(key);
        return text ? Checked(std::move(*text), key, rule) : std::nullopt;
    }
    // The allowed addresses of a list, at most the limit; nothing when the key is missing or not a list.
    std::optional<std::vector<std::string>> Addresses(std::string_view key, const PromoAddressRule& rule) const {
        // The link limit counts kept addresses, not list elements. With a limit of 4 and five
        // links of which the second is refused, the count runs 1, 1, 2, 3, 4 and the other four
        // are all kept.
        const Json* value = Find(key);
        if (!value) return std::nullopt;
        if (!value->is_array()) return Mistyped(key, "a list"), std::nullopt;
        std::vector<std::string> out;
        for (const Json& element : *value) {
            std::optional<std::string> text = TextOf(element, key);
            if (!text) continue;
            if (auto address = Checked(std::move(*text), key, rule)) out.push_back(std::move(*address));
            if (out.size() == limits_.maxLinks) {
                // Compares element addresses to see whether anything follows. A list that reaches
                // the limit with its last element loses nothing and gives no warning.
                if (&element != &value->back())
                    Warn("\"" + std::string(key) + "\" keeps its first " + std::to_string(limits_.maxLinks) + " links");
                break;
            }
        }
        return out;
    }
    // Returns a pointer into the document, valid only as long as the document lives, or null when
    // the key is missing or not a list. An empty list is not null.
    const Json* List(std::string_view key) const {
        const Json* value = Find(key);
        if (value && !value->is_array()) return Mistyped(key, "a list"), nullptr;
        return value;
    }
    void Warn(const std::string& message) const { engine::Log::Warning(what_ + ": " + message); }

private:
    const Json* Find(std::string_view key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void Mistyped(std::string_view key, std::string_view expected) const {
        Warn("\"" + std::string(key) + "\" is not " + std::string(expected) + "; it is ignored");
    }
    std::optional<std::string> TextOf(const Json& value, std::string_view key) const {
        if (!value.is_string()) return Mistyped(key, "a text"), std::nullopt;
        // Taken by reference so that the length is tested before anything is copied; the copy is
        // made on return. A text of exactly maxTextLength bytes is accepted.
        const auto& text = value.get_ref<const std::string&>();
        if (text.size() > limits_.maxTextLength) return Mistyped(key, "a text of a sensible length"), std::nullopt;
        return text;
    }
    std::optional<std::string> Checked(std::string address, std::string_view key, const PromoAddressRule& rule) const {
        // An empty address passes without a warning: a banner with "image": "" simply has no
        // picture.
        if (address.empty()) return address;
        const PromoAddressVerdict verdict = CheckPromoAddress(address, rule);
        if (verdict == PromoAddressVerdict::Allowed) return address;
        Warn("\"" + std::string(key) + "\" " + address + " is " + std::string(DescribeVerdict(verdict)) +
             "; it is dropped");
        return std::nullopt;
    }

    const Json& object_;
    std::string what_;
    const PromoLimits& limits_;
};

CrossPromoBannerRecord ReadBanner(const Reader& banner, const PromoAddressRule& rule, bool retina) {
    CrossPromoBannerRecord out;
    out.id = banner.Text("id").value_or("");
    // The plain picture is the fallback whenever the retina one is missing, empty or refused. When
    // the retina one is usable, "image" is not looked at, so a bad value there is not logged.
    if (retina) out.image = banner.Address("imageRetina", rule).value_or("");
    if (out.image.empty()) out.image = banner.Address("image", rule).value_or("");
    // No tablet of the "HD" kind runs this game, so "urlsHD" and "appIdHD" are never the ones read.
    out.urls = banner.Addresses("urls", rule).value_or(std::vector<std::string>{});
    out.appId = banner.Text("appId").value_or("");
    return out;
}

// Missing fields do not remove a banner: it stays in the list with empty values, and the code that
// shows it has to cope with an empty picture address or no links.
std::vector<CrossPromoBannerRecord> ReadBanners(const Reader& manifest, std::string_view key,
                                                const PromoAddressRule& rule, const PromoLimits& limits, bool retina) {
    std::vector<CrossPromoBannerRecord> out;
    const Json* list = manifest.List(key);
    if (!list) return out;
    std::size_t index = 0;
    for (const Json& element : *list) {
        // Tested before an element is read, so the warning comes only when there is one too many:
        // 16 banners under a limit of 16 pass silently, a 17th ends the loop.
        if (out.size() == limits.maxBanners) {
            manifest.Warn("\"" + std::string(key) + "\" keeps its first " + std::to_string(limits.maxBanners) +
                          " banners");
            break;
        }
        // The index advances for skipped elements too, so a message names the position in the
        // document. In [5, {...}] the number is reported as [0] and the banner as [1], although it
        // becomes the first record.
        const std::string where =
            "the cross-promotion manifest's " + std::string(key) + "[" + std::to_string(index++) + "]";
        if (!element.is_object()) {
            engine::Log::Warning(where + " is not an object; it is skipped");
            continue;
        }
        // The temporary reader lives until the record is built, and the record holds copies, so
        // nothing in it points back into the document.
        out.push_back(ReadBanner(Reader(element, where, limits), rule, retina));
    }
    return out;
}

}  // namespace

std::optional<CrossPromoManifest> ReadCrossPromoManifest(std::string_view text, const PromoAddressRule& rule,
                                                         const PromoLimits& limits, bool retina) {
    constexpr std::string_view what = "the cross-promotion manifest";
    std::optional<Json> document = ReadDocument(text, limits, what);
    if (!document) return std::nullopt;
    // Uses ReadDocument rather than ReadObject so that null can be told apart: it gives an empty
    // manifest of version 0, while a failed read gives nothing.
    if (document->is_null()) return CrossPromoManifest{};
    if (!document->is_object()) {
        engine::Log::Warning(std::string(what) + " is not an object");
        return std::nullopt;
    }
    const Reader manifest(*document, std::string(what), limits);
    CrossPromoManifest out;
    out.version = manifest.Int("version").value_or(0);
    out.force = manifest.Bool("force").value_or(false);
    out.banners = ReadBanners(manifest, "banners", rule, limits, retina);
    out.smallBanners = ReadBanners(manifest, "bannersSmall", rule, limits, retina);
    return out;
}

std::optional<WebBannerManifest> ReadWebBannerManifest(std::string_view text, const PromoAddressRule& rule,
                                                       const PromoLimits& limits) {
    constexpr std::string_view what = "the web banner's manifest";
    std::optional<Json> document = ReadObject(text, limits, what);
    if (!document) return std::nullopt;
    const Reader banner(*document, std::string(what), limits);
    WebBannerManifest out;
    // The -1 defaults make valid() false when a number or size is missing. The manifest is still
    // returned then, so a caller must ask valid() and not just whether there is a result.
    out.bannerId = banner.Int("bannerId").value_or(-1);
    out.url = banner.Address("url", rule).value_or("");
    out.bannerUrl = banner.Address("bannerUrl", rule).value_or("");
    out.width = banner.Number("bannerWidth").value_or(-1);
    out.height = banner.Number("bannerHeight").value_or(-1);
    return out;
}

std::optional<AdDocument> ReadAdDocument(std::string_view text, const PromoLimits& limits) {
    constexpr std::string_view what = "the advertisement configuration";
    std::optional<Json> document = ReadObject(text, limits, what);
    if (!document) return std::nullopt;
    const Reader ads(*document, std::string(what), limits);
    // The values stay optional, so a caller can tell a missing key from false or 0. They are
    // matched to the fields by position: swapping the two Bool calls would compile and exchange
    // their meaning.
    return AdDocument{ads.Bool("promo"), ads.Bool("ads"), ads.Int("interstitials")};
}

}  // namespace Kestrava
