/*
 * Plays the Mucko machine 200,000 times for each of eight setups, two symbol sets by four line
 * states, and prints a win rate and returns for each. One resolver result is scored under every
 * bet at once, since the draw takes no bet. The totals gather in one map per bet, and are divided
 * by the Poop staked only when printed.
 */
#include "bench/mucko_figures.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/names.hpp"
#include "progression/mucko/mucko_rng_resolver.hpp"

#include <fmt/format.h>

#include <cctype>
#include <map>
#include <ostream>

namespace velmora {
namespace {

constexpr int kSpins = 200000;

// Name goes into the printed keys, PriceTable is the key in machine.json of the prices that go
// with these lines, and Data is what the resolver is given. The three must describe the same
// lines, or the returns are divided by the wrong stake.
struct LineState {
    const char* Name;
    const char* PriceTable;
    MuckoMachineData Data;
};

// Takes which lines are open, while the data keeps which are locked, hence the negations:
// Open(true, true, false) leaves the upper line unlocked and the lower one locked.
MuckoMachineData Open(bool extended, bool upper, bool lower) {
    MuckoMachineData data;
    data.IsMiddleLineExtended = extended;
    data.IsUpperLineLocked = !upper;
    data.IsLowerLineLocked = !lower;
    return data;
}

// The cast to unsigned char matters because std::tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string_view name) {
    std::string lower(name);
    for (char& letter : lower)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return lower;
}

} // namespace

// Spins are resolved as the machine resolves them and paid by the tiers of their paying lines, which is what the
// machine pays (its tests hold the reels, the result and the wallet to each other). Each currency is counted apart:
// Gold, RAM, tokens, boosters and machines per Poop staked, and Poop back per Poop staked.
void PrintMuckoFigures(std::ostream& out) {
    // The symbol lists hold pointers into this database, so it has to outlive them.
    const MuckoRngDatabase database = MuckoRngDatabase::LoadFromAssets();
    const DataNode machine = Assets::Current().ReadJson("data/mucko/machine.json");
    MuckoSymbols starting;
    for (const MuckoSlotSymbol& symbol : database.Symbols)
        if (symbol.PreRequisites.empty())
            starting.push_back(&symbol);
    const LineState states[] = {{"middle", "BaseBetOptions", Open(false, false, false)},
                                {"extended", "FirstExtendedBetOptions", Open(true, false, false)},
                                {"upper", "SecondExtendedBetOptions", Open(true, true, false)},
                                {"all", "FullyExtendedBetOptions", Open(true, true, true)}};
    for (const auto& [symbolsName, symbols] :
         {std::pair{"start", starting}, std::pair{"every", database.AllSymbols()}}) {
        for (const LineState& state : states) {
            const auto prices = machine.Get<std::vector<int>>(state.PriceTable);
            // A new resolver with the same seed for each setup keeps its figures independent of
            // the setups run before it.
            MuckoRngResolver resolver(database, 20261229);
            std::array<std::map<std::string, double>, kMuckoBets.size()> returned;
            int wins = 0;
            for (int spin = 0; spin < kSpins; ++spin) {
                const MuckoSpinResult result = resolver.Resolve(symbols, state.Data).SpinResult;
                // Adds one for a winning spin, however many of its lines pay.
                wins += result.HasWin();
                for (const MuckoLineResult& line : result.TopPayouts)
                    for (std::size_t bet = 0; bet < kMuckoBets.size(); ++bet)
                        for (const MuckoPayoutTrait& payout : line.Payout->GetPayouts(kMuckoBets[bet])) {
                            // Currency keys are lower-cased enum names and have to match the list
                            // printed below.
                            auto& got = returned[bet];
                            if (const auto* currency = std::get_if<CurrencyPayoutTrait>(&payout.Kind))
                                got[Lower(EnumName(currency->CurrencyType))] += currency->Amount;
                            else if (const auto* ticket = std::get_if<CosmeticTicketPayoutTrait>(&payout.Kind))
                                got["cosmetic"] += ticket->TicketAmount;
                            else if (const auto* booster = std::get_if<BoosterPayoutTrait>(&payout.Kind))
                                got["boosters"] += booster->BoosterAmount;
                            else if (const auto* item = std::get_if<MachinePayoutTrait>(&payout.Kind))
                                got["machines"] += item->Amount;
                        }
            }
            const std::string prefix = fmt::format("mucko_{}_{}", symbolsName, state.Name);
            out << prefix << "_win_rate " << double(wins) / kSpins << '\n';
            for (std::size_t bet = 0; bet < kMuckoBets.size(); ++bet) {
                // At a price of 10 the stake is 2,000,000, so 1,900,000 returned prints as 0.95. A
                // price list shorter than the bets throws here.
                const double staked = double(prices.at(bet)) * kSpins;
                // Indexing the map gives 0 for a currency that never paid, so its line is still
                // printed.
                for (const char* currency : {"poop", "gold", "ram", "cosmetic", "boosters", "machines"})
                    out << fmt::format("{}_rtp_bet{}_{} {:.5g}\n", prefix, bet + 1, currency,
                                       returned[bet][currency] / staked);
            }
        }
    }
}

} // namespace velmora
