#include "progression/mucko/mucko_machine_manager.hpp"

#include "characters/gamblers/gambler_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "engine/assets/assets.hpp"
#include "floor/ground/tile_manager.hpp"
#include "progression/mucko/mucko_database.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

using PriceTable = std::vector<int>;

PriceTable ReadPrices(const DataNode& machine, std::string_view field) {
    const DataNode node = machine[field];
    auto prices = node.As<PriceTable>();
    node.Require(prices.size() <= kMuckoBets.size(), fmt::format("has more than {} bets", kMuckoBets.size()));
    for (int price : prices)
        node.Require(price >= 0, "a price is below 0");
    return prices;
}

} // namespace

struct MuckoMachineManager::Parts {
    MuckoRngDatabase Database = MuckoRngDatabase::LoadFromAssets();
    // Base; middle extended; and the upper, then the lower line opened as well.
    std::array<PriceTable, 4> Prices;
};

MuckoMachineManager::MuckoMachineManager(SceneObject& object)
    : ManagerSingleton(object), _parts(std::make_unique<Parts>()) {
    const DataNode machine = Assets::Current().ReadJson("data/mucko/machine.json");
    _parts->Prices = {ReadPrices(machine, "BaseBetOptions"), ReadPrices(machine, "FirstExtendedBetOptions"),
                      ReadPrices(machine, "SecondExtendedBetOptions"), ReadPrices(machine, "FullyExtendedBetOptions")};
}

MuckoMachineManager::~MuckoMachineManager() = default;

Task<> MuckoMachineManager::Initialize() {
    // JOIN MuckoMachinePanelPresenter: the reel cells, locks and payout table join with the machine panel.
    co_await Service<LocalDataService>().InsertEntity(*this);
    DataResetManager::Instance().Register(*this);
    DeactivateMuckoMachine();
}

void MuckoMachineManager::ActivateMuckoMachine() {
    OnActivated();
}

void MuckoMachineManager::DeactivateMuckoMachine() {
    OnDeactivated();
}

int MuckoMachineManager::GetBetPrice(MuckoMachineBetType bet) const {
    // The lower line opens last, so its table holds whatever the other lines are.
    const std::size_t table = !_data.IsLowerLineLocked     ? 3
                              : !_data.IsUpperLineLocked   ? 2
                              : _data.IsMiddleLineExtended ? 1
                                                           : 0;
    const PriceTable& prices = _parts->Prices[table];
    const auto index = static_cast<std::size_t>(bet);
    return index < prices.size() ? prices[index] : 0;
}

void MuckoMachineManager::SetSelectedBetType(MuckoMachineBetType bet) {
    _data.SelectedBetType = bet;
}

std::vector<const MuckoSlotSymbol*> MuckoMachineManager::GetAvailableSymbols() const {
    std::vector<const MuckoSlotSymbol*> symbols;
    for (const MuckoSlotSymbol& symbol : _parts->Database.Symbols)
        if (symbol.ArePrerequisitesMet())
            symbols.push_back(&symbol);
    // Tokens buy floor designs and gambler skins; once nothing is left to buy they stop landing.
    const GamblerManager& gamblers = GamblerManager::Instance();
    if (TileManager::Instance().IsAllMapsUnlocked() &&
        std::ssize(gamblers.GetPurchasableGamblerSkins()) == gamblers.GetUnlockedGamblerSkinCount()) {
        const auto cosmetic = std::find_if(symbols.begin(), symbols.end(),
                                           [](const MuckoSlotSymbol* symbol) { return symbol->Name == "Cosmetic"; });
        if (cosmetic != symbols.end())
            symbols.erase(cosmetic);
    }
    return symbols;
}

const MuckoRngDatabase& MuckoMachineManager::Database() const {
    return _parts->Database;
}

std::string MuckoMachineManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_data);
}

void MuckoMachineManager::RestoreStateFromJson(std::string_view jsonPayload) {
    _data = VelmJsonUtility::DeserializeFromJson<MuckoMachineData>(jsonPayload, MuckoMachineData{});
}

void MuckoMachineManager::ResetEntity() {
    _data = {};
}

void MuckoMachineManager::OnPause(bool) {}

} // namespace velmora
