/*
 * Maps the variant's alternative index to its automation type code, so kTypes must stay in the
 * order of the Value alternatives.
 */
#include "platform/automation/Variant.h"

namespace ravlin::platform {

VarType Variant::type() const {
  static constexpr VarType kTypes[] = {VarType::Empty, VarType::I2,   VarType::I4,   VarType::R4,  VarType::R8,
                                       VarType::Date,  VarType::Bstr, VarType::Bool, VarType::UI1, VarType::ByteArray};
  return kTypes[value_.index()];
}

}  // namespace ravlin::platform
