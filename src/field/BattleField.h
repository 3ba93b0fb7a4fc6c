#pragma once

#include <string_view>

#include "runtime/MovieClip.h"

namespace mofu {

// The battle field as the main scene drives it: one tall clip the scene scrolls, and the operations it
// calls in the order of its frame. The real field is FieldMC; tests give the scene a recording one.
class BattleField : public rt::MovieClip {
public:
    ~BattleField() override;

    // The battle step (only in frames the pause gate lets the battle run).
    virtual void play_loop() = 0;
    // A chicken from the mother hen (the automatic summon).
    virtual void niwatoriCreate() = 0;
    // The chick squad, launched a second after its skill was used.
    virtual void skillHiyokoCreate() = 0;
    // The screen x of the building of an area (the diamond fly-in starts there).
    virtual double buildingX(int area) const = 0;
    // The picture number of the building of an area (0 when the field holds none there).
    virtual int buildingGazouNo(int area) const = 0;
    // Releases every piece; the field is not stepped again.
    virtual void _delete();

    // Whether the field takes summons yet.
    bool summonButtonOn = true;
    // Enemy waves started since the field was built; the fever's result sets it back to 0, so the
    // last-boss dialogue does not take the fever's wave for an arrival.
    int areaRenzokuCount = 0;

protected:
    // A field drawn in code (nothing until it draws itself).
    BattleField();
    // A field drawn as a library symbol.
    explicit BattleField(std::string_view symbol);
};

}  // namespace mofu
