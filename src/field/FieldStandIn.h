#pragma once

#include <memory>
#include <string_view>

#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

namespace mofu {

// What the main scene steps of the battle field, until the field itself takes this place: a drawn
// town with its path. The scene calls these operations in the order of its frame.
class FieldStandIn : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "FieldStandIn";

    FieldStandIn();
    ~FieldStandIn() override;

    // The battle step (only in frames the pause gate lets the battle run).
    virtual void play_loop() {}
    // A chicken from the mother hen (the automatic summon).
    virtual void niwatoriCreate() {}
    // The chick squad, launched a second after its skill was used.
    virtual void skillHiyokoCreate() {}
    // The screen x of the building of an area (the diamond fly-in starts there).
    virtual double buildingX(int area) const { return 0; }
    virtual void _delete();

    // Whether the field takes summons yet.
    bool summonButtonOn = true;

protected:
    // A field drawn as another symbol (the battle field itself).
    explicit FieldStandIn(std::string_view symbol);
};

// The diamond that flies from a captured building to the header's diamond counter.
class DaiyaMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "DaiyaMC";
    static constexpr int COIN_COUNT = 5;

    DaiyaMC();
    // Shows coin `coinIndex` (1 to 5) alone.
    void hiddenCoin(int coinIndex);
};

// One of the five skill buttons of the skill bar: its icon, its lock while the skill is not owned, and
// the time text of a running skill.
class SkillButtonMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "SkillButtonMC";

    SkillButtonMC();
    void setOn(int skillNo);
    void setTime(int skillNo);

    int skillButtonNo = 0;
    std::shared_ptr<rt::TextField> time_text;
};

}  // namespace mofu
