#pragma once
// Run-time errors of the BASIC-style helpers. Each carries the number and the wording that the
// original run time gave, so callers can show "Overflow" where users always saw it.
#include <stdexcept>
#include <string>

namespace ravlin::text {

class BasicError : public std::runtime_error {
public:
    BasicError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const noexcept { return number_; }

private:
    int number_;
};

// A value does not fit the integer width it goes to.
class OverflowError : public BasicError {
public:
    OverflowError() : BasicError(6, "Overflow") {}
};

// A character code outside 0..255, a negative length and similar bad arguments.
class InvalidCallError : public BasicError {
public:
    InvalidCallError() : BasicError(5, "Invalid procedure call or argument") {}
};

// An index outside the bounds of an array.
class SubscriptError : public BasicError {
public:
    SubscriptError() : BasicError(9, "Subscript out of range") {}
};

}  // namespace ravlin::text
