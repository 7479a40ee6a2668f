/*
 * Without a target machine nothing is counted or announced; otherwise the count and OnSpinAction
 * come before the spin starts.
 */
#include "characters/gamblers/whale_gambler.hpp"

#include "economy/machines/slot_machine.hpp"

namespace velmora {

void WhaleGambler::SpinCurrentMachine() {
    SlotMachine* machine = TargetMachine();
    if (!machine)
        return;
    ++_currentSpinCount;
    OnSpinAction();
    machine->StartSpin(&_config.OutcomeChanceBoosters, false);
}

} // namespace velmora
