// The four active skills and the free boosters that pay for them.
#pragma once

#include <array>

namespace velmora {

enum class ActiveSkillType { JackpotFrenzy, DoubleBet, SpeedBoost, SpinAll };
enum class MuckoBoosterType { JackpotFrenzy, FastForward, Multiplier, SpinAll };

inline constexpr std::array kActiveSkills{ActiveSkillType::JackpotFrenzy, ActiveSkillType::DoubleBet,
                                          ActiveSkillType::SpeedBoost, ActiveSkillType::SpinAll};

// The two enumerations pair up by meaning, not by value.
constexpr MuckoBoosterType PairedBooster(ActiveSkillType skill) {
    switch (skill) {
    case ActiveSkillType::JackpotFrenzy:
        return MuckoBoosterType::JackpotFrenzy;
    case ActiveSkillType::DoubleBet:
        return MuckoBoosterType::Multiplier;
    case ActiveSkillType::SpeedBoost:
        return MuckoBoosterType::FastForward;
    case ActiveSkillType::SpinAll:
        break;
    }
    return MuckoBoosterType::SpinAll;
}

} // namespace velmora
