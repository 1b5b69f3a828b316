#pragma once
// The two property pages in the process's class table, beside the control's classes.

#include "radio/linkcontrol/LinkControlClasses.h"

namespace ravlin::linkcontrol::pages {

inline constexpr ClassName kGenPropClass{"QOVMARLControl.GenProp.1", "GenProp Class"};
inline constexpr ClassName kCollPropClass{"QOVMARLControl.CollProp.1", "CollProp Class"};

// Pages made by name are QWidgets without a parent, showing no control until opened on one.
void registerPageClasses();
void unregisterPageClasses();

}  // namespace ravlin::linkcontrol::pages
