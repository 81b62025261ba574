#include "LiveReload.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "animation/AnimationCurveAsset.h"
#include "animation/AnimatorController.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/AssetStore.h"
#include "data/DataFile.h"
#include "data/SceneLoader.h"
#include "mesh/Mesh.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "ui/OverlayLabel.h"
#include "utilities/JuiceCurves.h"

namespace app {

namespace {

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The files a designer saves: data the running scene is built from. Scripts are code, and the build list is read
// once at start-up.
bool Watched(const std::string& relative) {
    if (relative.starts_with("_Scripts/") || relative == "Build.json") return false;
    return EndsWith(relative, ".json") || EndsWith(relative, ".png") || EndsWith(relative, ".obj");
}

// Keeps the warnings and errors logged while it lives, so the reason a reload failed can be shown.
class Capture {
public:
    Capture() {
        _id = eng::Log::AddSink([this](const eng::LogRecord& record) {
            if (record.level == eng::LogLevel::Error && first.empty()) first = record.message;
        });
    }
    ~Capture() { eng::Log::RemoveSink(_id); }
    std::string first;

private:
    int _id = 0;
};

} // namespace

LiveReload::LiveReload(std::filesystem::path assets) : _assets(std::move(assets)) {
    _stamps = Scan();
    _overlay = eng::Renderer::AddPreRenderHandler([this] {
        // Drawn after the HUD, so nothing of the game covers it.
        if (!_error.empty())
            eng::OverlayLabel::Draw("Not reloaded: " + _error, eng::OverlayLabel::Corner::TopLeft, 13.0f,
                                    eng::Color(1.0f, 0.55f, 0.5f, 1.0f));
    });
}

LiveReload::~LiveReload() {
    eng::Renderer::RemovePreRenderHandler(_overlay);
}

std::map<std::string, LiveReload::Stamp> LiveReload::Scan() const {
    std::map<std::string, Stamp> stamps;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(_assets, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string relative = it->path().lexically_relative(_assets).generic_string();
        if (!Watched(relative)) continue;
        Stamp stamp;
        stamp.time = it->last_write_time(ec);
        stamp.size = it->file_size(ec);
        stamps[relative] = stamp;
    }
    return stamps;
}

void LiveReload::AfterFrame(float seconds) {
    _sincePoll += seconds;
    if (_sincePoll < PollSeconds) return;
    _sincePoll = 0.0f;
    Poll();
}

bool LiveReload::Poll() {
    std::map<std::string, Stamp> now = Scan();
    if (now == _stamps) return false;
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : now)
        if (auto it = _stamps.find(path); it == _stamps.end() || !(it->second == stamp)) changed.push_back(path);
    for (const auto& [path, stamp] : _stamps)
        if (!now.count(path)) changed.push_back(path);
    _stamps = std::move(now);
    return Reload(changed);
}

std::string LiveReload::CheckFiles(const std::vector<std::string>& changed) const {
    // What names a changed file is read again too, and what names that, and so on: a level prefab builds only
    // when its copy is made, so a broken material it names would otherwise show only after the reload.
    std::vector<std::string> toCheck = changed;
    std::map<std::string, std::string> texts;
    for (const auto& [path, stamp] : _stamps)
        if (EndsWith(path, ".json")) {
            std::ifstream in(_assets / path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            texts[path] = text.str();
        }
    for (size_t next = 0; next < toCheck.size(); ++next) {
        const std::string quoted = "\"" + toCheck[next] + "\"";
        for (const auto& [path, text] : texts)
            if (text.find(quoted) != std::string::npos &&
                std::find(toCheck.begin(), toCheck.end(), path) == toCheck.end())
                toCheck.push_back(path);
    }
    for (const std::string& path : toCheck) {
        std::error_code ec;
        const std::filesystem::path full = _assets / path;
        // A file that went is a problem only for what still names it, which the scene's own load reports.
        if (!std::filesystem::exists(full, ec)) continue;
        try {
            if (EndsWith(path, ".png"))
                eng::AssetStore::Load<eng::Texture2D>(path);
            else if (EndsWith(path, ".controller.json"))
                eng::AssetStore::Load<eng::AnimatorController>(path);
            else if (EndsWith(path, ".curve.json"))
                eng::AssetStore::Load<eng::AnimationCurveAsset>(path);
            else if (EndsWith(path, ".juice.json"))
                eng::AssetStore::Load<Kestrum::_Core::Utilities::JuiceCurves>(path);
            else if (EndsWith(path, ".mesh.json") || EndsWith(path, ".obj"))
                eng::AssetStore::Load<eng::Mesh>(path);
            else if (EndsWith(path, ".sprite.json"))
                eng::AssetStore::Load<eng::Sprite>(path);
            else if (EndsWith(path, ".material.json") || path.starts_with("Materials/") ||
                     path.find("/Materials/") != std::string::npos)
                eng::AssetStore::Load<eng::Material>(path);
            else if (const eng::Json document = eng::DataFile::Load(full, path);
                     document.is_object() && document.contains("objects"))
                eng::SceneLoader::Check(full);
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    return {};
}

bool LiveReload::Reload(const std::vector<std::string>& changed) {
    const int index = eng::SceneManager::ActiveScene().BuildIndex();
    const std::filesystem::path file = eng::SceneManager::ActiveScene().Path();
    const std::string name = changed.size() == 1 ? changed.front() : std::to_string(changed.size()) + " files";
    // Every asset is read afresh: a changed picture must reach the material that holds it and the level copies
    // made from that material, and reading them all again is what starting the scene costs anyway.
    eng::AssetStore::BeginReload();
    std::string problem = CheckFiles(changed);
    if (problem.empty()) {
        Capture capture;
        const bool loaded =
            index >= 0 ? eng::SceneManager::LoadSceneNow(index) : eng::SceneManager::LoadSceneFileNow(file);
        if (!loaded) problem = capture.first.empty() ? "the scene did not load" : capture.first;
    }
    eng::AssetStore::FinishReload(problem.empty());
    if (!problem.empty()) {
        if (problem != _error)
            std::fprintf(stderr, "vanto: not reloaded, the game goes on as it was: %s\n", problem.c_str());
        _error = problem;
        return false;
    }
    _error.clear();
    ++_reloads;
    std::printf("vanto: reloaded %s after a change to %s\n",
                eng::SceneLoader::DisplayName(eng::SceneManager::ActiveScene().Path()).c_str(), name.c_str());
    std::fflush(stdout);
    return true;
}

} // namespace app
