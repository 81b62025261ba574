#pragma once

#include <string>

#include "data/FieldCodec.h"

namespace eng {

/// What a scene file may name: every registered component type with its fields (type, default, accepted values,
/// enumeration names) and one line of what it is for, and the kinds of asset a reference can load. Read from the
/// type registry as it stands, so it lists what the running program registered, sorted by name.
class TypeCatalogue {
public:
    /// The catalogue for tools: {"types": [{"name", "kind", "description", "fields": [{"name", "type", "default",
    /// "range", "values"}]}], "assets": [{"name", "kind", "files", "description"}]}. A default is left out where
    /// the value has no written form (a reference to another object) or the type cannot be made (an abstract base).
    static Json ToJson();
    /// The catalogue as a terminal reads it: one block per type, one line per field.
    static std::string ToText();
    /// The catalogue as a Markdown page (what docs/components.md holds), with a line saying how it was made.
    static std::string ToMarkdown();
};

} // namespace eng
