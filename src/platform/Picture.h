#pragma once

#include <memory>

// A picture with its representations for standard and high-resolution
// screens. The core only holds and passes pictures; the desktop layer makes
// and draws them (see IconProvider).
class Picture {
public:
    virtual ~Picture() = default;
};

using PicturePtr = std::shared_ptr<Picture>;
