#pragma once

#include "platform/Keyboard.h"

// The modifier keys as the window system reports them at the moment of the
// call: Command is Control, Option is Alt.
class QtKeyboard final : public Keyboard {
public:
    bool commandKey() override;
    bool optionKey() override;
};
