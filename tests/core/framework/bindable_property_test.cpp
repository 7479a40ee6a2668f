/*
 * Pins down when a bindable property calls its observers: once on subscribing, then after each
 * change of value. The tests record the calls in lists or counters and compare them with the
 * expected sequence. They cover equality for floats, text and maps, an observer that throws, and
 * copying as opposed to assigning.
 */
#include "core/framework/bindable_property.hpp"
#include "engine/base/ordered_map.hpp"

#include <cmath>
#include <gmock/gmock.h>

namespace velmora {
namespace {

using testing::ElementsAre;

TEST(BindableProperty, TellsTheCurrentValueOnSubscribeAndThenOnlyChanges) {
    BindableProperty<int> count(3);
    std::vector<int> heard;
    Subscription subscription = count.Subscribe([&heard](int value) { heard.push_back(value); });
    EXPECT_THAT(heard, ElementsAre(3)) << "before Subscribe returns";

    count.SetValue(3);
    count.SetValue(4);
    count.SetValue(4);
    count.SetValue(-1);
    int untold = 0;
    // An observer without a parameter works too. It is told on subscribing and again for 9, hence
    // the count of 2.
    const Subscription other = count.Subscribe([&untold] { ++untold; });
    // Unsubscribes the first observer, so 9 never reaches heard.
    subscription.Reset();
    count.SetValue(9);
    EXPECT_THAT(heard, ElementsAre(3, 4, -1));
    EXPECT_EQ(untold, 2);
    EXPECT_EQ(count.Value(), 9);
}

TEST(BindableProperty, ComparesFloatsTextAndMapsByValue) {
    std::vector<std::string> heard;
    BindableProperty<float> seconds(std::nanf(""));
    const Subscription onSeconds = seconds.Subscribe([&heard](float value) { heard.push_back(fmt::to_string(value)); });
    // NaN equals nothing, itself included, yet replacing it with NaN counts as no change; neither
    // does going from 0 to -0.
    seconds.SetValue(std::nanf(""));
    seconds.SetValue(0.f);
    seconds.SetValue(-0.f);

    BindableProperty<std::string> key("2026_W01");
    const Subscription onKey = key.Subscribe([&heard](const std::string& value) { heard.push_back(value); });
    key.SetValue(std::string("2026_W01"));
    key.SetValue("2026_W02");

    // A map is written as a changed copy; a copy with the same entries tells nobody, unlike a changed one.
    BindableProperty<OrderedMap<std::string, int>> perSymbol;
    const Subscription onMap =
        perSymbol.Subscribe([&heard](const auto& map) { heard.push_back(fmt::to_string(map.size())); });
    OrderedMap<std::string, int> copy = perSymbol.Value();
    perSymbol.SetValue(copy);
    copy["Cherry"] = 1;
    perSymbol.SetValue(copy);
    // The size stays 1 but the entry differs, so observers are told again and the last two records
    // are both "1".
    copy["Cherry"] = 2;
    perSymbol.SetValue(copy);

    EXPECT_THAT(heard, ElementsAre("nan", "0", "2026_W01", "2026_W02", "0", "1", "1"));
}

TEST(BindableProperty, AFailingObserverStopsTheRoundButTheValueStays) {
    BindableProperty<int> value(0);
    std::vector<int> later;
    // Throws for 5 only, because subscribing already calls it with 0.
    const Subscription failing = value.Subscribe([](int current) {
        if (current == 5)
            throw std::runtime_error("observer failed");
    });
    const Subscription after = value.Subscribe([&later](int current) { later.push_back(current); });
    EXPECT_THROW(value.SetValue(5), std::runtime_error);
    EXPECT_EQ(value.Value(), 5);
    // The value is stored before the observers are told, so it stays 5 although the later observer
    // never hears of it.
    EXPECT_THAT(later, ElementsAre(0));
}

TEST(BindableProperty, ACopyTakesTheValueButNotTheObservers) {
    BindableProperty<int> original(1);
    int told = 0;
    const Subscription subscription = original.Subscribe([&told] { ++told; });
    BindableProperty<int> copy(original);
    // The count stays at 1, from the subscribe call, since nobody watches the copy.
    copy.SetValue(2);
    EXPECT_EQ(told, 1);
    // Assigning a loaded property to a watched one tells its observers of the new value.
    original = copy;
    EXPECT_EQ(original.Value(), 2);
    EXPECT_EQ(told, 2);
}

} // namespace
} // namespace velmora
