#pragma once

#include "platform/Seam.h"

// The state of the modifier keys at the moment of the call. On Linux the
// Command key is Control and the Option key is Alt.
class Keyboard : public Seam<Keyboard> {
public:
    virtual bool commandKey() = 0;
    virtual bool optionKey() = 0;
};
