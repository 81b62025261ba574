/*
 * Turns an event into one line of JSON and appends it to a file, creating the folder first if
 * needed. Send() picks the path anew each time, writes the line made by ToLine() and turns folder,
 * open and write failures into exceptions for the caller. Between events the sink keeps nothing
 * but its configured path.
 */
#include "analytics/JsonLinesSink.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/Application.h"

namespace eng {
namespace {

std::string IsoTime(std::chrono::system_clock::time_point time) {
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // UTC rather than local time, as the trailing Z in the result promises.
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return full;
}

} // namespace

std::filesystem::path JsonLinesSink::File() const {
    return _file.empty() ? Application::DataFolder() / "analytics.jsonl" : _file;
}

std::string JsonLinesSink::ToLine(const AnalyticsEvent& event) {
    // ordered_json keeps the keys in the order they are added here; plain json would sort them.
    nlohmann::ordered_json line;
    line["time"] = IsoTime(event.time);
    line["kind"] = static_cast<int>(event.kind);
    line["kindName"] = ProgressKindName(event.kind);
    line["level"] = event.level;
    line["name"] = event.name;
    line["details"] = event.details;
    // Texts from the game may hold bytes that are not UTF-8; they are replaced rather than refused.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesSink::Send(const AnalyticsEvent& event) {
    std::filesystem::path file = File();
    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec)
            throw std::runtime_error(file.parent_path().string() + ": folder could not be created: " + ec.message());
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error(file.string() + ": could not be opened for writing");
    out << ToLine(event) << '\n';
    // Writes are buffered, so a full disk may show only once the data is flushed; the check below
    // relies on this.
    out.flush();
    if (!out) throw std::runtime_error(file.string() + ": could not be written (disk full?)");
}

} // namespace eng
