#pragma once

#include <stdexcept>
#include <string>

namespace eng {

/// A data file was refused: the message names the file and the place in it
/// ("Levels/level03.json: objects[2].components[1].fields.radius: expected a number").
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A field value does not fit its field; the loader adds the file and the place.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace eng
