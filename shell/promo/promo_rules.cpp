/*
 * Stateless arithmetic for the promotion: whatever has to persist, such as the interstitial count,
 * is returned for the caller to store, and randomness comes in as a function.
 */
#include "shell/promo/promo_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Kestrava {

std::string WithCacheBuster(std::string_view address, std::int32_t number) {
    std::string out(address);
    out += address.find('?') == std::string_view::npos ? '?' : '&';
    out += std::to_string(number);
    return out;
}

std::int32_t PeriodToStore(std::int32_t incoming) { return incoming <= 0 ? kNeverPeriod : incoming; }

InterstitialAnswer InterstitialTest(std::int32_t period, std::int32_t count) {
    if (period <= 0) return {false, std::nullopt};
    if (period == 1) return {true, std::nullopt};
    // In 64 bits: a count near the 32-bit top plus half the period must not overflow.
    const std::int64_t shifted = std::int64_t{count} + period / 2;
    // At the 32-bit top the count stays where it is instead of overflowing.
    const std::int32_t next = count == std::numeric_limits<std::int32_t>::max() ? count : count + 1;
    // With period 3 and count 1, (1 + 1) mod 3 = 2 does not show and the next count is 2; then (2
    // + 1) mod 3 = 0 shows.
    return {shifted % period == 0, next};
}

std::vector<std::size_t> PickSmallBanners(std::size_t count, std::size_t maxCount,
                                          const std::function<std::size_t(std::size_t)>& draw) {
    std::vector<std::size_t> left(count);
    for (std::size_t i = 0; i < count; ++i) left[i] = i;
    if (count <= maxCount) return left;
    std::vector<std::size_t> out;
    out.reserve(maxCount);
    for (std::size_t slot = 0; slot < maxCount; ++slot) {
        // A draw beyond the range picks the last banner left. The list cannot be empty here, as
        // count exceeds maxCount.
        const std::size_t r = std::min(draw(left.size()), left.size() - 1);
        out.push_back(left[r]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(r));
    }
    return out;
}

int CarouselTarget(int current, int count, float offset, float switchOffset) {
    if (offset > switchOffset && current - 1 >= 0) return current - 1;
    if (offset < -switchOffset && current + 1 < count) return current + 1;
    return current;
}

float CarouselSlideShare(float elapsed, float duration) {
    // A slide without length counts as finished, which also avoids dividing by zero.
    if (duration <= 0) return 1;
    return std::clamp(std::sin(elapsed / duration * std::numbers::pi_v<float> / 2), 0.0f, 1.0f);
}

}  // namespace Kestrava
