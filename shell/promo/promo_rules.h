// The promotion's arithmetic as plain functions: the cache-buster of a request, the interstitial period and
// counter, the choice of small banners and the carousel's page after a drag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrava {

// The largest number a cache-buster takes (0 .. this, both included).
inline constexpr std::int32_t kCacheBusterMax = 2147483646;

// The address with "?" (or "&" when it has a query already) and the number in decimal appended.
std::string WithCacheBuster(std::string_view address, std::int32_t number);

// The stored interstitial period that means "never".
inline constexpr std::int32_t kNeverPeriod = -1;

// What an incoming period is stored as: a period of 0 or less is never stored as given (a 0 would be
// divided by); it is kept as "never".
std::int32_t PeriodToStore(std::int32_t incoming);

struct InterstitialAnswer {
    bool show = false;
    // The count to store after this occasion; nothing when the count is not touched.
    std::optional<std::int32_t> nextCount;
};

// The interstitial test for period p and count c (the occasions counted before this one): p of 0 or less
// never shows, p = 1 always does, both without counting; otherwise the occasion is counted and shows when
// (c + p / 2) mod p = 0. With p = 2 that is the counts 1, 3, 5 ...
InterstitialAnswer InterstitialTest(std::int32_t period, std::int32_t count);

// Which of `count` small banners fill at most `maxCount` slots, in slot order: all in list order when they
// fit; otherwise, for each slot, `draw(n)` gives a number in 0 .. n - 1 that picks among the banners not yet
// placed, in list order.
std::vector<std::size_t> PickSmallBanners(std::size_t count, std::size_t maxCount,
                                          const std::function<std::size_t(std::size_t)>& draw);

// The page a drag of `offset` ends on, from page `current` of `count`: the previous one for a drag to the
// right beyond `switchOffset`, the next one for a drag to the left beyond it, as far as there are pages.
int CarouselTarget(int current, int count, float offset, float switchOffset);

// The carousel's snap speed, in units per second.
inline constexpr float kCarouselSpeed = 500;

// The eased share (0..1) of a slide after `elapsed` of `duration` seconds: an ease-out sine.
float CarouselSlideShare(float elapsed, float duration);

}  // namespace Kestrava
