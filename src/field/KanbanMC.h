/*
 * Declares a signboard clip that turns an area number into the text it shows.
 */
#pragma once

#include "field/FieldContext.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

// The area signboard beside a building.
class KanbanMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "KanbanMC";
    static constexpr rt::PartRef PARTS[] = {{"banchi_num_text"}};

    explicit KanbanMC(FieldContext context = {});

    void setBanchi(int num);
    // The number after the endless offset and the cap, not the raw argument.
    int banchi() const { return banchi_; }
    void _delete();

private:
    FieldContext ctx_;
    int banchi_ = 0;
};

}  // namespace mofu
