#pragma once
// The automation variant as the components exchange it: a type code and a value. Texts are
// byte strings in Windows-1252, as everywhere in the core; persistence streams store them as
// UTF-16.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ravlin::platform {

// Type codes as automation numbers them; they appear in persisted streams.
enum class VarType : std::uint16_t {
  Empty = 0,
  I2 = 2,
  I4 = 3,
  R4 = 4,
  R8 = 5,
  Date = 7,
  Bstr = 8,
  Bool = 11,
  UI1 = 17,
  ByteArray = 0x2011,  // array of UI1
};

// Results of automation calls.
enum class HResult : std::int32_t {
  Ok = 0,
  False = 1,
  Pointer = static_cast<std::int32_t>(0x80004003u),
  Fail = static_cast<std::int32_t>(0x80004005u),
};

// Automation booleans: true is -1.
constexpr std::int16_t kVariantTrue = -1;
constexpr std::int16_t kVariantFalse = 0;

class Variant {
 public:
  struct Date {
    double value = 0;
  };
  Variant() = default;
  static Variant i2(std::int16_t v) { return Variant(Value(std::in_place_index<1>, v)); }
  static Variant i4(std::int32_t v) { return Variant(Value(std::in_place_index<2>, v)); }
  static Variant r4(float v) { return Variant(Value(std::in_place_index<3>, v)); }
  static Variant r8(double v) { return Variant(Value(std::in_place_index<4>, v)); }
  static Variant date(double v) { return Variant(Value(std::in_place_index<5>, Date{v})); }
  static Variant text(std::string v) { return Variant(Value(std::in_place_index<6>, std::move(v))); }
  static Variant boolean(bool v) { return Variant(Value(std::in_place_index<7>, v)); }
  static Variant byte(std::uint8_t v) { return Variant(Value(std::in_place_index<8>, v)); }
  static Variant bytes(std::vector<std::uint8_t> v) { return Variant(Value(std::in_place_index<9>, std::move(v))); }
  // Convenience for hosts: Add(5), DataWrite("HELLO", 5).
  Variant(int v) : Variant(i4(v)) {}
  Variant(std::int16_t v) : Variant(i2(v)) {}
  Variant(const char* v) : Variant(text(v)) {}
  Variant(std::string v) : Variant(text(std::move(v))) {}

  VarType type() const;
  bool isEmpty() const { return value_.index() == 0; }

  // The value when the variant holds that type exactly; else nullptr.
  const std::int16_t* asI2() const { return std::get_if<1>(&value_); }
  const std::int32_t* asI4() const { return std::get_if<2>(&value_); }
  const float* asR4() const { return std::get_if<3>(&value_); }
  const double* asR8() const { return std::get_if<4>(&value_); }
  const std::string* asText() const { return std::get_if<6>(&value_); }
  const bool* asBool() const { return std::get_if<7>(&value_); }
  const std::uint8_t* asByte() const { return std::get_if<8>(&value_); }
  const std::vector<std::uint8_t>* asBytes() const { return std::get_if<9>(&value_); }

  bool operator==(const Variant&) const = default;

 private:
  using Value = std::variant<std::monostate, std::int16_t, std::int32_t, float, double, Date, std::string, bool,
                             std::uint8_t, std::vector<std::uint8_t>>;
  friend bool operator==(const Date& a, const Date& b) { return a.value == b.value; }
  explicit Variant(Value v) : value_(std::move(v)) {}
  Value value_;
};

}  // namespace ravlin::platform
