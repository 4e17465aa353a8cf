#pragma once

#include <QString>

namespace ui::kit {

// What a screen tells the application controller: the orientation it fixes ("portrait",
// "landscape", or an empty text for none). The controller implements it; until one is installed,
// screens keep their orientation to themselves.
class IOrientationController {
public:
    virtual ~IOrientationController() = default;
    virtual void setOrientation(const QString& orientation) = 0;
};

} // namespace ui::kit
