#include "platform/Keyboard.h"

namespace {

// Without a display no key can be held; the desktop layer installs the
// keyboard that reads the real modifier state.
class NoKeyboard final : public Keyboard {
public:
    bool commandKey() override { return false; }
    bool optionKey() override { return false; }
};

} // namespace

template <>
Keyboard& Seam<Keyboard>::defaultInstance()
{
    static NoKeyboard instance;
    return instance;
}
