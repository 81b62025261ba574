#include "input_ui/FadeHandler.h"

#include <algorithm>

#include "core/Time.h"

FadeHandler::FadeHandler() : fadeCurve(eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

eng::Color FadeHandler::Color() const {
    // Without an image the fade still keeps its time and calls back, so a level swap never stalls on it.
    return image ? image->color : eng::Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void FadeHandler::SetColor(eng::Color color) {
    if (image) image->color = color;
}

void FadeHandler::SetAlpha(float alpha) {
    eng::Color color = Color();
    color.a = alpha;
    SetColor(color);
}

void FadeHandler::StartFade(float start, float end, float duration, FadeCompletedHandler callback) {
    // Stopping an ended routine does nothing, so the old handle is stopped whether or not it still runs.
    StopRoutine(_fadeRoutine);
    _fadeRoutine = StartRoutine(Fade(start, end, duration, std::move(callback)));
}

eng::Routine FadeHandler::Fade(float start, float end, float duration, FadeCompletedHandler callback) {
    float t = 0.0f;
    SetAlpha(start);
    // Real time, so the fade keeps going while the game is paused with a time scale of 0.
    while (t < duration) {
        t += eng::Time::UnscaledDeltaTime();
        float c = std::clamp(fadeCurve.Evaluate(t / duration), 0.0f, 1.0f);
        SetAlpha(start + (end - start) * c);
        co_await eng::NextFrame{};
    }
    SetAlpha(end);
    if (callback) callback();
}

void FadeHandler::Reflect(eng::TypeBuilder<FadeHandler>& type) {
    type.Field("image", &FadeHandler::image).Field("fadeCurve", &FadeHandler::fadeCurve);
}
