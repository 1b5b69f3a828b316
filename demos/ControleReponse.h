#pragma once
#include <cstdint>
#include <string>

// What the article scenario asks of a runtime control to answer terminals. Results are not
// looked at: a control refuses what it cannot do on its own.
class ControleReponse {
public:
    virtual ~ControleReponse() = default;
    virtual void SetLine(int16_t iLineNumber, const std::string& sMsg) = 0;
    virtual void SetNextScreen(int16_t iScreenNumber) = 0;
    virtual void SetDefaultInput(const std::string& sDefaultInput) = 0;
    virtual void SendScreen(int16_t iTerAdress, int16_t iNextScreen) = 0;
};
