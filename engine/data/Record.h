#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Hash128.h"
#include "data/DataFile.h"
#include "data/FieldCodec.h"
#include "data/FieldDescription.h"

namespace eng {

/// Collects the fields of a plain serialisable record (a struct kept inside a component field, such as a level
/// group or an effect description). A record type opts in with `static void ReflectRecord(RecordBuilder<T>&)`;
/// in scene files it is a JSON object of its fields, and instantiate copies it field by field, remapping the
/// references it holds.
template <class T>
class RecordBuilder {
public:
    /// One registered field of the record.
    struct Entry {
        std::string name;
        std::function<void(T&, const Json&, LoadContext&)> read;
        std::function<void(const T&, T&, const CopyContext&)> copy;
        /// The field's value in its scene-file form, or nothing when it has none (for the type catalogue).
        std::function<std::optional<Json>(const T&)> write;
    };

    /// Registers a field stored in member `member`.
    template <class V>
    RecordBuilder& Field(std::string name, V T::*member) {
        _fields.push_back(
            {std::move(name),
             [member](T& record, const Json& j, LoadContext& ctx) { FieldCodec<V>::Read(record.*member, j, ctx); },
             [member](const T& from, T& to, const CopyContext& ctx) {
                 if constexpr (requires { FieldCodec<V>::Copy(from.*member, to.*member, ctx); })
                     FieldCodec<V>::Copy(from.*member, to.*member, ctx);
                 else
                     to.*member = from.*member;
             },
             [member](const T& record) { return FieldDescription<V>::Write(record.*member); }});
        return *this;
    }

    /// The registered fields in order.
    const std::vector<Entry>& Fields() const { return _fields; }

private:
    std::vector<Entry> _fields;
};

namespace detail {
template <class T>
const std::vector<typename RecordBuilder<T>::Entry>& RecordFields() {
    static const RecordBuilder<T> builder = [] {
        RecordBuilder<T> b;
        T::ReflectRecord(b);
        return b;
    }();
    return builder.Fields();
}
} // namespace detail

template <class T>
concept ReflectedRecord = requires(RecordBuilder<T>& builder) {
    T::ReflectRecord(builder);
};

/// Records: {"field": value, ...}; fields left out keep the record's defaults, unknown ones are refused.
template <ReflectedRecord T>
struct FieldCodec<T> {
    static std::string TypeName() {
        std::string names;
        for (const auto& f : detail::RecordFields<T>())
            names += (names.empty() ? "" : ", ") + f.name;
        return "record {" + names + "}";
    }
    static void Read(T& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) throw FieldError(std::string("expected an object, found ") + detail::JsonKind(j));
        const auto& fields = detail::RecordFields<T>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (DataFile::IsComment(it.key())) continue;
            const typename RecordBuilder<T>::Entry* field = nullptr;
            for (const auto& f : fields)
                if (f.name == it.key()) field = &f;
            if (!field) throw FieldError("unknown field '" + it.key() + "'");
            try {
                field->read(out, *it, ctx);
            } catch (const FieldError& e) {
                throw FieldError(it.key() + ": " + e.what());
            }
        }
    }
    static void Copy(const T& from, T& to, const CopyContext& ctx) {
        for (const auto& f : detail::RecordFields<T>())
            f.copy(from, to, ctx);
    }
    static std::optional<Json> Write(const T& record) {
        Json fields = Json::object();
        for (const auto& f : detail::RecordFields<T>()) {
            auto value = f.write(record);
            if (!value) return std::nullopt;
            fields[f.name] = std::move(*value);
        }
        return fields;
    }
};

/// 128-bit hashes are written as their 32 hexadecimal digits.
template <>
struct FieldCodec<Hash128> {
    static std::string TypeName() { return "Hash128"; }
    static void Read(Hash128& out, const Json& j, LoadContext&);
    static Json Write(const Hash128& hash) { return hash.ToString(); }
};

} // namespace eng
