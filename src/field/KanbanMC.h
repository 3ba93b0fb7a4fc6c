#pragma once

#include "field/FieldContext.h"
#include "runtime/MovieClip.h"

namespace mofu {

// The area signboard beside a building.
class KanbanMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "KanbanMC";

    explicit KanbanMC(FieldContext context = {});

    void setBanchi(int num);
    int banchi() const { return banchi_; }
    void _delete();

private:
    FieldContext ctx_;
    int banchi_ = 0;
};

}  // namespace mofu
