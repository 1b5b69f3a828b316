#pragma once
// What a long task tells the designer's progress window: shown with its bar's maximum (value 0),
// then values, then hidden. The screen library's file writers report through the same interface.
#include "ecran/EcrivainEcr.h"

using IProgression = ravlin::ecran::IProgression;
