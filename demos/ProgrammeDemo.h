#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

#include "ControleDemo.h"
#include "TextesDemo.h"

// The UDP port of the 2.4 GHz demo: RAVLIN_DEMO24_PORT when it holds a port number, else 1001
// (a value that is not a port is reported on `erreurs`).
int32_t PortDemo24(const char* valeur, std::ostream& erreurs);

// Runs a demo program: its window around the given control, until the window closes.
// The control is made once the application object exists, and freed after the window.
int LanceDemo(int argc, char** argv, const TextesDemo& textes,
              const std::function<std::unique_ptr<ControleDemo>()>& fabrique, int32_t lPortLocal);
