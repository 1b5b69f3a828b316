/*
 * Test double for ControleDemo that logs each outgoing call as a text line in appels and answers
 * from its public fields. OpenRF returns resultatOpen and sets etat to 1 only when that is zero,
 * CloseRF sets etat back to 0, and Status reports etat.
 */
#pragma once
#include <string>
#include <vector>

#include "ControleDemo.h"

// Records every call the scenario and the window make, as text, and answers from settings.
class ControleEnregistreur : public ControleDemo {
public:
    std::vector<std::string> appels;
    int32_t resultatOpen = 0;
    int32_t etat = 0;

    void SetLine(int16_t n, const std::string& s) override { appels.push_back("SetLine " + std::to_string(n) + " [" + s + "]"); }
    void SetNextScreen(int16_t n) override { appels.push_back("SetNextScreen " + std::to_string(n)); }
    void SetDefaultInput(const std::string& s) override { appels.push_back("SetDefaultInput [" + s + "]"); }
    void SendScreen(int16_t a, int16_t n) override
    {
        appels.push_back("SendScreen " + std::to_string(a) + " " + std::to_string(n));
    }
    int32_t OpenRF(const std::string& ecr, const std::string& kvt, int32_t port) override
    {
        appels.push_back("OpenRF [" + ecr + "] [" + kvt + "] " + std::to_string(port));
        // A failed open leaves etat as it was.
        if (resultatOpen == 0)
            etat = 1;
        return resultatOpen;
    }
    void CloseRF() override
    {
        appels.push_back("CloseRF");
        etat = 0;
    }
    int32_t Status() override { return etat; }
    std::string GetVersion() override { return "1.2.3"; }

    std::vector<std::string> prendre()
    {
        std::vector<std::string> r;
        // Swapping empties appels, so each call to prendre returns only the calls made since the
        // previous one.
        r.swap(appels);
        return r;
    }
};
