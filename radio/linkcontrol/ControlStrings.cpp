/*
 * Maps the control's numeric string ids to their texts, returning an empty string for any id
 * missing from the table.
 */
#include "radio/linkcontrol/ControlStrings.h"

#include <map>

namespace ravlin::linkcontrol {

std::string controlString(int id) {
  // A function-local static is built once, on first call, and the language makes that first
  // initialization thread-safe.
  static const std::map<int, std::string> table = {
      {1, "Zentrol ATL Control  1.3"},
      {2, "QOV Client Property Page"},
      {100, "Zentrol ATL Control  1.3"},
      {107, "&General"},
      {109, "General properties"},
      {112, "Collections"},
      {114, "Base stations and Devices collections"},
      {201, "Error on closing network"},
      {202, "Error on opening serial line"},
      {203, "Error on opening network"},
      {205, "Network already opened"},
      {206, "Timeout out of range"},
      {207, "Baud rate out of range"},
      {208, "Communication port out of range"},
      {214, "Error on sending data"},
      {216, "Error on getting configuration"},
      {219, "Error on sending configuration to base station"},
      {222, "Base station not connected"},
      {226, "Error on getting status from base station"},
      {228, "Error on setting event timer"},
      {230, "Error on creating Zentrol ATL Control Handle"},
      {231, "Error on reading data "},
      {232, "Error on adding Device to the collection"},
      {233, "Error on adding base station to the collection"},
      {234, "Error on reading Control configuration"},
      {235, "Error on writing control configuration"},
      {237, "Error on closing serial line"},
  };
  auto it = table.find(id);
  // Several ids share a text, for example 1 and 100.
  return it == table.end() ? std::string() : it->second;
}

}  // namespace ravlin::linkcontrol
