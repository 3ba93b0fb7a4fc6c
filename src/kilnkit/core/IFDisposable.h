/*
 * Lets an owner end an object's work explicitly, before its destruction.
 */
#pragma once

namespace mofu {

class IFDisposable {
public:
    virtual ~IFDisposable() = default;
    virtual void dispose() = 0;
};

}  // namespace mofu
