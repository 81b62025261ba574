#pragma once

#include <functional>
#include <utility>

#include "animation/AnimationCurve.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "data/TypeRegistry.h"
#include "framework/Singleton.h"
#include "math/Color.h"
#include "ui/Image.h"

/// The full-screen fade: drives the alpha of a screen-covering image along a curve over a given real time and
/// calls back when it has got there. A new fade cancels the one before it.
class FadeHandler : public Kestrum::_Core::Helpers::Singleton<FadeHandler> {
public:
    /// Called once a fade has reached its end; no arguments, no result. An empty one is not called.
    using FadeCompletedHandler = std::function<void()>;

    /// The linear fade curve from (0, 0) to (1, 1).
    FadeHandler();

    /// The image's colour (transparent black without an image).
    eng::Color Color() const;
    /// Sets the image's colour.
    void SetColor(eng::Color color);
    /// The alpha of the image's colour: 1 covers the screen, 0 shows it.
    float Alpha() const { return Color().a; }
    /// Sets the image's alpha, keeping its red, green and blue.
    void SetAlpha(float alpha);

    /// Stops the fade started before (its callback never runs) and fades from `start` to `end` over `duration`
    /// real seconds; the first step runs inside this call.
    void StartFade(float start, float end, float duration, FadeCompletedHandler callback = {});
    /// Fades from covered (1) to clear (0).
    void StartFadeIn(float duration, FadeCompletedHandler callback = {}) {
        StartFade(1.0f, 0.0f, duration, std::move(callback));
    }
    /// Fades from clear (0) to covered (1).
    void StartFadeOut(float duration, FadeCompletedHandler callback = {}) {
        StartFade(0.0f, 1.0f, duration, std::move(callback));
    }

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<FadeHandler>& type);

private:
    eng::Routine Fade(float start, float end, float duration, FadeCompletedHandler callback);

    eng::Ref<eng::Image> image;
    eng::AnimationCurve fadeCurve;
    eng::RoutineHandle _fadeRoutine;
};
