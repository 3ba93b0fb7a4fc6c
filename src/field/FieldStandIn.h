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

}  // namespace mofu
