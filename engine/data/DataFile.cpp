#include "data/DataFile.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "core/Log.h"

namespace eng {
namespace {

// Walks the text for the parser and remembers the last character it read, so errors found while building (a key
// given twice, nesting too deep) can name the line and column as parser errors do.
class TrackingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator(const char* at, const char** seen) : _at(at), _seen(seen) {}
    reference operator*() const {
        *_seen = _at;
        return *_at;
    }
    TrackingIterator& operator++() {
        ++_at;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator before = *this;
        ++_at;
        return before;
    }
    bool operator==(const TrackingIterator& other) const { return _at == other._at; }
    bool operator!=(const TrackingIterator& other) const { return _at != other._at; }

private:
    const char* _at;
    const char** _seen;
};

// Thrown by the builder to stop the parser with a message of its own.
struct Refusal {
    std::string message;
};

// Builds the document with its own stack (no recursion, whatever the depth), refusing keys given twice, which the
// library would silently let the last one win.
class Builder final : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string parserMessage; // set when the parser reports an error
    size_t parserPosition = 0; // characters the parser had taken in by then

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool value) override { return Add(Json(value)); }
    bool number_integer(number_integer_t value) override { return Add(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Add(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Add(Json(value)); }
    bool string(string_t& value) override { return Add(Json(std::move(value))); }
    bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& value) override {
        if (_open.back()->contains(value)) throw Refusal{"key \"" + value + "\" is given twice"};
        _key = std::move(value);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        parserMessage = e.what();
        parserPosition = position;
        return false;
    }

private:
    // Places a value into the innermost open list or object; returns where it went.
    Json* Place(Json&& value) {
        if (_open.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& container = *_open.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        return &(container[_key] = std::move(value));
    }
    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        if (static_cast<int>(_open.size()) >= DataFile::kMaxNesting)
            throw Refusal{"lists and objects are nested deeper than " + std::to_string(DataFile::kMaxNesting) +
                          " levels"};
        _open.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    std::vector<Json*> _open;
    std::string _key;
};

std::string LineAndColumn(std::string_view text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return Format("line {0}, column {1}", line, column);
}

// The library's message without its exception tag and its own position ("[json.exception.parse_error.101] parse
// error at line 2, column 16: syntax error ..." becomes "syntax error ...").
std::string LibraryMessage(std::string what) {
    if (what.starts_with("[json.exception.")) {
        size_t close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
    }
    if (what.starts_with("parse error")) {
        size_t colon = what.find(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
    }
    return what;
}

} // namespace

std::string DataFile::ReadText(const std::filesystem::path& file, const std::string& displayName) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) throw LoadError(displayName + ": file not found");
    if (std::filesystem::is_directory(status)) throw LoadError(displayName + ": is a folder, not a file");
    if (!std::filesystem::is_regular_file(status)) throw LoadError(displayName + ": is not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(displayName + ": cannot be opened");
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw LoadError(displayName + ": cannot be read");
    return buffer.str();
}

Json DataFile::Parse(std::string_view text, const std::string& displayName) {
    // The JSON reader takes a NUL byte for the end of the text, which would let whatever follows it go unread;
    // JSON has no place for one anywhere (a string holds it only as \u0000).
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw LoadError(
            Format("{0}: {1}: a NUL byte, which a JSON text cannot hold", displayName, LineAndColumn(text, nul)));
    const char* seen = text.data();
    TrackingIterator first(text.data(), &seen), last(text.data() + text.size(), &seen);
    Builder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(first, last, &builder);
    } catch (const Refusal& refusal) {
        throw LoadError(Format("{0}: {1}: {2}", displayName,
                               LineAndColumn(text, static_cast<size_t>(seen - text.data())), refusal.message));
    } catch (const Json::exception& e) {
        builder.parserMessage = e.what();
        builder.parserPosition = static_cast<size_t>(seen - text.data()) + 1;
    }
    if (ok && builder.parserMessage.empty()) return std::move(builder.root);
    // The place shown is the character that broke the text.
    size_t offset = builder.parserPosition > 0 ? builder.parserPosition - 1 : 0;
    throw LoadError(Format("{0}: {1}: {2}", displayName, LineAndColumn(text, offset),
                           LibraryMessage(builder.parserMessage.empty() ? "not valid JSON" : builder.parserMessage)));
}

Json DataFile::Load(const std::filesystem::path& file, const std::string& displayName) {
    return Parse(ReadText(file, displayName), displayName);
}

bool DataFile::IsComment(std::string_view key) {
    return key.starts_with("_") || key.starts_with("//");
}

std::string DataFile::Join(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : place + "." + std::string(key);
}

std::string DataFile::At(const std::string& place, size_t index) {
    return place + "[" + std::to_string(index) + "]";
}

void DataFile::Fail(const std::string& place, const std::string& message) const {
    throw LoadError(place.empty() ? _fileName + ": " + message : _fileName + ": " + place + ": " + message);
}

void DataFile::CheckKeys(const Json& j, std::initializer_list<std::string_view> known, const std::string& place,
                         const std::string& expected) const {
    if (!j.is_object()) Fail(place, expected);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (IsComment(key)) continue;
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (!found) Fail(Join(place, key), "unknown key");
    }
}

} // namespace eng
